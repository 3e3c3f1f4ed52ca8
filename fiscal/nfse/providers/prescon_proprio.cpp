#include "fiscal/nfse/providers/prescon_proprio.h"

#include <string_view>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;

namespace {

constexpr const char* kNsEncodingPrescon = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kSemNumeroPrescon =
    "Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o próximo "
    "número do provedor.";

std::string LogradouroPrescon(const TEndereco& e) {
  return rtl::Trim(e.TipoLogradouro + " " + e.Endereco);
}

// A parameter of an RPC operation, its text placed as the caller prepared it.
std::string ParametroPrescon(const std::string& nome, const std::string& valor) {
  return "<" + nome + " xsi:type=\"xsd:string\">" + valor + "</" + nome + ">";
}

std::string OperacaoPrescon(const std::string& nome, const std::string& parametros) {
  return "<" + nome + " soapenv:encodingStyle=\"" + kNsEncodingPrescon + "\">" + parametros + "</" +
         nome + ">";
}

// The field names of the "Campo ... não encontrado" codes S001 to S037.
constexpr std::pair<std::string_view, std::string_view> kCamposJsonPrescon[] = {
    {"S001", "im"},
    {"S002", "NumeroNota"},
    {"S003", "DataEmissao"},
    {"S004", "NomeTomador"},
    {"S005", "tipoDocTomador"},
    {"S006", "documentoTomador"},
    {"S007", "InscricaoEstadualTomador"},
    {"S008", "logradouroTomador"},
    {"S009", "numeroTomador"},
    {"S010", "complementoTomador"},
    {"S011", "bairroTomador"},
    {"S012", "cidadeTomador"},
    {"S013", "ufTomador"},
    {"S014", "PAISTomador"},
    {"S015", "emailTomador"},
    {"S016", "logradouroServico"},
    {"S017", "CEPTomador"},
    {"S018", "numeroServico"},
    {"S019", "complementoServico"},
    {"S020", "bairroServico"},
    {"S021", "cidadeServico"},
    {"S022", "ufServico"},
    {"S023", "issRetido"},
    {"S025", "observação"},
    {"S026", "INSS"},
    {"S027", "IRPJ"},
    {"S028", "CSLL"},
    {"S029", "COFINS"},
    {"S030", "PISPASEP"},
    {"S031", "CEPServico"},
    {"S032", "PAISServico"},
    {"S033", "descrição"},
    {"S034", "atividade"},
    {"S035", "valor"},
    {"S037", "deducaoMaterial"},
};

constexpr std::pair<std::string_view, std::string_view> kCodigosPrescon[] = {
    {"L001",
     "Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados de "
     "usuário e senha estão corretos"},
    {"S000", "Erro na estrutura do JSON"},
    {"S9999",
     "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os "
     "campos definidos na documentação."},
    {"S045",
     "Consta numeração no arquivo enviado que já foi gravada no banco de dados. Verificar o "
     "arquivo enviado, se as numerações contidas no JSON enviado encontram-se gravadas no "
     "sistema"},
    {"ATV",
     "Consta no arquivo enviado notas onde o código de atividade mencionada não pertence a "
     "empresa. Verificar as atividades que podem ser utilizadas no envio, no "
     "menu->Relatórios->Minhas Atividades, do sistema Web."},
};

bool InteiroPositivoPrescon(const std::string& s) {
  int v = 0;
  return rtl::TryStrToInt(s, v) && v > 0;
}

// The word after `marca`, cut at its first blank; "" when the word is the last of the text.
std::string PalavraAposPrescon(const std::string& texto, const std::string& marca) {
  const size_t p = texto.find(marca);
  if (p == std::string::npos) return "";
  const std::string resto = rtl::Trim(texto.substr(p + marca.size()));
  const size_t branco = resto.find(' ');
  return branco == std::string::npos ? "" : resto.substr(0, branco);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Prescon::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
}

bool TNFSeW_Prescon::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  // Two lines make the text end with one line break, which the batch turns into "&#10;".
  LinhasTxt().Add(GerarJsonNota());
  LinhasTxt().Add("");
  return true;
}

