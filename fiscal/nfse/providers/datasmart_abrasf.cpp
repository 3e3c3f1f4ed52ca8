#include "fiscal/nfse/providers/datasmart_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

namespace {

// Operation, envelope element, answer element (unused: the answers are read by tag list).
constexpr TOperacaoMembro kOperacoesDataSmart[] = {
    {tmGerar, "GerarNfse", "GerarNfseEnvio", ""},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", ""},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio", ""},
    {tmCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio", ""},
};

// The RPS number of a returned InfNfse.
std::string NumeroRpsDataSmart(const dfe::TRUViXmlNode& inf) {
  return abrasf::Texto(&CaminhoObrigatorio(&inf, {"DeclaracaoPrestacaoServico",
                                                  "InfDeclaracaoPrestacaoServico", "Rps",
                                                  "IdentificacaoRps"}),
                       "Numero");
}

}  // namespace

void TNFSeW_DataSmart202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrOutrasInformacoes = 0;
  NrOcorrCodTribMun_1 = -1;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

TRUViNFSeXWebserviceDataSmart202::TRUViNFSeXWebserviceDataSmart202(
    TRUViNFSeX& owner, TMetodo metodo, const std::string& url, const std::string& nameSpace,
    const std::string& dadosUsuario)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesDataSmart,
                                 lpEntidades | lpSemDeclaracao),
      nameSpace_(nameSpace),
      dadosUsuario_(dadosUsuario) {}

std::string TRUViNFSeXWebserviceDataSmart202::Pedido(const TOperacaoMembro& o,
                                                     const std::string& aCabecalho,
                                                     const std::string& aMSG) {
  const std::string op = o.op;
  const std::string e = o.acao;
  return "<dat:" + op + "><parameters href=\"#1\"/></dat:" + op + "><nfse:" + e + " id=\"1\">" +
         ElementoXml("nfseCabecMsg", dfe::EscaparMenorMaior(aCabecalho)) +
         ElementoXml("nfseDadosMsg", dfe::EscaparMenorMaior(aMSG)) + dadosUsuario_ + "</nfse:" +
         e + ">";
}

std::string TRUViNFSeXWebserviceDataSmart202::Acao(const TOperacaoMembro& o) {
  return nameSpace_ + o.op;
}

TListaTextos TRUViNFSeXWebserviceDataSmart202::Namespaces() {
  return {"xmlns:dat=\"" + nameSpace_ + "\"",
          "xmlns:nfse=\"" + std::string(kABRASFv2Namespace) + "\""};
}

TListaTextos TRUViNFSeXWebserviceDataSmart202::Tags(const TOperacaoMembro& o) {
  if (o.metodo == tmConsultarNFSePorFaixa)
    return {"return", "outputXML", "gerarNfseResponse", "GerarNfseResposta"};
  return {"return", "outputXML"};
}

void TRUViNFSeProviderDataSmart202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarServicoPrestado =
      s.ConsultarServicoTomado = s.SubstituirNfse = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.ElementosSecretos = {"Password"};
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderDataSmart202, TNFSeW_DataSmart202, TNFSeR_DataSmart202)

std::string TRUViNFSeProviderDataSmart202::DadosUsuario() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string alias = ConfigGeral().Ambiente == dfe::taProducao
                                ? ConfigGeral().Params.ValorParametro("AliasCidade")
                                : std::string("BANCO_DEMONSTRACAO");
  return ElementoXml("Username", EscaparValorXml(e.WSUser)) +
         ElementoXml("Password", EscaparValorXml(e.WSSenha)) +
         ElementoXml("Prefeitura", EscaparValorXml(alias));
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDataSmart202::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceDataSmart202>(
      Owner(), metodo, url, NameSpaceObrigatorio(*this, false), DadosUsuario());
}

bool TRUViNFSeProviderDataSmart202::LerRespostaGerar(const dfe::TRUViXmlNode& raiz,
                                                     TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* g = abrasf::Filho(&raiz, "gerarNfseResponse");
  if (g == nullptr) return false;
  LerMensagensRetorno(&CaminhoObrigatorio(g, {"GerarNfseResposta"}), r, "ListaMensagemRetorno",
                      "MensagemRetorno");
  return true;
}

