#include "fiscal/tables/ret_cons_gtin.h"

#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"

namespace tables {

namespace {

const dfe::TRUViXmlNode* Buscar(const dfe::TRUViXmlNode& no, const std::string& nome) {
  if (no.NodeType() != dfe::ntElement) return nullptr;
  if (no.LocalName() == nome) return &no;
  for (const dfe::TRUViXmlNode& filho : no.Childrens())
    if (const dfe::TRUViXmlNode* achado = Buscar(filho, nome)) return achado;
  return nullptr;
}

}  // namespace

bool TRetConsultarGTIN::LerXml() {
  MsgErro.clear();
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const dfe::TRUViXmlNode* ret = doc.Root() ? Buscar(*doc.Root(), "retConsGTIN") : nullptr;
    if (ret == nullptr) {
      MsgErro = "elemento retConsGTIN não encontrado";
      return false;
    }
    const auto filho = [&](const char* nome) { return ret->Childrens().FindAnyNs(nome); };
    const auto texto = [&](const char* nome) {
      return std::get<std::string>(dfe::LerConteudoNode(filho(nome), dfe::tcStr));
    };
    const auto inteiro = [&](const char* nome) {
      return std::get<int>(dfe::LerConteudoNode(filho(nome), dfe::tcInt));
    };
    versao = dfe::ObterConteudoAtributo(ret->Attributes().Items("versao"));
    verAplic = texto("verAplic");
    cStat = inteiro("cStat");
    xMotivo = texto("xMotivo");
    dhResp = std::get<double>(dfe::LerConteudoNode(filho("dhResp"), dfe::tcDatHor));
    GTIN = texto("GTIN");
    tpGTIN = inteiro("tpGTIN");
    xProd = texto("xProd");
    NCM = texto("NCM");
    CEST = texto("CEST");
    return true;
  } catch (const rtl::Exception& e) {
    MsgErro = e.Message;
    return false;
  }
}

}  // namespace tables