std::string TNFSeW_Prescon::GerarJsonNota() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const TEndereco& obra = n.ConstrucaoCivil.Endereco;
  const bool retido = v.IssRetido != stNormal;

  double deducaoMaterial = 0;
  if (n.DeducaoMateriais == snSim)
    for (int i = 0; i < n.Servico.Deducao.Count(); ++i)
      if (n.Servico.Deducao.Items(i).TipoDeducao == tdMateriais) {
        deducaoMaterial = n.Servico.Deducao.Items(i).ValorDeduzir;
        break;
      }

  rtl::TJson o = rtl::TJson::Object();
  o.Set("im", n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  o.Set("NumeroNota", n.Numero);
  o.Set("DataEmissao", n.DataEmissao > 0 ? rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissao) : "");
  o.Set("NomeTomador", t.RazaoSocial);
  o.Set("tipoDocTomador", t.IdentificacaoTomador.Tipo == tpPF            ? "F"
                          : t.IdentificacaoTomador.Tipo == tpPJforaPais ? "E"
                                                                         : "J");
  o.Set("documentoTomador", t.IdentificacaoTomador.CpfCnpj);
  o.Set("InscricaoEstadualTomador", t.IdentificacaoTomador.InscricaoEstadual);
  o.Set("logradouroTomador", LogradouroPrescon(t.Endereco));
  o.Set("numeroTomador", t.Endereco.Numero);
  o.Set("complementoTomador", t.Endereco.Complemento);
  o.Set("bairroTomador", t.Endereco.Bairro);
  o.Set("cidadeTomador", t.Endereco.xMunicipio);
  o.Set("ufTomador", t.Endereco.UF);
  o.Set("PAISTomador", t.Endereco.xPais);
  o.Set("emailTomador", t.Contato.Email);
  o.Set("logradouroServico", LogradouroPrescon(obra));
  o.Set("CEPTomador", t.Endereco.CEP);
  o.Set("numeroServico", obra.Numero);
  o.Set("complementoServico", obra.Complemento);
  o.Set("bairroServico", obra.Bairro);
  o.Set("cidadeServico", obra.xMunicipio);
  o.Set("ufServico", obra.UF);
  o.Set("issRetido", retido ? "1" : "0");
  o.Set("devidoNoLocal",
        !retido ? "0"
        : n.Servico.ResponsavelRetencao != rtTomador ||
                t.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
            ? "1"
            : "0");
  o.Set("observacao", n.OutrasInformacoes);
  o.Set("INSS", v.ValorInss);
  o.Set("IRPJ", v.ValorIr);
  o.Set("CSLL", v.ValorCsll);
  o.Set("COFINS", v.ValorCofins);
  o.Set("PISPASEP", v.ValorPis);
  o.Set("CEPServico", obra.CEP);
  o.Set("PAISServico", obra.xPais);
  o.Set("descricao", n.Servico.Discriminacao);
  o.Set("atividade", FormatarItemServico(n.Servico.ItemListaServico, FormatoItemListaServico));
  o.Set("valor", v.ValorServicos);
  o.Set("aliquota", v.Aliquota);
  o.Set("deducaoMaterial", deducaoMaterial);
  o.Set("descontoCondicional", v.DescontoCondicionado);
  o.Set("descontoIncondicional", v.DescontoIncondicionado);
  o.Set("valorDeducao", v.ValorDeducoes);
  o.Set("baseCalculo", v.BaseCalculo);
  o.Set("valorIss", v.ValorIss);
  o.Set("valorTotalNota", v.ValorLiquidoNfse);
  o.Set("tipoEnquadramento", n.OptanteSimplesNacional == snSim ? "N"
                             : n.OptanteMEISimei == snSim      ? "E"
                                                               : "");
  o.Set("tipoIss", n.FrmRec == frmFixoMensal ? "M" : "F");
  o.Set("hashMd5", "");
  rtl::TJson lista = rtl::TJson::Array();
  lista.Add(o);
  return lista.Dump();
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Prescon::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = txmlNFSe;
  NFSe().tpXML = txmlNFSe;
  return LerXmlNfse(raiz);
}

