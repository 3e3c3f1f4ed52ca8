#include "app/tarefas_transporte_gnre.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/configura_nfe.h"
#include "app/tarefas_transporte.h"
#include "app/tarefas_transporte_internal.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/settings.h"
#include "common/sql.h"
#include "emission/envio_nota.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/print/gnre_guia_rl.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace transporte {

TDesfechoGNRE ClassificaGNRE(TEtapaGNRE etapa, int codigo, const std::string& recibo) {
  if (etapa == TEtapaGNRE::Recepcao) {
    if (codigo == 100)
      return rtl::Trim(recibo).empty() ? TDesfechoGNRE::SemRecibo : TDesfechoGNRE::Recebido;
    // No status read: the batch went out and what the portal made of it is unknown.
    return codigo == 0 ? TDesfechoGNRE::SemRecibo : TDesfechoGNRE::Recusado;
  }
  if (codigo == 402) return TDesfechoGNRE::Emitida;
  return codigo == 401 || codigo == 0 ? TDesfechoGNRE::EmProcessamento : TDesfechoGNRE::Recusado;
}

bool NadaEnviadoGNRE(int erroInterno) {
  // The WinINet codes of fiscal/core/dfe_http.cpp for a name, connection or handshake failure.
  switch (erroInterno) {
    case 12007: case 12029: case 12045: case 12157: case 12175: case 12185: case 12186:
      return true;
    default:
      return false;
  }
}

}  // namespace transporte

