// The base of every DOM-based document reader (NF-e, CT-e, MDF-e, NFS-e): the XML text to
// read (Arquivo), the document to parse it into, and the typed reading of a node's content
// by field kind. A concrete reader overrides LerXml, which parses Arquivo into Document and
// walks the tree into its document model. Not thread-safe: one reader, one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo
#include "fiscal/core/xml_base.h"       // TConteudoCampo
#include "fiscal/core/xml_document.h"

namespace rtl {
class TStream;
}

namespace dfe {

// While one lives, the thread's lookups of children by name (ProcurarFilhoXml, and so
// ObterConteudoFilho) remember which names each group holds and where the last one found
// stood: readers ask for a group's fields in the layout's order, as the document holds them,
// and most fields a layout lists are absent from a document, which the bits of the group's
// names tell at once. The trees read must not change meanwhile; every start and end forgets
// what was remembered.
class TEscopoLeitura {
public:
  TEscopoLeitura();
  ~TEscopoLeitura();
  TEscopoLeitura(const TEscopoLeitura&) = delete;
  TEscopoLeitura& operator=(const TEscopoLeitura&) = delete;
};

// The first child of `pai` named `nome` exactly (FindXmlNode) or, with `qualquerNs`, by its
// local name (FindXmlNodeAnyNs); null for a null `pai` or when there is none.
_xmlNode* ProcurarFilhoXml(const TRUViXmlNode* pai, std::string_view nome,
                           bool qualquerNs = false);
// True when a TEscopoLeitura lives, `pai` is the group the thread looked in last and none of
// its children has a name of `bit` (XmlNameBit): that child is surely absent. False says
// nothing.
bool FilhoAusente(const _xmlNode* pai, uint64_t bit);

class TRUViXmlReader {
public:
  TRUViXmlReader();
  virtual ~TRUViXmlReader();
  TRUViXmlReader(const TRUViXmlReader&) = delete;
  TRUViXmlReader& operator=(const TRUViXmlReader&) = delete;

  // Created without a root, when first asked for: a reader given an element of a document
  // of its own (as the note list reads) never needs it.
  TRUViXmlDocument& Document() { return Documento(); }
  const TRUViXmlDocument& Document() const { return Documento(); }
  const std::string& Arquivo() const { return arquivo_; }
  void SetArquivo(std::string arquivo) { arquivo_ = std::move(arquivo); }

  // Parses Arquivo into Document and fills the document model; true when it was read.
  virtual bool LerXml() = 0;

  // The node's trimmed content by kind, as LerConteudoNode: a null node reads as "", 0 or
  // false; a bad date or time raises rtl::EConvertError.
  virtual TConteudoCampo ObterConteudo(const TRUViXmlNode* node, TRUViTipoCampo tipo) const;
  // The first child of `pai` named `nome` (exactly, or by its local name with `qualquerNs`)
  // read as the base ObterConteudo reads it; a child of one plain text is read straight from
  // the tree, without the wrapper a leaf would otherwise get. A null `pai` reads as a null
  // node. For readers that keep the base ObterConteudo.
  TConteudoCampo ObterConteudoFilho(const TRUViXmlNode* pai, std::string_view nome,
                                    TRUViTipoCampo tipo, bool qualquerNs = false) const;

  // The file's lines, each followed by CR LF, become Arquivo (a UTF-8 byte-order mark is
  // skipped; text that is not UTF-8 is read as Windows-1252); true. A file that cannot be
  // read raises rtl::EFOpenError.
  bool CarregarArquivo(const std::string& caminhoArquivo);
  // The whole stream from its start becomes Arquivo (not UTF-8: read as Windows-1252); true.
  bool CarregarArquivo(rtl::TStream& stream);

  // The text of the child named exactly "CNPJ" or, when that is blank, of "CPF" (names with
  // their prefixes); "" when neither is there.
  std::string ObterCNPJCPF(const TRUViXmlNode* node) const;

private:
  TRUViXmlDocument& Documento() const;

  mutable std::unique_ptr<TRUViXmlDocument> document_;
  std::string arquivo_;
};

}  // namespace dfe