bool TNFSeR_Prescon::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  const TRUViXmlNode* cab = Filho(&raiz, "NfeCabecario");
  if (cab == nullptr) cab = Filho(&raiz, "NfeCabecalho");
  if (cab == nullptr) return true;
  n.Numero = Texto(cab, "numeroNota");
  n.DataEmissao = DataHora(cab, "dataEmissao", dfe::tcDatVcto);
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(cab, "codigoAutenticacao");
  if (Texto(cab, "notacancelada") == "1") n.SituacaoNfse = snCancelado;

  if (const TRUViXmlNode* p = Filho(&raiz, "DadosPrestador")) {
    n.Prestador.RazaoSocial = n.Prestador.NomeFantasia = Texto(p, "razaoSocial");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "documento");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "im");
    TEndereco& e = n.Prestador.Endereco;
    e.Endereco = Texto(p, "endereco");
    e.Numero = Texto(p, "numero");
    e.Complemento = Texto(p, "complemento");
    e.Bairro = Texto(p, "bairro");
    e.xMunicipio = Texto(p, "municipio");
    e.UF = Texto(p, "uf");
    e.CEP = Texto(p, "cep");
    n.Prestador.Contato.Telefone = Texto(p, "tel");
    // The vendor's document keeps the service location's address in the same group, under
    // the taker's element names.
    TEndereco& o = n.ConstrucaoCivil.Endereco;
    o.Endereco = Texto(p, "logradouro");
    o.Numero = e.Numero;
    o.Complemento = e.Complemento;
    o.Bairro = e.Bairro;
    o.xMunicipio = Texto(p, "cidade");
    o.UF = e.UF;
    o.CEP = e.CEP;
    o.xPais = Texto(p, "pais");
  }
  if (const TRUViXmlNode* t = Filho(&raiz, "DadosTomador")) {
    n.Tomador.RazaoSocial = n.Tomador.NomeFantasia = Texto(t, "razaoSocial");
    n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(t, "documento");
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "ie");
    TEndereco& e = n.Tomador.Endereco;
    e.Endereco = Texto(t, "logradouro");
    e.Numero = Texto(t, "numero");
    e.Complemento = Texto(t, "complemento");
    e.Bairro = Texto(t, "bairro");
    e.xMunicipio = Texto(t, "cidade");
    e.UF = Texto(t, "uf");
    e.CEP = Texto(t, "cep");
    n.Tomador.Contato.Email = Texto(t, "email");
  }
  TValores& v = n.Servico.Valores;
  if (const TRUViXmlNode* s = Filho(&raiz, "DetalhesServico")) {
    n.Servico.ItemListaServico = Texto(s, "codigo");
    n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
    n.Servico.Discriminacao = ComQuebras(Texto(s, "descricao"));
    v.ValorServicos = Decimal(s, "valorServico");
    // "5.00%" or "5,00": read with the Brazilian settings, whatever the process uses.
    const std::string aliquota =
        rtl::StringReplace(rtl::StringReplace(Texto(s, "aliquota"), "%", "", rtl::rfReplaceAll),
                           ".", ",", rtl::rfReplaceAll);
    v.Aliquota = static_cast<double>(
        rtl::StrToFloatDef(rtl::Trim(aliquota), 0, rtl::TFormatSettings::Brazil()));
    v.ValorInss = Decimal(s, "inss");
    v.ValorIr = Decimal(s, "ir");
    v.ValorCsll = Decimal(s, "csll");
    v.ValorCofins = Decimal(s, "cofins");
    v.ValorPis = Decimal(s, "pispasep");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.IssRetido = Texto(s, "issretido") == "0" ? stNormal : stRetencao;
    n.OutrasInformacoes = ComQuebras(Texto(s, "obs"));
  }
  if (const TRUViXmlNode* t = Filho(&raiz, "Totais")) {
    v.DescontoCondicionado = Decimal(t, "descontoCondicional");
    v.DescontoIncondicionado = Decimal(t, "descontoIncondicional");
    v.ValorDeducoes = Decimal(t, "valorDeducao");
    v.BaseCalculo = Decimal(t, "BaseCalculo");
    v.ValorIss = Decimal(t, "valorIss");
    v.ValorLiquidoNfse = Decimal(t, "valorLiquidoNota");
    const double material = Decimal(t, "deducaoMaterial");
    if (material > 0) {
      TDeducaoCollectionItem& d = n.Servico.Deducao.New();
      d.TipoDeducao = tdMateriais;
      d.ValorDeduzir = material;
    }
  }
  LerCampoLink();
  LerDiscriminacao(n.Servico.Discriminacao);
  return true;
}

