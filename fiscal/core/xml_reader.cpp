#include "fiscal/core/xml_reader.h"

#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace dfe {

TRUViXmlReader::TRUViXmlReader() = default;

TRUViXmlReader::~TRUViXmlReader() = default;

TRUViXmlDocument& TRUViXmlReader::Documento() const {
  if (!document_) document_ = std::make_unique<TRUViXmlDocument>();
  return *document_;
}

TConteudoCampo TRUViXmlReader::ObterConteudo(const TRUViXmlNode* node,
                                             TRUViTipoCampo tipo) const {
  return LerConteudoNode(node, tipo);
}

TConteudoCampo TRUViXmlReader::ObterConteudoFilho(const TRUViXmlNode* pai, std::string_view nome,
                                                  TRUViTipoCampo tipo, bool qualquerNs) const {
  _xmlNode* no = nullptr;
  if (pai != nullptr) {
    const TRUViXMLNodeList& filhos = pai->Childrens();
    no = qualquerNs ? filhos.FindXmlNodeAnyNs(nome) : filhos.FindXmlNode(nome);
  }
  // Most fields a layout lists are absent from a document, and most are texts.
  if (no == nullptr)
    return tipo == tcStr ? TConteudoCampo(std::string()) : LerConteudoNode(nullptr, tipo);
  std::string_view bruto;
  // A wrapper may carry FloatIsIntString; a text in parts needs its assembly.
  if (XmlNodeWrapper(no) != nullptr || !XmlNodeSimpleText(no, bruto))
    return LerConteudoNode(pai->Childrens().ItemOf(no), tipo);
  std::string texto = XmlText(rtl::TrimView(bruto));
  if (tipo == tcStr) return texto;
  return LerConteudoTexto(std::move(texto), tipo, false, no);
}

bool TRUViXmlReader::CarregarArquivo(const std::string& caminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(caminhoArquivo);
  arquivo_ = linhas.Text();
  return true;
}

bool TRUViXmlReader::CarregarArquivo(rtl::TStream& stream) {
  stream.SetPosition(0);
  arquivo_ = rtl::DecodeAnsiFallback(stream.ReadAll());
  return true;
}

std::string TRUViXmlReader::ObterCNPJCPF(const TRUViXmlNode* node) const {
  if (node == nullptr) return {};
  auto texto = [&](const char* nome) {
    const TConteudoCampo v = ObterConteudo(node->Childrens().Find(nome), tcStr);
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
  };
  std::string documento = texto("CNPJ");
  if (rtl::Trim(documento).empty()) documento = texto("CPF");
  return documento;
}

}  // namespace dfe
