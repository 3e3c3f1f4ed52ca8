#include "fiscal/nfse/providers/fisco_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesFisco[] = {
    {tmRecepcionar, "recepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "recepcionarLoteRpsSincrono", "", "EnviarLoteRpsResposta"},
    {tmGerar, "gerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "consultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "consultarNfsePorFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "consultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "cancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "substituirNfse", "", "SubstituirNfseResposta"},
};

// The ten operations on SOAP 1.2, whose transport puts the action into the content type and
// sends no SOAPAction header.
class TClienteFisco : public TRUViNFSeXWebserviceSoap12 {
public:
  TClienteFisco(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string endereco)
      : TRUViNFSeXWebserviceSoap12(owner, metodo, url, "POST", "application/soap+xml"),
        endereco_(std::move(endereco)) {}

#define QV_FISCO(Metodo, Servico)                                                        \
  std::string Metodo(const std::string&, const std::string& aMSG) override {            \
    return Operar(Servico, aMSG);                                                        \
  }
  QV_FISCO(Recepcionar, tmRecepcionar)
  QV_FISCO(RecepcionarSincrono, tmRecepcionarSincrono)
  QV_FISCO(GerarNFSe, tmGerar)
  QV_FISCO(ConsultarLote, tmConsultarLote)
  QV_FISCO(ConsultarNFSePorFaixa, tmConsultarNFSePorFaixa)
  QV_FISCO(ConsultarNFSePorRps, tmConsultarNFSePorRps)
  QV_FISCO(ConsultarNFSeServicoPrestado, tmConsultarNFSeServicoPrestado)
  QV_FISCO(ConsultarNFSeServicoTomado, tmConsultarNFSeServicoTomado)
  QV_FISCO(Cancelar, tmCancelarNFSe)
  QV_FISCO(SubstituirNFSe, tmSubstituirNFSe)
#undef QV_FISCO

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return LimparResposta(aXML, lpEntidades | lpSemDeclaracao);
  }

private:
  std::string Operar(TMetodo metodo, const std::string& aMSG) {
    const TOperacaoMembro* o = nullptr;
    for (const TOperacaoMembro& k : kOperacoesFisco)
      if (k.metodo == metodo) o = &k;
    SetMsgOrig(aMSG);
    std::string ns = endereco_;
    if (!ns.empty() && ns.back() == '/') ns.pop_back();
    const std::string op = o->op;
    return Executar(endereco_ + op,
                    ElementoXml("nfse:" + op, ElementoXml("nfse:xml", SecaoCDATA(aMSG))),
                    {op + "Result", o->resposta}, {"xmlns:nfse=\"" + ns + "\""});
  }

  std::string endereco_;
};

}  // namespace

void TNFSeW_Fisco203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe2;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
}

rtl::TDateTime TNFSeR_Fisco203::LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHora", dfe::tcDatVcto);
}
rtl::TDateTime TNFSeR_Fisco203::LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHora", dfe::tcDatVcto);
}
rtl::TDateTime TNFSeR_Fisco203::LerDataEmissao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao", dfe::tcDatVcto);
}
rtl::TDateTime TNFSeR_Fisco203::LerDataEmissaoRps(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao", dfe::tcDatVcto);
}
rtl::TDateTime TNFSeR_Fisco203::LerCompetencia(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "Competencia", dfe::tcDatVcto);
}

void TRUViNFSeProviderFisco203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = dfe::tcDatVcto;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  ConfigWebServices().AtribVerLote = "versao";
}

void TRUViNFSeProviderFisco203::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASFv2::ValidarMensagem(r, metodo);
  r.ArquivoEnvio = rtl::StringReplace(
      r.ArquivoEnvio, " xmlns=\"" + std::string(kABRASFv2Namespace) + "\"", "", rtl::rfReplaceAll);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderFisco203, TNFSeW_Fisco203, TNFSeR_Fisco203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderFisco203::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteFisco>(Owner(), metodo, url, NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
