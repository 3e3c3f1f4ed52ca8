#include "fiscal/core/xml_reader.h"

#include <libxml/tree.h>

#include <cstring>

#include "fiscal/core/xml_document_nomes.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// The cursors on the groups looked in lately, while a TEscopoLeitura lives on this thread.
struct TEsbocos {
  static constexpr unsigned kTamanho = 8;
  int escopos = 0;
  unsigned proximo = 0;
  unsigned ultimo = 0;
  const _xmlNode* pais[kTamanho] = {};
  TXmlCursorFilhos cursores[kTamanho] = {};
  // Whether some child's name carries a prefix ("ns2:infNFe"): 0 not yet known, 1 no, 2 yes.
  unsigned char prefixos[kTamanho] = {};

  void Esquecer() {
    for (auto& p : pais) p = nullptr;
    proximo = ultimo = 0;
  }
  TXmlCursorFilhos& Cursor(const _xmlNode* pai) {
    unsigned i = ultimo;
    if (pais[i] != pai) {
      i = 0;
      while (i < kTamanho && pais[i] != pai) ++i;
      if (i == kTamanho) {
        i = proximo;
        proximo = (proximo + 1) % kTamanho;
        pais[i] = pai;
        cursores[i] = {};
        prefixos[i] = 0;
      }
      ultimo = i;
    }
    return cursores[i];
  }
  // Cursor's group (the last one asked for): whether a child's name carries a prefix.
  bool ComPrefixo() {
    unsigned char& p = prefixos[ultimo];
    if (p == 0) {
      p = 1;
      for (const xmlNode* c = pais[ultimo]->children; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strchr(reinterpret_cast<const char*>(c->name), ':')) {
          p = 2;
          break;
        }
    }
    return p == 2;
  }
};

thread_local TEsbocos tEsbocos;

}  // namespace

TEscopoLeitura::TEscopoLeitura() {
  ++tEsbocos.escopos;
  tEsbocos.Esquecer();
}

TEscopoLeitura::~TEscopoLeitura() {
  --tEsbocos.escopos;
  tEsbocos.Esquecer();
}

_xmlNode* ProcurarFilhoXml(const TRUViXmlNode* pai, std::string_view nome, bool qualquerNs) {
  if (pai == nullptr) return nullptr;
  // A cursor finds exact names; by local name only among children without a prefix, for a
  // name without one. The rest take the whole walk.
  if (tEsbocos.escopos > 0 && pai->XmlNode()->type == XML_ELEMENT_NODE &&
      (!qualquerNs || nome.find(':') == std::string_view::npos)) {
    TXmlCursorFilhos& cursor = tEsbocos.Cursor(pai->XmlNode());
    if (!qualquerNs || !tEsbocos.ComPrefixo()) return XmlFindChildFrom(pai->XmlNode(), nome, cursor);
  }
  const TRUViXMLNodeList& filhos = pai->Childrens();
  return qualquerNs ? filhos.FindXmlNodeAnyNs(nome) : filhos.FindXmlNode(nome);
}

bool FilhoAusente(const _xmlNode* pai, uint64_t bit) {
  if (pai == nullptr) return true;
  const TEsbocos& e = tEsbocos;
  if (e.escopos == 0 || e.pais[e.ultimo] != pai) return false;
  const TXmlCursorFilhos& c = e.cursores[e.ultimo];
  return c.iniciado && (c.nomes & bit) == 0;
}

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
  _xmlNode* no = ProcurarFilhoXml(pai, nome, qualquerNs);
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
