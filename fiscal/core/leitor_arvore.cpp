#include "fiscal/core/leitor_arvore.h"

#include <libxml/tree.h>

#include <array>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

char MinusculaArvore(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The place (0..63) of XmlNameBit's bit for the name in lower case: fields are compared
// without case.
unsigned IndiceSemCaixaArvore(std::string_view nome) {
  const std::size_t n = nome.size() < 6 ? nome.size() : 6;
  const uint32_t primeiro = n > 0 ? static_cast<unsigned char>(MinusculaArvore(nome[0])) : 0u;
  const uint32_t segundo = n > 1 ? static_cast<unsigned char>(MinusculaArvore(nome[1])) : 0u;
  const uint32_t ultimo = n > 0 ? static_cast<unsigned char>(MinusculaArvore(nome[n - 1])) : 0u;
  const uint32_t chave = primeiro | segundo << 8 | ultimo << 16 | static_cast<uint32_t>(n) << 24;
  return (chave * 0x9E3779B1u) >> 26;
}

// The same of a node's local name, reading no more of it than the place needs.
unsigned IndiceDoNoArvore(const xmlNode* no) {
  const char* nome = reinterpret_cast<const char*>(no->name);
  std::size_t n = 0;
  while (n < 6 && nome[n] != '\0') ++n;
  return IndiceSemCaixaArvore(std::string_view(nome, n));
}

// The start of `nome` (a C string) against `parte`; where `nome` goes on after it, or null.
const char* PrefixoIgualArvore(const char* nome, std::string_view parte, bool semCaixa) {
  for (const char c : parte) {
    if (*nome == '\0') return nullptr;
    if (semCaixa ? MinusculaArvore(*nome) != MinusculaArvore(c) : *nome != c) return nullptr;
    ++nome;
  }
  return nome;
}

const xmlNode* ProximoArvore(const xmlNode* no, const xmlNode* raiz, bool descer) {
  if (descer)
    for (const xmlNode* c = no->children; c != nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE) return c;
  while (no != raiz && no != nullptr) {
    for (const xmlNode* s = no->next; s != nullptr; s = s->next)
      if (s->type == XML_ELEMENT_NODE) return s;
    no = no->parent;
  }
  return nullptr;
}

// The trimmed text of a field as the tag search cuts it: a plain text, or the children's XML.
std::string TextoDoCampoArvore(const xmlNode* no) {
  const xmlNode* filho = no->children;
  if (filho == nullptr) return {};
  if (filho->next == nullptr && filho->type == XML_TEXT_NODE) {
    const std::string_view t =
        filho->content == nullptr ? std::string_view()
                                  : std::string_view(reinterpret_cast<const char*>(filho->content));
    return XmlText(rtl::TrimView(t));
  }
  // CDATA, comments, entity references and elements: the text search gives their markup,
  // its entities then decoded by the field's kind.
  xmlBuffer* buffer = ::xmlBufferCreate();
  if (buffer == nullptr) throw rtl::Exception("Erro ao gerar o XML do nó.");
  for (const xmlNode* c = filho; c != nullptr; c = c->next)
    ::xmlNodeDump(buffer, no->doc, const_cast<xmlNode*>(c), 0, 0);
  std::string texto(reinterpret_cast<const char*>(::xmlBufferContent(buffer)),
                    static_cast<std::size_t>(::xmlBufferLength(buffer)));
  ::xmlBufferFree(buffer);
  return rtl::Trim(texto);
}

}  // namespace

bool TLeitorArvore::MesmoNome(const _xmlNode* no, std::string_view tag, bool semCaixa) const {
  if (no->name == nullptr) return false;
  const char* local = reinterpret_cast<const char*>(no->name);
  const char* prefixo = nullptr;
  if (no->ns != nullptr && no->ns->prefix != nullptr) {
    // The elements of a prefix share its declaration: the ignored one is told once.
    if (no->ns != nsVisto_) {
      nsVisto_ = no->ns;
      const char* fim = prefixoIgnorado_.empty()
                            ? nullptr
                            : PrefixoIgualArvore(reinterpret_cast<const char*>(no->ns->prefix),
                                                 prefixoIgnorado_, false);
      nsVistoIgnorado_ = fim != nullptr && *fim == '\0';
    }
    if (!nsVistoIgnorado_) prefixo = reinterpret_cast<const char*>(no->ns->prefix);
  }
  if (prefixo != nullptr) {
    // The prefix is the part of the tag before its ":".
    const std::size_t doisPontos = tag.find(':');
    if (doisPontos == std::string_view::npos) return false;
    const char* resto = PrefixoIgualArvore(prefixo, tag.substr(0, doisPontos), semCaixa);
    if (resto == nullptr || *resto != '\0') return false;
    tag.remove_prefix(doisPontos + 1);
  } else if (!tag.empty() &&
             (semCaixa ? MinusculaArvore(*local) != MinusculaArvore(tag[0]) : *local != tag[0])) {
    // Most names differ in their first character.
    return false;
  }
  const char* fim = PrefixoIgualArvore(local, tag, semCaixa);
  return fim != nullptr && *fim == '\0';
}

