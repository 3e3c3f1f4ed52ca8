#include "fiscal/nfse/providers/giap_abrasf.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Atributo;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Giap101::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  SetPrefixoPadrao("ns4");
  GerarTagTomadorMesmoVazia = true;
}

bool TNFSeW_Giap101::GerarXml() {
  if (NFSe().OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  if (NFSe().tpXML != txmlNFSe) return TNFSeW_ABRASFv1::GerarXml();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(GerarXmlNfse());
  return true;
}

TNoXml TNFSeW_Giap101::GerarXmlNfse() {
  TNoXml e = CriarElemento("CompNfse");
  const std::string& ns = Provider().GetConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) e->SetNamespace(ns, PrefixoPadrao());
  Anexar(*e, GerarNfse());
  return e;
}

TNoXml TNFSeW_Giap101::GerarNfse() {
  TNoXml e = CriarElemento("Nfse");
  Anexar(*e, GerarInfNfse());
  return e;
}

TNoXml TNFSeW_Giap101::GerarInfNfse() {
  const TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfNfse");
  Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, n.Numero);
  Campo(*e, tcStr, "#1", "CodigoVerificacao", 1, 15, 1, n.CodigoVerificacao);
  Campo(*e, FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");
  Anexar(*e, GerarIdentificacaoRps());
  Campo(*e, FormatoEmissao, "#4", "DataEmissaoRps", 19, 19, 1, n.DataEmissao,
        "Data e Hora de Emissão");
  Campo(*e, tcStr, "#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao,
        NaturezaOperacaoToStr(n.NaturezaOperacao), "Indicador de Natureza de Operação");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN,
        p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult,
        p.SimNaoToStr(n.IncentivadorCultural), "Indicador de Incentivador Cultural");
  Campo(*e, FormatoEmissao, "#4", "Competencia", 19, 19, 1, n.Competencia,
        "Data e Hora de Emissão");
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestadorServico());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarOrgaoGerador());
  Anexar(*e, GerarConstrucaoCivil());
  return e;
}

TNoXml TNFSeW_Giap101::GerarPrestadorServico() {
  const TDadosPrestador& d = NFSe().Prestador;
  TNoXml e = CriarElemento("PrestadorServico");
  Anexar(*e, GerarIdentificacaoPrestador());
  Campo(*e, tcStr, "#1", "RazaoSocial", 1, 60, 1, d.RazaoSocial);
  Campo(*e, tcStr, "#1", "NomeFantasia", 1, 60, 1, d.NomeFantasia);
  Anexar(*e, GerarEnderecoPrestador());
  Anexar(*e, GerarContatoPrestador());
  return e;
}

TNoXml TNFSeW_Giap101::GerarIdentificacaoPrestador() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  TNoXml e = CriarElemento("IdentificacaoPrestador");
  if (!id.CpfCnpj.empty()) Anexar(*e, GerarCPFCNPJ(id.CpfCnpj));
  Campo(*e, tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador,
        id.InscricaoMunicipal, "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_Giap101::GerarEnderecoPrestador() {
  const TEndereco& d = NFSe().Prestador.Endereco;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, 0, d.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 0, d.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, d.Complemento, "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 0, d.Bairro, "Bairro");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 0, rtl::OnlyNumber(d.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 2, 2, 0, d.UF, "Sigla da UF");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 0, rtl::OnlyNumber(d.CEP), "CEP");
  return e;
}

TNoXml TNFSeW_Giap101::GerarContatoPrestador() {
  const TContato& c = NFSe().Prestador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNoXml e = CriarElemento("Contato");
  Campo(*e, tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, rtl::OnlyNumber(c.Telefone),
        "Telefone");
  Campo(*e, tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail");
  return e;
}

TNoXml TNFSeW_Giap101::GerarOrgaoGerador() {
  const TIdentificacaoOrgaoGerador& o = NFSe().OrgaoGerador;
  if (o.CodigoMunicipio.empty() && o.Uf.empty()) return nullptr;
  TNoXml e = CriarElemento("OrgaoGerador");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 1, o.CodigoMunicipio, "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 2, 2, 1, o.Uf, "Sigla da UF");
  return e;
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderGiap101::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\n";
  g.Autenticacao.RequerChaveAutorizacao = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
  s.ConsultarSituacao = s.ConsultarLote = s.ConsultarNfse = false;
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  m.DadosCabecalho = std::string("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"") +
                     kGinfesCabecalhoNamespace +
                     "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  m.XmlRps.xmlns = kGinfesTiposNamespace;
  m.LoteRps.xmlns = kGinfesLoteNamespace;
  ConfigAssinar().LoteRps = true;
  DefinirTodosSchemas("***");
  ConfigSchemas().Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGiap101::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Giap101>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderGiap101::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Giap101>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGiap101::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceGiap101>(Owner(), metodo, URLObrigatoria(metodo),
                                                       "POST", "application/xml");
}

void TRUViNFSeProviderGiap101::LerMensagensRetorno(const TRUViXmlNode* e,
                                                   TNFSeWebserviceResponse& r, const std::string&,
                                                   const std::string&) {
  const TRUViXmlNode* m = Filho(e, "notaFiscal");
  if (m == nullptr) m = e;
  const std::string status = Texto(m, "statusEmissao");
  if (status == "200") return;
  const TRUViXmlNode* primeiro = Filho(m, "messages");
  if (primeiro != nullptr && !rtl::Trim(primeiro->Content()).empty()) {
    AdicionarErro(r, status, rtl::Trim(primeiro->Content()));
    return;
  }
  for (const TRUViXmlNode* msg : Filhos(m, "messages")) {
    std::string codigo = Atributo(msg, "code");
    if (codigo.empty()) codigo = Texto(msg, "code");
    std::string descricao = Atributo(msg, "message");
    if (descricao.empty()) descricao = Texto(msg, "message");
    AdicionarErro(r, codigo, descricao);
  }
}

void TRUViNFSeProviderGiap101::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  giap::TratarEmissao(*this, Owner().NotasFiscais(), r,
                      [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
                        LerMensagensRetorno(raiz, x, "", "");
                      });
}

void TRUViNFSeProviderGiap101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::PrepararConsulta(Owner().Configuracoes().Geral().Emitente().InscMun, r);
}

void TRUViNFSeProviderGiap101::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  giap::TratarConsulta(
      r,
      [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
        LerMensagensRetorno(raiz, x, "", "");
      },
      "codigoVerificacao", false);
}

void TRUViNFSeProviderGiap101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  giap::PrepararCancelamento(r);
}

void TRUViNFSeProviderGiap101::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  giap::TratarCancelamento(r, [this](const TRUViXmlNode* raiz, TNFSeWebserviceResponse& x) {
    LerMensagensRetorno(raiz, x, "", "");
  });
}

}  // namespace nfse
