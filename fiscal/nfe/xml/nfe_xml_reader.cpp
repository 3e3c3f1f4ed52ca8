#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <cmath>
#include <limits>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/nfe_xml_reader_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using dfe::TRUViXmlNode;

namespace {

constexpr const char* kCDataInicio = "<![CDATA[";
constexpr const char* kCDataFim = "]]>";

// The layout version of infNFe: blanks around it ignored, "." or "," as the decimal
// separator (only the last one counts); a text that is no number raises rtl::EConvertError.
double VersaoDoLayout(const std::string& atributo) {
  const std::string texto = rtl::Trim(atributo);
  const std::size_t ultima = texto.find_last_of(".,");
  std::string numero;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (i == ultima)
      numero += '.';
    else if (texto[i] != '.' && texto[i] != ',')
      numero += texto[i];
  }
  // Made once: the settings hold tables of names, dearer to build than the whole attribute.
  static const rtl::TFormatSettings kInvariante = rtl::TFormatSettings::Invariant();
  const long double valor = rtl::StrToFloat(numero, kInvariante);
  if (!(std::fabs(valor) <= std::numeric_limits<double>::max()))
    throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
  return static_cast<double>(valor);
}

void RemoverPrimeira(std::string& texto, const std::string& marca) {
  const std::size_t p = texto.find(marca);
  if (p != std::string::npos) texto.erase(p, marca.size());
}

}  // namespace

std::string TNFeXmlReader::DocumentoLido() const {
  if (nfe_ == nullptr) return {};
  const std::string documento = nfe_->Ide.modelo == 65 ? "NFC-e " : "NF-e ";
  const std::string chave = dfe::ChaveSemPrefixo(nfe_->infNFe.ID);
  if (!chave.empty()) return documento + chave;
  if (nfe_->Ide.nNF > 0) return documento + "nº " + rtl::IntToStr(nfe_->Ide.nNF);
  if (!nfe_->procNFe.chDFe.empty()) return documento + nfe_->procNFe.chDFe;
  return {};
}

bool TNFeXmlReader::LerXml() {
  if (nfe_ == nullptr)
    throw rtl::Exception("Destino não informado, informe a classe [TNFe] de destino.");
  if (Arquivo().empty()) throw rtl::Exception("Arquivo xml da Nfe não carregado.");
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  // The loader refuses a text without a root element, so this is only a guard.
  if (Document().Root() == nullptr) throw rtl::Exception("Arquivo xml incorreto.");
  return LerElemento(*Document().Root());
}

bool TNFeXmlReader::LerElemento(const TRUViXmlNode& elemento) {
  if (nfe_ == nullptr)
    throw rtl::Exception("Destino não informado, informe a classe [TNFe] de destino.");
  const leitura::TEscopoLeitura escopo;
  const TRUViXmlNode* nfeNo = &elemento;
  const std::string nome = elemento.Name();
  if (nome == "nfeProc" || nome == "procNFe") {
    Ler_protNFe(elemento.Childrens().Find("protNFe"));
    nfeNo = elemento.Childrens().Find("NFe");
    if (nfeNo == nullptr) return true;
  }

  TNo infNFe = nfeNo->Childrens().Find("infNFe");
  if (infNFe == nullptr) throw rtl::Exception("Arquivo xml incorreto.");
  const dfe::TRUViXmlAttribute* id = infNFe->Attributes().Items("Id");
  if (id == nullptr) throw rtl::Exception("Não encontrei o atributo: Id");
  nfe_->infNFe.ID = id->Content();
  const dfe::TRUViXmlAttribute* versao = infNFe->Attributes().Items("versao");
  if (versao == nullptr) throw rtl::Exception("Não encontrei o atributo: versao");
  nfe_->infNFe.Versao = VersaoDoLayout(versao->Content());

  Ler_infNFe(infNFe);
  Ler_infNFeSupl(nfeNo->Childrens().Find("infNFeSupl"));
  // The layout puts infPAA last in infNFe; one placed beside infNFe is read as well.
  TNo paa = infNFe->Childrens().Find("infPAA");
  Ler_infPAA(paa != nullptr ? paa : nfeNo->Childrens().Find("infPAA"));
  // Only the signature of the note itself; one of a wrapper or of a group is not the note's.
  dfe::LerAssinatura(nfeNo->Childrens().Find("Signature"), nfe_->signature);
  return true;
}

