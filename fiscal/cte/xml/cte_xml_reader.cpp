#include "fiscal/cte/xml/cte_xml_reader.h"

#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

using dfe::TRUViXmlNode;

// ---- Leaf reads ------------------------------------------------------------------------------

TCTeXmlReader::TNo TCTeXmlReader::Filho(TNo pai, std::string_view nome) {
  return pai == nullptr ? nullptr : pai->Childrens().ItemOf(dfe::ProcurarFilhoXml(pai, nome, true));
}

TCTeXmlReader::TNo TCTeXmlReader::FilhoExato(TNo pai, std::string_view nome) {
  return pai == nullptr ? nullptr : pai->Childrens().ItemOf(dfe::ProcurarFilhoXml(pai, nome));
}

dfe::TRUViXmlNodeArray TCTeXmlReader::Filhos(TNo pai, std::string_view nome) {
  return pai == nullptr ? dfe::TRUViXmlNodeArray() : pai->Childrens().FindAllAnyNs(nome);
}

std::string TCTeXmlReader::Texto(TNo no) const {
  return std::get<std::string>(ObterConteudo(no, dfe::tcStr));
}

std::string TCTeXmlReader::Texto(TNo pai, std::string_view nome) const {
  return std::get<std::string>(ObterConteudoFilho(pai, nome, dfe::tcStr, true));
}

int TCTeXmlReader::Inteiro(TNo no) const { return std::get<int>(ObterConteudo(no, dfe::tcInt)); }

int TCTeXmlReader::Inteiro(TNo pai, std::string_view nome) const {
  return std::get<int>(ObterConteudoFilho(pai, nome, dfe::tcInt, true));
}

int TCTeXmlReader::TextoInteiro(TNo pai, std::string_view nome) const {
  return rtl::StrToInt(Texto(pai, nome));
}

double TCTeXmlReader::Decimal(TNo no, dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudo(no, tipo));
}

double TCTeXmlReader::Decimal(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudoFilho(pai, nome, tipo, true));
}

rtl::Currency TCTeXmlReader::Moeda(TNo no, dfe::TRUViTipoCampo tipo) const {
  return rtl::Currency(Decimal(no, tipo));
}

rtl::TDateTime TCTeXmlReader::Data(TNo pai, std::string_view nome,
                                   dfe::TRUViTipoCampo tipo) const {
  return std::get<double>(ObterConteudoFilho(pai, nome, tipo, true));
}

rtl::TDateTime TCTeXmlReader::DataHora(TNo pai, std::string_view nome,
                                       dfe::TFusoLido& fuso) const {
  const rtl::TDateTime valor = Data(pai, nome, dfe::tcDatHor);
  fuso.Guardar(valor, dfe::FusoDoTexto(Texto(pai, nome)));
  return valor;
}

// ---- Frame -----------------------------------------------------------------------------------

namespace {

struct TEnvoltorio {
  const char* raiz;
  const char* documento;
};

constexpr TEnvoltorio kEnvoltorios[] = {
    {"cteProc", "CTe"}, {"cteOSProc", "CTeOS"}, {"cteSimpProc", "CTeSimp"}, {"GTVeProc", "GTVe"}};

}  // namespace

bool TCTeXmlReader::LerXml() {
  if (cte_ == nullptr)
    throw rtl::Exception("Destino não informado, informe a classe [TCTe] de destino.");
  if (Arquivo().empty()) throw rtl::Exception("Arquivo Xml do CTe não carregado.");
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  TNo raiz = Document().Root();
  if (raiz == nullptr) throw rtl::Exception("Arquivo Xml incorreto.");
  const dfe::TEscopoLeitura escopo;

  TNo documento = raiz;
  const std::string nome = raiz->Name();
  for (const TEnvoltorio& e : kEnvoltorios) {
    if (nome != e.raiz) continue;
    LerProtCTe(Filho(raiz, "protCTe"));
    documento = Filho(raiz, e.documento);
    break;
  }

  TNo infCte = Filho(documento, "infCte");
  if (infCte == nullptr) throw rtl::Exception("Arquivo Xml incorreto.");
  const dfe::TRUViXmlAttribute* id = infCte->Attributes().Items("Id");
  if (id == nullptr) throw rtl::Exception("Não encontrei o atributo: Id.");
  cte_->infCTe.Id = id->Content();
  const dfe::TRUViXmlAttribute* versao = infCte->Attributes().Items("versao");
  if (versao == nullptr) throw rtl::Exception("Não encontrei o atributo: versão.");
  cte_->infCTe.versao = dfe::LerVersaoLayout(versao->Content());

  LerInfCte(infCte);
  LerInfCTeSupl(Filho(documento, "infCTeSupl"));
  LerSignature(Filho(documento, "Signature"));
  return true;
}

