#include "fiscal/nfse/providers/issportovelho_abrasf.h"

#include <string_view>

#include "fiscal/core/dfe_conversao.h"

namespace nfse {

namespace {

constexpr TnfseRegimeEspecialTributacao kRegimesPortoVelho[] = {
    retNenhum,      retMovimentoMensal,          retEstimativa,
    retSociedadeProfissionais,  retCooperativa,  retMicroempresarioEmpresaPP,
    retMicroempresarioIndividual, retISSQNAutonomos, retISSQNSociedade};
constexpr std::string_view kCodigosRegimePortoVelho[] = {"", "1", "2", "3", "4",
                                                         "6", "7", "8", "9"};
constexpr std::string_view kDescricoesRegimePortoVelho[] = {
    "",
    "1 - Movimento Mensal",
    "2 - Estimativa",
    "3 - Sociedade de profissionais",
    "4 - Cooperativa",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
    "7 - Microempresário Individual (MEI)",
    "8 - ISSQN Profissionais Autônomos",
    "9 - ISSQN de Sociedade de Profissionais PJ"};

}  // namespace

// Written even for no regime, empty with the writer's alert.
void TNFSeW_ISSPortoVelho200::DefinirOpcoes() {
  TNFSeW_ABRASF2Familia::DefinirOpcoes();
  NrOcorrRegimeEspecialTributacao = 1;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSPortoVelho200::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSPortoVelho200>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::string TRUViNFSeProviderISSPortoVelho200::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kCodigosRegimePortoVelho, kRegimesPortoVelho);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderISSPortoVelho200::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kCodigosRegimePortoVelho, kRegimesPortoVelho);
}

std::string TRUViNFSeProviderISSPortoVelho200::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kDescricoesRegimePortoVelho, kRegimesPortoVelho);
}

}  // namespace nfse
