#include "boleto/bancos/bancos.h"

#include <iterator>
#include <string>

#include "boleto/bancos/banco_caixa.h"

namespace boleto {

namespace {

template <class T>
std::unique_ptr<TRUViBancoClass> Criar(TRUViBanco& owner) {
  return std::make_unique<T>(owner);
}

constexpr TLayoutRegistrado kLayouts[] = {
    {cobCaixaEconomica, Criar<TRUViCaixaEconomica>},
};

}  // namespace

std::span<const TLayoutRegistrado> LayoutsRegistrados() { return kLayouts; }

std::unique_ptr<TRUViBancoClass> CriarLayout(TRUViTipoCobranca tipo, TRUViBanco& owner) {
  for (const TLayoutRegistrado& l : kLayouts)
    if (l.Tipo == tipo) return l.Criar(owner);
  // TipoCobrancaToStr raises "Tipo de cobrança inválido" for a value outside the enumeration.
  throw ERUViBoleto("Layout do banco " + TipoCobrancaToStr(tipo) + " não disponível");
}

}  // namespace boleto
