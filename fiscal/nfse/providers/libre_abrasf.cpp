#include "fiscal/nfse/providers/libre_abrasf.h"

#include "fiscal/core/ws_textos.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesLibre[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "", "SubstituirNfseResposta"},
};

class TClienteLibre : public TRUViNFSeXWebserviceMembro {
public:
  TClienteLibre(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesLibre, 0), ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string&,
                     const std::string& aMSG) override {
    return ElementoXml("nfse:" + std::string(o.op), ElementoXml("xml", EscaparCarga(aMSG)));
  }
  std::string Acao(const TOperacaoMembro&) override { return ""; }
  TListaTextos Namespaces() override { return {"xmlns:nfse=\"" + ns_ + "\""}; }
  TListaTextos Tags(const TOperacaoMembro& o) override { return {"return", o.resposta}; }
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return rtl::StringReplace(LimparResposta(aXML, lpEntidades | lpSemDeclaracao),
                              "ErroWebServiceResposta", "EnviarLoteRpsResposta",
                              rtl::rfReplaceAll);
  }

private:
  std::string ns_;
};

}  // namespace

void TNFSeW_Libre204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  TagTomador = "TomadorServico";
  FormatoAliq = dfe::tcDe2;
  NrOcorrCodigoPaisTomador = -1;
}

void TNFSeR_Libre204::LerPrestadorServico(const dfe::TRUViXmlNode* no) {
  TDadosPrestador& p = NFSe().Prestador;
  if (const dfe::TRUViXmlNode* pr = abrasf::Filho(no, "PrestadorServico")) {
    p.RazaoSocial = rtl::StringReplace(abrasf::Texto(pr, "RazaoSocial"), "&amp;", "&",
                                       rtl::rfReplaceAll);
    p.NomeFantasia = abrasf::Texto(pr, "NomeFantasia");
    LerEnderecoPrestador(pr, "Endereco");
    if (const dfe::TRUViXmlNode* c = abrasf::Filho(pr, "Contato")) LerContato(c, p.Contato);
  }
  if (const dfe::TRUViXmlNode* pr = abrasf::Filho(no, "Prestador")) {
    const dfe::TRUViXmlNode* cc = abrasf::Filho(pr, "CpfCnpj");
    std::string documento = abrasf::Texto(cc, "Cnpj");
    if (documento.empty()) documento = abrasf::Texto(cc, "Cpf");
    p.IdentificacaoPrestador.CpfCnpj = documento;
    p.IdentificacaoPrestador.InscricaoMunicipal = abrasf::Texto(pr, "InscricaoMunicipal");
  }
}

void TRUViNFSeProviderLibre204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ModoEnvio = meLoteAssincrono;
  g.Identificador = "";
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  ConfigWebServices().AtribVerLote = "";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DefinirTodosNameSpaces(kABRASFv1Namespace);
}

void TRUViNFSeProviderLibre204::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const std::string& a = r.ArquivoRetorno;
  if (a.find("CodigoErro") != std::string::npos &&
      a.find("<ListaMensagemRetorno></ListaMensagemRetorno>") != std::string::npos) {
    // Code and message are taken as raw element text, so their entities stay escaped.
    const std::string corpo = dfe::ws::ConteudoElemento(a, "EnviarLoteRpsResposta");
    r.ArquivoRetorno = "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" +
                       dfe::ws::ConteudoElemento(corpo, "CodigoErro") + "</Codigo><Mensagem>" +
                       dfe::ws::ConteudoElemento(corpo, "MensagemErro") +
                       "</Mensagem><Correcao></Correcao></MensagemRetorno>"
                       "</ListaMensagemRetorno></EnviarLoteRpsResposta>";
  }
  TRUViNFSeProviderABRASFv2::TratarRetornoEmitir(r);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderLibre204, TNFSeW_Libre204, TNFSeR_Libre204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderLibre204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteLibre>(Owner(), metodo, url, NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
