// The registry of the bank layouts: the only list of the banks this component builds, keyed
// by the bank type. TRUViBanco::SetTipoCobranca creates its layout through it.
#pragma once

#include <memory>
#include <span>

#include "boleto/boleto_tipos.h"

namespace boleto {

class TRUViBanco;
class TRUViBancoClass;

struct TLayoutRegistrado {
  TRUViTipoCobranca Tipo;
  std::unique_ptr<TRUViBancoClass> (*Criar)(TRUViBanco& owner);
};

std::span<const TLayoutRegistrado> LayoutsRegistrados();
// Whether `tipo` has a layout here.
bool LayoutDisponivel(TRUViTipoCobranca tipo);

// The layout of `tipo`, owned by the caller. A type without a layout raises ERUViBoleto
// "Layout do banco <tipo> não disponível"; a value outside the enumeration
// "Tipo de cobrança inválido: <n>".
std::unique_ptr<TRUViBancoClass> CriarLayout(TRUViTipoCobranca tipo, TRUViBanco& owner);

}  // namespace boleto
