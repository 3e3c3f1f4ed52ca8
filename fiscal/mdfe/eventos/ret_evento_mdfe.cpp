#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"

#include <variant>

#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_entrada.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace mdfe {

using dfe::TRUViXmlNode;
using TNo = const TRUViXmlNode*;

namespace {

TNo FilhoRetEventoMdfe(TNo pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}
std::string TextoRetEventoMdfe(TNo pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(FilhoRetEventoMdfe(pai, nome), dfe::tcStr));
}
int InteiroRetEventoMdfe(TNo pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(FilhoRetEventoMdfe(pai, nome), dfe::tcInt));
}
double DecimalRetEventoMdfe(TNo pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(FilhoRetEventoMdfe(pai, nome), dfe::tcDe2));
}
rtl::TDateTime DataRetEventoMdfe(TNo pai, const std::string& nome, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(FilhoRetEventoMdfe(pai, nome), tipo));
}
std::string Atributo(TNo no, const char* nome) {
  return dfe::ObterConteudoAtributo(no->Attributes().Items(nome));
}
dfe::RODAdUzodOrurov TipoEvento(const std::string& texto) {
  bool ok = false;
  return StrToTpEventoMDFe(ok, texto);
}

const char* GrupoDoTipo(dfe::RODAdUzodOrurov tipo) {
  switch (tipo) {
    case dfe::teCancelamento: return "evCancMDFe";
    case dfe::teEncerramento: return "evEncMDFe";
    case dfe::teInclusaoCondutor: return "evIncCondutorMDFe";
    case dfe::teInclusaoDFe: return "evIncDFeMDFe";
    case dfe::tePagamentoOperacao: return "evPagtoOperMDFe";
    case dfe::teConfirmaServMDFe: return "evConfirmaServMDFe";
    case dfe::teAlteracaoPagtoServMDFe: return "evAlteracaoPagtoServMDFe";
    default: return nullptr;
  }
}

void LerPagamento(TNo p, TinfPagCollectionItem& item) {
  bool ok = false;
  item.xNome = TextoRetEventoMdfe(p, "xNome");
  item.idEstrangeiro = TextoRetEventoMdfe(p, "idEstrangeiro");
  item.CNPJCPF = TextoRetEventoMdfe(p, "CNPJ");
  if (item.CNPJCPF.empty()) item.CNPJCPF = TextoRetEventoMdfe(p, "CPF");
  item.vContrato = DecimalRetEventoMdfe(p, "vContrato");
  item.indPag = StrToIndPag(ok, TextoRetEventoMdfe(p, "indPag"));
  item.vAdiant = DecimalRetEventoMdfe(p, "vAdiant");
  const std::string antecipa = TextoRetEventoMdfe(p, "indAntecipaAdiant");
  if (!antecipa.empty()) item.indAntecipaAdiant = dfe::StrToIndicador(antecipa);
  item.tpAntecip = StrTotpAntecip(ok, TextoRetEventoMdfe(p, "tpAntecip"));
  for (TNo c : p->Childrens().FindAll("Comp")) {
    TCompCollectionItem& comp = item.Comp.New();
    comp.tpComp = StrToComp(ok, TextoRetEventoMdfe(c, "tpComp"));
    comp.vComp = DecimalRetEventoMdfe(c, "vComp");
    comp.xComp = TextoRetEventoMdfe(c, "xComp");
  }
  if (item.indPag == ipPrazo)
    for (TNo z : p->Childrens().FindAll("infPrazo")) {
      TInfPrazoCollectionItem& prazo = item.infPrazo.New();
      prazo.nParcela = InteiroRetEventoMdfe(z, "nParcela");
      prazo.dVenc = DataRetEventoMdfe(z, "dVenc", dfe::tcDat);
      prazo.vParcela = DecimalRetEventoMdfe(z, "vParcela");
    }
  if (TNo b = FilhoRetEventoMdfe(p, "infBanc")) {
    item.infBanc.PIX = TextoRetEventoMdfe(b, "PIX");
    item.infBanc.CNPJIPEF = TextoRetEventoMdfe(b, "CNPJIPEF");
    item.infBanc.codBanco = TextoRetEventoMdfe(b, "codBanco");
    item.infBanc.codAgencia = TextoRetEventoMdfe(b, "codAgencia");
  }
}

}  // namespace

