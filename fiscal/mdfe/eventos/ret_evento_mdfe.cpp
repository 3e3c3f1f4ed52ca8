#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"

#include <variant>

#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace mdfe {

using dfe::TRUViXmlNode;
using TNo = const TRUViXmlNode*;

namespace {

TNo Filho(TNo pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}
std::string Texto(TNo pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcStr));
}
int Inteiro(TNo pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcInt));
}
double Decimal(TNo pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcDe2));
}
rtl::TDateTime Data(TNo pai, const std::string& nome, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), tipo));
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
  item.xNome = Texto(p, "xNome");
  item.idEstrangeiro = Texto(p, "idEstrangeiro");
  item.CNPJCPF = Texto(p, "CNPJ");
  if (item.CNPJCPF.empty()) item.CNPJCPF = Texto(p, "CPF");
  item.vContrato = Decimal(p, "vContrato");
  item.indPag = StrToIndPag(ok, Texto(p, "indPag"));
  item.vAdiant = Decimal(p, "vAdiant");
  const std::string antecipa = Texto(p, "indAntecipaAdiant");
  if (!antecipa.empty()) item.indAntecipaAdiant = dfe::StrToIndicador(antecipa);
  item.tpAntecip = StrTotpAntecip(ok, Texto(p, "tpAntecip"));
  for (TNo c : p->Childrens().FindAll("Comp")) {
    TCompCollectionItem& comp = item.Comp.New();
    comp.tpComp = StrToComp(ok, Texto(c, "tpComp"));
    comp.vComp = Decimal(c, "vComp");
    comp.xComp = Texto(c, "xComp");
  }
  if (item.indPag == ipPrazo)
    for (TNo z : p->Childrens().FindAll("infPrazo")) {
      TInfPrazoCollectionItem& prazo = item.infPrazo.New();
      prazo.nParcela = Inteiro(z, "nParcela");
      prazo.dVenc = Data(z, "dVenc", dfe::tcDat);
      prazo.vParcela = Decimal(z, "vParcela");
    }
  if (TNo b = Filho(p, "infBanc")) {
    item.infBanc.PIX = Texto(b, "PIX");
    item.infBanc.CNPJIPEF = Texto(b, "CNPJIPEF");
    item.infBanc.codBanco = Texto(b, "codBanco");
    item.infBanc.codAgencia = Texto(b, "codAgencia");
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
      TNo evento = Filho(raiz, "eventoMDFe");
      if (evento == nullptr) evento = Filho(raiz, "evento");
      if (evento == nullptr) {
        erro_ = "Evento não encontrado no procEventoMDFe";
        return false;
      }
      LerInfEvento(Filho(evento, "infEvento"));
      dfe::LerAssinatura(Filho(evento, "Signature"), signature);
      if (TNo ret = Filho(raiz, "retEventoMDFe"))
        for (TNo inf : ret->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "retEventoMDFe") {
      for (TNo inf : raiz->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "eventoMDFe" || nome == "evento") {
      LerInfEvento(Filho(raiz, "infEvento"));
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
  e.SetcOrgao(Inteiro(no, "cOrgao"));
  e.tpAmb = dfe::StrToTipoAmbiente(Texto(no, "tpAmb"));
  e.CNPJCPF = dfe::LerCNPJCPFNode(no);
  e.chMDFe = Texto(no, "chMDFe");
  e.dhEvento = Data(no, "dhEvento", dfe::tcDatHor);
  e.tpEvento = TipoEvento(Texto(no, "tpEvento"));
  e.nSeqEvento = Inteiro(no, "nSeqEvento");
  e.versaoEvento = Texto(no, "verEvento");
  LerDetEvento(Filho(no, "detEvento"));
}

void TRetEventoMDFe::LerDetEvento(TNo no) {
  if (no == nullptr) return;
  InfEvento.versaoEvento = Atributo(no, "versaoEvento");
  const char* grupo = GrupoDoTipo(InfEvento.tpEvento);
  TNo g = grupo == nullptr ? nullptr : Filho(no, grupo);
  if (g == nullptr) return;
  TDetEvento& d = InfEvento.detEvento;
  d.descEvento = Texto(g, "descEvento");
  d.nProt = Texto(g, "nProt");
  d.dtEnc = Data(g, "dtEnc", dfe::tcDat);
  d.cUF = Inteiro(g, "cUF");
  d.cMun = Inteiro(g, "cMun");
  d.xJust = Texto(g, "xJust");
  if (TNo c = Filho(g, "condutor")) {
    d.xNome = Texto(c, "xNome");
    d.CPF = Texto(c, "CPF");
  }
  if (Texto(g, "indEncPorTerceiro") == "1") d.indEncPorTerceiro = dfe::tiSim;
  d.cMunCarrega = Inteiro(g, "cMunCarrega");
  d.xMunCarrega = Texto(g, "xMunCarrega");
  if (TNo v = Filho(g, "infViagens")) {
    d.infViagens.qtdViagens = Inteiro(v, "qtdViagens");
    d.infViagens.nroViagem = Inteiro(v, "nroViagem");
  }
  for (TNo doc : g->Childrens().FindAll("infDoc")) {
    TInfDocCollectionItem& item = d.infDoc.New();
    item.cMunDescarga = Inteiro(doc, "cMunDescarga");
    item.xMunDescarga = Texto(doc, "xMunDescarga");
    item.chNFe = Texto(doc, "chNFe");
  }
  for (TNo p : g->Childrens().FindAll("infPag")) LerPagamento(p, d.infPag.New());
}

void TRetEventoMDFe::LerRetInfEvento(const TRUViXmlNode& no) {
  TRetInfEvento& r = retEvento.New().RetInfEvento;
  r.XML = no.OuterXml();
  r.Id = Atributo(&no, "Id");
  r.tpAmb = dfe::StrToTipoAmbiente(Texto(&no, "tpAmb"));
  r.verAplic = Texto(&no, "verAplic");
  r.cOrgao = Inteiro(&no, "cOrgao");
  r.cStat = Inteiro(&no, "cStat");
  r.xMotivo = Texto(&no, "xMotivo");
  r.chMDFe = Texto(&no, "chMDFe");
  r.tpEvento = TipoEvento(Texto(&no, "tpEvento"));
  r.xEvento = Texto(&no, "xEvento");
  r.nSeqEvento = Inteiro(&no, "nSeqEvento");
  r.dhRegEvento = Data(&no, "dhRegEvento", dfe::tcDatHor);
  r.nProt = Texto(&no, "nProt");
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
  e.tpEvento = o.tpEvento;
  e.nSeqEvento = o.nSeqEvento;
  e.versaoEvento = o.versaoEvento;
  e.detEvento = o.detEvento;
  item.signature = r.signature;
  if (r.retEvento.Count() > 0) item.RetInfEvento = r.retEvento.Items(0).RetInfEvento;
  return ok;
}

bool TEventoMDFe::LerXML(const std::string& caminhoArquivo) {
  return LerXMLFromString(rtl::DecodeAnsiFallback(rtl::ReadFileBytes(caminhoArquivo)));
}

}  // namespace mdfe
