// The blocks of TRUViXmlNode: a list per thread of the blocks its freed wrappers held,
// handed to the next wrappers the thread makes. A block freed on another thread than the
// one that made it joins that other thread's list; every block is plain ::operator new
// memory, so any thread may give it back.
#include "fiscal/core/xml_document.h"

#include <new>

namespace dfe {

namespace {

struct TBlocoLivre {
  TBlocoLivre* proximo;
};

// Trivially destructible, so still there for a wrapper freed while the thread ends, after
// the guard below has given the blocks back.
thread_local TBlocoLivre* blocosLivres = nullptr;
thread_local unsigned quantosLivres = 0;
thread_local bool blocosDevolvidos = false;

// Enough for the wrappers of a large document; past it, freed blocks go back at once.
constexpr unsigned kMaximoLivres = 4096;

struct TGuardaDosBlocos {
  ~TGuardaDosBlocos() {
    while (blocosLivres != nullptr) {
      TBlocoLivre* bloco = blocosLivres;
      blocosLivres = bloco->proximo;
      ::operator delete(bloco);
    }
    quantosLivres = 0;
    blocosDevolvidos = true;
  }
};
thread_local TGuardaDosBlocos guardaDosBlocos;

static_assert(sizeof(TRUViXmlNode) >= sizeof(TBlocoLivre));

}  // namespace

void* TRUViXmlNode::operator new(std::size_t tamanho) {
  if (tamanho == sizeof(TRUViXmlNode) && blocosLivres != nullptr) {
    TBlocoLivre* bloco = blocosLivres;
    blocosLivres = bloco->proximo;
    --quantosLivres;
    return bloco;
  }
  return ::operator new(tamanho);
}

void TRUViXmlNode::operator delete(void* bloco, std::size_t tamanho) noexcept {
  if (bloco == nullptr) return;
  if (tamanho != sizeof(TRUViXmlNode) || blocosDevolvidos || quantosLivres >= kMaximoLivres) {
    ::operator delete(bloco);
    return;
  }
  // Touching the guard makes sure it gives this thread's blocks back when the thread ends.
  (void)&guardaDosBlocos;
  auto* livre = static_cast<TBlocoLivre*>(bloco);
  livre->proximo = blocosLivres;
  blocosLivres = livre;
  ++quantosLivres;
}

}  // namespace dfe
