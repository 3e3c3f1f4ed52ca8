// The protocol query (TNFeConsulta): the note's situation, its protocol attached to the
// loaded note, the note with its events, and each returned event saved on its own.
#include <initializer_list>
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/cons_sit.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "fiscal/nfe/ws/ret_cons_sit.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

using ws_nfe::ConteudoElemento;
using ws_nfe::DataHoraLog;
using ws_nfe::Linhas;
using ws_nfe::NomeSeguro;
using ws_nfe::PrimeiroAtributo;
using ws_nfe::SalvarNota;
using ws_nfe::SemDeclaracao;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kDeclaracaoUTF8;

// The 52 characters of an event Id after its "ID": event type, key and sequence.
constexpr size_t kTamanhoIdEvento = 52;

// "YYYY-MM-DD" at the start of the text; 0 when it is not a date.
rtl::TDateTime DataISOConsulta(const std::string& texto) {
  if (texto.size() < 10 || texto[4] != '-' || texto[7] != '-') return 0;
  const std::string ano = texto.substr(0, 4), mes = texto.substr(5, 2), dia = texto.substr(8, 2);
  if (!rtl::StrIsNumber(ano) || !rtl::StrIsNumber(mes) || !rtl::StrIsNumber(dia)) return 0;
  rtl::TDateTime data = 0;
  return rtl::TryEncodeDate(rtl::StrToInt(ano), rtl::StrToInt(mes), rtl::StrToInt(dia), data)
             ? data
             : 0;
}

std::string TextoDaTag(const std::string& xml, const std::string& tag) {
  return rtl::Trim(ConteudoElemento(xml, tag));
}

}  // namespace

TNFeConsulta::TNFeConsulta(TRUViNFe& owner, TNotasFiscais& notasFiscais)
    : TNFeWebService(owner), notas_(notasFiscais) {
  TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

void TNFeConsulta::SetNFeChave(const std::string& valor) {
  if (valor == nfeChave_) return;
  const std::string chave = dfe::ChaveSemPrefixo(valor);
  if (!dfe::ChaveAcessoValida(chave))
    throw ERUViNFeException("Chave \"" + valor + "\" inválida.");
  nfeChave_ = chave;
}

void TNFeConsulta::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeConsulta);
  SetLayout(LayNfeConsulta);
  SetArqEnv("ped-sit");
  SetArqResp("sit");
  cStat_ = 0;
  dhRecbto_ = 0;
  verAplic_.clear();
  xMotivo_.clear();
  protocolo_.clear();
  versao_.clear();
  retNFeDFe_.clear();
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  cUF_ = ConfiguracoesNFe().WebServices().UFCodigo();
  protNFe_ = TProcDFe(VersaoServico(), kAtributoNamespaceNFe, "nfeProc", "NFe");
  retCancNFe_ = TRetCancNFe();
  procEventoNFe_.Clear();
}

void TNFeConsulta::DefinirURL() {
  if (nfeChave_.empty()) throw ERUViNFeException("Chave \"\" inválida.");
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  const std::string modeloChave = dfe::ModeloDaChave(nfeChave_);
  const TpcnModeloDF modelo = modeloChave == "55"   ? moNFe
                              : modeloChave == "65" ? moNFCe
                                                    : c.Geral().ModeloDF();
  cUF_ = dfe::UFDaChave(nfeChave_);
  tpAmb_ = notas_.Count() <= 0 ? c.WebServices().Ambiente() : notas_.Items(0).NFe().Ide.tpAmb;
  LerServico(ModeloDFToPrefixo(modelo), UFContingencia(dfe::ObterUFPorCodigo(cUF_)), tpAmb_);
}

void TNFeConsulta::DefinirServicoEAction() {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  if (!Layout400() && c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == moNFe &&
      c.Geral().VersaoDF() == ve310 && c.Geral().FormaEmissao() == dfe::teNormal) {
    DefinirServicoEActionPadrao(false, "", "", "NfeConsulta");
    return;
  }
  DefinirServicoEActionPadrao(Layout400(), "NFeConsultaProtocolo4", "/nfeConsultaNF",
                              "NfeConsulta2");
}

void TNFeConsulta::DefinirDadosMsg() {
  TConsSitNFe consulta;
  consulta.tpAmb = tpAmb_;
  consulta.chNFe = nfeChave_;
  consulta.Versao = VersaoServico();
  SetDadosMsg(consulta.GerarXML());
}

std::string TNFeConsulta::MontarCUF() { return "<cUF>" + rtl::IntToStr(cUF_) + "</cUF>"; }