void TRUViNFSeProviderDataSmart202::CarregarComp(const dfe::TRUViXmlNode& comp) {
  const std::string rps = NumeroRpsDataSmart(CaminhoObrigatorio(&comp, {"Nfse", "InfNfse"}));
  CarregarESalvar(rps.empty() ? nullptr : Owner().NotasFiscais().FindByRps(rps), comp);
}

void TRUViNFSeProviderDataSmart202::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    if (!LerRespostaGerar(raiz, r)) {
      const std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(&raiz, "CompNfse");
      if (comps.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      for (const dfe::TRUViXmlNode* comp : comps) {
        const dfe::TRUViXmlNode& inf = CaminhoObrigatorio(comp, {"Nfse", "InfNfse"});
        r.NumeroNota = abrasf::Texto(&inf, "Numero");
        r.CodigoVerificacao = abrasf::Texto(&inf, "CodigoVerificacao");
        r.Data = abrasf::Data(&inf, "DataEmissao", FpFormatoDataEmissao);
        CarregarComp(*comp);
      }
    }
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderDataSmart202::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    if (!LerRespostaGerar(raiz, r)) {
      const dfe::TRUViXmlNode* comp = abrasf::Filho(&raiz, "CompNfse");
      if (comp == nullptr) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      if (const dfe::TRUViXmlNode* canc = abrasf::Filho(comp, "NfseCancelamento")) {
        r.DescSituacao = "Nota Cancelada";
        // The cancellation's date stays apart from the emission date.
        r.DataCanc = abrasf::Data(abrasf::Filho(canc, "Confirmacao"), "DataHora", FpFormatoDataHora);
      }
      const dfe::TRUViXmlNode& inf = CaminhoObrigatorio(comp, {"Nfse", "InfNfse"});
      r.NumeroNota = abrasf::Texto(&inf, "Numero");
      r.CodigoVerificacao = abrasf::Texto(&inf, "CodigoVerificacao");
      r.Data = abrasf::Data(&inf, "DataEmissao", FpFormatoDataEmissao);
      CarregarComp(*comp);
    }
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderDataSmart202::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    if (!LerRespostaGerar(raiz, r)) {
      const std::vector<dfe::TRUViXmlNode*> comps = abrasf::Filhos(&raiz, "CompNfse");
      if (comps.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      for (const dfe::TRUViXmlNode* comp : comps) CarregarComp(*comp);
    }
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderDataSmart202::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    if (LerRespostaGerar(raiz, r)) return;
    const dfe::TRUViXmlNode* resp = abrasf::Filho(&raiz, "cancelarNfseResponse");
    if (resp == nullptr)
      return abrasf::AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
    const dfe::TRUViXmlNode* nfseCanc = abrasf::Filho(
        &CaminhoObrigatorio(resp, {"CancelarNfseResposta", "RetCancelamento"}), "NfseCancelamento");
    if (nfseCanc == nullptr)
      return abrasf::AdicionarErro(r, "X210", "Nfse do Cancelamento não encontrada.");
    const dfe::TRUViXmlNode* conf = abrasf::Filho(nfseCanc, "Confirmacao");
    if (conf == nullptr)
      return abrasf::AdicionarErro(r, "X204", "Confirmação do Cancelamento não encontrada.");
    TRetCancelamento& ret = r.RetCancelamento;
    ret.DataHora = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
    const dfe::TRUViXmlNode& inf = CaminhoObrigatorio(conf, {"Pedido", "InfPedidoCancelamento"});
    ret.Pedido.CodigoCancelamento = abrasf::Texto(&inf, "CodigoCancelamento");
    const dfe::TRUViXmlNode& ident = CaminhoObrigatorio(&inf, {"IdentificacaoNfse"});
    ret.Pedido.IdentificacaoNfse.Numero = abrasf::Texto(&ident, "Numero");
    ret.Pedido.IdentificacaoNfse.InscricaoMunicipal = abrasf::Texto(&ident, "InscricaoMunicipal");
    ret.Pedido.IdentificacaoNfse.CodigoMunicipio = abrasf::Texto(&ident, "CodigoMunicipio");
    if (const dfe::TRUViXmlNode* doc = abrasf::Filho(&ident, "CpfCnpj")) {
      std::string cnpj = abrasf::Texto(doc, "Cnpj");
      if (cnpj.empty()) cnpj = abrasf::Texto(doc, "Cpf");
      ret.Pedido.IdentificacaoNfse.Cnpj = cnpj;
    }
  });
}

}  // namespace nfse