const _xmlNode* TLeitorArvore::Proximo(const _xmlNode* no, const _xmlNode* raiz, bool descer) {
  return ProximoArvore(no, raiz, descer);
}

namespace {

constexpr int kPassosSemEsboco = 24;

}  // namespace

struct TLeitorArvore::TGrupo {
  // The first element of each name in the subtree (itself included), in document order:
  // the parse keeps one copy of each name, so a name and its namespace are told by address.
  // Chained by the place of their lower-case name's bit, each chain in document order.
  struct TPrimeiro {
    const xmlChar* nome;
    const xmlNs* ns;
    const xmlNode* no;
    int seguinte;  // the next entry of the chain; -1 at its end
  };
  const xmlNode* no = nullptr;
  bool esboco = false;
  std::vector<TPrimeiro> primeiros;
  std::array<int, 64> cabecas{};
  // The last extraction that made this level: from `base`, `tag`, `item`.
  const xmlNode* base = nullptr;
  std::string tag;
  int item = 0;

  void Definir(const xmlNode* n) {
    if (n == no) return;
    no = n;
    esboco = false;
    base = nullptr;
    tag.clear();
    item = 0;
  }
};

TLeitorArvore::TLeitorArvore() : niveis_(std::make_unique<std::array<TGrupo, 11>>()) {}
TLeitorArvore::~TLeitorArvore() = default;

void TLeitorArvore::SetArquivo(std::string arquivo) {
  arquivo_ = std::move(arquivo);
  nsVisto_ = nullptr;
  documento_.reset();
  *niveis_ = {};
  atual_ = -1;
}

const _xmlNode* TLeitorArvore::Carregar() {
  if (!documento_) {
    auto documento = std::make_unique<TRUViXmlDocument>();
    documento->LoadFromXml(arquivo_);
    documento_ = std::move(documento);
    *niveis_ = {};
    (*niveis_)[0].Definir(::xmlDocGetRootElement(documento_->XmlDoc()));
  }
  atual_ = 0;
  return (*niveis_)[0].no;
}

TLeitorArvore::TGrupo* TLeitorArvore::GrupoAtual() const {
  if (atual_ < 0) return nullptr;
  TGrupo& g = (*niveis_)[static_cast<std::size_t>(atual_)];
  return g.no == nullptr ? nullptr : &g;
}

const _xmlNode* TLeitorArvore::rExtrai(int nivel, std::string_view tag, int item) {
  if (nivel < 1 || nivel >= static_cast<int>(niveis_->size()))
    throw rtl::EArgumentOutOfRangeException();
  tag = rtl::TrimView(tag);
  atual_ = -1;
  const xmlNode* base = (*niveis_)[static_cast<std::size_t>(nivel - 1)].no;
  if (base == nullptr || tag.empty() || item < 1) return nullptr;
  TGrupo& destino = (*niveis_)[static_cast<std::size_t>(nivel)];
  TGrupo& origem = (*niveis_)[static_cast<std::size_t>(nivel - 1)];

  // The same extraction again (readers restore a level so), the next item of it, or the
  // first element of the name.
  const xmlNode* achado = nullptr;
  const xmlNode* de = base;
  int falta = item;
  if (destino.no != nullptr && destino.base == base && destino.tag == tag) {
    if (destino.item == item) achado = destino.no;
    else if (destino.item < item) {
      de = ProximoArvore(destino.no, base, true);
      falta = item - destino.item;
    }
  }
  if (achado == nullptr && de == base && item == 1) {
    achado = Primeiro(origem, tag, false);
    if (achado == nullptr) return nullptr;
  }
  for (const xmlNode* n = de; achado == nullptr && n != nullptr; n = ProximoArvore(n, base, true))
    if (MesmoNome(n, tag, false) && --falta == 0) achado = n;
  if (achado == nullptr) return nullptr;

  destino.Definir(achado);
  destino.base = base;
  destino.tag.assign(tag);
  destino.item = item;
  atual_ = nivel;
  return achado;
}

void TLeitorArvore::DefinirNivel(int nivel, const _xmlNode* no) {
  if (nivel < 1 || nivel >= static_cast<int>(niveis_->size()))
    throw rtl::EArgumentOutOfRangeException();
  (*niveis_)[static_cast<std::size_t>(nivel)].Definir(no);
  atual_ = no == nullptr ? -1 : nivel;
}

void TLeitorArvore::GrupoDocumento() { atual_ = (*niveis_)[0].no == nullptr ? -1 : 0; }

