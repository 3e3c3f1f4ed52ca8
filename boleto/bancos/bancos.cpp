#include "boleto/bancos/bancos.h"

#include <iterator>
#include <string>

#include "boleto/bancos/banco_abc.h"
#include "boleto/bancos/banco_ailos.h"
#include "boleto/bancos/banco_alfa.h"
#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_asaas.h"
#include "boleto/bancos/banco_banese.h"
#include "boleto/bancos/banco_banestes.h"
#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/banco_bic.h"
#include "boleto/bancos/banco_bocom.h"
#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/banco_bradesco_sicoob.h"
#include "boleto/bancos/banco_brasil_sicoob.h"
#include "boleto/bancos/banco_brb.h"
#include "boleto/bancos/banco_bs2.h"
#include "boleto/bancos/banco_btg.h"
#include "boleto/bancos/banco_c6.h"
#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/banco_caixa_sicob.h"
#include "boleto/bancos/banco_citibank.h"
#include "boleto/bancos/banco_cora.h"
#include "boleto/bancos/banco_credisan.h"
#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/banco_cresol.h"
#include "boleto/bancos/banco_cresol_scrs.h"
#include "boleto/bancos/banco_daycoval.h"
#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/banco_industrial.h"
#include "boleto/bancos/banco_inter.h"
#include "boleto/bancos/banco_mercantil.h"
#include "boleto/bancos/banco_moneyplus.h"
#include "boleto/bancos/banco_nordeste.h"
#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/banco_pensebank.h"
#include "boleto/bancos/banco_pine.h"
#include "boleto/bancos/banco_rendimento.h"
#include "boleto/bancos/banco_safra.h"
#include "boleto/bancos/banco_safra_bradesco.h"
#include "boleto/bancos/banco_santander.h"
#include "boleto/bancos/banco_sicoob.h"
#include "boleto/bancos/banco_sofisa.h"
#include "boleto/bancos/banco_unicred_es.h"
#include "boleto/bancos/banco_unicred_rs.h"
#include "boleto/bancos/banco_unicred_sc.h"
#include "boleto/bancos/banco_uniprime.h"
#include "boleto/bancos/banco_vortx.h"
#include "boleto/bancos/banco_votorantim.h"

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
    {cobHSBC, Criar<TRUViBancoHSBC>},
    {cobUniprime, Criar<TRUViBancoUniprime>},
    {cobBancoDoNordeste, Criar<TRUViBancoNordeste>},
    {cobBicBanco, Criar<TRUViBancoBic>},
    {cobBradescoSICOOB, Criar<TRUViBancoBradescoSICOOB>},
    {cobBancoInter, Criar<TRUViBancoInter>},
    {cobBS2, Criar<TRUViBancoBS2>},
    {cobBancoVortx, Criar<TRUViBancoVortx>},
    {cobBancoABCBrasil, Criar<TRUViBancoABCBrasil>},
    {cobBancoIndustrialBrasil, Criar<TRUViBancoIndustrialBrasil>},
    {cobBancoOriginal, Criar<TRUViBancoOriginal>},
    {cobMoneyPlus, Criar<TRUViBancoBradescoMoneyPlus>},
    {cobBancoSisprime, Criar<TRUViBancoSisprime>},
    {cobUniprimeNortePR, Criar<TRUViBancoSisprime>},
    {cobBancoSulcredi, Criar<TRUViBancoSulcredi>},
    {cobBancoC6, Criar<TRUViBancoC6>},
    {cobBancoPefisa, Criar<TRUViBancoPefisa>},
    {cobBancoFibra, Criar<TRUViBancoFibra>},
    {cobBancoSofisa, Criar<TRUViBancoSofisa>},
    {cobBancoSofisaSantander, Criar<TRUViBancoSofisaSantander>},
    {cobBancoSofisaItau, Criar<TRUViBancoSofisaItau>},
    {cobDaycoval, Criar<TRUViBancoDaycoval>},
    {cobCitiBank, Criar<TRUViBancoCitiBank>},
    {cobBancoCora, Criar<TRUViBancoCora>},
    {cobBancoAsaas, Criar<TRUViBancoAsaas>},
    {cobUnicredSC, Criar<TRUViBancoUnicredSC>},
    {cobBancoPine, Criar<TRUViBancoPine>},
    {cobBancoPineBradesco, Criar<TRUViBancoPineBradesco>},
    {cobBancoRendimento, Criar<TRUViBancoRendimento>},
    {cobBancoAlfa, Criar<TRUViBancoAlfa>},
    {cobBancoVotorantim, Criar<TRUViBancoVotorantim>},
    {cobBancoBocomBBM, Criar<TRUViBancoBocomBBM>},
    {cobBancoAthenaBradesco, Criar<TRUViBancoAthenaBradesco>},
    {cobBancoMultiplicaBradesco, Criar<TRUViBancoMultiplicaBradesco>},
    {cobBancoPetraBradesco, Criar<TRUViBancoPetraBradesco>},
    {cobBancoQITechSCD, Criar<TRUViBancoQITechSCD>},
    {cobBancoUY3, Criar<TRUViBancoUY3>},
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
