#include "fiscal/nfse/providers/isscambe_proprio.h"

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
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kSchemaISSCambe = "nfse-cambe-schema-v1_0.xsd";

// The security namespace on the schema namespace's host.
std::string NameSpaceSegurancaCambe(const std::string& nameSpace) {
  const std::size_t p = nameSpace.find("/nfse-ws/");
  if (p != std::string::npos) return nameSpace.substr(0, p) + "/nfse-ws/security";
  const std::size_t esquema = nameSpace.find("//");
  const std::size_t barra =
      nameSpace.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  return nameSpace.substr(0, barra) + "/nfse-ws/security";
}

// YYYYMM of the year's text and the month as two digits; 0 unless both make a month.
rtl::TDateTime CompetenciaCambe(const std::string& ano, const std::string& mes) {
  const int a = ano.size() == 4 && rtl::OnlyNumber(ano) == ano ? rtl::StrToIntDef(ano, 0) : 0;
  const int m = rtl::StrToIntDef(rtl::Trim(mes), 0);
  if (a < 1 || m < 1 || m > 12) return 0;
  return rtl::EncodeDate(a, m, 1);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_ISSCambe::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  Opcoes().QuebraLinha = "\r\n";
  Opcoes().RetirarEspacos = false;
}

bool TNFSeW_ISSCambe::GerarXml() {
  using dfe::tcDat;
  using dfe::tcDe2;
  using dfe::tcInt;
  using dfe::tcStr;
  DefinirOpcoes();
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("declaracaoPrestacaoServico"));
  dfe::TRUViXmlNode& raiz = *Document().Root();
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;

  if (!n.IdentificacaoRps.Numero.empty()) {
    TNoXml rps = CriarElemento("RPS");
    Campo(*rps, tcStr, "#1", "RPSNumero", 1, 10, 1, n.IdentificacaoRps.Numero);
    Campo(*rps, tcDat, "#1", "RPSDataEmissao", 1, 10, 1, n.DataEmissao);
    Anexar(raiz, std::move(rps));
  }
  TNoXml prestador = CriarElemento("dadosPrestador");
  Campo(*prestador, tcStr, "#1", "prestadorCMC", 1, 9, 1,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Anexar(raiz, std::move(prestador));

  TNoXml tomador = CriarElemento("dadosTomador");
  dfe::TRUViXmlNode& d = *tomador;
  Campo(d, tcStr, "#1", "tipoTomador", 1, 1, 1, Provider().TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
  Campo(d, tcStr, "#1", "tomadorCPFCNPJ", 1, 14, 0, t.IdentificacaoTomador.CpfCnpj);
  Campo(d, tcStr, "#1", "tomadorInscricaoEstadual", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(d, tcStr, "#1", "tomadorCMC", 1, 9, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(d, tcStr, "#1", "tomadorRazaoSocial", 1, 60, 0, t.RazaoSocial);
  Campo(d, tcStr, "#1", "tomadorLogradouro", 1, 40, 0, t.Endereco.Endereco);
  Campo(d, tcStr, "#1", "tomadorNumero", 1, 6, 0, t.Endereco.Numero);
  Campo(d, tcStr, "#1", "tomadorComplemento", 1, 30, 0, t.Endereco.Complemento);
  Campo(d, tcStr, "#1", "tomadorBairro", 1, 40, 0, t.Endereco.Bairro);
  Campo(d, tcStr, "#1", "tomadorCEP", 1, 8, 0, rtl::OnlyNumber(t.Endereco.CEP));
  Campo(d, tcStr, "#1", "tomadorMunicipio", 1, 9, 0, rtl::OnlyNumber(t.Endereco.CodigoMunicipio));
  Campo(d, tcStr, "#1", "tomadorUF", 1, 2, 0, t.Endereco.UF);
  Campo(d, tcStr, "#1", "tomadorEmail", 1, 50, 0, t.Contato.Email);
  Campo(d, tcInt, "#1", "tomadorPais", 1, 5, 0, t.Endereco.CodigoPais);
  Anexar(raiz, std::move(tomador));

  TNoXml demais = CriarElemento("demaisDados");
  dfe::TRUViXmlNode& s = *demais;
  Campo(s, tcStr, "#1", "servicoISS", 1, 9, 1, rtl::OnlyNumber(n.Servico.ItemListaServico));
  Campo(s, tcStr, "#1", "codigoObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  Campo(s, tcStr, "#1", "ART", 1, 20, 0, n.ConstrucaoCivil.Art);
  Campo(s, tcStr, "#1", "incentivoFiscal", 1, 5, 1, "false");
  Campo(s, tcStr, "#1", "optanteSimplesNacional", 1, 5, 1,
        n.OptanteSimplesNacional == snSim ? "true" : "false");
  Campo(s, FormatoAliq, "#1", "aliquota", 1, 6, 1, NormatizarAliquota(v.Aliquota, DivAliq100));
  Campo(s, tcStr, "#1", "ISSDevido", 1, 1, 1, Provider().SituacaoTribToStr(n.SituacaoTrib));
  Campo(s, tcInt, "#1", "paisPrestacao", 1, 5, 0, n.Servico.CodigoPais);
  Campo(s, tcStr, "#1", "municipioPrestacao", 1, 9, 0, n.Servico.CodigoMunicipio);
  Campo(s, tcDe2, "#1", "servicoValor", 1, 15, 1, v.ValorServicos);
  Campo(s, tcDe2, "#1", "valorBaseCalculo", 1, 15, 1, v.BaseCalculo);
  Campo(s, tcStr, "#1", "tipoDeducao", 1, 1, 1, "1");
  Campo(s, tcDe2, "#1", "valorDeducao", 1, 15, 1, v.ValorDeducoes);
  Campo(s, tcDe2, "#1", "valorIR", 1, 15, 1, v.ValorIr);
  Campo(s, tcDe2, "#1", "valorPIS", 1, 15, 1, v.ValorPis);
  Campo(s, tcDe2, "#1", "valorCOFINS", 1, 15, 1, v.ValorCofins);
  Campo(s, tcDe2, "#1", "valorCSLL", 1, 15, 1, v.ValorCsll);
  Campo(s, tcDe2, "#1", "valorINSS", 1, 15, 1, v.ValorInss);
  CampoComQuebras(s, "#1", "servicoDiscriminacao", 1, 1400, 0, n.Servico.Discriminacao);
  Anexar(raiz, std::move(demais));
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_ISSCambe::XmlEhNFSe(const std::string& xml) {
  return xml.find("DadosNFSe") != std::string::npos;
}

bool TNFSeR_ISSCambe::LerXml() {
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = XmlEhNFSe(Arquivo()) ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_ISSCambe::LerXmlRps(const dfe::TRUViXmlNode&) { return true; }

bool TNFSeR_ISSCambe::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* nfse = Filho(Filho(Filho(Filho(&raiz, "ListaDadosNFSeInfo"),
                                                    "DadosNFSe"),
                                              "EspelhoXML"),
                                        "NFSe");
  if (nfse == nullptr) return true;
  TNFSe& n = NFSe();
  if (const dfe::TRUViXmlNode* id = Filho(nfse, "identificacaoNFSe")) {
    n.Numero = Texto(id, "numero");
    n.CodigoVerificacao = Texto(id, "codigoVerificacao");
    n.Link = rtl::StringReplace(Texto(id, "linkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    n.DataEmissao = DataHora(id, "dataEmissao");
    n.Competencia = CompetenciaCambe(Texto(id, "anoCompetencia"), Texto(id, "mesCompetencia"));
    n.SituacaoNfse = Texto(id, "statusNFSe") == "CANCELADA" ? snCancelado : snNormal;
    n.dhRecebimento = rtl::Now();
  }
  if (const dfe::TRUViXmlNode* sub = Filho(nfse, "substituicaoNFSe")) {
    n.NfseSubstituidora = Texto(sub, "NFSeSubstituta");
    n.NfseSubstituida = Texto(sub, "NFSeSubstituida");
  }
  const dfe::TRUViXmlNode* dados = Filho(nfse, "dadosNFSe");
  if (const dfe::TRUViXmlNode* p = Filho(dados, "dadosPrestador")) {
    TDadosPrestador& pr = n.Prestador;
    pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "prestadorCMC");
    pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "prestadorCNPJ");
    pr.RazaoSocial = Texto(p, "prestadorRazaoSocial");
    pr.NomeFantasia = Texto(p, "prestadorNomeFantasia");
    TEndereco& e = pr.Endereco;
    e.Endereco = Texto(p, "prestadorLogradouro");
    e.Numero = Texto(p, "prestadorNumero");
    e.Complemento = Texto(p, "prestadorComplemento");
    e.Bairro = Texto(p, "prestadorBairro");
    e.CEP = Texto(p, "prestadorCEP");
    e.CodigoMunicipio = Texto(p, "prestadorMunicipio");
    e.UF = Texto(p, "prestadorUF");
    std::string uf;
    e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
    if (e.UF.empty()) e.UF = uf;
    pr.Contato.Telefone = Texto(p, "prestadorTelefone");
    pr.Contato.Email = Texto(p, "prestadorEmail");
  }
  if (const dfe::TRUViXmlNode* t = Filho(dados, "dadosTomador")) {
    TDadosTomador& to = n.Tomador;
    bool ok = false;
    to.IdentificacaoTomador.Tipo = Provider().StrToTipoPessoa(ok, Texto(t, "tipoTomador"));
    to.IdentificacaoTomador.CpfCnpj = Texto(t, "tomadorCPFCNPJ");
    to.IdentificacaoTomador.InscricaoEstadual = Texto(t, "tomadorInscricaoEstadual");
    to.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "tomadorCMC");
    to.RazaoSocial = Texto(t, "tomadorRazaoSocial");
    TEndereco& e = to.Endereco;
    e.Endereco = Texto(t, "tomadorLogradouro");
    e.Numero = Texto(t, "tomadorNumero");
    e.Complemento = Texto(t, "tomadorComplemento");
    e.Bairro = Texto(t, "tomadorBairro");
    e.CEP = Texto(t, "tomadorCEP");
    e.CodigoMunicipio = Texto(t, "tomadorMunicipio");
    e.UF = Texto(t, "tomadorUF");
    e.CodigoPais = Inteiro(t, "tomadorPais");
    std::string uf;
    e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
    if (e.UF.empty()) e.UF = uf;
    n.Servico.CodigoMunicipio = e.CodigoMunicipio;
    to.Contato.Email = Texto(t, "tomadorEmail");
  }
  if (const dfe::TRUViXmlNode* d = Filho(nfse, "demaisDados")) {
    TValores& v = n.Servico.Valores;
    TValoresNfse& vn = n.ValoresNfse;
    n.OptanteSimplesNacional = Texto(d, "optanteSimplesNacional") == "true" ? snSim : snNao;
    n.IncentivadorCultural = Texto(d, "incentivoFiscal") == "true" ? snSim : snNao;
    n.Servico.ItemListaServico = NormatizarItemListaServico(Texto(d, "servicoISS"));
    n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
    n.Servico.Discriminacao = ComQuebras(Texto(d, "servicoDiscriminacao"));
    vn.ValorLiquidoNfse = Decimal(d, "servicoValor");
    vn.BaseCalculo = Decimal(d, "valorBaseCalculo");
    vn.Aliquota = Decimal(d, "aliquota", dfe::tcDe4) * 100;
    vn.ValorIss = Decimal(d, "valorISS");
    v.ValorDeducoes = Decimal(d, "valorDeducao");
    v.ValorIr = Decimal(d, "valorIR");
    v.ValorPis = Decimal(d, "valorPIS");
    v.ValorCofins = Decimal(d, "valorCOFINS");
    v.ValorCsll = Decimal(d, "valorCSLL");
    v.ValorInss = Decimal(d, "valorINSS");
    v.IssRetido = Texto(d, "ISSRetido") == "false" ? stNormal : stRetencao;
    v.ValorServicos = vn.ValorLiquidoNfse;
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = Decimal(d, "valorLiquidoNFSe");
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    n.Servico.CodigoMunicipio = Texto(d, "municipioPrestacao");
    n.Servico.MunicipioIncidencia = Inteiro(d, "municipioIncidencia");
    n.OutrasInformacoes = ComQuebras(Texto(d, "outrasInformacoes"));
    bool ok = false;
    n.SituacaoTrib = Provider().StrToSituacaoTrib(ok, Texto(d, "ISSDevido"));
    n.OrgaoGerador.CodigoMunicipio = Texto(d, "municipioOrgaoGerador");
    n.OrgaoGerador.Uf = Texto(d, "UFOrgaoGerador");
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceISSCambe::TRUViNFSeXWebserviceISSCambe(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           std::string nameSpace,
                                                           std::string nameSpaceSeguranca)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      nameSpace_(std::move(nameSpace)),
      nameSpaceSeguranca_(std::move(nameSpaceSeguranca)) {}

std::string TRUViNFSeXWebserviceISSCambe::ObterCabecalhoAutenticacao() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  std::string cnpj;
  for (const char c : rtl::UpperCase(e.CNPJ))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) cnpj += c;
  return "<auth:authentication xmlns:auth=\"" + EscaparValorXml(nameSpaceSeguranca_) +
         "\"><auth:username>" + EscaparValorXml(e.WSUser) + "</auth:username><auth:password>" +
         EscaparValorXml(e.WSSenha) + "</auth:password><auth:CNPJ>" + cnpj +
         "</auth:CNPJ></auth:authentication>";
}

std::string TRUViNFSeXWebserviceISSCambe::Chamar(const std::string& operacao,
                                                 const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("",
                  "<" + operacao + " xmlns=\"" + EscaparValorXml(nameSpace_) + "\">" + aMSG +
                      "</" + operacao + ">",
                  ObterCabecalhoAutenticacao(), {}, {});
}

std::string TRUViNFSeXWebserviceISSCambe::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar("GeracaoNFSeRequest", aMSG);
}

std::string TRUViNFSeXWebserviceISSCambe::ConsultarNFSePorFaixa(const std::string&,
                                                                const std::string& aMSG) {
  return Chamar("ConsultarNFSeRequest", aMSG);
}

std::string TRUViNFSeXWebserviceISSCambe::TratarXmlRetornado(const std::string& aXML) {
  const std::string texto =
      dfe::RemoverPrefixosPadrao(DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML)));
  return rtl::StringReplace(texto, "&", "&amp;", rtl::rfReplaceAll);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSCambe::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  DefinirTodosSchemas(kSchemaISSCambe);
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSCambe::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSCambe>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSCambe::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSCambe>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSCambe::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const std::string ns = NameSpaceObrigatorio(*this, false);
  return std::make_unique<TRUViNFSeXWebserviceISSCambe>(Owner(), metodo, url, ns,
                                                        NameSpaceSegurancaCambe(ns));
}

std::string TRUViNFSeProviderISSCambe::PrepararRpsParaLote(const std::string& xml) { return xml; }

void TRUViNFSeProviderISSCambe::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

std::string TRUViNFSeProviderISSCambe::TipoPessoaToStr(TTipoPessoa t) {
  switch (t) {
    case tpPJdoMunicipio: return "1";
    case tpPJforaMunicipio: return "2";
    case tpPF: return "3";
    case tpPFNaoIdentificada: return "4";
    case tpPJforaPais: return "5";
    default: return "";
  }
}

TTipoPessoa TRUViNFSeProviderISSCambe::StrToTipoPessoa(bool& ok, const std::string& s) {
  static constexpr TTipoPessoa kTipos[] = {tpPJdoMunicipio, tpPJforaMunicipio, tpPF,
                                           tpPFNaoIdentificada, tpPJforaPais};
  for (const TTipoPessoa t : kTipos)
    if (TipoPessoaToStr(t) == s) return ok = true, t;
  ok = false;
  return tpPJdoMunicipio;
}

std::string TRUViNFSeProviderISSCambe::SituacaoTribToStr(TSituacaoTrib t) {
  switch (t) {
    case tsTributadaNoPrestador: return "1";
    case tsFixo: return "2";
    case tsTibutadaNoTomador: return "3";
    case tsOutroMunicipio: return "4";
    case tsIsenta:
    case tsImune: return "5";
    case tsNaoTributada: return "6";
    default: return "";
  }
}

TSituacaoTrib TRUViNFSeProviderISSCambe::StrToSituacaoTrib(bool& ok, const std::string& s) {
  static constexpr TSituacaoTrib kSituacoes[] = {tsTributadaNoPrestador, tsFixo,
                                                 tsTibutadaNoTomador,    tsOutroMunicipio,
                                                 tsIsenta,               tsImune,
                                                 tsNaoTributada};
  for (const TSituacaoTrib t : kSituacoes)
    if (SituacaoTribToStr(t) == s) return ok = true, t;
  ok = false;
  return tsTributadaNoPrestador;
}

void TRUViNFSeProviderISSCambe::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  const std::string cmc =
      "<dadosPrestador><prestadorCMC>" +
      rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun) +
      "</prestadorCMC></dadosPrestador>";
  if (c.tpConsulta == tcPorFaixa) {
    if (c.NumeroIniNFSe.empty())
      return abrasf::AdicionarErro(r, "X105", "Número Inicial da NFSe não informado.");
    if (c.NumeroFinNFSe.empty())
      return abrasf::AdicionarErro(r, "X106", "Número Final da NFSe não informado.");
    r.Metodo = tmConsultarNFSePorFaixa;
    r.ArquivoEnvio = "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>" +
                     EscaparValorXml(c.NumeroIniNFSe) + "</numeroInicial><numeroFinal>" +
                     EscaparValorXml(c.NumeroFinNFSe) +
                     "</numeroFinal><tipoFaixa>1</tipoFaixa></faixaNumero>" + cmc;
    return;
  }
  r.Metodo = tmConsultarNFSePorFaixa;
  std::string faixa;
  if (c.DataInicial > 0 && c.DataFinal > 0)
    faixa = "<faixaData><dataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", c.DataInicial) +
            "</dataInicial><dataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", c.DataFinal) +
            "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>";
  r.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + faixa + cmc;
}