void TCTeXmlReader::LerProtCTe(TNo no) {
  TNo inf = Filho(no, "infProt");
  if (inf == nullptr) return;
  TProcCTe& p = cte_->procCTe;
  const dfe::TRUViXmlAttribute* id = inf->Attributes().Items("Id");
  p.Id = id == nullptr ? std::string() : id->Content();
  p.tpAmb = dfe::StrToTipoAmbiente(Texto(inf, "tpAmb"));
  p.verAplic = Texto(inf, "verAplic");
  p.chCTe = Texto(inf, "chCTe");
  p.dhRecbto = DataHora(inf, "dhRecbto", p.dhRecbtoFuso);
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = Inteiro(inf, "cStat");
  p.xMotivo = Texto(inf, "xMotivo");
  // The layout puts the authority's message in infFisco, beside infProt.
  TNo fisco = Filho(no, "infFisco");
  if (fisco == nullptr) fisco = inf;
  p.cMsg = Inteiro(fisco, "cMsg");
  p.xMsg = Texto(fisco, "xMsg");
}

void TCTeXmlReader::LerInfCTeSupl(TNo no) {
  if (no == nullptr) return;
  cte_->infCTeSupl.qrCodCTe = dfe::RemoverCDATA(Texto(FilhoExato(no, "qrCodCTe")));
}

void TCTeXmlReader::LerSignature(TNo no) {
  if (no == nullptr) return;
  dfe::TSignature& s = cte_->signature;
  if (TNo reference = Filho(Filho(no, "SignedInfo"), "Reference")) {
    const dfe::TRUViXmlAttribute* uri = reference->Attributes().Items("URI");
    s.URI = uri == nullptr ? std::string() : uri->Content();
    s.DigestValue = Texto(FilhoExato(reference, "DigestValue"));
  }
  s.SignatureValue = Texto(FilhoExato(no, "SignatureValue"));
  if (TNo x509 = Filho(Filho(no, "KeyInfo"), "X509Data"))
    s.X509Certificate = Texto(FilhoExato(x509, "X509Certificate"));
}

void TCTeXmlReader::LerInfCte(TNo no) {
  LerIde(Filho(no, "ide"));
  // A document without a delivery schedule is written back without one (the model starts
  // with "no date, no time", which the writer would add).
  cte_->Compl.Entrega.TipoData = tdNaoInformado;
  cte_->Compl.Entrega.TipoHora = thNaoInformado;
  const TIde& ide = cte_->ide;
  if (ide.tpCTe == tcGTVe)
    LerGruposGTVe(no);
  else if (ide.tpCTe == tcCTeSimp || ide.tpCTe == tcSubstCTeSimpl)
    LerGruposCTeSimp(no);
  else if (ide.modelo == 57)
    LerGruposCTe(no);
  else
    LerGruposCTeOS(no);
}

void TCTeXmlReader::LerGruposCTe(TNo infCte) {
  LerCompl(Filho(infCte, "compl"));
  LerEmit(Filho(infCte, "emit"));
  LerRem(Filho(infCte, "rem"));
  LerExped(Filho(infCte, "exped"));
  LerReceb(Filho(infCte, "receb"));
  LerDest(Filho(infCte, "dest"));
  LerVPrest(Filho(infCte, "vPrest"));
  LerImp(Filho(infCte, "imp"));
  LerPgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  LerInfCTeNorm(Filho(infCte, "infCTeNorm"));
  LerInfCteComp(infCte);
  LerInfCteAnu(Filho(infCte, "infCteAnu"));
  LerAutXML(infCte);
  LerInfRespTec(Filho(infCte, "infRespTec"));
}

void TCTeXmlReader::LerGruposCTeOS(TNo infCte) {
  LerCompl(Filho(infCte, "compl"));
  LerEmit(Filho(infCte, "emit"));
  LerToma(Filho(infCte, "toma"));
  LerVPrest(Filho(infCte, "vPrest"));
  LerImp(Filho(infCte, "imp"));
  LerPgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  LerInfCTeNorm(Filho(infCte, "infCTeNorm"));
  LerInfCteComp(infCte);
  LerAutXML(infCte);
  LerInfRespTec(Filho(infCte, "infRespTec"));
}

void TCTeXmlReader::LerGruposGTVe(TNo infCte) {
  LerCompl(Filho(infCte, "compl"));
  LerEmit(Filho(infCte, "emit"));
  LerRem(Filho(infCte, "rem"));
  LerDest(Filho(infCte, "dest"));
  LerOrigem(Filho(infCte, "origem"));
  LerDestino(Filho(infCte, "destino"));
  LerDetGTV(Filho(infCte, "detGTV"));
  LerAutXML(infCte);
  LerInfRespTec(Filho(infCte, "infRespTec"));
}

void TCTeXmlReader::LerGruposCTeSimp(TNo infCte) {
  LerCompl(Filho(infCte, "compl"));
  LerEmit(Filho(infCte, "emit"));
  LerToma(Filho(infCte, "toma"));
  if (TNo carga = Filho(infCte, "infCarga")) LerInfCarga(carga, cte_->infCarga);
  LerDet(infCte);
  LerInfModal(Filho(infCte, "infModal"));
  if (TNo cobr = Filho(infCte, "cobr")) LerCobr(cobr, cte_->cobr);
  if (TNo sub = Filho(infCte, "infCteSub")) LerInfCteSub(sub, cte_->infCteSub);
  LerImp(Filho(infCte, "imp"));
  LerPgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  LerTotal(Filho(infCte, "total"));
  LerAutXML(infCte);
  LerInfRespTec(Filho(infCte, "infRespTec"));
}

}  // namespace cte