namespace {

using transporte::Ambiente;
using transporte::ClassificaGNRE;
using transporte::Comando;
using transporte::Inteiro;
using transporte::kEmpresa;
using transporte::Seleciona;
using transporte::TDesfechoGNRE;
using transporte::TEtapaGNRE;

// The guide of queue row `q` into `g`, as the layout takes each column.
void PreencheGuiaGNRE(gnre::TGNRE& g, const db::TQuery& q) {
  g.tipoGNRE = gnre::tgSimples;
  g.c01_UfFavorecida = q.FieldByName("uf_favorecida").AsString();
  g.c02_receita = Inteiro(q.FieldByName("receita"), 0);
  g.c42_identificadorGuia = transporte::Codigo(q.FieldByName("codigo").AsInteger(), 6);
  if (!q.FieldByName("doc_origem").IsNull()) {
    g.c28_tipoDocOrigem = Inteiro(q.FieldByName("tipo_doc_origem"), 10);
    g.c04_docOrigem = q.FieldByName("doc_origem").AsString();
  }
  g.c27_tipoIdentificacaoEmitente = q.FieldByName("tipo_identificacao_emitente").AsInteger();
  g.c03_idContribuinteEmitente = rtl::OnlyNumber(q.FieldByName("doc_emitente").AsString());
  g.c17_inscricaoEstadualEmitente = q.FieldByName("ie_emitente").AsString();
  g.c16_razaoSocialEmitente = q.FieldByName("razao_emitente").AsString();
  g.c18_enderecoEmitente = q.FieldByName("endereco_emitente").AsString();
  g.c19_municipioEmitente = q.FieldByName("municipio_emitente").AsString();
  g.c20_ufEnderecoEmitente = q.FieldByName("uf_emitente").AsString();
  g.c21_cepEmitente = rtl::OnlyNumber(q.FieldByName("cep_emitente").AsString());
  const int mes = q.FieldByName("referencia_mes").AsInteger();
  // No column holds the period kind: the guide keeps it out rather than send a month
  // number as a period code.
  g.referencia.periodo = -1;
  g.referencia.mes = transporte::Codigo(mes, 2);
  g.referencia.ano = q.FieldByName("referencia_ano").AsInteger();
  g.referencia.parcela = q.FieldByName("referencia_parcela").AsInteger();
  g.c06_valorPrincipal = q.FieldByName("valor_principal").AsCurrency();
  g.c10_valorTotal = q.FieldByName("valor_total").AsCurrency();
  g.c14_dataVencimento = q.FieldByName("data_vencimento").AsDateTime();
  if (!q.FieldByName("data_pagamento").IsNull())
    g.c33_dataPagamento = q.FieldByName("data_pagamento").AsDateTime();
  if (!q.FieldByName("convenio").IsNull()) g.c15_convenio = q.FieldByName("convenio").AsString();
  if (!q.FieldByName("produto").IsNull()) g.c26_produto = rtl::Trim(q.FieldByName("produto").AsString());
  if (!q.FieldByName("doc_destinatario").IsNull()) {
    g.c34_tipoIdentificacaoDestinatario =
        q.FieldByName("tipo_identificacao_destinatario").AsInteger();
    g.c35_idContribuinteDestinatario =
        rtl::OnlyNumber(q.FieldByName("doc_destinatario").AsString());
    if (!q.FieldByName("ie_destinatario").IsNull())
      g.c36_inscricaoEstadualDestinatario = q.FieldByName("ie_destinatario").AsString();
    if (!q.FieldByName("razao_destinatario").IsNull())
      g.c37_razaoSocialDestinatario = q.FieldByName("razao_destinatario").AsString();
    if (!q.FieldByName("municipio_destinatario").IsNull())
      g.c38_municipioDestinatario = q.FieldByName("municipio_destinatario").AsString();
  }
}

void ExecutaGNRE(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

// One guide's road through the send journal (tarefas_transporte_gnre.h), on the duty's
// configured component; `log` writes the duty's lines, `imprime` prints the returned guides.
class TEnvioGNRE {
public:
  TEnvioGNRE(gnre::TRUViGNRE& gnre, std::function<void(const std::string&)> log,
             std::function<void()> imprime)
      : gnre_(gnre), log_(std::move(log)), imprime_(std::move(imprime)) {}

  // Row `codigo`, selected to be sent. Raises only what left the row untouched (the claim,
  // the reading, the "X" mark failed).
  void Envia(int codigo) {
    const emission::TReservaEnvio reserva(emission::kEnvioGNRE, codigo);
    if (!reserva.Obtida()) {
      log_(reserva.TextoEmUso("GNRE " + std::to_string(codigo)));
      return;
    }
    const auto linha = Comando("SELECT * FROM gnre WHERE codigo = :codigo");
    linha->ParamByName("codigo").SetAsInteger(codigo);
    linha->Open();
    // Settled by another sender since it was selected.
    if (linha->IsEmpty() || linha->FieldByName("status").AsString() != "A") return;
    if (linha->FieldByName("envio_pendente").AsString() == "S") {
      Recupera(*linha, codigo);
      return;
    }
    std::string idGuia;
    try {
      idGuia = Prepara(*linha, codigo);
    } catch (const std::exception& e) {
      Falha(codigo, e.what(), false);
      return;
    }
    Transmite(codigo, idGuia);
  }

private:
  // The guide built into the component's only guide; its id_guia.
  std::string Prepara(const db::TQuery& linha, int codigo) {
    gnre_.Guias().Clear();
    gnre::TGNRE& g = gnre_.Guias().Add().GNRE();
    PreencheGuiaGNRE(g, linha);
    log_(rtl::Format("GNRE %d - UF Favorecida: %s, Receita: %d, Emitente: %s",
                     {codigo, g.c01_UfFavorecida, g.c02_receita, g.c16_razaoSocialEmitente}));
    const gnre::TConfiguracoesGNRE& c = gnre_.Configuracoes();
    log_(rtl::Format("Config - Versão: %s, Ambiente: %d, UF Config: %s",
                     {gnre::VersaoGNREToStr(c.Geral().VersaoDF()),
                      static_cast<int>(c.WebServices().Ambiente()) + 1, c.WebServices().UF()}));
    try {
      gnre_.Guias().GerarGNRE();
      log_("XML validado com sucesso");
    } catch (const rtl::Exception& e) {
      log_("Erro ao validar XML: " + e.Message);
    }
    return g.c01_UfFavorecida + std::to_string(g.c02_receita) + std::to_string(codigo);
  }

  // The batch written ahead from the reception's exchange, sent, its receipt recorded and
  // its result asked for.
  void Transmite(int codigo, const std::string& idGuia) {
    gnre::TGNRERecepcao& recepcao = gnre_.WebServices().Enviar();
    const emission::TEscritaAntecipada escrita(
        gnre_, {recepcao.ClassName()}, [&](const std::string&, const std::string& lote) {
          emission::GravaEnvioPendente(emission::kEnvioGNRE, codigo, idGuia, lote,
                                       {{"numero_recibo", common::TValorSQL()}});
        });
    try {
      recepcao.Executar();
    } catch (const std::exception& e) {
      if (!escrita.Gravada()) {
        Falha(codigo, e.what(), false);
      } else if (transporte::NadaEnviadoGNRE(gnre_.SSL().InternalErrorCode())) {
        Falha(codigo, e.what(), true);
      } else {
        SemRecibo(codigo, idGuia, rtl::Trim(e.what()));
      }
      return;
    }
    const std::string recibo = rtl::Trim(recepcao.numero());
    switch (ClassificaGNRE(TEtapaGNRE::Recepcao, recepcao.codigo(), recibo)) {
      case TDesfechoGNRE::Recebido:
        break;
      case TDesfechoGNRE::Recusado:
        Recusa(codigo, recepcao.descricao());
        return;
      default:
        SemRecibo(codigo, idGuia, rtl::Trim(recepcao.Msg()));
        return;
    }
    try {
      ExecutaGNRE("UPDATE gnre SET numero_recibo = :recibo WHERE codigo = :codigo",
                  {{"recibo", recibo}, {"codigo", codigo}});
    } catch (const std::exception& e) {
      SemRecibo(codigo, idGuia, "recibo " + recibo + " não gravado: " + rtl::Trim(e.what()));
      return;
    }
    ConsultaResultado(codigo, recibo);
  }

  // A row that went out without a recorded answer: asked about under its receipt, or
  // stopped without one.
  void Recupera(const db::TQuery& linha, int codigo) {
    const std::string recibo = rtl::Trim(linha.FieldByName("numero_recibo").AsString());
    if (recibo.empty()) {
      const std::string idGuia = linha.FieldByName("id_guia").AsString();
      const std::string motivo = linha.FieldByName("motivo").AsString();
      // The reason written when it stopped names the cause, which this cycle cannot know.
      if (rtl::StartsStr(TextoSemRecibo(idGuia), motivo))
        log_(rtl::Format("GNRE %d: %s", {codigo, motivo}));
      else
        SemRecibo(codigo, idGuia, "");
      return;
    }
    log_(rtl::Format("GNRE %d: consultando o resultado do lote %s, enviado sem resposta registrada",
                     {codigo, recibo}));
    gnre_.Guias().Clear();
    ConsultaResultado(codigo, recibo);
  }

  // The result under `recibo`, recorded; whatever fails leaves the row for the next cycle.
  void ConsultaResultado(int codigo, const std::string& recibo) {
    gnre::TGNRERetRecepcao& resultado = gnre_.WebServices().Retorno();
    try {
      resultado.SetnumeroRecibo(recibo);
      resultado.Executar();
      switch (ClassificaGNRE(TEtapaGNRE::Resultado, resultado.codigo(), recibo)) {
        case TDesfechoGNRE::Emitida: {
          // A processed batch may hold its guide rejected: no payable guide was issued.
          const std::string recusa = GuiaNaoAutorizada();
          if (recusa.empty())
            Emitida(codigo);
          else
            Recusa(codigo, recusa);
          return;
        }
        case TDesfechoGNRE::Recusado:
          Recusa(codigo, resultado.descricao());
          return;
        default:
          log_(rtl::Format("GNRE %d: lote %s em processamento (%d - %s); o resultado é consultado"
                           " no próximo ciclo",
                           {codigo, recibo, resultado.codigo(), resultado.descricao()}));
          return;
      }
    } catch (const std::exception& e) {
      log_(rtl::Format("Exceção GNRE %d: %s; o resultado do lote %s é consultado no próximo ciclo",
                       {codigo, rtl::Trim(e.what()), recibo}));
    }
  }

  // The reason the batch just processed issued no payable guide; "" when its guides are.
  std::string GuiaNaoAutorizada() const {
    const gnre::TGuiasRetorno& guias = gnre_.GuiasRetorno();
    if (guias.Count() == 0) return "Lote processado sem guia no resultado";
    for (int i = 0; i < guias.Count(); ++i)
      if (std::string motivo = gnre::MotivoGuiaNaoAutorizada(guias.Items(i).GNRE); !motivo.empty())
        return motivo;
    return "";
  }

  void Emitida(int codigo) {
    ExecutaGNRE(
        "UPDATE gnre SET status = 'E', data_pagamento = NULL, motivo = :motivo,"
        " envio_pendente = 'N' WHERE codigo = :codigo",
        {{"motivo", "GNRE enviada com sucesso"}, {"codigo", codigo}});
    log_(rtl::Format("GNRE %d enviada com sucesso", {codigo}));
    try {
      imprime_();
    } catch (const rtl::Exception& e) {
      log_(rtl::Format("GNRE %d: guia não impressa: %s", {codigo, e.Message}));
    }
  }

  // The portal refused the batch or its guide: it holds nothing under the row's key.
  void Recusa(int codigo, const std::string& descricao) {
    db::EmTransacao(common::Cad().erp, [&] {
      emission::DesfazEnvioPendente(emission::kEnvioGNRE, codigo, "", "");
      MarcaX(codigo, rtl::Format("Erro: %s", {descricao}));
    });
    log_(rtl::Format("Erro GNRE %d: %s", {codigo, descricao}));
  }

  // The row's block failed before anything went out (`escrito`: after the write-ahead, which
  // is undone with the mark).
  void Falha(int codigo, const std::string& erro, bool escrito) {
    db::EmTransacao(common::Cad().erp, [&] {
      if (escrito) emission::DesfazEnvioPendente(emission::kEnvioGNRE, codigo, "", "");
      MarcaX(codigo, "Exceção: " + erro);
    });
    log_(rtl::Format("Exceção GNRE %d: %s", {codigo, erro}));
  }

  // The batch may have issued a guide that no query can find: the row stops with its mark.
  void SemRecibo(int codigo, const std::string& idGuia, const std::string& causa) {
    const std::string motivo = TextoSemRecibo(idGuia) + (causa.empty() ? "" : " (" + causa + ")") +
                               ": confira a guia no portal da GNRE; ela não é reenviada"
                               " automaticamente";
    log_(rtl::Format("GNRE %d: %s", {codigo, motivo}));
    try {
      ExecutaGNRE("UPDATE gnre SET motivo = :motivo WHERE codigo = :codigo",
                  {{"motivo", motivo}, {"codigo", codigo}});
    } catch (const std::exception& e) {
      log_(rtl::Format("GNRE %d: motivo não gravado: %s", {codigo, rtl::Trim(e.what())}));
    }
  }

  static std::string TextoSemRecibo(const std::string& idGuia) {
    return "Lote da GNRE " + idGuia + " enviado sem recibo";
  }

  static void MarcaX(int codigo, const std::string& motivo) {
    ExecutaGNRE("UPDATE gnre SET status = 'X', motivo = :motivo WHERE codigo = :codigo",
                {{"motivo", motivo}, {"codigo", codigo}});
  }

  gnre::TRUViGNRE& gnre_;
  std::function<void(const std::string&)> log_;
  std::function<void()> imprime_;
};

}  // namespace

// --- GNRE ------------------------------------------------------------------------------------

void TTarefasTransporte::ConfiguraGNRE() {
  const std::unique_ptr<rtl::TMemIniFile> arquivo = AbreIniMonitor(PastaPrograma + "ERP.INI");
  const rtl::TMemIniFile& ini = *arquivo;
  gnre::TConfiguracoesGNRE& c = gnre_->Configuracoes();
  c.Geral().SetSSLLib(Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom));
  c.Geral().SetSSLCryptLib(Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt));
  c.Geral().SetSSLHttpLib(Ordinal(ini, "Certificado", "HttpLib", dfe::httpWinHttp, dfe::httpIndy));
  c.Geral().SetSSLXmlSignLib(Ordinal(ini, "Certificado", "XmlSignLib", dfe::xsLibXml2, dfe::xsLibXml2));
  gnre_->SSL().DescarregarCertificado();
  CarregaCertificado(c.Certificados(), NotaEmpresa());
  c.Geral().SetSalvar(true);
  c.Geral().SetExibirErroSchema(ini.ReadBool("Geral", "ExibirErroSchema", true));
  c.Geral().SetRetirarAcentos(false);
  c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  c.Geral().SetFormaEmissao(dfe::teNormal);
  c.Geral().SetVersaoDF(gnre::ve200);
  c.WebServices().SetSSLType(Ordinal(ini, "WebService", "SSLType", dfe::LT_all, dfe::LT_SSHv2));
  if (!empresa_->Active()) empresa_->Open();
  c.WebServices().SetUF(empresa_->FieldByName("uf").AsString());
  c.WebServices().SetAmbiente(Ambiente(ini));
  c.WebServices().SetVisualizar(ini.ReadBool("WebService", "Visualizar", false));
  c.WebServices().SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  c.WebServices().SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));
  c.WebServices().SetTimeOut(5000);
  c.Arquivos().SetSalvar(ini.ReadBool("Arquivos", "Salvarseparado", false));
  c.Arquivos().SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  c.Arquivos().SetAdicionarLiteral(ini.ReadBool("Arquivos", "AddLiteral", false));
  c.Arquivos().SetEmissaoPathGNRE(ini.ReadBool("Arquivos", "EmissaoPathGNRE", false));
  c.Arquivos().SetSepararPorCNPJ(ini.ReadBool("Arquivos", "SepararPorCNPJ", false));
  c.Arquivos().SetSepararPorModelo(ini.ReadBool("Arquivos", "SepararPorModelo", false));
  c.Arquivos().SetPathSalvar(PastaPrograma + "GNRE/");
  c.Arquivos().SetPathGNRE(PastaPrograma + "GNRE/");
  c.Arquivos().SetPathSchemas(PastaPrograma + "Schemas/GNRE/");
  c.Arquivos().SetIniServicos(PastaPrograma + "RUViGNREServicos.ini");
  guia_->SetPathPDF(PastaPrograma + "GNRE/");
  guia_->MostrarPreview = !ImprimeGuiasPDF;
  gnre_->SSL().SetArquivoCA(common::Settings().ArquivoCASefaz());
  if (AposConfigurarGNRE) AposConfigurarGNRE(*gnre_);
}

