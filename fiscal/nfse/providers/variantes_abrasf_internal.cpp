#include "fiscal/nfse/providers/variantes_abrasf_internal.h"

namespace nfse {

const TOperacaoMembro kOperacoesABRASFv2Faixa[10] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

}  // namespace nfse