bool TRetEventoMDFe::LerXml() {
  erro_.clear();
  if (XmlRetorno.empty()) {
    erro_ = "Nenhum XML de retorno de evento informado";
    return false;
  }
  try {
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(XmlRetorno);
    TNo raiz = documento.Root();
    const std::string nome = raiz->LocalName();
    if (nome == "procEventoMDFe") {
      versao = Atributo(raiz, "versao");
      TNo evento = FilhoRetEventoMdfe(raiz, "eventoMDFe");
      if (evento == nullptr) evento = FilhoRetEventoMdfe(raiz, "evento");
      if (evento == nullptr) {
        erro_ = "Evento não encontrado no procEventoMDFe";
        return false;
      }
      LerInfEvento(FilhoRetEventoMdfe(evento, "infEvento"));
      dfe::LerAssinatura(FilhoRetEventoMdfe(evento, "Signature"), signature);
      if (TNo ret = FilhoRetEventoMdfe(raiz, "retEventoMDFe"))
        for (TNo inf : ret->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "retEventoMDFe") {
      for (TNo inf : raiz->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "eventoMDFe" || nome == "evento") {
      LerInfEvento(FilhoRetEventoMdfe(raiz, "infEvento"));
      // A stored request is signed: written back, it must carry its signature still.
      dfe::LerAssinatura(FilhoRetEventoMdfe(raiz, "Signature"), signature);
    }
    return true;
  } catch (const rtl::Exception& e) {
    erro_ = e.Message;
    return false;
  }
}

void TRetEventoMDFe::LerInfEvento(TNo no) {
  if (no == nullptr) return;
  TInfEvento& e = InfEvento;
  e.Id = Atributo(no, "Id");
  e.SetcOrgao(InteiroRetEventoMdfe(no, "cOrgao"));
  e.tpAmb = dfe::StrToTipoAmbiente(TextoRetEventoMdfe(no, "tpAmb"));
  e.CNPJCPF = dfe::LerCNPJCPFNode(no);
  e.chMDFe = TextoRetEventoMdfe(no, "chMDFe");
  e.dhEvento = DataRetEventoMdfe(no, "dhEvento", dfe::tcDatHor);
  e.dhEventoFuso.Guardar(e.dhEvento, dfe::FusoDoTexto(TextoRetEventoMdfe(no, "dhEvento")));
  e.tpEvento = TipoEvento(TextoRetEventoMdfe(no, "tpEvento"));
  e.nSeqEvento = InteiroRetEventoMdfe(no, "nSeqEvento");
  e.versaoEvento = TextoRetEventoMdfe(no, "verEvento");
  LerDetEvento(FilhoRetEventoMdfe(no, "detEvento"));
}

void TRetEventoMDFe::LerDetEvento(TNo no) {
  if (no == nullptr) return;
  InfEvento.versaoEvento = Atributo(no, "versaoEvento");
  const char* grupo = GrupoDoTipo(InfEvento.tpEvento);
  TNo g = grupo == nullptr ? nullptr : FilhoRetEventoMdfe(no, grupo);
  if (g == nullptr) return;
  TDetEvento& d = InfEvento.detEvento;
  d.descEvento = TextoRetEventoMdfe(g, "descEvento");
  d.nProt = TextoRetEventoMdfe(g, "nProt");
  d.dtEnc = DataRetEventoMdfe(g, "dtEnc", dfe::tcDat);
  d.cUF = InteiroRetEventoMdfe(g, "cUF");
  d.cMun = InteiroRetEventoMdfe(g, "cMun");
  d.xJust = TextoRetEventoMdfe(g, "xJust");
  if (TNo c = FilhoRetEventoMdfe(g, "condutor")) {
    d.xNome = TextoRetEventoMdfe(c, "xNome");
    d.CPF = TextoRetEventoMdfe(c, "CPF");
  }
  if (TextoRetEventoMdfe(g, "indEncPorTerceiro") == "1") d.indEncPorTerceiro = dfe::tiSim;
  d.cMunCarrega = InteiroRetEventoMdfe(g, "cMunCarrega");
  d.xMunCarrega = TextoRetEventoMdfe(g, "xMunCarrega");
  if (TNo v = FilhoRetEventoMdfe(g, "infViagens")) {
    d.infViagens.qtdViagens = InteiroRetEventoMdfe(v, "qtdViagens");
    d.infViagens.nroViagem = InteiroRetEventoMdfe(v, "nroViagem");
  }
  for (TNo doc : g->Childrens().FindAll("infDoc")) {
    TInfDocCollectionItem& item = d.infDoc.New();
    item.cMunDescarga = InteiroRetEventoMdfe(doc, "cMunDescarga");
    item.xMunDescarga = TextoRetEventoMdfe(doc, "xMunDescarga");
    item.chNFe = TextoRetEventoMdfe(doc, "chNFe");
  }
  for (TNo p : g->Childrens().FindAll("infPag")) LerPagamento(p, d.infPag.New());
}

void TRetEventoMDFe::LerRetInfEvento(const TRUViXmlNode& no) {
  TRetInfEvento& r = retEvento.New().RetInfEvento;
  r.XML = no.OuterXml();
  r.Id = Atributo(&no, "Id");
  r.tpAmb = dfe::StrToTipoAmbiente(TextoRetEventoMdfe(&no, "tpAmb"));
  r.verAplic = TextoRetEventoMdfe(&no, "verAplic");
  r.cOrgao = InteiroRetEventoMdfe(&no, "cOrgao");
  r.cStat = InteiroRetEventoMdfe(&no, "cStat");
  r.xMotivo = TextoRetEventoMdfe(&no, "xMotivo");
  r.chMDFe = TextoRetEventoMdfe(&no, "chMDFe");
  r.tpEvento = TipoEvento(TextoRetEventoMdfe(&no, "tpEvento"));
  r.xEvento = TextoRetEventoMdfe(&no, "xEvento");
  r.nSeqEvento = InteiroRetEventoMdfe(&no, "nSeqEvento");
  r.dhRegEvento = DataRetEventoMdfe(&no, "dhRegEvento", dfe::tcDatHor);
  r.nProt = TextoRetEventoMdfe(&no, "nProt");
  tpAmb = r.tpAmb;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
}

// ---- Stored events back into a request list --------------------------------------------------

bool TEventoMDFe::LerXMLFromString(const std::string& xml) {
  TRetEventoMDFe r;
  r.XmlRetorno = xml;
  const bool ok = r.LerXml();
  TInfEventoCollectionItem& item = evento_.New();
  item.XML = xml;
  TInfEvento& e = item.InfEvento;
  const TInfEvento& o = r.InfEvento;
  e.Id = o.Id;
  e.SetcOrgao(o.cOrgao());
  e.tpAmb = o.tpAmb;
  e.CNPJCPF = o.CNPJCPF;
  e.chMDFe = o.chMDFe;
  e.dhEvento = o.dhEvento;
  e.dhEventoFuso = o.dhEventoFuso;
  e.tpEvento = o.tpEvento;
  e.nSeqEvento = o.nSeqEvento;
  e.versaoEvento = o.versaoEvento;
  e.detEvento = o.detEvento;
  item.signature = r.signature;
  if (r.retEvento.Count() > 0) item.RetInfEvento = r.retEvento.Items(0).RetInfEvento;
  return ok;
}

bool TEventoMDFe::LerXML(const std::string& caminhoArquivo) {
  return LerXMLFromString(dfe::TextoXmlDeEntrada(dfe::BytesXmlDoArquivo(caminhoArquivo)));
}

}  // namespace mdfe