// ---- Client ---------------------------------------------------------------------------------

TRUViNFSeXWebservicePrescon::TRUViNFSeXWebservicePrescon(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url,
                                                         const std::string& method)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, method, "text/xml") {}

std::string TRUViNFSeXWebservicePrescon::Chamar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {""},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""});
}

std::string TRUViNFSeXWebservicePrescon::Recepcionar(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebservicePrescon::RecepcionarSincrono(const std::string&,
                                                             const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebservicePrescon::ConsultarNFSePorFaixa(const std::string&,
                                                               const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebservicePrescon::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebservicePrescon::GerarToken(const std::string&, const std::string& m) {
  return Chamar(m);
}

std::string TRUViNFSeXWebservicePrescon::ConsultarNFSePorRps(const std::string&,
                                                             const std::string& m) {
  SetMsgOrig(m);
  return Executar("", m, {}, {});
}

std::string TRUViNFSeXWebservicePrescon::TratarXmlRetornado(const std::string& aXML) {
  std::string s = aXML;
  if (s.find("<NfeCabecario>") == std::string::npos &&
      s.find("<NfeCabecalho>") == std::string::npos)
    s = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(s);
  s = dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(s));
  return RemoverDeclaracaoXML(DecodificarEntidadesXml(s));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderPrescon::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteSincrono;
  g.CancPreencherMotivo = true;
  g.FormatoArqRecibo = tfaJson;
  g.FormatoArqNota = tfaJson;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ServicosDisponibilizados.GerarToken = true;
  g.ElementosSecretos = {"strToken", "strSenha"};
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderPrescon::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Prescon>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderPrescon::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Prescon>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPrescon::CriarClienteWebService(
    TMetodo metodo) {
  if (metodo != tmConsultarNFSePorRps)
    return std::make_unique<TRUViNFSeXWebservicePrescon>(Owner(), metodo, URLObrigatoria(metodo));
  // The NFS-e document is a plain GET by verification code, the code one query value.
  return std::make_unique<TRUViNFSeXWebservicePrescon>(
      Owner(), metodo,
      URLObrigatoria(metodo) + "?codigo=" +
          CodificarParteUrl(ConsultaNFSeporRpsResponse().CodigoVerificacao) + "&nome=xml",
      "GET");
}

std::string TRUViNFSeProviderPrescon::Token() const {
  return Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz;
}

std::string TRUViNFSeProviderPrescon::SubstituirQuebraDeLinha(const std::string& texto,
                                                             const std::string&) {
  if (rtl::Trim(texto).empty()) return texto;
  std::string s = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\r", "\n", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\n", "&#10;", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "&amp;#10;", "&#10;", rtl::rfReplaceAll);
}

std::string TRUViNFSeProviderPrescon::PrepararRpsParaLote(const std::string& xml) {
  // The JSON travels as the text of strJsonInvoice: escaped, so that a "<" or "&" in a
  // description cannot break the envelope; the note's separator stays a reference.
  constexpr std::string_view kSeparador = "&#10;";
  std::string json = xml;
  std::string fim;
  if (json.size() >= kSeparador.size() &&
      json.compare(json.size() - kSeparador.size(), kSeparador.size(), kSeparador) == 0) {
    json.resize(json.size() - kSeparador.size());
    fim = kSeparador;
  }
  return EscaparValorXml(json) + fim;
}

void TRUViNFSeProviderPrescon::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                  TNFSeParamsResponse& p) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i)
    if (!InteiroPositivoPrescon(rtl::Trim(notas.Items(i).NFSe().Numero)))
      return AdicionarErro(r, "X999", kSemNumeroPrescon);
  if (Token().empty()) return AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  r.ArquivoEnvio = OperacaoPrescon("setInvoice", ParametroPrescon("strJsonInvoice", p.Xml) +
                                              ParametroPrescon("strToken", EscaparValorXml(Token())));
}

