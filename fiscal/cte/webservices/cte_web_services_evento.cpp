// The event reception and the distribution of documents of the national environment.
#include <exception>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "platform/rtl/files.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "fiscal/cte/webservices/cte_web_services_internal.h"
#include "fiscal/nfe/ws/dist_dfe_int.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

using namespace dfe::ws;
using namespace ws_cte;

namespace {

bool EventoAceito(int cStat) { return cStat == 134 || cStat == 135 || cStat == 136; }

// The event schema and detail element of an event type; schErro and "" for a type without
// one.
TSchemaCTe SchemaDoEvento(dfe::RODAdUzodOrurov tipo, std::string& detalhe) {
  struct TLinha {
    dfe::RODAdUzodOrurov tipo;
    TSchemaCTe schema;
    const char* elemento;
  };
  static const TLinha kTabela[] = {
      {dfe::teCCe, schevCCeCTe, "evCCeCTe"},
      {dfe::teCancelamento, schevCancCTe, "evCancCTe"},
      {dfe::teEPEC, schevEPECCTe, "evEPECCTe"},
      {dfe::teMultiModal, schevRegMultimodal, "evRegMultimodal"},
      {dfe::tePrestDesacordo, schevPrestDesacordo, "evPrestDesacordo"},
      {dfe::teGTV, schevGTV, "evGTV"},
      {dfe::teComprEntrega, schevCECTe, "evCECTe"},
      {dfe::teCancComprEntrega, schevCancCECTe, "evCancCECTe"},
      {dfe::teCancPrestDesacordo, schevCancPrestDesacordo, "evCancPrestDesacordo"},
      {dfe::teInsucessoEntregaCTe, schevIECTe, "evIECTe"},
      {dfe::teCancInsucessoEntregaCTe, schevCancIECTe, "evCancIECTe"},
      {dfe::teVinculoPgto, schevVincPgto, "evVincPgto"},
      {dfe::teCancVinculoPgto, schevCancVincPgto, "evCancVincPgto"},
  };
  for (const TLinha& l : kTabela)
    if (l.tipo == tipo) {
      detalhe = l.elemento;
      return l.schema;
    }
  detalhe.clear();
  return schErro;
}

bool EventoDaUF(dfe::RODAdUzodOrurov tipo) {
  switch (tipo) {
    case dfe::teCCe: case dfe::teCancelamento: case dfe::teMultiModal: case dfe::tePrestDesacordo:
    case dfe::teGTV: case dfe::teComprEntrega: case dfe::teCancComprEntrega:
    case dfe::teCancPrestDesacordo: case dfe::teInsucessoEntregaCTe:
    case dfe::teCancInsucessoEntregaCTe: case dfe::teVinculoPgto: case dfe::teCancVinculoPgto:
      return true;
    default:
      return false;
  }
}

std::string ComDeclaracaoUTF8(const std::string& xml) {
  if (rtl::ContainsText(xml.substr(0, 50), "encoding=\"utf-8\"")) return xml;
  return std::string(kDeclaracaoUTF8) + SemDeclaracao(xml);
}

}  // namespace

// --- Events ---------------------------------------------------------------------------------

TCTeEnvEvento::TCTeEnvEvento(TRUViCTe& owner, TEventoCTe& evento)
    : TCTeWebService(owner), evento_(evento) {
  Clear();
}

TCTeEnvEvento::~TCTeEnvEvento() = default;

void TCTeEnvEvento::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeEvento, LayCTeEvento, "ped-eve", "eve");
  cStat = 0;
  xMotivo.clear();
  cnpj_.clear();
  ie_.clear();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  eventoRetorno_ = std::make_unique<TRetEventoCTe>();
}

void TCTeEnvEvento::DefinirURL() {
  SetHeaderElement("");
  if (Indice < 0 || Indice >= evento_.Evento().Count())
    throw ERUViCTeException("ERRO: Nenhum Evento adicionado ao Lote");
  const TInfEvento& e = evento_.Evento().Items(Indice).InfEvento;
  cnpj_ = e.CNPJ;
  ie_ = e.detEvento.IE;
  TpAmb = e.tpAmb;
  const std::string chave = dfe::ChaveSemPrefixo(e.chCTe);
  bool ok = false;
  const TModeloCTe modelo = StrToModeloCTe(ok, chave.size() >= 22 ? chave.substr(20, 2) : "");
  const int uf = chave.size() >= 2 ? rtl::StrToIntDef(chave.substr(0, 2), 0) : 0;
  SetLayout(EventoDaUF(e.tpEvento) ? LayCTeEvento : LayCTeEventoAN);
  Localizar(ModeloCTeToStr(modelo), Local(uf), VersaoCTeToDbl(ConfiguracoesCTe().Geral().VersaoDF()),
            TpAmb);
}

