#include "fiscal/nfse/providers/elmar_abrasf.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "platform/rtl/strings.h"

namespace nfse {

// ---- Client ----------------------------------------------------------------------------------

void TRUViNFSeXWebserviceElmar202::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  headers.AddHeader("AppKey", e.WSChaveAcesso);
  headers.AddHeader("Authorization", "Bearer " + e.WSChaveAutoriz);
  headers.AddHeader("Accept", "*/*");
}

std::string TRUViNFSeXWebserviceElmar202::DefinirMsgEnvio(const std::string& message,
                                                          const std::string&, const std::string&,
                                                          const TListaTextos&) {
  PrepararHttpClient();
  return message;
}

std::string TRUViNFSeXWebserviceElmar202::TratarXmlRetornado(const std::string& aXML) {
  return LimparResposta(aXML, lpEntidades);
}

std::string TRUViNFSeXWebserviceElmar202::Lote(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceElmar202::Consulta(const char* operacao, const char* resposta,
                                                   const std::string& aCabecalho,
                                                   const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string ns = std::string(" xmlns:nfse=\"") + kABRASFServicoNamespace + "\"";
  const std::string corpo =
      PedidoCabecalhoDados("nfse:" + std::string(operacao) + "Request" + ns, "nfseCabecMsg",
                           "nfseDadosMsg", EscaparValorXml(aCabecalho), EscaparValorXml(aMSG),
                           cgCrua);
  return Executar(std::string(kABRASFServicoNamespace) + "/" + operacao, corpo,
                  TListaTextos{"outputXML", resposta}, TListaTextos{});
}

std::string TRUViNFSeXWebserviceElmar202::Recepcionar(const std::string&, const std::string& m) {
  return Lote(m);
}
std::string TRUViNFSeXWebserviceElmar202::RecepcionarSincrono(const std::string&,
                                                              const std::string& m) {
  return Lote(m);
}
std::string TRUViNFSeXWebserviceElmar202::GerarNFSe(const std::string&, const std::string& m) {
  return Lote(m);
}

#define QV_ELMAR_CONSULTA(Metodo, Operacao, Resposta)                                          \
  std::string TRUViNFSeXWebserviceElmar202::Metodo(const std::string& c, const std::string& m) { \
    return Consulta(Operacao, Resposta, c, m);                                                \
  }
QV_ELMAR_CONSULTA(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta")
QV_ELMAR_CONSULTA(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta")
QV_ELMAR_CONSULTA(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta")
QV_ELMAR_CONSULTA(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                  "ConsultarNfseServicoPrestadoResposta")
QV_ELMAR_CONSULTA(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                  "ConsultarNfseServicoTomadoResposta")
QV_ELMAR_CONSULTA(Cancelar, "CancelarNfse", "CancelarNfseResposta")
QV_ELMAR_CONSULTA(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta")
#undef QV_ELMAR_CONSULTA

// ---- Provider --------------------------------------------------------------------------------

void TRUViNFSeProviderElmar202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;
  // The header of the other services says the version they send.
  ConfigMsgDados().DadosCabecalho = MontarCabecalho(ConfigMsgDados().XmlRps.xmlns);
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderElmar202::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Elmar202>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderElmar202::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Elmar202>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

// The emission posts to its own path; every other service to its URL as the INI gives it.
std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderElmar202::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  if (metodo != tmRecepcionar && metodo != tmRecepcionarSincrono && metodo != tmGerar)
    return std::make_unique<TRUViNFSeXWebserviceElmar202>(Owner(), metodo, url, "POST",
                                                          "application/xml");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return std::make_unique<TRUViNFSeXWebserviceElmar202>(
      Owner(), metodo,
      url + "/" + CodificarParteUrl(e.WSUser) + "/api/Rps/Xml/" + rtl::OnlyNumber(e.CNPJ) +
          "?tipoRetorno=abrasf",
      "POST", "application/xml");
}

void TRUViNFSeProviderElmar202::PrepararEmitir(TNFSeEmiteResponse& r) {
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) abrasf::AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    abrasf::AdicionarErro(r, "X003", "Conjunto de RPS transmitidos (máximo de " +
                                         std::to_string(r.MaxRps) +
                                         " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  const TConfigAssinar& a = ConfigAssinar();
  const bool lote = r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono;
  const bool assinar = (a.Rps && lote) || (a.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  r.ArquivoEnvio = "<LoteRps>" + ListaRps(assinar, "") + "</LoteRps>";
}

}  // namespace nfse
