#include "fiscal/nfse/providers/taxtecnologia_abrasf.h"

#include "fiscal/nfse/nfsex_parametros.h"

namespace nfse {

void TRUViNFSeProviderTaxTecnologia204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigurarAssinaturaTaxVersa(*this);
  ConfigurarTaxVersa204(*this, true);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderTaxTecnologia204, TNFSeW_TaxTecnologia204,
                 TNFSeR_TaxTecnologia204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTaxTecnologia204::CriarClienteWebService(
    TMetodo metodo) {
  return ClienteTaxVersa(*this, Owner(), metodo, mtvAmbiente);
}

void TRUViNFSeProviderTaxTecnologia204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                                 TNFSeParamsResponse& p) {
  CancelamentoTaxVersa(*this, r, p, false);
}

std::string TRUViNFSeProviderTaxTecnologia204::GetSchemaPath() {
  const bool reforma = ConfigGeral().Params.TemParametro("GerarGrupoIBSCBS");
  const std::string pasta = PastaSchemasTaxVersa(*this, !reforma);
  return pasta + "/" + (ConfigGeral().Ambiente == dfe::taHomologacao ? "Homologacao" : "Producao");
}

}  // namespace nfse