void TRUViNFSeProviderPrescon::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                   TNFSeWebserviceResponse& r,
                                                   const std::string&,
                                                   const std::string& elementoMensagem) {
  for (const TRUViXmlNode* a : Filhos(raiz, elementoMensagem)) {
    const std::string ret = abrasf::Texto(a, "retorno");
    if (ret.empty() || ret.rfind("Sucesso", 0) == 0 || ret == "Notas canceladas com sucesso" ||
        ret.rfind("[{", 0) == 0 || ret.rfind("{\"", 0) == 0)
      continue;
    if (elementoMensagem == "getTokenResponse" && ret.size() == 32 &&
        ret.find(' ') == std::string::npos)
      continue;
    if (elementoMensagem == "getNextInvoiceResponse" && InteiroPositivoPrescon(ret)) continue;
    AdicionarErro(r, ret, DescricaoCodigoRetorno(ret));
  }
}

std::string TRUViNFSeProviderPrescon::DescricaoCodigoRetorno(const std::string& codigo) {
  std::string c = codigo;
  const size_t hifen = c.find('-');
  if (hifen != std::string::npos) c = c.substr(0, hifen);
  std::string detalhe;
  if (c.size() >= 2 && (c.rfind("DT", 0) == 0 || c.rfind("NF", 0) == 0)) {
    int v = 0;
    const std::string resto = c.substr(2);
    if (rtl::TryStrToInt(resto, v) && v >= 0) {
      detalhe = resto;
      c = c.substr(0, 2);
    }
  }
  for (const auto& [cod, texto] : kCodigosPrescon)
    if (c == cod) return std::string(texto);
  for (const auto& [cod, campo] : kCamposJsonPrescon)
    if (c == cod) return "Campo " + std::string(campo) + " não encontrado no arquivo JSON";
  if (c == "L002")
    return "Erro interno. Entrar em contato com o suporte da Prescon Informaática.(" +
           ConfigGeral().Params.ValorParametro("EmailSuporte") + ")";
  if (c == "DT")
    return "Erro na sequência das Data onde " + detalhe +
           " é o número da NF. Verificar com o responsável pela geração do arquivo JSON se data "
           "de emissão está de forma sequencial.";
  if (c == "NF")
    return "Erro na sequência das Notas Fiscais onde " + detalhe +
           " é o número da NF. Verificar com o responsável pela geração do  arquivo JSON se a "
           "numeração das notas fiscais estão de forma sequencial.";
  if (rtl::UpperCase(c) == "ERRO")
    return "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor.";
  return "";
}

void TRUViNFSeProviderPrescon::LerResposta(TNFSeWebserviceResponse& r, const std::string& elemento,
                                           const std::string& codigoFalta,
                                           const std::string& textoFalta,
                                           const std::function<void(const std::string&)>& ler) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml("<grupo>" + RemoverDeclaracaoXML(r.ArquivoRetorno) + "</grupo>");
    const TRUViXmlNode* grupo = doc.Root();
    LerMensagensRetorno(grupo, r, "", elemento);
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* a = Filho(grupo, elemento);
    if (a == nullptr) {
      AdicionarErro(r, codigoFalta, textoFalta);
      r.Sucesso = false;
      return;
    }
    if (r.Sucesso) ler(abrasf::Texto(a, "retorno"));
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  }
}

