#include "fiscal/cte/eventos/ret_evento_cte.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/eventos/eventos_internal.h"

namespace cte {

using dfe::TRUViXmlNode;
using eventos::Filho;
using eventos::Inteiro;
using eventos::Texto;
using TNo = const TRUViXmlNode*;

namespace {

// The answer group of each event type that has one.
struct TGrupoResposta {
  dfe::RODAdUzodOrurov tipo;
  const char* grupo;
};

constexpr TGrupoResposta kGrupos[] = {
    {dfe::teCCe, "evCCeCTe"},
    {dfe::teCancelamento, "evCancCTe"},
    {dfe::teEPEC, "evEPECCTe"},
    {dfe::teMultiModal, "evRegMultimodal"},
    {dfe::teRegistroPassagem, "evCTeRegPassagem"},
    {dfe::tePrestDesacordo, "evPrestDesacordo"},
    {dfe::teGTV, "evGTV"},
    {dfe::teMDFeAutorizado2, "evCTeAutorizadoMDFe"},
    {dfe::teComprEntrega, "evCECTe"},
    {dfe::teCancComprEntrega, "evCancCECTe"},
    {dfe::teCancPrestDesacordo, "evCancPrestDesacordo"},
    {dfe::teInsucessoEntregaCTe, "evIECTe"},
    {dfe::teCancInsucessoEntregaCTe, "evCancIECTe"},
    {dfe::teRegistroPassagemMDFe, "evCTeRegPassagemAutoMDFe"},
    {dfe::teVinculoPgto, "evVincPgto"},
    {dfe::teCancVinculoPgto, "evCancVincPgto"},
};

const char* GrupoResposta(dfe::RODAdUzodOrurov tipo) {
  for (const TGrupoResposta& g : kGrupos)
    if (g.tipo == tipo) return g.grupo;
  return nullptr;
}

dfe::TRUViTipoAmbiente Ambiente(const std::string& texto) {
  bool ok = false;
  return dfe::StrToTpAmb(ok, texto);
}

dfe::RODAdUzodOrurov TipoEvento(const std::string& texto) {
  bool ok = false;
  return StrToTpEventoCTe(ok, texto);
}

void LerParteRetEvento(TNo no, TInfRemDest& parte) {
  if (no == nullptr) return;
  parte.CNPJCPF = dfe::LerCNPJCPFNode(no);
  parte.IE = Texto(no, "IE");
  parte.UF = Texto(no, "UF");
  parte.xNome = Texto(no, "xNome");
}

// An attribute written by the request writer, or, from other writers, a child element.
std::string AtributoOuFilho(TNo no, const char* nome) {
  if (const dfe::TRUViXmlAttribute* a = no->Attributes().Items(nome))
    return dfe::ObterConteudoAtributo(a);
  return Texto(no, nome);
}

}  // namespace

bool TRetEventoCTe::LerXml() {
  erro_.clear();
  if (XmlRetorno.empty()) {
    erro_ = "Nenhum XML de retorno de evento informado";
    return false;
  }
  try {
    dfe::TRUViXmlDocument documento;
    documento.LoadFromXml(XmlRetorno);
    TNo raiz = documento.Root();
    // The situation answer's schema wraps the processed event in a procEventoCTe of its own.
    if (raiz->LocalName() == "procEventoCTe" && Filho(raiz, "eventoCTe") == nullptr &&
        Filho(raiz, "evento") == nullptr)
      if (TNo interno = Filho(raiz, "procEventoCTe")) raiz = interno;
    const std::string nome = raiz->LocalName();
    if (nome == "procEventoCTe") {
      versao = dfe::ObterConteudoAtributo(raiz->Attributes().Items("versao"));
      TNo evento = Filho(raiz, "eventoCTe");
      if (evento == nullptr) evento = Filho(raiz, "evento");
      if (evento == nullptr) {
        erro_ = "Evento não encontrado no procEventoCTe";
        return false;
      }
      dfe::LerAssinatura(Filho(evento, "Signature"), signature);
      LerInfEvento(Filho(evento, "infEvento"));
      if (TNo ret = Filho(raiz, "retEventoCTe"))
        for (TNo inf : ret->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "retEventoCTe") {
      for (TNo inf : raiz->Childrens().FindAllAnyNs("infEvento")) LerRetInfEvento(*inf);
    } else if (nome == "eventoCTe" || nome == "evento") {
      LerInfEvento(Filho(raiz, "infEvento"));
      dfe::LerAssinatura(Filho(raiz, "Signature"), signature);
    }
    return true;
  } catch (const rtl::Exception& e) {
    erro_ = e.Message;
    return false;
  }
}

void TRetEventoCTe::LerInfEvento(TNo no) {
  if (no == nullptr) return;
  TInfEvento& e = InfEvento;
  e.Id = dfe::ObterConteudoAtributo(no->Attributes().Items("Id"));
  e.tpAmb = Ambiente(Texto(no, "tpAmb"));
  e.SetcOrgao(Inteiro(no, "cOrgao"));
  e.CNPJ = dfe::LerCNPJCPFNode(no);
  e.chCTe = Texto(no, "chCTe");
  e.dhEvento = eventos::DataHora(no, "dhEvento", e.dhEventoFuso);
  e.tpEvento = TipoEvento(Texto(no, "tpEvento"));
  e.nSeqEvento = Inteiro(no, "nSeqEvento");
  LerDetEvento(Filho(no, "detEvento"));
}

void TRetEventoCTe::LerDetEvento(TNo no) {
  if (no == nullptr) return;
  InfEvento.versaoEvento = dfe::ObterConteudoAtributo(no->Attributes().Items("versaoEvento"));
  const char* grupo = GrupoResposta(InfEvento.tpEvento);
  TNo g = grupo == nullptr ? nullptr : Filho(no, grupo);
  if (g == nullptr) return;

  TDetEvento& d = InfEvento.detEvento;
  bool ok = false;
  d.descEvento = Texto(g, "descEvento");
  d.nProt = Texto(g, "nProt");
  // The cancellation of a disagreement carries the protocol under its own name.
  if (d.nProt.empty()) d.nProt = Texto(g, "nProtEvPrestDes");
  d.xJust = Texto(g, "xJust");
  d.vICMS = eventos::Moeda(g, "vICMS", dfe::tcDe2);
  d.vICMSST = eventos::Moeda(g, "vICMSST", dfe::tcDe2);
  d.vTPrest = eventos::Moeda(g, "vTPrest", dfe::tcDe2);
  d.vCarga = eventos::Moeda(g, "vCarga", dfe::tcDe2);
  // The EPEC taker is written inside toma4 (toma04 in layout 2.00).
  TNo tomador = Filho(g, "toma4");
  if (tomador == nullptr) tomador = Filho(g, "toma04");
  if (tomador == nullptr) tomador = g;
  d.toma = StrToTpTomador(ok, Texto(tomador, "toma"));
  d.UF = Texto(tomador, "UF");
  d.CNPJCPF = dfe::LerCNPJCPFNode(tomador);
  d.IE = Texto(tomador, "IE");
  d.modal = dfe::StrToModalPcn(ok, Texto(g, "modal"));
  d.UFIni = Texto(g, "UFIni");
  d.UFFim = Texto(g, "UFFim");
  d.tpCTe = StrToTpCTe(ok, Texto(g, "tpCTe"));
  d.dhEmi = eventos::DataHora(g, "dhEmi", d.dhEmiFuso);
  d.xRegistro = Texto(g, "xRegistro");
  d.xOBS = Texto(g, "xOBS");
  if (d.xOBS.empty()) d.xOBS = Texto(g, "xObs");
  d.dhEntrega = eventos::DataHora(g, "dhEntrega", d.dhEntregaFuso);
  d.nDoc = Texto(g, "nDoc");
  d.xNome = Texto(g, "xNome");
  d.latitude = eventos::Decimal(g, "latitude", dfe::tcDe6);
  d.longitude = eventos::Decimal(g, "longitude", dfe::tcDe6);
  d.hashEntrega = Texto(g, "hashEntrega");
  d.dhHashEntrega = eventos::DataHora(g, "dhHashEntrega", d.dhHashEntregaFuso);
  d.nProtCE = Texto(g, "nProtCE");
  d.dhTentativaEntrega =
      eventos::DataHora(g, "dhTentativaEntrega", d.dhTentativaEntregaFuso);
  d.nTentativa = Inteiro(g, "nTentativa");
  d.tpMotivo = StrToTpMotivoCTe(ok, Texto(g, "tpMotivo"));
  d.xJustMotivo = Texto(g, "xJustMotivo");
  d.hashTentativaEntrega = Texto(g, "hashTentativaEntrega");
  d.dhHashTentativaEntrega =
      eventos::DataHora(g, "dhHashTentativaEntrega", d.dhHashTentativaEntregaFuso);
  d.nProtIE = Texto(g, "nProtIE");

  for (TNo c : g->Childrens().FindAll("infCorrecao")) {
    TInfCorrecaoCollectionItem& item = d.infCorrecao.New();
    item.grupoAlterado = Texto(c, "grupoAlterado");
    item.campoAlterado = Texto(c, "campoAlterado");
    item.valorAlterado = Texto(c, "valorAlterado");
    item.nroItemAlterado = Inteiro(c, "nroItemAlterado");
  }
  for (TNo gtv : g->Childrens().FindAll("infGTV")) {
    TInfGTVCollectionItem& doc = d.infGTV.New();
    doc.nDoc = Texto(gtv, "nDoc");
    doc.id = Texto(gtv, "id");
    doc.serie = Texto(gtv, "serie");
    doc.subserie = Texto(gtv, "subserie");
    doc.dEmi = eventos::Data(gtv, "dEmi", dfe::tcDat);
    doc.nDV = Inteiro(gtv, "nDV");
    doc.qCarga = eventos::Moeda(gtv, "qCarga", dfe::tcDe4);
    doc.placa = Texto(gtv, "placa");
    doc.UF = Texto(gtv, "UF");
    doc.RNTRC = Texto(gtv, "RNTRC");
    for (TNo e : gtv->Childrens().FindAll("infEspecie")) {
      TInfEspecieCollectionItem& especie = doc.infEspecie.New();
      especie.tpEspecie = StrToEspecie(ok, Texto(e, "tpEspecie"));
      especie.vEspecie = eventos::Moeda(e, "vEspecie", dfe::tcDe2);
    }
    LerParteRetEvento(Filho(gtv, "rem"), doc.rem);
    LerParteRetEvento(Filho(gtv, "dest"), doc.dest);
  }
  for (TNo e : g->Childrens().FindAll("infEntrega")) d.infEntrega.New().chNFe = Texto(e, "chNFe");
  if (TNo m = Filho(g, "MDFe")) {
    d.MDFe.chMDFe = Texto(m, "chMDFe");
    d.MDFe.modal = dfe::StrToModalPcn(ok, Texto(m, "modal"));
    d.MDFe.dhEmi = eventos::Data(m, "dhEmi", dfe::tcDatHor);
    d.MDFe.nProt = Texto(m, "nProt");
    d.MDFe.dhRecbto = eventos::Data(m, "dhRecbto", dfe::tcDatHor);
  }
  LerParteRetEvento(Filho(g, "emit"), d.emit);
  d.cUFTransito = Inteiro(g, "cUFTransito");
  d.cUnidFiscal = Inteiro(g, "cUnidFiscal");
  d.xUnidFiscal = Texto(g, "xUnidFiscal");
  d.dhPass = eventos::Data(g, "dhPass", dfe::tcDatHor);
  d.CPFFunc = Texto(g, "CPFFunc");
  d.xFunc = Texto(g, "xFunc");
  d.tpTransm = Texto(g, "tpTransm");
  d.tpSentido = Texto(g, "tpSentido");
  d.placa = Texto(g, "placa");
  d.SegCodBarras = Texto(g, "SegCodBarras");
  d.chMDFe = Texto(g, "chMDFe");
  d.nProtVincPgto = Texto(g, "nProtVincPgto");
  if (TNo p = Filho(g, "pgto")) {
    d.pgto.nPag = eventos::InteiroDeTexto(AtributoOuFilho(p, "nPag"));
    d.pgto.idTransacao = AtributoOuFilho(p, "idTransacao");
    d.pgto.tpMeioPgto = Texto(p, "tpMeioPgto");
    d.pgto.CNPJReceb = Texto(p, "CNPJReceb");
    d.pgto.CNPJBasePSP = Texto(p, "CNPJBasePSP");
  }
}

void TRetEventoCTe::LerRetInfEvento(const TRUViXmlNode& no) {
  TRetInfEvento& r = retEvento.New().RetInfEvento;
  r.XML = no.OuterXml();
  r.Id = dfe::ObterConteudoAtributo(no.Attributes().Items("Id"));
  r.tpAmb = Ambiente(Texto(&no, "tpAmb"));
  r.verAplic = Texto(&no, "verAplic");
  r.cOrgao = Inteiro(&no, "cOrgao");
  r.cStat = Inteiro(&no, "cStat");
  r.xMotivo = Texto(&no, "xMotivo");
  r.chCTe = Texto(&no, "chCTe");
  r.tpEvento = TipoEvento(Texto(&no, "tpEvento"));
  r.xEvento = Texto(&no, "xEvento");
  r.nSeqEvento = Inteiro(&no, "nSeqEvento");
  r.CNPJDest = Texto(&no, "CNPJDest");
  r.dhRegEvento = eventos::Data(&no, "dhRegEvento", dfe::tcDatHor);
  r.nProt = Texto(&no, "nProt");
  tpAmb = r.tpAmb;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
}

}  // namespace cte