void TCTeEnvEvento::DefinirServicoEAction() {
  DefinirServico(Layout400() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento", "cteRecepcaoEvento");
}

void TCTeEnvEvento::DefinirDadosMsg() {
  TInfEventoCollectionItem& item = evento_.Evento().Items(Indice);
  TEventoCTe pedido;
  pedido.SetidLote(idLote);
  TInfEventoCollectionItem& copia = pedido.Evento().New();
  copia.InfEvento = item.InfEvento;
  copia.InfEvento.tpAmb = TpAmb;
  copia.InfEvento.SetcOrgao(item.InfEvento.cOrgao());
  pedido.SetVersao(VersaoServico());
  pedido.SetTimeZoneConf(ConfiguracoesCTe().WebServices().TimeZoneConf());
  AplicarOpcoesWriter(pedido);
  pedido.GerarXml();
  std::string detalhe;
  const TSchemaCTe schema = SchemaDoEvento(item.InfEvento.tpEvento, detalhe);

  AssinarDadosMsg(pedido.XmlEnvio(), "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento ");

  std::string det;
  if (!detalhe.empty()) {
    const std::string conteudo = ConteudoElemento(DadosMsg(), "detEvento");
    det = "<" + detalhe + " xmlns=\"" + kNamespaceCTe + "\">" +
          rtl::Trim(ConteudoElemento(conteudo, detalhe)) + "</" + detalhe + ">";
  }
  det = std::string(kDeclaracaoUTF8) + det;

  const double versao = rtl::StrToFloatDef(VersaoServico(), 0, rtl::TFormatSettings::Invariant());
  std::string erro;
  bool valido = RUViCTe().SSL().Validar(DadosMsg(), RUViCTe().GerarNomeArqSchema(Layout(), versao), erro);
  if (valido) {
    erro.clear();
    valido = RUViCTe().SSL().Validar(det, RUViCTe().GerarNomeArqSchemaEvento(schema, versao), erro);
  }
  if (!valido) throw ERUViCTeException("Falha na validação dos dados do Evento: " + erro);
  item.InfEvento.Id = copia.InfEvento.Id;
}

void TCTeEnvEvento::MontarEnvelopeSoap() {
  const std::string p = ConfiguracoesCTe().WebServices().UFCodigo() == 51 ? "soap" : "soap12";
  SetEnvelopeSoap(std::string(kDeclaracaoUTF8) + "<" + p +
                  ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" + p +
                  "=\"http://www.w3.org/2003/05/soap-envelope\"><" + p + ":Body><cteDadosMsg xmlns=\"" +
                  Servico() + "\">" + DadosMsg() + "</cteDadosMsg></" + p + ":Body></" + p +
                  ":Envelope>");
}

bool TCTeEnvEvento::TratarResposta() {
  evento_.SetidLote(idLote);
  ExtrairRetorno({"cteRecepcaoEventoResult"});
  TRetEventoCTe& r = *eventoRetorno_;
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta do evento ilegível: " + r.Erro());
  r.versao = PrimeiroAtributo(RetWS(), "versao");
  if (r.retEvento.Count() > 0) {
    const TRetInfEvento& primeiro = r.retEvento.Items(0).RetInfEvento;
    r.cStat = primeiro.cStat;
    r.xMotivo = primeiro.xMotivo;
    r.tpAmb = primeiro.tpAmb;
    r.verAplic = primeiro.verAplic;
  }
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  TpAmb = r.tpAmb;
  SetMsg(xMotivo);
  if (!EventoAceito(cStat)) return false;

  TInfEventoCollectionItem& item = evento_.Evento().Items(Indice);
  for (int j = 0; j < r.retEvento.Count(); ++j) {
    TRetInfEvento& ret = r.retEvento.Items(j).RetInfEvento;
    if (NomeSeguro(ret.chCTe) != NomeSeguro(dfe::ChaveSemPrefixo(item.InfEvento.chCTe))) continue;
    TRetInfEvento& destino = item.RetInfEvento;
    destino.tpAmb = ret.tpAmb;
    destino.nProt = ret.nProt;
    destino.dhRegEvento = ret.dhRegEvento;
    destino.cStat = ret.cStat;
    destino.xMotivo = ret.xMotivo;
    destino.chCTe = ret.chCTe;
    if (EventoAceito(ret.cStat)) {
      const std::string v = RUViCTe().LerVersaoDeParams(LayCTeEvento);
      const std::string proc =
          "<procEventoCTe versao=\"" + v + "\" xmlns=\"" + kNamespaceCTe + "\"><eventoCTe versao=\"" + v +
          "\">" + ElementoComTags(DadosMsg(), "infEvento") +
          "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
          ConteudoElemento(DadosMsg(), "Signature") + "</Signature></eventoCTe><retEventoCTe versao=\"" + v +
          "\">" + ElementoComTags(RetWS(), "infEvento") + "</retEventoCTe></procEventoCTe>";
      TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
      if (arquivos.SalvarEvento()) {
        const std::string pasta = rtl::IncludeTrailingPathDelimiter(
            arquivos.GetPathEvento(item.InfEvento.tpEvento, NomeSeguro(item.InfEvento.CNPJ),
                                   NomeSeguro(item.InfEvento.detEvento.IE)));
        const std::string nome = NomeSeguro(dfe::ChaveSemPrefixo(item.InfEvento.Id)) + "-procEventoCTe.xml";
        RUViCTe().Gravar(nome, proc, pasta);
        ret.NomeArquivo = destino.NomeArquivo = pasta + nome;
      }
      ret.XML = destino.XML = ComDeclaracaoUTF8(proc);
    }
    break;
  }
  return true;
}

std::string TCTeEnvEvento::MontarMensagemLog() {
  const TRetEventoCTe& r = *eventoRetorno_;
  std::string texto = "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
                      " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " +
                      rtl::IntToStr(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
  if (r.retEvento.Count() > 0)
    texto += "Recebimento: " + DataHoraLog(r.retEvento.Items(0).RetInfEvento.dhRegEvento) + " \r\n";
  return texto;
}

std::string TCTeEnvEvento::GerarPrefixoArquivo() { return rtl::IntToStr(idLote); }

// --- Distribution ---------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TRUViCTe& owner) : TCTeWebService(owner) { Clear(); }
TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TCTeWebService::Clear();
  Preparar(stCTeDistDFeInt, LayCTeDistDFeInt, "con-dist-dfe", "dist-dfe");
  SetBodyElement("cteDistDFeInteresse");
  SetHeaderElement("");
  retDistDFeInt_ = std::make_unique<nfe::TRetDistDFeInt>(&RUViCTe(), "CTe");
  listaArqs_ = std::make_unique<rtl::TStringList>();
}

void TDistribuicaoDFe::DefinirURL() {
  CabecalhoPorVersao();
  Localizar(RUViCTe().GetNomeModeloDFe(), "AN", VersaoCTeToDbl(ConfiguracoesCTe().Geral().VersaoDF()),
            ConfiguracoesCTe().WebServices().Ambiente());
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  DefinirServico("CTeDistribuicaoDFe", "cteDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  nfe::TDistDFeInt pedido(VersaoServico(), std::string("xmlns=\"") + kNamespaceCTe + "\"",
                          "cteDadosMsg", "consChCTe", "chCTe", true);
  pedido.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  pedido.cUFAutor = cUFAutor;
  pedido.CNPJCPF = CNPJCPF;
  pedido.ultNSU = ultNSU;
  pedido.NSU = NSU;
  pedido.Chave = rtl::Trim(chCTe);
  SetDadosMsg(pedido.GerarXML());
}

