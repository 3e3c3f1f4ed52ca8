// The leaf-by-leaf comparison of a document read with the document written back from it,
// for the read-and-write-back tests of every document family: a leaf read but not written,
// written but not read, or changed is a loss; the only differences allowed are a writer's
// documented reformatting: decimals padded to the field's places, and an optional element
// whose value is zero left out (optional by the official schema, TEsquemaXsd). Header-only,
// for test programs that link the fiscal core.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace qvtest {

// The official schema, as far as the comparison needs it: whether an element may be left
// out of its parent (the element, or a sequence or choice around it inside the parent's
// content, has minOccurs 0). Paths are the element names from the document's root. Where a
// type's content is a wildcard (xs:any), an element below it is looked up among the
// top-level elements of the files (a modal group, an event's detail).
class TEsquemaXsd {
public:
  // `arquivos` in `pasta`; a missing one is skipped. `raizes` names the complex type of a
  // root element; a root not named there is looked up among the top-level elements.
  TEsquemaXsd(const std::string& pasta, const std::vector<std::string>& arquivos,
              std::map<std::string, std::string> raizes = {})
      : raizes_(std::move(raizes)) {
    for (const std::string& arquivo : arquivos) {
      const std::string caminho = pasta + "/" + arquivo;
      if (!rtl::FileExists(caminho)) continue;
      auto doc = std::make_unique<dfe::TRUViXmlDocument>();
      doc->LoadFromXml(ReadFile(caminho));
      for (const dfe::TRUViXmlNode& filho : doc->Root()->Childrens()) {
        if (filho.LocalName() == "complexType") tipos_[Atributo(filho, "name")] = &filho;
        if (filho.LocalName() == "element") elementos_[Atributo(filho, "name")] = &filho;
      }
      documentos_.push_back(std::move(doc));
    }
  }

  // nullopt when the path leaves what the schema describes (the signature's insides).
  std::optional<bool> Opcional(const std::vector<std::string>& caminho) const {
    const auto raiz = raizes_.find(caminho.front());
    const dfe::TRUViXmlNode* tipo = nullptr;
    if (raiz != raizes_.end()) {
      tipo = Tipo(raiz->second);
    } else if (const dfe::TRUViXmlNode* e = Elemento(caminho.front())) {
      tipo = TipoDe(*e);
    }
    bool opcional = false;
    for (std::size_t i = 1; i < caminho.size(); ++i) {
      if (tipo == nullptr) return std::nullopt;
      opcional = false;
      const dfe::TRUViXmlNode* elemento = Procurar(*tipo, caminho[i], opcional);
      if (elemento == nullptr && TemCuringa(*tipo)) elemento = Elemento(caminho[i]);
      if (elemento == nullptr) return std::nullopt;
      tipo = TipoDe(*elemento);
    }
    return opcional;
  }

private:
  static std::string Atributo(const dfe::TRUViXmlNode& no, const std::string& nome) {
    const dfe::TRUViXmlAttribute* a = no.Attributes().Items(nome);
    return a == nullptr ? std::string() : a->Content();
  }
  static std::string SemPrefixo(const std::string& nome) {
    const std::size_t p = nome.find(':');
    return p == std::string::npos ? nome : nome.substr(p + 1);
  }

  const dfe::TRUViXmlNode* Tipo(const std::string& nome) const {
    const auto it = tipos_.find(SemPrefixo(nome));
    return it == tipos_.end() ? nullptr : it->second;
  }
  const dfe::TRUViXmlNode* Elemento(const std::string& nome) const {
    const auto it = elementos_.find(nome);
    return it == elementos_.end() ? nullptr : it->second;
  }

  const dfe::TRUViXmlNode* TipoDe(const dfe::TRUViXmlNode& elemento) const {
    const std::string tipo = Atributo(elemento, "type");
    if (!tipo.empty()) return Tipo(tipo);
    for (const dfe::TRUViXmlNode& filho : elemento.Childrens())
      if (filho.LocalName() == "complexType") return &filho;
    return nullptr;
  }

  static bool TemCuringa(const dfe::TRUViXmlNode& grupo) {
    for (const dfe::TRUViXmlNode& filho : grupo.Childrens()) {
      const std::string tag = filho.LocalName();
      if (tag == "any") return true;
      if ((tag == "sequence" || tag == "choice" || tag == "all") && TemCuringa(filho))
        return true;
    }
    return false;
  }