void TRUViNFSeProviderPrescon::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerResposta(r, "setInvoiceResponse", "X202", "Lista de NFSe não encontrada! (ListaNfse)",
              [&](const std::string& ret) {
                const std::string numero = PalavraAposPrescon(ret, "Nota:");
                if (InteiroPositivoPrescon(numero)) r.NumeroNota = numero;
                if (ret.find("cod.Autenticação:") != std::string::npos)
                  r.CodigoVerificacao = PalavraAposPrescon(ret, "cod.Autenticação:");
                if (!r.NumeroNota.empty() && !r.CodigoVerificacao.empty())
                  r.Link = Owner().LinkNFSe(r.NumeroNota, r.CodigoVerificacao);
              });
}

void TRUViNFSeProviderPrescon::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  if (Token().empty()) return AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = OperacaoPrescon("getNextInvoice", ParametroPrescon("strToken", EscaparValorXml(Token())));
}

void TRUViNFSeProviderPrescon::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerResposta(r, "getNextInvoiceResponse", "X213", "Não foi retornado nenhum Token.",
              [&](const std::string& ret) {
                r.NumeroNota = ret;
                if (ret.empty()) AdicionarErro(r, "X213", "Não foi retornado nenhum Token.");
              });
}

void TRUViNFSeProviderPrescon::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (Token().empty()) return AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  if (r.CodigoVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  r.ArquivoEnvio.clear();
}

void TRUViNFSeProviderPrescon::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    if (raiz == nullptr)
      return AdicionarErro(r, "X999", "Erro de Conexão: Webservice não retornou informações");
    // The vendor's document numbers the note in its header; a note sent with that number
    // (Prescon's JSON carries the NFS-e number itself) is the one it belongs to.
    std::string numero = abrasf::Texto(raiz, "numeroNota");
    if (numero.empty())
      numero = abrasf::Texto(abrasf::PrimeiroFilho(raiz, {"NfeCabecario", "NfeCabecalho"}),
                             "numeroNota");
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByRps(numero);
    if (nota == nullptr) nota = notas.FindByNFSe(numero);
    TNotaFiscal& carregada = CarregarNFSeRetornada(nota, raiz->OuterXml());
    SalvarArquivoNFSe(carregada);
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderPrescon::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string im = Owner().Configuracoes().Geral().Emitente().InscMun;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (Token().empty()) return AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  if (im.empty()) return AdicionarErro(r, "X129", "Emitente.InscMun não informada.");
  rtl::TJson o = rtl::TJson::Object();
  o.Set("im", im);
  o.Set("numeroNota", c.NumeroNFSe);
  o.Set("motivoCancelamento", c.MotCancelamento);
  rtl::TJson lista = rtl::TJson::Array();
  lista.Add(o);
  r.ArquivoEnvio = OperacaoPrescon("setCancelNfeOnly",
                            ParametroPrescon("strJsonCancelInvoice", EscaparValorXml(lista.Dump())) +
                                ParametroPrescon("strToken", EscaparValorXml(Token())));
}

void TRUViNFSeProviderPrescon::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerResposta(r, "setCancelNfeOnlyResponse", "X209", "Retorno do Cancelamento não encontrado.",
              [&](const std::string& ret) { r.RetCancelamento.MsgCanc = ret; });
}

void TRUViNFSeProviderPrescon::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.InscMun.empty()) return AdicionarErro(r, "X129", "Emitente.InscMun não informada.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  r.ArquivoEnvio =
      OperacaoPrescon("getToken", ParametroPrescon("strInscricaoMunicipal", EscaparValorXml(e.InscMun)) +
                               ParametroPrescon("strSenha", EscaparValorXml(e.WSSenha)));
}

void TRUViNFSeProviderPrescon::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  LerResposta(r, "getTokenResponse", "X213", "Não foi retornado nenhum Token.",
              [&](const std::string& ret) {
                r.Token = ret;
                if (ret.empty()) AdicionarErro(r, "X213", "Não foi retornado nenhum Token.");
              });
}

}  // namespace nfse