void TNFeXmlReader::Ler_infNFe(TNo no) {
  Ler_ide(Filho(no, "ide"));
  Ler_emit(Filho(no, "emit"));
  Ler_avulsa(Filho(no, "avulsa"));
  Ler_dest(Filho(no, "dest"));
  Ler_retirada(Filho(no, "retirada"));
  Ler_entrega(Filho(no, "entrega"));
  for (const TRUViXmlNode* aut : no->Childrens().FindAll("autXML"))
    nfe_->autXML.New().CNPJCPF = ObterCNPJCPF(aut);
  for (const TRUViXmlNode* det : no->Childrens().FindAll("det")) Ler_det(det);
  Ler_total(Filho(no, "total"));
  Ler_transp(Filho(no, "transp"));
  Ler_cobr(no);
  Ler_infIntermed(Filho(no, "infIntermed"));
  Ler_infAdic(Filho(no, "infAdic"));
  Ler_exporta(Filho(no, "exporta"));
  Ler_compra(Filho(no, "compra"));
  Ler_cana(Filho(no, "cana"));
  Ler_infRespTec(Filho(no, "infRespTec"));
  Ler_infSolicNFF(Filho(no, "infSolicNFF"));
  Ler_agropecuario(Filho(no, "agropecuario"));
}

void TNFeXmlReader::Ler_protNFe(TNo no) {
  if (no == nullptr) return;
  TNo inf = no->Childrens().FindAnyNs("infProt");
  if (inf == nullptr) return;
  if (Filho(inf, "tpAmb") == nullptr)
    throw rtl::Exception("A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.");
  TProtocoloDFe& p = nfe_->procNFe;
  p.Id = dfe::ObterConteudoAtributo(inf->Attributes().Items("Id"));
  p.tpAmb = Codigo(inf, "tpAmb", dfe::StrToTipoAmbiente);
  p.verAplic = Texto(inf, "verAplic");
  p.chDFe = Texto(inf, "chNFe");
  p.dhRecbto = DataHora(inf, "dhRecbto", p.dhRecbtoFuso);
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = Inteiro(inf, "cStat");
  p.xMotivo = Texto(inf, "xMotivo");
  p.cMsg = Inteiro(inf, "cMsg");
  p.xMsg = Texto(inf, "xMsg");
}

void TNFeXmlReader::Ler_infNFeSupl(TNo no) {
  if (no == nullptr) return;
  // The parser already strips the markers of a real CDATA section; these are markers that
  // the text itself carries (escaped in the XML).
  std::string qrCode = Texto(no, "qrCode");
  RemoverPrimeira(qrCode, kCDataInicio);
  RemoverPrimeira(qrCode, kCDataFim);
  nfe_->infNFeSupl->qrCode = std::move(qrCode);
  nfe_->infNFeSupl->urlChave = Texto(no, "urlChave");
}

void TNFeXmlReader::Ler_infPAA(TNo no) {
  if (no == nullptr) return;
  TinfPAA& paa = *nfe_->infPAA;
  paa.CNPJPAA = Texto(no, "CNPJPAA");
  TNo assinatura = Filho(no, "PAASignature");
  if (assinatura == nullptr) return;
  paa.SignatureValue = Texto(assinatura, "SignatureValue");
  if (TNo chave = Filho(assinatura, "RSAKeyValue")) {
    paa.Modulus = Texto(chave, "Modulus");
    paa.Exponent = Texto(chave, "Exponent");
  }
}

}  // namespace nfe