void TTarefasTransporte::EnviaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  // A row stopped for want of its receipt never takes the place of one that can go on.
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'A' AND ") + kEmpresa +
                               " ORDER BY (envio_pendente = 'S' AND"
                               " COALESCE(numero_recibo, '') = ''), codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) {
    Log(form, "Nenhuma GNRE(s) para enviar.");
    return;
  }
  Log(form, "Encontradas " + std::to_string(q->RecordCount()) + " GNRE(s) para enviar.");
  ConfiguraGNRE();
  TEnvioGNRE envio(*gnre_, [&](const std::string& texto) { Log(form, texto); }, [this] {
    if (ImprimeGuiasPDF)
      guia_->ImprimirGuiaPDF();
    else
      guia_->ImprimirGuia();
  });
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    try {
      envio.Envia(codigo);
    } catch (const std::exception& e) {
      // The row was not claimed or not marked: the next cycle takes it again.
      Log(form, rtl::Format("Exceção GNRE %d: %s", {codigo, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::ConsultaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'E' AND ") + kEmpresa +
                               " AND id_guia IS NOT NULL ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Consultando " + std::to_string(q->RecordCount()) + " GNRE(s).");
  ConfiguraGNRE();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string idGuia = q->FieldByName("id_guia").AsString();
    try {
      const std::string recibo = q->FieldByName("numero_recibo").AsString();
      if (recibo.empty()) throw rtl::Exception("sem o recibo do lote em que foi enviada");
      gnre_->Guias().Clear();
      gnre_->WebServices().ConsultaResultadoLote(recibo);
      const auto u = Comando("UPDATE gnre SET motivo = :motivo WHERE codigo = :codigo");
      u->ParamByName("motivo").SetAsString(
          rtl::Format("Consulta: %s", {gnre_->WebServices().Recibo().descricao()}));
      u->ParamByName("codigo").SetAsInteger(q->FieldByName("codigo").AsInteger());
      u->ExecSQL();
      Log(form, rtl::Format("Consulta GNRE %s realizada", {idGuia}));
    } catch (const std::exception& e) {
      Log(form, rtl::Format("Erro consulta GNRE %s: %s", {idGuia, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::CancelaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'C' AND ") + kEmpresa +
                               " AND id_guia IS NOT NULL AND cancelada_local IS NULL "
                               "ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Processando cancelamento de " + std::to_string(q->RecordCount()) + " GNRE(s).");
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    const auto u = Comando(
        "UPDATE gnre SET data_pagamento = NULL, cancelada_local = NOW(), "
        "motivo = CONCAT(COALESCE(motivo, ''), ' | Cancelada localmente') "
        "WHERE codigo = :codigo AND cancelada_local IS NULL");
    u->ParamByName("codigo").SetAsInteger(codigo);
    u->ExecSQL();
    Log(form, rtl::Format("GNRE %d marcada como cancelada", {codigo}));
  }
}

}  // namespace monitor
