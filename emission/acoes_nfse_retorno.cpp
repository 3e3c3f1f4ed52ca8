// The answer text of the NFS-e actions: what the last service call of the component left in
// its response objects and notes, as the lines the send dialog shows.
#include <functional>
#include <string>
#include <vector>

#include "emission/acoes_nfse.h"
#include "fiscal/core/conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"

namespace emission {

using namespace nfse;

namespace {

class TTexto {
public:
  void L(const std::string& s) { linhas_.push_back(s); }
  std::string Junta() const {
    std::string t;
    for (const std::string& s : linhas_) t += s + "\r\n";
    return t;
  }

private:
  std::vector<std::string> linhas_;
};

std::string Bool(bool b) { return b ? "True" : "False"; }
std::string Data(rtl::TDateTime d) { return d > 0 ? rtl::DateToStr(d) : ""; }
std::string DataHora(rtl::TDateTime d) { return d > 0 ? rtl::DateTimeToStr(d) : ""; }

void Lista(TTexto& t, const char* titulo, const TNFSeEventoCollection& l) {
  if (l.Count() == 0) return;
  t.L(" ");
  t.L(titulo);
  for (int i = 0; i < l.Count(); ++i) {
    t.L("Código  : " + l.Items(i).Codigo);
    t.L("Mensagem: " + l.Items(i).Descricao);
    t.L("Correção: " + l.Items(i).Correcao);
    t.L("---------");
  }
}

// The errors; true when there were any.
bool Erros(TTexto& t, const TNFSeWebserviceResponse& r) {
  Lista(t, "Erro(s):", r.Erros);
  return r.Erros.Count() > 0;
}
void Alertas(TTexto& t, const TNFSeWebserviceResponse& r) { Lista(t, "Alerta(s):", r.Alertas); }

void ResumosLote(TTexto& t, const TNFSeWebserviceResponse& r) {
  if (r.Resumos.Count() == 0) return;
  t.L(" ");
  t.L("Resumo(s):");
  for (int i = 0; i < r.Resumos.Count(); ++i) {
    const TNFSeResumoCollectionItem& s = r.Resumos.Items(i);
    t.L("Numero Nota       : " + s.NumeroNota);
    t.L("Código Verificação: " + s.CodigoVerificacao);
    t.L("Numero Rps        : " + s.NumeroRps);
    t.L("Série Rps         : " + s.SerieRps);
    t.L("---------");
  }
}

void ResumosDFe(TTexto& t, const TNFSeWebserviceResponse& r, const char* titulo) {
  if (r.Resumos.Count() == 0) return;
  t.L(" ");
  t.L(titulo);
  for (int i = 0; i < r.Resumos.Count(); ++i) {
    const TNFSeResumoCollectionItem& s = r.Resumos.Items(i);
    t.L("NSU      : " + std::to_string(s.NSU));
    t.L("Chave DFe: " + s.ChaveDFe);
    t.L("Tipo Doc.: " + s.TipoDoc);
    t.L("---------");
  }
}

void Situacao(TTexto& t, const TNFSeWebserviceResponse& s, TMetodo metodo) {
  t.L("Método Executado: " + MetodoDescricao(metodo));
  t.L(" ");
  t.L("Parâmetros de Envio");
  t.L("Numero do Prot: " + s.Protocolo);
  t.L("Numero do Lote: " + s.NumeroLote);
  t.L(" ");
  t.L("Parâmetros de Retorno");
  t.L("Situação Lote : " + s.Situacao);
  t.L("Sucesso       : " + Bool(s.Sucesso));
}

}  // namespace

std::string MontaRetornoNFSe(TRUViNFSeX& nfse, int metodoInt, int& retCod, std::string& retTitulo,
                             std::string& xmlEnvio, std::string& xmlRetorno,
                             const std::function<void(int)>& aguardar) {
  const TMetodo metodo = static_cast<TMetodo>(metodoInt);
  TConfiguracoesNFSe& conf = nfse.Configuracoes();
  const TGeralConfNFSe& g = conf.Geral();
  TWebServices& ws = nfse.WebService();
  TTexto t;
  retTitulo = "Retorno Envio";
  retCod = kRetSucesso;
  t.L("Requisição");
  t.L("Ambiente: " + dfe::TpAmbToStr(conf.WebServices().Ambiente()));
  t.L("Cidade  : " + g.xMunicipio() + "/" + g.xUF());
  t.L("Provedor: " + g.xProvedor() + " Versão: " + VersaoNFSeToStr(g.Versao()));
  t.L(" ");
  const TNFSeWebserviceResponse* xml = &ws.Emite;
  if (metodo == tmEnviarEvento) xml = &ws.EnviarEvento;
  if (metodo == tmConsultarNFSePorChave) xml = &ws.ConsultaNFSe;
  xmlEnvio = xml->XmlEnvio();
  xmlRetorno = xml->XmlRetorno();
  const TConfigGeral* provedor = nfse.Provider() ? &nfse.Provider()->GetConfigGeral() : nullptr;
  auto falhou = [&](bool erros) {
    if (erros) retCod = kRetFalha;
  };

  switch (metodo) {
    case tmRecepcionar:
    case tmTeste:
    case tmGerar:
    case tmRecepcionarSincrono: {
      const TNFSeEmiteResponse& s = ws.Emite;
      t.L("Método Executado: " + ModoEnvioDescricao(s.ModoEnvio));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Numero do Lote: " + s.NumeroLote);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Data de Envio : " + DataHora(s.Data));
      t.L("Numero do Prot: " + s.Protocolo);
      t.L("Numero da Nota: " + s.NumeroNota);
      t.L("Link          : " + s.Link);
      t.L("Código Verif. : " + s.CodigoVerificacao);
      t.L("Sucesso       : " + Bool(s.Sucesso));
      const bool erros = Erros(t, s);
      const bool assincrono = metodo == tmRecepcionar || metodo == tmTeste;
      // An asynchronous lot with a protocol or a number went through despite its messages.
      if (assincrono) {
        if (erros && s.Protocolo.empty() && s.NumeroNota.empty()) retCod = kRetFalha;
      } else {
        falhou(erros);
      }
      Alertas(t, s);
      if (assincrono && g.ConsultaLoteAposEnvio() && (!s.Protocolo.empty() || !s.NumeroLote.empty())) {
        if (aguardar) aguardar(2000);
        if (provedor && provedor->ConsultaSitLote) {
          t.L(" ");
          t.L(" ");
          Situacao(t, ws.ConsultaSituacao, tmConsultarSituacao);
          falhou(Erros(t, ws.ConsultaSituacao));
          Alertas(t, ws.ConsultaSituacao);
        }
        if (aguardar) aguardar(2000);
        if (provedor && provedor->ConsultaLote) {
          t.L(" ");
          t.L(" ");
          Situacao(t, ws.ConsultaLoteRps, tmConsultarLote);
          ResumosLote(t, ws.ConsultaLoteRps);
          falhou(Erros(t, ws.ConsultaLoteRps));
          Alertas(t, ws.ConsultaLoteRps);
        }
      }
      break;
    }
    case tmGerarLote: {
      const TNFSeEmiteResponse& s = ws.Gerar;
      t.L("Método Executado: " + ModoEnvioDescricao(s.ModoEnvio));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Numero do Lote: " + s.NumeroLote);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Nome Arquivo : " + s.NomeArq);
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmConsultarSituacao:
      Situacao(t, ws.ConsultaSituacao, metodo);
      falhou(Erros(t, ws.ConsultaSituacao));
      Alertas(t, ws.ConsultaSituacao);
      break;
    case tmConsultarLote:
      Situacao(t, ws.ConsultaLoteRps, metodo);
      ResumosLote(t, ws.ConsultaLoteRps);
      falhou(Erros(t, ws.ConsultaLoteRps));
      Alertas(t, ws.ConsultaLoteRps);
      break;
    case tmConsultarNFSePorRps: {
      const TNFSeConsultaNFSeporRpsResponse& s = ws.ConsultaNFSeporRps;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Numero do Rps : " + s.NumeroRps);
      t.L("Série do Rps  : " + s.SerieRps);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Numero do Lote: " + s.NumeroLote);
      t.L("Numero do Prot: " + s.Protocolo);
      t.L("Situação      : " + s.Situacao);
      t.L("Data          : " + DataHora(s.Data));
      t.L("Desc. Situação: " + s.DescSituacao);
      t.L("ID Nota       : " + s.idNota);
      t.L("Link          : " + s.Link);
      t.L("Sucesso       : " + Bool(s.Sucesso));
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmConsultarNFSe:
    case tmConsultarNFSePorFaixa:
    case tmConsultarNFSeServicoPrestado:
    case tmConsultarNFSeServicoTomado: {
      const TNFSeConsultaNFSeResponse& s = ws.ConsultaNFSe;
      t.L("Método Executado: " + MetodoDescricao(s.Metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Num. Ini. NFSe: " + s.InfConsultaNFSe.NumeroIniNFSe);
      t.L("Num. Fin. NFSe: " + s.InfConsultaNFSe.NumeroFinNFSe);
      t.L("Data Inicial  : " + Data(s.InfConsultaNFSe.DataInicial));
      t.L("Data Final    : " + Data(s.InfConsultaNFSe.DataFinal));
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Sucesso       : " + Bool(s.Sucesso));
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmCancelarNFSe:
    case tmSubstituirNFSe: {
      const TNFSeCancelaNFSeResponse& s =
          metodo == tmCancelarNFSe ? ws.CancelaNFSe : static_cast<const TNFSeCancelaNFSeResponse&>(ws.SubstituiNFSe);
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Numero da NFSe: " + s.InfCancelamento.NumeroNFSe);
      t.L("Série da NFSe : " + s.InfCancelamento.SerieNFSe);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Situação: " + s.Situacao);
      t.L("Link    : " + s.Link);
      t.L("Sucesso : " + Bool(s.Sucesso));
      if (metodo == tmSubstituirNFSe) {
        t.L("Numero da NFSe Substituida  : " + ws.SubstituiNFSe.NumNotaSubstituida);
        t.L("Numero da NFSe Substituidora: " + ws.SubstituiNFSe.NumNotaSubstituidora);
      }
      t.L(" ");
      t.L("Retorno do Pedido de Cancelamento:");
      t.L("Situação : " + s.RetCancelamento.Situacao);
      t.L("Data/Hora: " + Data(s.RetCancelamento.DataHora));
      t.L("Mensagem : " + s.RetCancelamento.MsgCanc);
      t.L("Sucesso  : " + s.RetCancelamento.Sucesso);
      t.L("Link     : " + s.RetCancelamento.Link);
      falhou(Erros(t, s));
      Alertas(t, s);
      if (metodo == tmCancelarNFSe && g.ConsultaAposCancelar() && provedor &&
          provedor->ConsultaNFSe) {
        const TNFSeConsultaNFSeResponse& q = ws.ConsultaNFSe;
        t.L(" ");
        t.L(" ");
        t.L("Método Executado: " + MetodoDescricao(q.Metodo));
        t.L("Parâmetros de Envio");
        t.L("Num. Ini. NFSe: " + q.InfConsultaNFSe.NumeroIniNFSe);
        t.L("Num. Fin. NFSe: " + q.InfConsultaNFSe.NumeroFinNFSe);
        t.L(" ");
        t.L("Parâmetros de Retorno");
        t.L("Sucesso       : " + Bool(q.Sucesso));
        falhou(Erros(t, q));
        Alertas(t, q);
      }
      break;
    }
    case tmGerarToken: {
      const TNFSeGerarTokenResponse& s = ws.GerarToken;
      t.L(" ");
      t.L(" ");
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Token         : " + s.Token);
      t.L("Data Expiracao: " + DataHora(s.DataExpiracao));
      t.L("Sucesso       : " + Bool(s.Sucesso));
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmEnviarEvento: {
      const TNFSeEnviarEventoResponse& s = ws.EnviarEvento;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Chave NFSe : " + s.InfEvento.pedRegEvento.chNFSe);
      t.L("Evento     : " + tpEventoDescricao(s.InfEvento.pedRegEvento.tpEvento));
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Chave NFSe      : " + s.idNota);
      t.L("Data            : " + DataHora(s.Data));
      t.L("Tipo Evento     : " + tpEventoDescricao(s.tpEvento));
      t.L("Num. Seq. Evento: " + std::to_string(s.nSeqEvento));
      t.L("ID do Evento    : " + s.idEvento);
      t.L("Desc. Situação  : " + s.DescSituacao);
      t.L("Sucesso Canc.   : " + Bool(s.SucessoCanc));
      t.L("Sucesso         : " + Bool(s.Sucesso));
      if (!s.PathNome.empty()) t.L("Arquivo Evento  : " + s.PathNome);
      retCod = Erros(t, s) ? kRetFalha : kRetSucesso;
      Alertas(t, s);
      break;
    }
    case tmConsultarEvento: {
      const TNFSeConsultarEventoResponse& s = ws.ConsultarEvento;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Chave NFSe      : " + s.ChaveNFSe);
      t.L("Evento          : " + tpEventoDescricao(s.tpEvento));
      t.L("Num. Seq. Evento: " + std::to_string(s.nSeqEvento));
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Chave NFSe      : " + s.idNota);
      t.L("Data            : " + DataHora(s.Data));
      t.L("Tipo Evento     : " + tpEventoDescricao(s.tpEvento));
      t.L("Num. Seq. Evento: " + std::to_string(s.nSeqEvento));
      t.L("ID do Evento    : " + s.idEvento);
      t.L("Sucesso Canc.   : " + Bool(s.SucessoCanc));
      t.L("Sucesso         : " + Bool(s.Sucesso));
      ResumosDFe(t, s, "Resumo(s) de Eventos:");
      retCod = Erros(t, s) ? kRetFalha : kRetSucesso;
      Alertas(t, s);
      break;
    }
    case tmConsultarDFe: {
      const TNFSeConsultarDFeResponse& s = ws.ConsultarDFe;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Chave NFSe     : " + s.ChaveNFSe);
      t.L("Num. Seq. Unico: " + std::to_string(s.NSU));
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Data   : " + DataHora(s.Data));
      t.L("Sucesso: " + Bool(s.Sucesso));
      ResumosDFe(t, s, "Resumo(s):");
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmConsultarParam: {
      const TNFSeConsultarParamResponse& s = ws.ConsultarParam;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Tipo Parâmetro  : " + ParamMunicToStr(s.tpParamMunic));
      t.L("Código Município: " + std::to_string(s.CodigoMunicipio));
      t.L("Código Serviço  : " + s.CodigoServico);
      t.L("Competencia     : " + Data(s.Competencia));
      t.L("Numero Beneficio: " + s.NumeroBeneficio);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Data      : " + DataHora(s.Data));
      t.L("Sucesso   : " + Bool(s.Sucesso));
      if (s.Parametros.Count() > 0) {
        t.L(" ");
        t.L("Parâmetros(s):");
        for (int i = 0; i < s.Parametros.Count(); ++i) t.L(s.Parametros[i]);
      }
      ResumosDFe(t, s, "Resumo(s):");
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    case tmConsultarNFSePorChave: {
      const TNFSeConsultaNFSeResponse& s = ws.ConsultaNFSe;
      t.L("Método Executado: " + MetodoDescricao(metodo));
      t.L(" ");
      t.L("Parâmetros de Envio");
      t.L("Chave NFSe    : " + s.InfConsultaNFSe.ChaveNFSe);
      t.L(" ");
      t.L("Parâmetros de Retorno");
      t.L("Data          : " + DataHora(s.Data));
      t.L("Situação      : " + s.Situacao);
      t.L("Desc. Situação: " + s.DescSituacao);
      t.L("Sucesso       : " + Bool(s.Sucesso));
      if (!s.ArquivoRetorno.empty()) t.L("JSON Retorno  : " + s.ArquivoRetorno);
      falhou(Erros(t, s));
      Alertas(t, s);
      break;
    }
    default:
      break;
  }

  const TNotasFiscais& notas = nfse.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const nfse::TNotaFiscal& nota = notas.Items(i);
    const TNFSe& n = nota.NFSe();
    t.L(" ");
    t.L("NFS-e Numero....: " + n.Numero);
    t.L("Cod. Verificacao: " + n.CodigoVerificacao);
    t.L("Prestador.......: " + n.Prestador.RazaoSocial);
    t.L("Tomador.........: " + n.Tomador.RazaoSocial);
    if (n.SituacaoNfse == snCancelado) t.L("A Nota encontra-se Cancelada.");
    if (!nota.NomeArq.empty()) {
      t.L("Nome do arquivo.: " + (nota.NomeArq[0] == '/' ? nota.NomeArq
                                                         : conf.Arquivos().GetPathNFSe() + "/" + nota.NomeArq));
      t.L(conf.Arquivos().Salvar() ? "==> Xml da nota salvo na pasta e com o nome informado acima."
                                   : "==> Xml da nota não salvo em disco.");
    }
  }
  return t.Junta();
}

}  // namespace emission
