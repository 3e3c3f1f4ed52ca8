#include "fiscal/nfse/providers/ciga_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesCIGA[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

// The error page's message as an ABRASF message list of root "a", which the extraction takes
// whole.
std::string PaginaDeErroCIGA(const std::string& html) {
  const std::string marca = "<div class=\"error\">";
  const size_t inicio = html.find(marca);
  std::string texto;
  if (inicio != std::string::npos) {
    const size_t fim = html.find("</div>", inicio + marca.size());
    texto = html.substr(inicio + marca.size(),
                        fim == std::string::npos ? std::string::npos : fim - inicio - marca.size());
  }
  return ListaMensagemDaPagina(texto);
}

}  // namespace

void TNFSeW_CIGA::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrCodigoPaisTomador = -1;
}

TRUViNFSeXWebserviceCDATA::TRUViNFSeXWebserviceCDATA(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url,
                                                     std::span<const TOperacaoMembro> operacoes,
                                                     unsigned limpeza, const std::string& prefixo,
                                                     const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, operacoes, limpeza),
      prefixo_(prefixo),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceCDATA::Pedido(const TOperacaoMembro& o,
                                              const std::string& aCabecalho,
                                              const std::string& aMSG) {
  return PedidoCabecalhoDados(prefixo_ + ":" + o.op + "Request", "nfseCabecMsg", "nfseDadosMsg",
                              aCabecalho, aMSG, cgCDATA);
}

std::string TRUViNFSeXWebserviceCDATA::Acao(const TOperacaoMembro& o) {
  return nameSpace_ + "/" + o.Acao();
}

TListaTextos TRUViNFSeXWebserviceCDATA::Namespaces() {
  return {"xmlns:" + prefixo_ + "=\"" + nameSpace_ + "\""};
}

TRUViNFSeXWebserviceCIGA::TRUViNFSeXWebserviceCIGA(TRUViNFSeX& owner, TMetodo metodo,
                                                   const std::string& url)
    : TRUViNFSeXWebserviceCDATA(owner, metodo, url, kOperacoesCIGA, lpEntidades, "nfse",
                                kABRASFServicoNamespace) {}

std::string TRUViNFSeXWebserviceCIGA::TratarXmlRetornado(const std::string& aXML) {
  if (aXML.find("<!DOCTYPE html>") == std::string::npos)
    return TRUViNFSeXWebserviceCDATA::TratarXmlRetornado(aXML);
  return PaginaDeErroCIGA(aXML);
}

void TRUViNFSeProviderCIGA::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  DefinirTodosNameSpaces(kABRASFv2Namespace);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  ConfigWebServices().AtribVerLote = "versao";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderCIGA, TNFSeW_CIGA, TNFSeR_CIGA)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCIGA::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceCIGA>(Owner(), metodo, URLObrigatoria(metodo));
}

void TRUViNFSeProviderCIGA::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* no = abrasf::PrimeiroFilho(&raiz, {"Cancelamento", "RetCancelamento"});
    if (no == nullptr)
      return abrasf::AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
    if (const dfe::TRUViXmlNode* n = abrasf::Filho(no, "NfseCancelamento")) no = n;
    TRetCancelamento& ret = r.RetCancelamento;
    ret.DataHora = abrasf::Data(no, "DataHoraCancelamento", FpFormatoDataHora);
    if (ret.DataHora == 0) ret.DataHora = abrasf::Data(no, "DataHora", FpFormatoDataHora);
    const std::string atributo = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    const dfe::TRUViXmlNode* inf = &CaminhoObrigatorio(no, {"Pedido", "InfPedidoCancelamento"});
    ret.Pedido.InfID.ID = abrasf::Atributo(inf, atributo);
    ret.Pedido.CodigoCancelamento = abrasf::Texto(inf, "CodigoCancelamento");
    const dfe::TRUViXmlNode* ident = abrasf::Filho(inf, "IdentificacaoNfse");
    ret.Pedido.IdentificacaoNfse.Numero = abrasf::Texto(ident, "Numero");
    ret.Pedido.IdentificacaoNfse.Cnpj = abrasf::Texto(ident, "Cnpj");
    ret.Pedido.IdentificacaoNfse.InscricaoMunicipal = abrasf::Texto(ident, "InscricaoMunicipal");
    ret.Pedido.IdentificacaoNfse.CodigoMunicipio = abrasf::Texto(ident, "CodigoMunicipio");
    if (const dfe::TRUViXmlNode* c = abrasf::Filho(no, "InfConfirmacaoCancelamento")) {
      ret.Sucesso = abrasf::Texto(c, "Sucesso");
      ret.DataHora = abrasf::Data(c, "DataHora", FpFormatoDataHora);
    }
  });
}

}  // namespace nfse
