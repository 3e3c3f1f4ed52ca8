#include "fiscal/nfse/providers/nfsebrasil_abrasf.h"

#include <cmath>

#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kXsiNFSeBrasil = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kSemListaNFSeBrasil = "Lista de NFSe não encontrada! (ListaNfse)";
constexpr const char* kSemNFSeNFSeBrasil = "Não foi retornado nenhuma NFSe.";

// An amount in the Brazilian notation: the thousands points dropped, the last comma the
// decimal mark; 0 for a text that is no number.
double ValorNFSeBrasil(const std::string& texto) {
  std::string s;
  const std::size_t ultima = texto.rfind(',');
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '.' || (texto[i] == ',' && i != ultima)) continue;
    s += texto[i];
  }
  double v = 0;
  return rtl::TryStrToFloat(rtl::Trim(s), v, rtl::TFormatSettings::Brazil()) ? v : 0;
}

// A RespostaLoteRps for an answer that carries none: the text of its return element as the
// one erro, still escaped as the clean-up left it.
std::string GarantirRespostaLoteRps(const std::string& texto) {
  if (texto.find("RespostaLoteRps") != std::string::npos) return texto;
  std::string conteudo = dfe::ws::ConteudoElemento(texto, "return");
  if (conteudo.empty() && texto.find('<') == std::string::npos) conteudo = texto;
  return "<a><RespostaLoteRps><erros><erro>" + conteudo +
         "</erro></erros></RespostaLoteRps></a>";
}

using dfe::tcDe2;
using dfe::tcStr;

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

bool TNFSeW_NFSeBrasil::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("Rps"));
  Anexar(*Document().Root(), GerarInfRps());
  return true;
}

void TNFSeW_NFSeBrasil::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoAliq = tcDe2;
  NrOcorrInscEstTomador = 0;
  NrOcorrComplTomador = 1;
  NrOcorrFoneTomador = NrOcorrEmailTomador = 1;
  NrOcorrAliquota = NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = 1;
  NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrOutrasRet = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrBaseCalc = NrOcorrValLiq = NrOcorrValorISSRetido_1 = NrOcorrValorISSRetido_2 = -1;
  NrOcorrOptanteSN = NrOcorrIncentCult = -1;
}

void TNFSeW_NFSeBrasil::DefinirIDRps() { NFSe().InfID.ID = NFSe().IdentificacaoRps.Numero; }

TNoXml TNFSeW_NFSeBrasil::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 7, 1, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  CampoComQuebras(*e, "#32", "Observacoes", 1, 2000, 0, n.OutrasInformacoes, "Observações");
  Anexar(*e, GerarMunicipioPrestacao());
  return e;
}

TNoXml TNFSeW_NFSeBrasil::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return nullptr;
  TNoXml e = CriarElemento("Tomador");
  if (t.Endereco.UF != "EX" && (!t.IdentificacaoTomador.CpfCnpj.empty() ||
                                !t.IdentificacaoTomador.InscricaoMunicipal.empty()))
    Anexar(*e, GerarIdentificacaoTomador());
  Campo(*e, tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  Anexar(*e, GerarEnderecoTomador());
  Campo(*e, tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, t.Contato.Email,
        "Endereço de E-mail");
  Campo(*e, tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador,
        rtl::OnlyNumber(t.Contato.Telefone), "Telefone");
  return e;
}

TNoXml TNFSeW_NFSeBrasil::GerarEnderecoTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty() && end.Numero.empty() && end.Bairro.empty() &&
      end.CodigoMunicipio.empty() && end.UF.empty() && end.CEP.empty())
    return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, 0, end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 0, end.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, end.Complemento,
        "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 0, end.Bairro, "Bairro");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 1, 7, 0, end.CodigoMunicipio,
        "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 1, 2, 0, end.UF, "Sigla da UF");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 0, rtl::OnlyNumber(end.CEP), "CEP");
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

bool TNFSeR_NFSeBrasil::LerXml() {
  if (Arquivo().empty()) throw ERUViNFSeException("Arquivo xml não carregado.");
  // The system's NFS-e comes without a declaration: it is UTF-8.
  SetArquivo(ConverterXMLParaUTF8(Arquivo()));
  return TNFSeR_ABRASFv1::LerXml();
}

bool TNFSeR_NFSeBrasil::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* no = Filho(&raiz, "CompNfse");
  if (no == nullptr) no = &raiz;
  if (const dfe::TRUViXmlNode* nfse = Filho(no, "Nfse")) LerInfNfse(nfse);
  LerNfseCancelamento(no);
  LerNfseSubstituicao(no);
  LerCampoLink();
  return true;
}

