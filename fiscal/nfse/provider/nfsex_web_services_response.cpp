#include "fiscal/nfse/provider/nfsex_web_services_response.h"

#include "platform/rtl/strings.h"

namespace nfse {

bool TNFSeCancelamento::Cancelada() const {
  return DataHora > 0 && !rtl::Trim(Motivo).empty();
}

void TNFSeWebserviceResponse::Clear() {
  for (std::string* texto :
       {&Situacao, &DescSituacao, &NumeroLote, &NumeroNota, &SerieNota, &idNota, &idRps, &Link,
        &Protocolo, &NumeroRps, &SerieRps, &idEvento, &HtmlRetorno, &EnvelopeEnvio,
        &EnvelopeRetorno, &ArquivoEnvio, &ArquivoRetorno})
    texto->clear();
  Sucesso = false;
  SucessoCanc = false;
  Data = 0;
  DataCanc = 0;
  tpEvento = teCancelamento;
  nSeqEvento = 0;
  Erros.Clear();
  Alertas.Clear();
  Resumos.Clear();
}

void TNFSeEmiteResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  MaxRps = 0;
  MinRps = 0;
  ModoEnvio = meLoteAssincrono;
  CodigoVerificacao.clear();
  NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpEvento = teNenhum;
}

void TNFSeConsultaLoteRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NumeroRps.clear();
  SerieRps.clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  NumNotaSubstituidora.clear();
  CNPJCPFTomador.clear();
  Cancelamento = TNFSeCancelamento{};
  InfConsultaNFSe = TInfConsultaNFSe{};
}

void TNFSeConsultaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfConsultaNFSe = TInfConsultaNFSe{};
  Metodo = tmConsultarNFSe;
}

void TNFSeConsultaLinkNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmConsultarLinkNFSe;
  InfConsultaLinkNFSe = TInfConsultaLinkNFSe{};
}

void TNFSeCancelaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfCancelamento = TInfCancelamento{};
  RetCancelamento = TRetCancelamento{};
}

void TNFSeGerarTokenResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeEnviarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeConsultarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  ChaveNFSe.clear();
  tpEvento = teNenhum;
  nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NSU = -1;
  ChaveNFSe.clear();
  Cnpj.clear();
}

void TNFSeConsultarParamResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpParamMunic = pmConvenio;
  CodigoMunicipio = 0;
  CodigoServico.clear();
  Competencia = 0;
  NumeroBeneficio.clear();
  Parametros.Clear();
}

void TNFSeConsultarSeqRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodCid.clear();
  IMPrestador.clear();
  CPFCNPJRemetente.clear();
  NroUltimoRps = 0;
}

void TNFSeObterDANFSEResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = tmObterDANFSE;
  ChaveNFSe.clear();
}

}  // namespace nfse