bool TNFeConsulta::TratarResposta() {
  ExtrairRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
  TRetConsSitNFe retorno(VersaoServico());
  retorno.XmlRetorno = RetWS();
  if (!retorno.LerXml()) FalharLeitura("consulta da NF-e", retorno.MsgErro);
  // An answer about another key says nothing of this note: its protocol is never taken.
  for (const std::string* chave : {&retorno.chNfe, &retorno.protNFe.chDFe})
    if (!chave->empty() && dfe::ChaveSemPrefixo(*chave) != nfeChave_)
      FalharLeitura("consulta da NF-e",
                    "chave " + *chave + " no retorno da consulta da chave " + nfeChave_);

  versao_ = retorno.versao;
  tpAmb_ = retorno.tpAmb;
  verAplic_ = retorno.verAplic;
  cStat_ = retorno.cStat;
  xMotivo_ = retorno.xMotivo;
  cUF_ = retorno.cUF;
  SetMsg(xMotivo_);

  bool protocoloEncontrado = false;
  if (retorno.retCancNFe.cStat > 0) {
    retCancNFe_ = retorno.retCancNFe;
    protocolo_ = retorno.retCancNFe.nProt;
    dhRecbto_ = retorno.retCancNFe.dhRecbto;
    protocoloEncontrado = true;
  }

  protNFe_.Assign(retorno.protNFe);

  if (retorno.procEventoNFe.Count() > 0) {
    procEventoNFe_ = retorno.procEventoNFe;
    for (int i = 0; i < retorno.procEventoNFe.Count(); ++i) {
      const TRetInfEventoCollection& itens = retorno.procEventoNFe.Items(i).RetEventoNFe.retEvento;
      for (int j = 0; j < itens.Count(); ++j) {
        const TRetInfEvento& item = itens.Items(j).RetInfEvento;
        if (item.tpEvento != dfe::teCancelamento && item.tpEvento != dfe::teCancSubst) continue;
        protocoloEncontrado = true;
        protocolo_ = item.nProt;
        dhRecbto_ = item.dhRegEvento;
        SetMsg(item.xMotivo);
      }
    }
  }

  if (!protocoloEncontrado && !retorno.protNFe.nProt.empty()) {
    protocolo_ = retorno.protNFe.nProt;
    dhRecbto_ = retorno.protNFe.dhRecbto;
    SetMsg(retorno.protNFe.xMotivo);
  }

  const bool resultado = TRUViNFe::CstatProcessado(cStat_) || TRUViNFe::CstatCancelada(cStat_);
  if (!resultado) return false;

  if (notas_.Count() > 0) {
    for (int i = 0; i < notas_.Count(); ++i) {
      if (notas_.Items(i).NumID() != nfeChave_) continue;
      AtualizarNota(notas_.Items(i), retorno);
      break;
    }
  } else if (extrairEventos_ && ConfiguracoesNFe().Arquivos().SalvarEvento()) {
    const size_t inicio = RetWS().find("<procEventoNFe");
    if (inicio != std::string::npos) {
      const std::string eventos =
          RetWS().substr(inicio, RetWS().find("</retConsSitNFe", inicio) - inicio);
      SalvarEventos(eventos, PrimeiroAtributo(eventos, "versao"));
    }
  }
  return true;
}