void TRUViNFSeProviderISSCambe::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& elementoLista,
                                                    const std::string& elementoMensagem) {
  const dfe::TRUViXmlNode* lista = abrasf::Filho(raiz, elementoLista);
  for (const dfe::TRUViXmlNode* m : abrasf::Filhos(lista, elementoMensagem)) {
    const std::string mensagem = abrasf::Texto(m, "Mensagem");
    if (mensagem.empty()) continue;
    abrasf::AdicionarErro(r, abrasf::Texto(m, "Codigo"), mensagem, abrasf::Texto(m, "Correcao"));
  }
}

void TRUViNFSeProviderISSCambe::TratarRetornoNota(TNFSeWebserviceResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* id = abrasf::Filho(
        abrasf::Filho(abrasf::Filho(abrasf::Filho(abrasf::Filho(&raiz, "ListaDadosNFSeInfo"),
                                                  "DadosNFSe"),
                                    "EspelhoXML"),
                      "NFSe"),
        "identificacaoNFSe");
    if (id == nullptr) return;
    r.NumeroNota = abrasf::Texto(id, "numero");
    r.Link = rtl::StringReplace(abrasf::Texto(id, "linkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(r.NumeroNota);
    SalvarArquivoNFSe(CarregarNFSeRetornada(nota, raiz.OuterXml()));
  });
}

void TRUViNFSeProviderISSCambe::TratarRetornoEmitir(TNFSeEmiteResponse& r) { TratarRetornoNota(r); }

void TRUViNFSeProviderISSCambe::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoNota(r);
}

}  // namespace nfse