bool TDistribuicaoDFe::TratarResposta() {
  ExtrairRetorno({"cteDistDFeInteresseResult"});
  nfe::TRetDistDFeInt& r = *retDistDFeInt_;
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw dfe::ERUViDFeException("Resposta da distribuição ilegível");
  TArquivosConfCTe& arquivos = ConfiguracoesCTe().Arquivos();
  for (int i = 0; i < r.docZip.Count(); ++i) {
    nfe::TdocZipCollectionItem& doc = r.docZip.Items(i);
    nomeArq_.clear();
    if (doc.XML.empty()) continue;
    const bool documento = doc.schema == dfe::schprocCTe || doc.schema == dfe::schprocCTeOS ||
                           doc.schema == dfe::schprocGTVe || doc.schema == dfe::schprocCTeSimp;
    const bool evento = doc.schema == dfe::schprocEventoCTe;
    if (documento)
      nomeArq_ = NomeSeguro(doc.resDFe.chDFe) + "-cte.xml";
    else if (evento)
      nomeArq_ = NomeSeguro(dfe::ChaveSemPrefixo(doc.procEvento.Id)) + "-procEventoCTe.xml";
    if (nomeArq_.empty()) continue;
    listaArqs_->Add(nomeArq_);
    rtl::TDateTime data = rtl::Now();
    if (arquivos.EmissaoPathCTe()) data = doc.resDFe.dhEmi != 0 ? doc.resDFe.dhEmi : doc.procEvento.dhEvento;
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(
        documento ? arquivos.GetPathDownload(doc.resDFe.xNome, NomeSeguro(doc.resDFe.CNPJCPF),
                                             NomeSeguro(doc.resDFe.IE), data)
                  : arquivos.GetPathDownloadEvento(doc.procEvento.tpEvento, doc.resDFe.xNome,
                                                   NomeSeguro(doc.procEvento.CNPJ),
                                                   NomeSeguro(doc.resDFe.IE), data));
    doc.NomeArq = pasta + nomeArq_;
    if (arquivos.Salvar()) RUViCTe().Gravar(nomeArq_, doc.XML, pasta);
  }
  SetMsg(r.xMotivo);
  return r.cStat == 137 || r.cStat == 138;
}

std::string TDistribuicaoDFe::MontarMensagemLog() {
  const nfe::TRetDistDFeInt& r = *retDistDFeInt_;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + rtl::IntToStr(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo + " \r\nResposta: " + DataHoraLog(r.dhResp) +
         " \r\nÚltimo NSU: " + rtl::IntToStr(r.ultNSU) + " \r\nMáximo NSU: " + rtl::IntToStr(r.maxNSU) + " \r\n";
}

std::string TDistribuicaoDFe::MontarMensagemErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace cte
