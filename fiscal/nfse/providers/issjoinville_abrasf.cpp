#include "fiscal/nfse/providers/issjoinville_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

namespace {

// Op is the message's root: it names the action.
constexpr TOperacaoMembro kOperacoesJoinville[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "", "CancelarNfseResposta"},
};

class TClienteJoinville : public TRUViNFSeXWebserviceMembro {
public:
  TClienteJoinville(TRUViNFSeX& owner, TMetodo metodo, const std::string& url, std::string host)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesJoinville, lpSemPrefixos),
        servico_("https://" + host + "/") {}

protected:
  std::string Pedido(const TOperacaoMembro&, const std::string&,
                     const std::string& aMSG) override {
    return aMSG;
  }
  std::string Acao(const TOperacaoMembro& o) override { return servico_ + o.op; }
  TListaTextos Namespaces() override { return {"xmlns=\"" + servico_ + "\""}; }
  TListaTextos Tags(const TOperacaoMembro& o) override { return {o.resposta}; }

private:
  std::string servico_;
};

}  // namespace

void TNFSeW_ISSJoinville204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  FormatoAliq = dfe::tcDe2;
  NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  TagTomador = "TomadorServico";
  GerarIDRps = true;
}

void TRUViNFSeProviderISSJoinville204::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
  s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  ConfigWebServices().VersaoAtrib = "2.04";
  // A missing host is refused when the client is made; the configuration never raises.
  const std::string host = NameSpaceDoINI(*this, false);
  if (!host.empty()) DefinirTodosNameSpaces("http://" + host);
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  DefinirTodosSchemas("nfse_v2-04.xsd");
}

std::string TRUViNFSeProviderISSJoinville204::GetSchemaPath() {
  std::string pasta = TRUViNFSeProviderABRASFv2::GetSchemaPath() +
                      (ConfigGeral().Ambiente == dfe::taHomologacao ? "Homologacao" : "Producao");
  if (pasta.back() != '/') pasta += '/';
  return pasta;
}

void TRUViNFSeProviderISSJoinville204::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  using abrasf::AdicionarErro;
  using abrasf::Filho;
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    r.Situacao = "3";
    // The base reads ListaMensagemRetornoLote whatever list it is given; naming it too would
    // file each of its messages twice.
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetornoLote");
    r.Situacao = abrasf::Texto(&raiz, "Situacao");
    const dfe::TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(lista, "CompNfse");
    if (comps.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* comp : comps) {
      const dfe::TRUViXmlNode& inf = CaminhoObrigatorio(comp, {"Nfse", "InfNfse"});
      const dfe::TRUViXmlNode* ident =
          Filho(Filho(Filho(Filho(&inf, "DeclaracaoPrestacaoServico"),
                            "InfDeclaracaoPrestacaoServico"),
                      "Rps"),
                "IdentificacaoRps");
      std::string rps = abrasf::Texto(ident, "Numero");
      if (rps.empty()) rps = abrasf::Texto(&inf, "NumeroRps");
      const std::string numero = abrasf::Texto(&inf, "Numero");
      TNotaFiscal* nota = rps.empty() ? nullptr : Owner().NotasFiscais().FindByRps(rps);
      if (nota == nullptr && !numero.empty()) nota = Owner().NotasFiscais().FindByNFSe(numero);
      CarregarESalvar(nota, *comp);
      r.Situacao = "4";
    }
  });
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSJoinville204, TNFSeW_ISSJoinville204,
                 TNFSeR_ISSJoinville204)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSJoinville204::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TClienteJoinville>(Owner(), metodo, url,
                                             NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