void TNFeConsulta::AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& retorno) {
  const TGeralConfNFe& geral = ConfiguracoesNFe().Geral();
  const bool cancelada = TRUViNFe::CstatCancelada(cStat_);
  // A cancelled note keeps its authorised XML unless the settings ask for the update; a
  // processed protocol updates the note even when the reply carries no protocol text.
  const bool atualizar =
      !(cancelada && !geral.AtualizarXMLCancelado()) &&
      (!retorno.XMLprotNFe.empty() || TRUViNFe::CstatProcessado(retorno.protNFe.cStat));

  // Base64 is case-sensitive: a digest that differs in any character is another document.
  const std::string& digestNota = nota.NFe().signature.DigestValue;
  if (geral.ValidarDigest() && !retorno.protNFe.digVal.empty() && !digestNota.empty() &&
      retorno.protNFe.digVal != digestNota)
    throw ERUViNFeException("DigestValue do documento " + nota.NumID() + " não confere.");

  TProcDFe& proc = nota.NFe().procNFe;
  proc.cStat = cStat_;

  if (atualizar) {
    if (cancelada && geral.AtualizarXMLCancelado()) {
      proc.tpAmb = tpAmb_;
      proc.verAplic = verAplic_;
      proc.chDFe = retorno.chNfe;
      proc.dhRecbto = dhRecbto_;
      proc.nProt = protocolo_;
      proc.digVal = retorno.protNFe.digVal;
      proc.cStat = cStat_;
      proc.xMotivo = xMotivo_;
      nota.GerarXML();
    } else {
      const TProcDFe& p = retorno.protNFe;
      proc.tpAmb = p.tpAmb;
      proc.verAplic = p.verAplic;
      proc.chDFe = p.chDFe;
      proc.dhRecbto = p.dhRecbto;
      proc.nProt = p.nProt;
      proc.digVal = p.digVal;
      proc.cStat = p.cStat;
      proc.xMotivo = p.xMotivo;
      proc.cMsg = p.cMsg;
      proc.xMsg = p.xMsg;
      TProcDFe autorizado(VersaoServico(), kAtributoNamespaceNFe, "nfeProc", "NFe");
      autorizado.XML_DFe = SemDeclaracao(nota.XMLOriginal());
      autorizado.XML_prot = rtl::StringReplace(retorno.XMLprotNFe, "'", "\"", rtl::rfReplaceAll);
      const std::string texto = autorizado.GerarXML();
      if (!texto.empty()) nota.SetXMLOriginal(texto);
    }
  }

  std::string eventos, versaoEvento;
  const size_t inicio = RetWS().find("<procEventoNFe");
  if (inicio != std::string::npos) {
    eventos = RetWS().substr(inicio, RetWS().find("</retConsSitNFe", inicio) - inicio);
    versaoEvento = PrimeiroAtributo(eventos, "versao");
    retNFeDFe_ = std::string(kDeclaracaoUTF8) + "<NFeDFe><procNFe versao=\"" + versao_ + "\">" +
                 ConteudoElemento(nota.XMLOriginal(), "nfeProc") + "</procNFe>" + eventos +
                 "</NFeDFe>";
  }

  const TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  if (!arquivos.Salvar() || !atualizar) return;
  const TNFe& nfe = nota.NFe();
  const std::string pasta = rtl::IncludeTrailingPathDelimiter(
      ConfiguracoesNFe().Arquivos().GetPathNFe(arquivos.EmissaoPathNFe() ? nfe.Ide.dEmi : 0,
                                               nfe.Emit.CNPJCPF, nfe.Emit.IE, nfe.Ide.modelo));
  if (!retNFeDFe_.empty()) RUViNFe().Gravar(nfeChave_ + "-NFeDFe.xml", retNFeDFe_, pasta);
  SalvarNota(RUViNFe(), nota);
  if (extrairEventos_ && !eventos.empty()) SalvarEventos(eventos, versaoEvento);
}

void TNFeConsulta::SalvarEventos(std::string eventos, const std::string& versaoEvento) {
  const std::string fim = "</procEventoNFe>";
  for (;;) {
    const size_t inicio = eventos.find("<procEventoNFe");
    if (inicio == std::string::npos) break;
    const size_t termino = eventos.find(fim, inicio);
    if (termino == std::string::npos) break;
    const std::string bloco = eventos.substr(inicio, termino + fim.size() - inicio);
    eventos.erase(0, termino + fim.size());

    const std::string texto = "<procEventoNFe versao=\"" + versaoEvento + "\" " +
                              kAtributoNamespaceNFe + ">" +
                              ConteudoElemento(bloco, "procEventoNFe") + "</procEventoNFe>";

    // The name comes from the reply: only its letters and digits are kept.
    std::string prefixo;
    const size_t id = bloco.find("Id=");
    if (id != std::string::npos)
      prefixo = NomeSeguro(bloco.substr(id + std::string("Id=\"ID").size(), kTamanhoIdEvento));
    if (prefixo.empty()) prefixo = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());

    bool ok = false;
    const dfe::RODAdUzodOrurov tipo = StrToTipoEventoNFe(ok, TextoDaTag(bloco, "tpEvento"));
    std::string autor = TextoDaTag(bloco, "CNPJ");
    if (autor.empty()) autor = TextoDaTag(bloco, "CPF");
    const rtl::TDateTime quando = DataISOConsulta(TextoDaTag(bloco, "dhEvento"));
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(
        ConfiguracoesNFe().Arquivos().GetPathEvento(tipo, autor, "", quando));
    if (ConfiguracoesNFe().Arquivos().SalvarEvento())
      RUViNFe().Gravar(prefixo + "-procEventoNFe.xml", texto, pasta);
  }
}

std::string TNFeConsulta::MontarMensagemLog() {
  return Linhas({"Versão Layout: " + versao_ + " ", "Identificador: " + nfeChave_ + " ",
                 "Ambiente: " + dfe::TipoAmbienteToStr(tpAmb_) + " ",
                 "Versão Aplicativo: " + verAplic_ + " ",
                 "Status Código: " + rtl::IntToStr(cStat_) + " ",
                 "Status Descrição: " + xMotivo_ + " ", "UF: " + dfe::ObterUFPorCodigo(cUF_) + " ",
                 "Chave Acesso: " + nfeChave_ + " ", "Recebimento: " + DataHoraLog(dhRecbto_) + " ",
                 "Protocolo: " + protocolo_ + " ", "Digest Value: " + protNFe_.digVal + " "});
}

std::string TNFeConsulta::GerarPrefixoArquivo() { return rtl::Trim(nfeChave_); }

}  // namespace nfe
