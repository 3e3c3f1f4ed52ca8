#include "fiscal/nfse/providers/webiss_abrasf.h"

#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"

namespace nfse {

namespace {

constexpr const char* kNsMensagemWebISS = "http://www.abrasf.org.br/nfse";

constexpr TOperacaoMembro kOpsWebISS[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "ConsultarNfse", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

class TClienteWebISS : public TRUViNFSeXWebserviceMembro {
public:
  TClienteWebISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string ns)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOpsWebISS,
                                   lpEntidades | lpSemDeclaracao | lpEspacos | lpQuebras),
        ns_(std::move(ns)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const std::string op = o.op;
    return "<" + op + " xmlns=\"" + EscaparValorXml(ns_) + "\">" +
           ElementoXml("cabec", EscaparCarga(aCabecalho)) + ElementoXml("msg", EscaparCarga(aMSG)) +
           "</" + op + ">";
  }
  std::string Acao(const TOperacaoMembro& o) override {
    return ns_ + "INfseServices/" + o.op;
  }
  TListaTextos Namespaces() override { return {}; }
  TListaTextos Tags(const TOperacaoMembro& o) override {
    return {std::string(o.op) + "Result", o.resposta};
  }

private:
  std::string ns_;
};

}  // namespace

void TNFSeW_WebISS::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  FormatoItemListaServico = filsSemFormatacao;
  NrOcorrAliquota = 1;
}

void TRUViNFSeProviderWebISS::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().NumMaxRpsGerar = 3;
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().RpsGerarNFSe = true;
  DefinirTodosNameSpaces(kNsMensagemWebISS);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("***");
  TConfigSchemas& c = ConfigSchemas();
  c.Recepcionar = "servico_enviar_lote_rps_envio.xsd";
  c.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio.xsd";
  c.ConsultarLote = "servico_consultar_lote_rps_envio.xsd";
  c.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio.xsd";
  c.ConsultarNFSe = "servico_consultar_nfse_envio.xsd";
  c.CancelarNFSe = "servico_cancelar_nfse_envio.xsd";
  c.GerarNFSe = "servico_gerar_nfse_envio.xsd";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderWebISS, TNFSeW_WebISS, TNFSeR_WebISS)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderWebISS::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const std::string ns = NameSpaceDoINI(*this, false);
  return std::make_unique<TClienteWebISS>(Owner(), metodo, url, ns.empty() ? kNsWebISSPadrao : ns);
}

}  // namespace nfse
