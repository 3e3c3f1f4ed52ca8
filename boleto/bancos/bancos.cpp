#include "boleto/bancos/bancos.h"

#include <iterator>
#include <string>

#include "boleto/bancos/banco_ailos.h"
#include "boleto/bancos/banco_alfa.h"
#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_banese.h"
#include "boleto/bancos/banco_banestes.h"
#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_brasil_sicoob.h"
#include "boleto/bancos/banco_brb.h"
#include "boleto/bancos/banco_btg.h"
#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/banco_caixa_sicob.h"
#include "boleto/bancos/banco_credisan.h"
#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/banco_cresol.h"
#include "boleto/bancos/banco_cresol_scrs.h"
#include "boleto/bancos/banco_mercantil.h"
#include "boleto/bancos/banco_pensebank.h"
#include "boleto/bancos/banco_pine.h"
#include "boleto/bancos/banco_rendimento.h"
#include "boleto/bancos/banco_safra.h"
#include "boleto/bancos/banco_safra_bradesco.h"
#include "boleto/bancos/banco_santander.h"
#include "boleto/bancos/banco_unicred_rs.h"
#include "boleto/bancos/banco_unicred_es.h"
#include "boleto/bancos/banco_votorantim.h"
#include "boleto/bancos/banco_sicoob.h"

namespace boleto {

namespace {

template <class T>
std::unique_ptr<TRUViBancoClass> Criar(TRUViBanco& owner) {
  return std::make_unique<T>(owner);
}

constexpr TLayoutRegistrado kLayouts[] = {
    {cobCaixaEconomica, Criar<TRUViCaixaEconomica>},
    {cobSantander, Criar<TRUViBancoSantander>},
    {cobBanrisul, Criar<TRUViBanrisul>},
    {cobBancoSafra, Criar<TRUViBancoSafra>},
    {cobBancoob, Criar<TRUViBancoSicoob>},
    {cobBancoSicoob, Criar<TRUViBancoSicoob>},
    {cobBancoCresolSCRS, Criar<TRUViBancoCresolSCRS>},
    {cobBancoCresol, Criar<TRUViBancoCresol>},
    {cobBanestes, Criar<TRUViBancoBanestes>},
    {cobBanese, Criar<TRUViBancoBanese>},
    {cobBRB, Criar<TRUViBancoBRB>},
    {cobBancoMercantil, Criar<TRUViBancoMercantil>},
    {cobCrediSIS, Criar<TRUViBancoCredisis>},
    {cobBancoAilos, Criar<TRUViBancoAilos>},
    {cobBancoCECRED, Criar<TRUViBancoAilos>},
    {cobBancoDaAmazonia, Criar<TRUViBancoAmazonia>},
    {cobCaixaSicob, Criar<TRUViCaixaEconomicaSICOB>},
    {cobPenseBankAPI, Criar<TRUViBancoPenseBank>},
    {cobBancoDoBrasilSICOOB, Criar<TRUViBancoBrasilSICOOB>},
    {cobSafraBradesco, Criar<TRUViBancoSafraBradesco>},
    {cobUnicredRS, Criar<TRUViBancoUnicredRS>},
    {cobUnicredES, Criar<TRUViBancoUnicredES>},
    {cobBancoPine, Criar<TRUViBancoPine>},
    {cobBancoPineBradesco, Criar<TRUViBancoPineBradesco>},
    {cobBancoRendimento, Criar<TRUViBancoRendimento>},
    {cobBancoAlfa, Criar<TRUViBancoAlfa>},
    {cobBancoVotorantim, Criar<TRUViBancoVotorantim>},
    {cobBTGPactual, Criar<TRUViBancoBTGPactual>},
    {cobBancoCredisan, Criar<TRUViBancoCredisan>},
};

}  // namespace

std::span<const TLayoutRegistrado> LayoutsRegistrados() { return kLayouts; }

bool LayoutDisponivel(TRUViTipoCobranca tipo) {
  for (const TLayoutRegistrado& l : kLayouts)
    if (l.Tipo == tipo) return true;
  return false;
}

std::unique_ptr<TRUViBancoClass> CriarLayout(TRUViTipoCobranca tipo, TRUViBanco& owner) {
  for (const TLayoutRegistrado& l : kLayouts)
    if (l.Tipo == tipo) return l.Criar(owner);
  // TipoCobrancaToStr raises "Tipo de cobrança inválido" for a value outside the enumeration.
  throw ERUViBoleto("Layout do banco " + TipoCobrancaToStr(tipo) + " não disponível");
}

}  // namespace boleto
