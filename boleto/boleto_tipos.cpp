#include "boleto/boleto_tipos.h"

#include <iterator>
#include <string_view>

namespace boleto {

namespace {

constexpr std::string_view kNomesTipoCobranca[] = {
#define QV_BOLETO_NOME_ITEM(n) #n,
    QV_BOLETO_TIPOS_COBRANCA(QV_BOLETO_NOME_ITEM)
#undef QV_BOLETO_NOME_ITEM
};

}  // namespace

std::string TipoCobrancaToStr(TRUViTipoCobranca tipo) {
  const auto i = static_cast<std::size_t>(tipo);
  if (i >= std::size(kNomesTipoCobranca))
    throw ERUViBoleto("Tipo de cobrança inválido: " + std::to_string(static_cast<int>(tipo)));
  return std::string(kNomesTipoCobranca[i]);
}

TRUViTipoCobranca StrToTipoCobranca(const std::string& nome) {
  for (std::size_t i = 0; i < std::size(kNomesTipoCobranca); ++i)
    if (kNomesTipoCobranca[i] == nome) return static_cast<TRUViTipoCobranca>(i);
  throw ERUViBoleto("Tipo de cobrança desconhecido: " + nome);
}

}  // namespace boleto