  // The declaration of `nome` in the content of `grupo`; `opcional` tells whether it or a
  // compositor on the way may be absent.
  const dfe::TRUViXmlNode* Procurar(const dfe::TRUViXmlNode& grupo, const std::string& nome,
                                    bool& opcional) const {
    for (const dfe::TRUViXmlNode& filho : grupo.Childrens()) {
      const std::string tag = filho.LocalName();
      const bool zero = Atributo(filho, "minOccurs") == "0";
      if (tag == "element") {
        const std::string declarado = Atributo(filho, "name").empty()
                                          ? SemPrefixo(Atributo(filho, "ref"))
                                          : Atributo(filho, "name");
        if (declarado == nome) {
          opcional = opcional || zero;
          return &filho;
        }
      } else if (tag == "sequence" || tag == "choice" || tag == "all" ||
                 tag == "complexContent") {
        bool dentro = opcional || zero;
        if (const dfe::TRUViXmlNode* e = Procurar(filho, nome, dentro)) {
          opcional = dentro;
          return e;
        }
      } else if (tag == "extension") {
        if (const dfe::TRUViXmlNode* base = Tipo(Atributo(filho, "base"))) {
          bool dentro = opcional;
          if (const dfe::TRUViXmlNode* e = Procurar(*base, nome, dentro)) {
            opcional = dentro;
            return e;
          }
        }
        bool dentro = opcional;
        if (const dfe::TRUViXmlNode* e = Procurar(filho, nome, dentro)) {
          opcional = dentro;
          return e;
        }
      }
    }
    return nullptr;
  }

  std::map<std::string, std::string> raizes_;
  std::vector<std::unique_ptr<dfe::TRUViXmlDocument>> documentos_;
  std::map<std::string, const dfe::TRUViXmlNode*> tipos_;
  std::map<std::string, const dfe::TRUViXmlNode*> elementos_;
};

namespace folhas {

struct TFolha {
  std::vector<std::string> nomes;  // element names from the root, for the schema
  std::string valor;
};

// Every leaf element and every attribute (namespace declarations aside), keyed by its path
// with the position of each element among its same-named siblings: det[2]/prod[1]/cProd[1].
inline void Folhas(const dfe::TRUViXmlNode& no, const std::string& prefixo,
                   std::vector<std::string> nomes, std::map<std::string, TFolha>& folhas) {
  nomes.push_back(no.LocalName());
  for (const dfe::TRUViXmlAttribute& a : no.Attributes())
    folhas[prefixo + "/@" + a.Name()] = {nomes, a.Content()};
  std::map<std::string, int> posicoes;
  bool temElementos = false;
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (filho.NodeType() != dfe::ntElement) continue;
    temElementos = true;
    const int posicao = ++posicoes[filho.LocalName()];
    Folhas(filho, prefixo + "/" + filho.LocalName() + "[" + std::to_string(posicao) + "]",
           nomes, folhas);
  }
  if (!temElementos) folhas[prefixo] = {nomes, no.Content()};
}

inline std::map<std::string, TFolha> FolhasDe(const std::string& xml) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  std::map<std::string, TFolha> folhas;
  Folhas(*doc.Root(), doc.Root()->LocalName(), {}, folhas);
  return folhas;
}

inline std::optional<long double> Numero(const std::string& texto) {
  long double v = 0;
  if (texto.empty() || !rtl::TryStrToFloat(texto, v, rtl::TFormatSettings::Invariant()))
    return std::nullopt;
  return v;
}

// The same value: equal texts once the blanks around them are dropped (the readers trim
// them, and an indented writer puts its line break inside an empty element), or decimals
// that differ only in their padding ("10.5" and "10.5000"; a code such as "01" is never the
// number 1).
inline bool MesmoValor(const std::string& lido, const std::string& escrito) {
  if (lido == escrito || rtl::Trim(lido) == rtl::Trim(escrito)) return true;
  if (lido.find('.') == std::string::npos && escrito.find('.') == std::string::npos)
    return false;
  const std::optional<long double> a = Numero(lido), b = Numero(escrito);
  return a && b && *a == *b;
}

}  // namespace folhas

// The differences between the document read and the one written back that are losses, one
// line each ("lido e não escrito: ...", "alterado: ...", "escrito e não lido: ...").
inline std::vector<std::string> PerdasDeFolhas(const std::string& lido, const std::string& escrito,
                                               const TEsquemaXsd& esquema) {
  using folhas::TFolha;
  const std::map<std::string, TFolha> antes = folhas::FolhasDe(lido),
                                      depois = folhas::FolhasDe(escrito);
  std::vector<std::string> perdas;
  for (const auto& [caminho, folha] : antes) {
    const auto it = depois.find(caminho);
    if (it == depois.end()) {
      const std::optional<long double> n = folhas::Numero(folha.valor);
      const std::optional<bool> opcional = esquema.Opcional(folha.nomes);
      const bool atributo = caminho.find("/@") != std::string::npos;
      if (atributo || !n || *n != 0 || !opcional.value_or(false))
        perdas.push_back("lido e não escrito: " + caminho + " = " + folha.valor);
    } else if (!folhas::MesmoValor(folha.valor, it->second.valor)) {
      perdas.push_back("alterado: " + caminho + " = " + folha.valor + " -> " + it->second.valor);
    }
  }
  for (const auto& [caminho, folha] : depois)
    if (antes.find(caminho) == antes.end())
      perdas.push_back("escrito e não lido: " + caminho + " = " + folha.valor);
  return perdas;
}

}  // namespace qvtest
