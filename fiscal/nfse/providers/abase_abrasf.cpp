#include "fiscal/nfse/providers/abase_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

namespace {

constexpr TOperacaoMembro kOperacoesABase[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultaLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultaNfseRps", "", "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelaNfse", "", "CancelarNfseResposta"},
};

}  // namespace

void TNFSeW_ABase201::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrOutrasInformacoes = 0;
}

TRUViNFSeXWebserviceABase201::TRUViNFSeXWebserviceABase201(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABase,
                                 lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceABase201::Pedido(const TOperacaoMembro& o,
                                                 const std::string& aCabecalho,
                                                 const std::string& aMSG) {
  return PedidoCabecalhoDados("nfs:" + std::string(o.op) + " xmlns:nfs=\"" + nameSpace_ + "\"",
                              "nfs:nfseCabecMsg", "nfs:nfseDadosMsg", aCabecalho, aMSG,
                              cgEscapada);
}

std::string TRUViNFSeXWebserviceABase201::Acao(const TOperacaoMembro& o) {
  return nameSpace_ + "/" + o.op;
}

TListaTextos TRUViNFSeXWebserviceABase201::Namespaces() { return {}; }

TListaTextos TRUViNFSeXWebserviceABase201::Tags(const TOperacaoMembro& o) {
  return {std::string(o.op) + "Result", o.resposta};
}

void TRUViNFSeProviderABase201::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, true));
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderABase201, TNFSeW_ABase201, TNFSeR_ABase201)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderABase201::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceABase201>(Owner(), metodo, url,
                                                        NameSpaceObrigatorio(*this, false));
}

void TRUViNFSeProviderABase201::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    const dfe::TRUViXmlNode* comp = abrasf::Filho(lista != nullptr ? lista : &raiz, "CompNfse");
    const auto semNFSe = [&r] { abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe."); };
    if (comp == nullptr) return semNFSe();
    if (const dfe::TRUViXmlNode* canc = abrasf::Filho(comp, "NfseCancelamento")) {
      const dfe::TRUViXmlNode* conf =
          abrasf::PrimeiroFilho(canc, {"Confirmacao", "ConfirmacaoCancelamento"});
      if (conf == nullptr) return;
      r.DataCanc = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
      r.DescSituacao = r.DataCanc > 0 ? "Nota Cancelada" : "";
    }
    const dfe::TRUViXmlNode* nfse = abrasf::Filho(comp, "Nfse");
    if (nfse == nullptr) return semNFSe();
    const dfe::TRUViXmlNode* inf = abrasf::Filho(nfse, "InfNfse");
    if (inf == nullptr) return;
    r.NumeroNota = abrasf::Texto(inf, "Numero");
    r.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) {
      const dfe::TRUViXmlNode* ident = abrasf::Filho(inf, "IdentificacaoRps");
      if (ident == nullptr) return;
      nota = notas.FindByRps(abrasf::Texto(ident, "Numero"));
    }
    CarregarESalvar(nota, *comp);
  });
}

}  // namespace nfse