void TNFSeR_NFSeBrasil::LerInfNfse(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* inf = Filho(no, "InfNfse");
  if (inf == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = DataHora(inf, "DataEmissao", dfe::tcDatVcto);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
  n.IdentificacaoRps.Serie = "1";
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissaoRps = DataHora(inf, "DataEmissaoRps", dfe::tcDatVcto);
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(inf, "NaturezaOperacao"));
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
  // Year and month ("202403"); a note without one keeps none and is read on.
  const std::string competencia = Texto(inf, "Competencia");
  if (!competencia.empty())
    n.Competencia = rtl::EncodeDate(rtl::StrToInt(competencia.substr(0, 4)),
                                    rtl::StrToInt(competencia.substr(4, 2)), 1);
  n.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
  LerServico(inf);
  n.ValorCredito = Decimal(inf, "ValorCredito");
  if (const dfe::TRUViXmlNode* pr = Filho(inf, "PrestadorServico")) {
    TDadosPrestador& d = n.Prestador;
    if (const dfe::TRUViXmlNode* id = Filho(pr, "IdentificacaoPrestador")) {
      d.IdentificacaoPrestador.CpfCnpj = Texto(id, "CNPJ");
      if (d.IdentificacaoPrestador.CpfCnpj.empty())
        d.IdentificacaoPrestador.CpfCnpj = Texto(id, "Cnpj");
      d.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    }
    d.RazaoSocial = Texto(pr, "RazaoSocial");
    d.NomeFantasia = Texto(pr, "NomeFantasia");
    LerEndereco(Filho(pr, "Endereco"), d.Endereco, true);
    if (const dfe::TRUViXmlNode* c = Filho(pr, "Contato")) {
      d.Contato.Telefone = Texto(c, "Telefone");
      d.Contato.Email = Texto(c, "Email");
    }
  }
  LerTomadorServico(inf);
  LerIntermediario(Filho(inf, "IntermediarioServico"));
  if (const dfe::TRUViXmlNode* orgao = Filho(inf, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(orgao, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(orgao, "Uf");
  }
  LerConstrucaoCivil(inf);
}

void TNFSeR_NFSeBrasil::LerServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  TDadosServico& sv = n.Servico;
  LerValores(s);
  sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  if (sv.xItemListaServico.empty()) sv.xItemListaServico = Texto(s, "DescricaoItemListaServico");
  sv.CodigoCnae = Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  n.OutrasInformacoes = ComQuebras(Texto(s, "Observacoes"));
  sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  const int municipio = rtl::StrToIntDef(Texto(s, "MunicipioPrestacaoServico"), 0);
  if (municipio > 0) {
    std::string uf;
    sv.MunicipioPrestacaoServico = ObterNomeMunicipioUF(municipio, uf);
  }
}

void TNFSeR_NFSeBrasil::LerValores(const dfe::TRUViXmlNode* no) {
  if (tpXML == txmlRPS) return TNFSeR_ABRASFv1::LerValores(no);
  const dfe::TRUViXmlNode* x = Filho(no, "Valores");
  if (x == nullptr) return;
  TValores& v = NFSe().Servico.Valores;
  const auto valor = [&](const char* nome) { return ValorNFSeBrasil(Texto(x, nome)); };
  bool ok = false;
  v.ValorServicos = valor("ValorServicos");
  v.ValorDeducoes = valor("ValorDeducoes");
  v.ValorPis = valor("ValorPIS");
  v.ValorCofins = valor("ValorCOFINS");
  v.ValorInss = valor("ValorINSS");
  v.ValorIr = valor("ValorIR");
  v.ValorCsll = valor("ValorCSLL");
  v.IssRetido = Provider().StrToSituacaoTributaria(ok, Texto(x, "ISSRetido"));
  v.ValorIss = valor("ValorISS");
  v.OutrasRetencoes = valor("OutrasRetencoes");
  v.BaseCalculo = valor("BaseCalculo");
  v.Aliquota = valor("AliquotaServicos");
  const double liquido = std::nearbyint(valor("ValorLiquidoNFSe") * 10000) / 10000;
  if (liquido != 0) v.ValorLiquidoNfse = liquido;
  v.ValorIssRetido = valor("ValorISSRetido");
  v.DescontoCondicionado = valor("ValorDescontoCondicionado");
  v.DescontoIncondicionado = valor("ValorDescontoIncondicionado");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_NFSeBrasil::LerTomadorServico(const dfe::TRUViXmlNode* no) {
  TDadosTomador& tom = NFSe().Tomador;
  if (tpXML == txmlRPS) {
    TNFSeR_ABRASFv1::LerTomadorServico(no);
    if (const dfe::TRUViXmlNode* t = Filho(no, "Tomador")) {
      tom.Contato.Email = Texto(t, "Email");
      tom.Contato.Telefone = Texto(t, "Telefone");
    }
    return;
  }
  const dfe::TRUViXmlNode* t = Filho(no, "TomadorServico");
  if (t == nullptr) return;
  if (const dfe::TRUViXmlNode* id = Filho(t, "IdentificacaoTomador")) {
    tom.IdentificacaoTomador.CpfCnpj = Texto(id, "CpfCnpj");
    tom.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    tom.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  }
  tom.RazaoSocial = Texto(t, "RazaoSocial");
  LerEndereco(Filho(t, "Endereco"), tom.Endereco, false);
  if (const dfe::TRUViXmlNode* c = Filho(t, "Contato")) {
    tom.Contato.Telefone = Texto(c, "Telefone");
    tom.Contato.Email = Texto(c, "Email");
  }
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceNFSeBrasil::TRUViNFSeXWebserviceNFSeBrasil(TRUViNFSeX& owner,
                                                               TMetodo metodo,
                                                               const std::string& url)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml") {}

std::string TRUViNFSeXWebserviceNFSeBrasil::DadosUsuario() const {
  const TGeralConfNFSe& g = Owner().Configuracoes().Geral();
  const auto texto = [](const std::string& tag, const std::string& valor) {
    return "<" + tag + " xsi:type=\"xsd:string\">" + EscaparValorXml(valor) + "</" + tag + ">";
  };
  return texto("codMunicipio", std::to_string(g.CodigoMunicipio())) +
         texto("cnpjPrestador", rtl::UpperCase(rtl::OnlyAlphaNum(g.Emitente().CNPJ))) +
         texto("hashValidador", rtl::LowerCase(g.Emitente().WSChaveAcesso));
}

std::string TRUViNFSeXWebserviceNFSeBrasil::Chamar(const std::string& operacao,
                                                   const std::string& acao,
                                                   const std::string& payload,
                                                   const TListaTextos& tags,
                                                   const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const std::string op = "urn:tm_lote_rps_service." + operacao;
  const std::string corpo =
      "<" + op + " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">" +
      payload + DadosUsuario() + "</" + op + ">";
  return Executar("urn:loterpswsdl#tm_lote_rps_service." + acao, corpo, tags,
                  {"xmlns:urn=\"urn:loterpswsdl\"", "xmlns:xsi=\"" + std::string(kXsiNFSeBrasil) + "\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TRUViNFSeXWebserviceNFSeBrasil::Recepcionar(const std::string&,
                                                        const std::string& aMSG) {
  return Chamar("importarLoteRPS", "importarLoteRPS",
                "<xml xsi:type=\"xsd:string\">" + SecaoCDATA(aMSG) + "</xml>",
                {"return", "RespostaLoteRps"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::ConsultarLote(const std::string&,
                                                          const std::string& aMSG) {
  return Chamar("consultarLoteRPS", "consultarLoteRPS",
                ElementoXml("protocolo", EscaparValorXml(aMSG)), {"return"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::ConsultarNFSePorRps(const std::string&,
                                                                const std::string& aMSG) {
  return Chamar("consultarRPS", "consultarRPS", ElementoXml("numeroRPS", EscaparValorXml(aMSG)),
                {"return"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::ConsultarNFSe(const std::string&,
                                                          const std::string& aMSG) {
  return Chamar("consultarNFSE", "consultarNFSE", ElementoXml("numeroNFSE", EscaparValorXml(aMSG)),
                {"return", "ConsultarNfseResposta"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::Cancelar(const std::string&,
                                                     const std::string& aMSG) {
  return Chamar("cancelarNFSE", "cancelarNFSE", ElementoXml("numeroNFSE", EscaparValorXml(aMSG)),
                {"return", "ConsultarNfseResposta"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::TesteEnvio(const std::string&,
                                                       const std::string& aMSG) {
  return Chamar("testarLoteRPSRequest", "testarLoteRPS",
                "<xml xsi:type=\"xsd:string\">" + EscaparValorXml(aMSG) + "</xml>",
                {"return", "RespostaLoteRps"}, aMSG);
}

std::string TRUViNFSeXWebserviceNFSeBrasil::TratarXmlRetornado(const std::string& aXML) {
  std::string s = DecodificarEntidadesXml(ConteudoDoElementoBody(ConverterXMLParaUTF8(aXML)));
  for (std::string sem = RemoverDeclaracaoXML(s); sem != s; sem = RemoverDeclaracaoXML(s)) s = sem;
  s = dfe::NormalizarQuebrasLinha(dfe::RemoverPrefixosPadrao(
      dfe::RemoverEspacosEntreTags(dfe::RemoverCDATA(s))));
  s = rtl::StringReplace(s, "R$", "", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "]]", "", rtl::rfReplaceAll);
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderNFSeBrasil::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaSitLote = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  g.ServicosDisponibilizados.TestarEnvio = true;
  g.ElementosSecretos.push_back("hashValidador");
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "xs";
  // Only the test send names it; a missing one is refused by the client.
  const std::string ns = NameSpaceDoINI(*this, true);
  if (!ns.empty()) DefinirTodosNameSpaces(ns);
  m.ConsultarNFSe.DocElemento = "ConsultarNfsePorRpsEnvio";
  ConfigWebServices().AtribVerLote = "versao=\"1\"";
  DefinirTodosSchemas("rps.xsd");
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderNFSeBrasil, TNFSeW_NFSeBrasil, TNFSeR_NFSeBrasil)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderNFSeBrasil::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  if (metodo == tmTeste) NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceNFSeBrasil>(Owner(), metodo, url);
}

void TRUViNFSeProviderNFSeBrasil::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meUnitario)
    abrasf::AdicionarErro(r, "X001", abrasf::kNaoImplementado);
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) abrasf::AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    abrasf::AdicionarErro(r, "X003",
                          "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                              " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  const TNamespacesMensagem ns = RegraNamespaces(m, m.LoteRps, m.LoteRps.xmlns);
  TNFSeParamsResponse p;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  p.NameSpace2 = m.GerarNSLoteRps ? ns.NameSpace : "";
  p.Xml = ListaRps(ConfigAssinar().Rps, ns.Prefixo2);
  p.TagEnvio = m.LoteRps.DocElemento;
  // The system takes version 1.00 whatever the configured data version.
  p.Versao = " versao=\"1.00\"";
  const std::string& id = ConfigGeral().Identificador;
  p.IdAttr = id.empty() ? "" : " " + id + "=\"" + EscaparValorXml(r.NumeroLote) + "\"";
  GerarMsgDadosEmitir(r, p);
}

void TRUViNFSeProviderNFSeBrasil::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                      TNFSeParamsResponse& p) {
  if (r.ModoEnvio != meLoteAssincrono) {
    const std::string raiz = p.Prefixo + p.TagEnvio;
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + " xmlns:xsi=\"" + kXsiNFSeBrasil + "\">" + p.Xml +
                     "</" + raiz + ">";
    return;
  }
  const std::string& p2 = p.Prefixo2;
  const std::string codigo = std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio());
  r.ArquivoEnvio = "<" + p.TagEnvio + "><LoteRps codMunicipio=\"" + codigo + "\"" + p.Versao +
                   p.NameSpace2 + p.IdAttr + ">" +
                   ElementoXml(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) +
                   PrestadorCnpj(p2) +
                   ElementoXml(p2 + "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
                   ElementoXml(p2 + "ListaRps", p.Xml) + "</LoteRps></" + p.TagEnvio + ">";
}

void TRUViNFSeProviderNFSeBrasil::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // A plain text instead of the answer is the system's refusal, not a success.
  if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = GarantirRespostaLoteRps(r.ArquivoRetorno);
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* resposta = Resposta(raiz);
    if (resposta == nullptr)
      return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    LerMensagensRetorno(resposta, r, "erros", "erro");
    r.Situacao = abrasf::Texto(resposta, "status");
    r.Protocolo = abrasf::Texto(resposta, "protocolo");
    if (rtl::OnlyNumber(r.Protocolo).empty()) r.Protocolo.clear();
  });
}

void TRUViNFSeProviderNFSeBrasil::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  r.ArquivoEnvio = r.Protocolo;
}

void TRUViNFSeProviderNFSeBrasil::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  r.ArquivoEnvio = r.NumeroRps;
}

void TRUViNFSeProviderNFSeBrasil::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  r.ArquivoEnvio = r.InfConsultaNFSe.NumeroIniNFSe;
  r.Metodo = tmConsultarNFSe;
}

void TRUViNFSeProviderNFSeBrasil::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  r.ArquivoEnvio = r.InfCancelamento.NumeroNFSe;
}

const dfe::TRUViXmlNode* TRUViNFSeProviderNFSeBrasil::Resposta(
    const dfe::TRUViXmlNode& raiz) const {
  return raiz.LocalName() == "RespostaLoteRps" ? &raiz : abrasf::Filho(&raiz, "RespostaLoteRps");
}

bool TRUViNFSeProviderNFSeBrasil::LerNotas(const dfe::TRUViXmlNode& resposta,
                                           TNFSeWebserviceResponse& r, bool porRps) {
  const dfe::TRUViXmlNode* notas = abrasf::Filho(&resposta, "notas");
  if (notas == nullptr) {
    abrasf::AdicionarErro(r, "X202", kSemListaNFSeBrasil);
    return false;
  }
  const std::vector<dfe::TRUViXmlNode*> itens = abrasf::Filhos(notas, "nota");
  if (itens.empty()) {
    abrasf::AdicionarErro(r, "X203", kSemNFSeNFSeBrasil);
    return false;
  }
  for (const dfe::TRUViXmlNode* item : itens) {
    const dfe::TRUViXmlNode* xml = abrasf::Filho(item, "xml");
    if (xml == nullptr) {
      abrasf::AdicionarErro(r, "X203", kSemNFSeNFSeBrasil);
      return false;
    }
    const dfe::TRUViXmlNode* inf =
        abrasf::Filho(abrasf::Filho(abrasf::Filho(xml, "CompNfse"), "Nfse"), "InfNfse");
    // A nota without its NFS-e is told, and the others still load.
    if (inf == nullptr) {
      abrasf::AdicionarAlerta(r, "X203", kSemNFSeNFSeBrasil);
      continue;
    }
    const std::string numero = abrasf::Texto(inf, "Numero");
    if (porRps) {
      auto& rps = static_cast<TNFSeConsultaNFSeporRpsResponse&>(r);
      rps.idNota = abrasf::Atributo(inf, "Id");
      rps.NumeroNota = numero;
      rps.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
      rps.Data = abrasf::Data(inf, "DataEmissao", dfe::tcDatVcto);
    }
    TNotaFiscal* nota = numero.empty() ? nullptr : Owner().NotasFiscais().FindByNFSe(numero);
    CarregarESalvar(nota, *xml);
    r.Situacao = "4";
  }
  return true;
}

void TRUViNFSeProviderNFSeBrasil::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (!r.ArquivoRetorno.empty()) {
    r.Situacao = "3";
    r.ArquivoRetorno = GarantirRespostaLoteRps(r.ArquivoRetorno);
  }
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* resposta = Resposta(raiz);
    if (resposta == nullptr)
      return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    LerMensagensRetorno(resposta, r, "erros", "erro");
    r.Situacao = abrasf::Texto(resposta, "status");
    LerNotas(*resposta, r, false);
  });
}

void TRUViNFSeProviderNFSeBrasil::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (!r.ArquivoRetorno.empty()) {
    r.Situacao = "3";
    r.ArquivoRetorno = GarantirRespostaLoteRps(r.ArquivoRetorno);
  }
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const dfe::TRUViXmlNode* resposta = Resposta(raiz);
    if (resposta == nullptr) return abrasf::AdicionarErro(r, "X202", kSemListaNFSeBrasil);
    LerMensagensRetorno(resposta, r, "erros", "erro");
    r.Situacao = abrasf::Texto(resposta, "status");
    r.Protocolo = abrasf::Texto(resposta, "protocolo");
    LerNotas(*resposta, r, true);
  });
}

void TRUViNFSeProviderNFSeBrasil::LerMensagensRetorno(const dfe::TRUViXmlNode* e,
                                                      TNFSeWebserviceResponse& r,
                                                      const std::string& lista,
                                                      const std::string& mensagem) {
  for (const dfe::TRUViXmlNode* l : abrasf::Filhos(e, lista)) {
    const std::string texto = abrasf::Texto(l, mensagem);
    if (!texto.empty()) abrasf::AdicionarErro(r, "", texto);
  }
  for (const dfe::TRUViXmlNode* l : abrasf::Filhos(e, "avisos")) {
    const std::string texto = abrasf::Texto(l, "aviso");
    if (!texto.empty()) abrasf::AdicionarAlerta(r, "", texto);
  }
}

}  // namespace nfse
