// The tag reader's way of reading (TLeitor) over the tree of the core's safe parse, for the
// readers written on it: a group is found as the tag search finds it, the item-th element of
// the name in document order inside the group of the level above (that group included; the
// whole document at level 1), names compared exactly (a name with a prefix, "ns1:guia", is
// compared with its prefix; one without, with the local name); a field is the first element
// of its name in the group (the group included), compared without case, read by kind as
// TLeitor reads its text. What the text search would have cut is not copied: each group's
// subtree is walked once, for the first element of each name it holds, and fields and first
// groups are found in that list. A failed extraction leaves its level as it was and the group
// empty, as TLeitor does. The tree must not change while it is read. Not
// thread-safe: one reader, one thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo
#include "fiscal/core/xml_base.h"       // TConteudoCampo

struct _xmlNode;

namespace dfe {

class TRUViXmlDocument;

class TLeitorArvore {
public:
  TLeitorArvore();
  ~TLeitorArvore();
  TLeitorArvore(const TLeitorArvore&) = delete;
  TLeitorArvore& operator=(const TLeitorArvore&) = delete;

  // The XML text to read; setting it drops the tree of the text before.
  const std::string& Arquivo() const { return arquivo_; }
  void SetArquivo(std::string arquivo);
  // A prefix read as if the text did not hold it ("ns1": "<ns1:guia" is met as "<guia");
  // none by default.
  void SetPrefixoIgnorado(std::string prefixo) {
    prefixoIgnorado_ = std::move(prefixo);
    nsVisto_ = nullptr;
  }
  // Decimal texts are digits with implied decimal places (false by default).
  bool FloatIsIntString() const { return floatIsIntString_; }
  void SetFloatIsIntString(bool valor) { floatIsIntString_ = valor; }

  // Parses Arquivo once through TRUViXmlDocument::LoadFromXml and returns its root element;
  // the whole document becomes the group. A text the core's parse refuses raises as
  // LoadFromXml does (dfe::ERUViXmlException).
  const _xmlNode* Carregar();

  // The item-th element (1-based) named `tag` inside the group of level nivel - 1, as
  // described above; it becomes level `nivel` and the group. Null (and no group) when there
  // is none, or before Carregar. nivel must be 1..10 (rtl::EArgumentOutOfRangeException).
  const _xmlNode* rExtrai(int nivel, std::string_view tag, int item = 1);
  // `no` (an element of this tree) becomes level `nivel` and the group.
  void DefinirNivel(int nivel, const _xmlNode* no);
  // The whole document becomes the group.
  void GrupoDocumento();

  // The first element named `tag` (without case) in the group, its text trimmed and read by
  // kind as TLeitor::rCampo reads it (LerCampoDoTexto): "" or 0 when absent. An element of
  // more than one plain text is read as its children's XML.
  TConteudoCampo rCampo(TRUViTipoCampo tipo, std::string_view tag);
  // The text of "CNPJ", or of "CPF" when that is blank.
  std::string rCampoCNPJCPF();
  // The attribute `nome` of the group's element or, when it has none, of the first element in
  // the group that has one; "" when absent.
  std::string rAtributo(std::string_view nome) const;
  // The first element (itself included) under `de`, in document order, named `nome` exactly;
  // null when there is none.
  const _xmlNode* Procurar(const _xmlNode* de, std::string_view nome) const;
  // The attribute `nome` of the element `no` ("" when absent), and the element's local name.
  static std::string Atributo(const _xmlNode* no, std::string_view nome);
  static std::string NomeLocal(const _xmlNode* no);
  // Whether `no` is named `tag` exactly, as rExtrai compares.
  bool Nomeado(const _xmlNode* no, std::string_view tag) const { return MesmoNome(no, tag, false); }
  // The element after `no` in document order inside the subtree of `raiz` (null past its
  // end); with `descer` false, the subtree of `no` is skipped.
  static const _xmlNode* Proximo(const _xmlNode* no, const _xmlNode* raiz, bool descer);

private:
  struct TGrupo;
  TGrupo* GrupoAtual() const;
  // The first element of the group named `tag` (with or without case), in document order.
  const _xmlNode* Primeiro(TGrupo& g, std::string_view tag, bool semCaixa) const;
  // Takes the first element of each name of the group, once.
  static void Esbocar(TGrupo& g);
  // Whether the element is named `tag` as the text search meets its name (its prefix
  // included, unless it is the ignored one).
  bool MesmoNome(const _xmlNode* no, std::string_view tag, bool semCaixa) const;

  std::string arquivo_;
  std::string prefixoIgnorado_;
  // The namespace MesmoNome met last, and whether its prefix is the ignored one.
  mutable const void* nsVisto_ = nullptr;
  mutable bool nsVistoIgnorado_ = false;
  bool floatIsIntString_ = false;
  std::unique_ptr<TRUViXmlDocument> documento_;
  // Level 0 is the document; `atual_` the group the fields are read from (-1: none).
  std::unique_ptr<std::array<TGrupo, 11>> niveis_;
  int atual_ = -1;
};

}  // namespace dfe