void TLeitorArvore::Esbocar(TGrupo& g) {
  if (g.esboco) return;
  g.primeiros.clear();
  g.cabecas.fill(-1);
  std::array<int, 64> caudas;
  caudas.fill(-1);
  for (const xmlNode* n = g.no; n != nullptr; n = ProximoArvore(n, g.no, true)) {
    const unsigned i = IndiceDoNoArvore(n);
    bool novo = true;
    for (int k = g.cabecas[i]; k >= 0 && novo; k = g.primeiros[static_cast<std::size_t>(k)].seguinte)
      novo = g.primeiros[static_cast<std::size_t>(k)].nome != n->name ||
             g.primeiros[static_cast<std::size_t>(k)].ns != n->ns;
    if (!novo) continue;
    const int indice = static_cast<int>(g.primeiros.size());
    g.primeiros.push_back({n->name, n->ns, n, -1});
    if (caudas[i] < 0) g.cabecas[i] = indice;
    else g.primeiros[static_cast<std::size_t>(caudas[i])].seguinte = indice;
    caudas[i] = indice;
  }
  g.esboco = true;
}

const _xmlNode* TLeitorArvore::Primeiro(TGrupo& g, std::string_view tag, bool semCaixa) const {
  // A name near the start of the group, or any name of a small one, is found by walking;
  // the names are taken only when the walk grows long.
  if (!g.esboco) {
    const xmlNode* n = g.no;
    for (int passo = 0; n != nullptr && passo < kPassosSemEsboco;
         ++passo, n = ProximoArvore(n, g.no, true))
      if (MesmoNome(n, tag, semCaixa)) return n;
    if (n == nullptr) return nullptr;
  }
  Esbocar(g);
  // A chain is in document order: the first entry that matches is the first element. The
  // places are of local names: a name that matches has its local part's place.
  for (int k = g.cabecas[IndiceSemCaixaArvore(tag.substr(tag.find(':') + 1))]; k >= 0;
       k = g.primeiros[static_cast<std::size_t>(k)].seguinte)
    if (MesmoNome(g.primeiros[static_cast<std::size_t>(k)].no, tag, semCaixa))
      return g.primeiros[static_cast<std::size_t>(k)].no;
  return nullptr;
}

TConteudoCampo TLeitorArvore::rCampo(TRUViTipoCampo tipo, std::string_view tag) {
  tag = rtl::TrimView(tag);
  TGrupo* g = GrupoAtual();
  const xmlNode* no = g == nullptr || tag.empty() ? nullptr : Primeiro(*g, tag, true);
  std::string texto = no == nullptr ? std::string() : TextoDoCampoArvore(no);
  if (tipo == tcStr && no != nullptr && no->children != nullptr &&
      (no->children->next != nullptr || no->children->type != XML_TEXT_NODE))
    return DecodificarEntidadesDoLeitor(texto);
  if (tipo == tcStr || tipo == tcEsp) return texto;
  return LerCampoDoTexto(std::move(texto), tipo, floatIsIntString_, tag);
}

std::string TLeitorArvore::rCampoCNPJCPF() {
  std::string documento = std::get<std::string>(rCampo(tcStr, "CNPJ"));
  if (rtl::Trim(documento).empty()) documento = std::get<std::string>(rCampo(tcStr, "CPF"));
  return documento;
}

namespace {

// The attribute of the element, when it has it.
bool AtributoArvore(const xmlNode* no, const std::string& nome, std::string& valor) {
  const xmlAttr* a = ::xmlHasProp(no, reinterpret_cast<const xmlChar*>(nome.c_str()));
  if (a == nullptr) return false;
  xmlChar* texto = ::xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
  valor = texto == nullptr ? std::string() : XmlText(reinterpret_cast<const char*>(texto));
  ::xmlFree(texto);
  return true;
}

}  // namespace

std::string TLeitorArvore::rAtributo(std::string_view nome) const {
  const TGrupo* g = GrupoAtual();
  if (g == nullptr) return {};
  const std::string atributo(nome);
  std::string valor;
  for (const xmlNode* n = g->no; n != nullptr; n = ProximoArvore(n, g->no, true))
    if (AtributoArvore(n, atributo, valor)) return valor;
  return {};
}

std::string TLeitorArvore::Atributo(const _xmlNode* no, std::string_view nome) {
  std::string valor;
  if (no != nullptr) AtributoArvore(no, std::string(nome), valor);
  return valor;
}

std::string TLeitorArvore::NomeLocal(const _xmlNode* no) {
  return no == nullptr || no->name == nullptr ? std::string()
                                              : std::string(reinterpret_cast<const char*>(no->name));
}

const _xmlNode* TLeitorArvore::Procurar(const _xmlNode* de, std::string_view nome) const {
  // From the root, among the names the document holds.
  TGrupo& documento = (*niveis_)[0];
  if (de != nullptr && de == documento.no) return Primeiro(documento, nome, false);
  for (const xmlNode* n = de; n != nullptr; n = ProximoArvore(n, de, true))
    if (MesmoNome(n, nome, false)) return n;
  return nullptr;
}

}  // namespace dfe
