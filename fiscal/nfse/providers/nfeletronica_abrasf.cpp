#include "fiscal/nfse/providers/nfeletronica_abrasf.h"

#include <cctype>
#include <cstdint>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The result element of an NFEletronica answer: whether it holds elements (escaped XML the
// clean-up turned into elements) and, when it does not, its trimmed text.
struct TResultadoNFEletronica {
  const dfe::TRUViXmlNode* no = nullptr;
  bool xml = false;
  std::string texto;
};

TResultadoNFEletronica ResultadoNFEletronica(const dfe::TRUViXmlNode& raiz, const char* nome) {
  TResultadoNFEletronica res;
  res.no = raiz.LocalName() == nome ? &raiz : abrasf::Filho(&raiz, nome);
  if (res.no == nullptr) return res;
  for (const dfe::TRUViXmlNode& filho : res.no->Childrens())
    res.xml = res.xml || filho.NodeType() == dfe::ntElement;
  if (!res.xml) res.texto = rtl::Trim(res.no->Content());
  return res;
}

// X201 for a result missing or empty: nothing usable came back, never a success.
bool ResultadoVazioNFEletronica(const TResultadoNFEletronica& res, TNFSeWebserviceResponse& r) {
  if (res.no != nullptr && (res.xml || !res.texto.empty())) return false;
  abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  return true;
}

bool EnderecoHttpNFEletronica(const std::string& texto) {
  const std::string t = rtl::LowerCase(texto);
  const std::size_t i = t.rfind("https://", 0) == 0 ? 8 : t.rfind("http://", 0) == 0 ? 7 : 0;
  return i > 0 && t.size() > i && t.find_first_of(" \t\r\n") == std::string::npos;
}

// Every "&" that starts no character reference escaped, the references kept: a link's query
// string comes back with bare ampersands, a note's names with "&amp;".
std::string EscaparEComercialSolto(const std::string& texto) {
  std::string s;
  s.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    s += texto[i];
    if (texto[i] != '&') continue;
    std::size_t j = i + 1;
    if (j < texto.size() && texto[j] == '#') ++j;
    const std::size_t nome = j;
    while (j < texto.size() && std::isalnum(static_cast<unsigned char>(texto[j])) != 0) ++j;
    if (j == nome || j >= texto.size() || texto[j] != ';') s += "amp;";
  }
  return s;
}

// Drops the parsed document however the reading ends.
struct TDocumentoNFEletronica {
  dfe::TRUViXmlDocument& documento;
  ~TDocumentoNFEletronica() { documento.Clear(); }
};

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_NFEletronica::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  FormatoEmissao = tcDat;
  FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  NrOcorrOutrasInformacoes = 1;
  NrOcorrInscMunTomador = 1;
  NrOcorrInscEstTomador = 1;
  NrOcorrFoneTomador = 1;
  NrOcorrEmailTomador = 1;
}

void TNFSeW_NFEletronica::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

TNoXml TNFSeW_NFEletronica::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 5, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 7, 1, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 4000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  return e;
}

TNoXml TNFSeW_NFEletronica::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  Campo(*e, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  Campo(*e, tcDe2, "#20", "IssRetido", 1, 15, 1, v.ValorIssRetido, "Valor do ISS Retido");
  Campo(*e, tcDe2, "#18", "ValorIR", 1, 15, 1, v.ValorIr, "Valor do IR");
  Campo(*e, tcDe2, "#15", "ValorPis", 1, 15, 1, v.ValorPis, "Valor do PIS");
  Campo(*e, tcDe2, "#16", "ValorCofins", 1, 15, 1, v.ValorCofins, "Valor do COFINS");
  Campo(*e, tcDe2, "#19", "ValorCsll", 1, 15, 1, v.ValorCsll, "Valor do CSLL");
  Campo(*e, tcDe2, "#17", "ValorINSS", 1, 15, 1, v.ValorInss, "Valor do INSS");
  Campo(*e, tcDe2, "#21", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  Campo(*e, tcDe2, "#24", "BaseCalculo", 1, 15, 1, v.BaseCalculo,
        "Valor da Base de Cálculo do ISSQN");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, 1, NormatizarAliquota(v.Aliquota, DivAliq100),
        "Alíquota");
  Campo(*e, tcDe2, "#26", "ValorLiquidoNfse", 1, 15, 1, v.ValorLiquidoNfse,
        "Valor Liquido da NFS-e");
  return e;
}

TNoXml TNFSeW_NFEletronica::GerarTomador() {
  TNoXml e = TNFSeW_ABRASFv1::GerarTomador();
  if (e != nullptr) Anexar(*e, GerarCondicaoPagamentoTomador());
  return e;
}

TNoXml TNFSeW_NFEletronica::GerarIdentificacaoTomador() {
  const TIdentificacao& id = NFSe().Tomador.IdentificacaoTomador;
  TNoXml e = CriarElemento("IdentificacaoTomador");
  if (!id.CpfCnpj.empty()) {
    // The system takes a CPF in the Cnpj element too.
    TNoXml doc = CriarElemento("CpfCnpj");
    Campo(*doc, tcStr, "#36", "Cnpj", 11, 14, 1, rtl::OnlyNumber(id.CpfCnpj), "CPF/CNPJ");
    Anexar(*e, std::move(doc));
  }
  Campo(*e, tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador,
        id.InscricaoMunicipal, "Inscrição Municipal");
  Campo(*e, tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, id.InscricaoEstadual,
        "Inscrição Estadual");
  return e;
}

TNoXml TNFSeW_NFEletronica::GerarEnderecoTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty() && end.Numero.empty() && end.Bairro.empty() &&
      end.CodigoMunicipio.empty() && end.UF.empty() && end.CEP.empty())
    return nullptr;
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Logradouro", 1, 60, 1, end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 60, 1, end.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 1, end.Bairro, "Bairro");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 1, rtl::OnlyNumber(end.CodigoMunicipio),
        "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 2, 2, 1, end.UF, "Sigla da UF");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 1, rtl::OnlyNumber(end.CEP), "CEP");
  return e;
}

TNoXml TNFSeW_NFEletronica::GerarCondicaoPagamentoTomador() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  TNoXml e = CriarElemento("CondicaoPagamento");
  Campo(*e, tcDat, "#1", "DataVencimento", 10, 10, 1, c.DataVencimento, "Data de Vencimento");
  Campo(*e, tcStr, "#1", "InstrucaoPagamento", 1, 1000, 1, c.InstrucaoPagamento,
        "Instrução de Pagamento");
  Campo(*e, tcInt, "#1", "CodigoVencimento", 3, 3, 1, c.CodigoVencimento,
        "Código de Vencimento");
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

bool TNFSeR_NFEletronica::LerXml() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  Provider().GetConfigGeral().DetalharServico = false;
  if (Arquivo().empty()) throw ERUViNFSeException("Arquivo xml não carregado.");
  dfe::VerificarTamanhoXml(Arquivo().size());
  CarregarTabServicos(true);
  SetArquivo(NormatizarXml(Arquivo()));
  tpXML = Arquivo().find("</NFSE>") != std::string::npos ? txmlNFSe : txmlRPS;
  TDocumentoNFEletronica liberar{Document()};
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  if (Document().Root() == nullptr) throw ERUViNFSeException("Arquivo xml vazio.");
  NFSe().tpXML = tpXML;
  bool lido = true;
  if (tpXML == txmlNFSe) {
    lido = LerXmlNfse(*Document().Root());
    Provider().GetConfigGeral().DetalharServico = true;
  } else {
    lido = LerXmlRps(*Document().Root());
  }
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return lido;
}

bool TNFSeR_NFEletronica::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  if (const dfe::TRUViXmlNode* nf = Filho(&raiz, "NF")) {
    n.Numero = Texto(nf, "Numero");
    n.DataEmissao = DataHora(nf, "Data_Emissao", tcDat);
    n.IdentificacaoRps.Numero = Texto(nf, "Referencia");
    n.Servico.ItemListaServico = NormatizarItemListaServico(Texto(nf, "codigo_servico"));
    n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  }
  if (const dfe::TRUViXmlNode* t = Filho(&raiz, "Totais")) {
    v.ValorServicos = Decimal(t, "Valor_Total", dfe::tcDe4);
    v.ValorDeducoes = Decimal(t, "Deducao_Base", dfe::tcDe4);
    v.ValorIss = Decimal(t, "ISS_incluso", dfe::tcDe4);
  }
  // The system's rate at the root is the INSS one; the retention group overrides it.
  if (Filho(&raiz, "aliq_iss") != nullptr) v.AliquotaInss = Decimal(&raiz, "aliq_iss", dfe::tcDe4);
  if (const dfe::TRUViXmlNode* ret = Filho(&raiz, "Retencao")) {
    v.Aliquota = Decimal(ret, "ISS", dfe::tcDe4);
    v.AliquotaIr = Decimal(ret, "IRRF", dfe::tcDe4);
    v.AliquotaPis = Decimal(ret, "PIS", dfe::tcDe4);
    v.AliquotaCofins = Decimal(ret, "COFINS", dfe::tcDe4);
    v.AliquotaCsll = Decimal(ret, "CSLL", dfe::tcDe4);
    v.AliquotaInss = Decimal(ret, "INSS", dfe::tcDe4);
  }
  TCondicaoPagamento& c = n.CondicaoPagamento;
  if (Filho(&raiz, "InstrucaoPagamento") != nullptr)
    c.InstrucaoPagamento = Texto(&raiz, "InstrucaoPagamento");
  if (Filho(&raiz, "dt_cria") != nullptr) c.DataCriacao = DataHora(&raiz, "dt_cria", tcDat);
  if (Filho(&raiz, "dt_vecto") != nullptr) c.DataVencimento = DataHora(&raiz, "dt_vecto", tcDat);
  if (Filho(&raiz, "num_parc") != nullptr) c.QtdParcela = Inteiro(&raiz, "num_parc");
  if (const dfe::TRUViXmlNode* p = Filho(&raiz, "Prestador")) {
    TDadosPrestador& pr = n.Prestador;
    pr.RazaoSocial = Texto(p, "Nome");
    pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
    pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
    pr.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "InscricaoEstadual");
    pr.Endereco.Endereco = Texto(p, "xLgr");
    pr.Endereco.Numero = Texto(p, "Numero");
    pr.Endereco.Complemento = Texto(p, "Complemento");
    pr.Endereco.Bairro = Texto(p, "Bairro");
    pr.Endereco.xMunicipio = Texto(p, "Municipio");
    pr.Endereco.UF = Texto(p, "UF");
    pr.Contato.Email = Texto(p, "Email");
  }
  if (const dfe::TRUViXmlNode* t = Filho(&raiz, "Tomador")) {
    TDadosTomador& tom = n.Tomador;
    tom.RazaoSocial = Texto(t, "Nome");
    tom.IdentificacaoTomador.CpfCnpj = Texto(t, "CNPJ");
    tom.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "Inscr_Municipal");
    tom.IdentificacaoTomador.InscricaoEstadual = Texto(t, "Inscr_Estadual");
    tom.Endereco.Endereco = Texto(t, "xLgr");
    tom.Endereco.Numero = Texto(t, "numero");
    tom.Endereco.Complemento = Texto(t, "complemento");
    tom.Endereco.Bairro = Texto(t, "bairro");
    tom.Endereco.xMunicipio = Texto(t, "municipio");
    tom.Endereco.UF = Texto(t, "UF");
    tom.Contato.Email = Texto(t, "email_tomador");
  }
  if (const dfe::TRUViXmlNode* s = Filho(&raiz, "servico")) {
    n.Servico.ItemServico.Clear();
    for (const dfe::TRUViXmlNode* i : s->Childrens().FindAllAnyNs("item")) {
      TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
      item.Quantidade = Decimal(i, "qtde", dfe::tcDe4);
      item.Unidade = Texto(i, "unid");
      item.Descricao = ComQuebras(Texto(i, "descricao"));
      item.ValorUnitario = Decimal(i, "valor_unit", dfe::tcDe6);
      item.ValorTotal = Decimal(i, "valor", dfe::tcDe10);
    }
  }
  if (Filho(&raiz, "Assinatura") != nullptr) n.Assinatura = Texto(&raiz, "Assinatura");
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

void TNFSeR_NFEletronica::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerValores(no);
  const dfe::TRUViXmlNode* x = Filho(no, "Valores");
  if (x == nullptr || tpXML != txmlRPS) return;
  TValores& v = NFSe().Servico.Valores;
  // The RPS's IssRetido is the retained amount, not the base's code.
  v.ValorIssRetido = Decimal(x, "IssRetido");
  v.IssRetido = v.ValorIssRetido > 0 ? stRetencao : stNormal;
  v.ValorIr = Decimal(x, "ValorIR");
  v.ValorInss = Decimal(x, "ValorINSS");
  v.ValorLiquidoNfse = Decimal(x, "ValorLiquidoNfse");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

void TNFSeR_NFEletronica::LerTomadorServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerTomadorServico(no);
  const dfe::TRUViXmlNode* t = Filho(no, "Tomador");
  if (t == nullptr || tpXML != txmlRPS) return;
  TNFSe& n = NFSe();
  if (const dfe::TRUViXmlNode* doc = Filho(Filho(t, "IdentificacaoTomador"), "CpfCnpj"))
    n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cnpj");
  if (const dfe::TRUViXmlNode* end = Filho(t, "Endereco"))
    n.Tomador.Endereco.Endereco = Texto(end, "Logradouro");
  if (const dfe::TRUViXmlNode* c = Filho(t, "CondicaoPagamento")) {
    TCondicaoPagamento& cp = n.CondicaoPagamento;
    cp.DataVencimento = DataHora(c, "DataVencimento", tcDat);
    cp.InstrucaoPagamento = Texto(c, "InstrucaoPagamento");
    cp.CodigoVencimento = Inteiro(c, "CodigoVencimento");
  }
}

void TNFSeR_NFEletronica::LerIniCondicaoPagamento(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "CondicaoPagamento");
  if (!s.Existe()) return;
  TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  c.DataVencimento = s.D("DataVencimento");
  if (c.DataVencimento == 0) c.DataVencimento = rtl::Now();
  c.InstrucaoPagamento = s.S("InstrucaoPagamento");
  c.CodigoVencimento = s.I("CodigoVencimento");
}

// ---- Client ------------------------------------------------------------------------------------

TRUViNFSeXWebserviceNFEletronica::TRUViNFSeXWebserviceNFEletronica(TRUViNFSeX& owner,
                                                                   TMetodo metodo,
                                                                   const std::string& url,
                                                                   const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceNFEletronica::Token() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return ElementoXml("ws:token_nick", EscaparValorXml(e.WSChaveAcesso)) +
         ElementoXml("ws:token_pass", EscaparValorXml(e.WSChaveAutoriz));
}

std::string TRUViNFSeXWebserviceNFEletronica::Chamar(const std::string& operacao,
                                                     const std::string& conteudo,
                                                     const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar(nameSpace_ + "/" + operacao, ElementoXml("ws:" + operacao, conteudo), {},
                  {"xmlns:ws=\"" + EscaparValorXml(nameSpace_) + "\""});
}

std::string TRUViNFSeXWebserviceNFEletronica::Recepcionar(const std::string&,
                                                          const std::string& aMSG) {
  return Chamar("UploadArquivo", ElementoXml("ws:doc", aMSG) + Token(), aMSG);
}

std::string TRUViNFSeXWebserviceNFEletronica::ConsultarNFSePorRps(const std::string&,
                                                                  const std::string& aMSG) {
  return Chamar("Consulta_Ref_Detalhe", aMSG + Token(), aMSG);
}

std::string TRUViNFSeXWebserviceNFEletronica::ConsultarNFSe(const std::string&,
                                                            const std::string& aMSG) {
  return Chamar("ConsultaXmlNota", Token() + aMSG, aMSG);
}

std::string TRUViNFSeXWebserviceNFEletronica::ConsultarLinkNFSe(const std::string&,
                                                                const std::string& aMSG) {
  return Chamar("Consulta_Link", aMSG + Token(), aMSG);
}

std::string TRUViNFSeXWebserviceNFEletronica::Cancelar(const std::string&,
                                                       const std::string& aMSG) {
  return Chamar("Cancela_NFe", aMSG + Token(), aMSG);
}

std::string TRUViNFSeXWebserviceNFEletronica::TratarXmlRetornado(const std::string& aXML) {
  // Decoded once, so the escaped XML of a result becomes elements and keeps its own escapes.
  return EscaparEComercialSolto(DecodificarEntidadesXml(LimparResposta(aXML, 0)));
}

// ---- Provider ----------------------------------------------------------------------------------

void TRUViNFSeProviderNFEletronica::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaSitLote = g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  g.ServicosDisponibilizados.ConsultarLote = false;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  g.ElementosSecretos.push_back("token_pass");
  // A missing document namespace is refused by the client, so the configuration never raises.
  const std::string ns = NameSpaceDoINI(*this, true);
  if (!ns.empty()) DefinirTodosNameSpaces(ns);
  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = s.ConsultarNFSeRps = s.ConsultarNFSe = s.ConsultarLinkNFSe = s.CancelarNFSe =
      "nfse.xsd";
  s.Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderNFEletronica, TNFSeW_NFEletronica, TNFSeR_NFEletronica)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderNFEletronica::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, true);
  return std::make_unique<TRUViNFSeXWebserviceNFEletronica>(Owner(), metodo, url,
                                                            NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderNFEletronica::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"" + aNumeroLote + "\"";
}

void TRUViNFSeProviderNFEletronica::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const TResultadoNFEletronica res = ResultadoNFEletronica(raiz, "UploadArquivoResult");
    if (ResultadoVazioNFEletronica(res, r)) return;
    if (res.xml) return LerMensagensRetorno(res.no, r, "ListaMensagemRetorno", "MensagemRetorno");
    const int64_t numero = rtl::StrToInt64Def(res.texto, 0);
    r.NumeroNota = std::to_string(numero < 1 ? 0 : numero);
    if (numero < 1) abrasf::AdicionarErro(r, "", res.texto);
  });
}

void TRUViNFSeProviderNFEletronica::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse&) {
  r.ArquivoEnvio = ElementoXml("ws:referencia", EscaparValorXml(r.NumeroRps));
}

void TRUViNFSeProviderNFEletronica::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const TResultadoNFEletronica res = ResultadoNFEletronica(raiz, "Consulta_Ref_DetalheResult");
    if (ResultadoVazioNFEletronica(res, r)) return;
    if (res.xml) return LerMensagensRetorno(res.no, r, "ListaMensagemRetorno", "MensagemRetorno");
    if (res.texto.find("EMITIDA") == std::string::npos) return abrasf::AdicionarErro(r, "", res.texto);
    r.NumeroNota = rtl::OnlyNumber(res.texto);
    r.Situacao = res.texto;
  });
}

void TRUViNFSeProviderNFEletronica::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                              TNFSeParamsResponse&) {
  r.ArquivoEnvio =
      ElementoXml("ws:numNota", rtl::OnlyNumber(r.InfConsultaNFSe.NumeroIniNFSe));
}

void TRUViNFSeProviderNFEletronica::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const TResultadoNFEletronica res = ResultadoNFEletronica(raiz, "ConsultaXmlNotaResult");
    if (ResultadoVazioNFEletronica(res, r)) return;
    // A sentence in place of the XML is the system's refusal, reported as it says it.
    if (!res.xml) return abrasf::AdicionarErro(r, "", res.texto);
    LerMensagensRetorno(res.no, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* xml = abrasf::Filho(res.no, "XML");
    const std::vector<dfe::TRUViXmlNode*> notas = abrasf::Filhos(xml, "NFSE");
    if (notas.empty()) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const dfe::TRUViXmlNode* nfse : notas) {
      const std::string numero = abrasf::Texto(abrasf::Filho(nfse, "NF"), "Numero");
      TNotaFiscal* nota = numero.empty() ? nullptr : Owner().NotasFiscais().FindByNFSe(numero);
      CarregarESalvar(nota, *nfse);
    }
  });
}

void TRUViNFSeProviderNFEletronica::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  if (i.NumeroNFSe.empty())
    return abrasf::AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.NumeroRps == 0)
    return abrasf::AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  TNFSeParamsResponse p;
  GerarMsgDadosConsultaLinkNFSe(r, p);
}

void TRUViNFSeProviderNFEletronica::GerarMsgDadosConsultaLinkNFSe(
    TNFSeConsultaLinkNFSeResponse& r, TNFSeParamsResponse&) {
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  r.ArquivoEnvio = ElementoXml("ws:referencia", std::to_string(i.NumeroRps)) +
                   ElementoXml("ws:num_NF", EscaparValorXml(i.NumeroNFSe));
}

void TRUViNFSeProviderNFEletronica::TratarRetornoConsultaLinkNFSe(
    TNFSeConsultaLinkNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const TResultadoNFEletronica res = ResultadoNFEletronica(raiz, "Consulta_LinkResult");
    if (ResultadoVazioNFEletronica(res, r)) return;
    if (res.xml) return LerMensagensRetorno(res.no, r, "ListaMensagemRetorno", "MensagemRetorno");
    // A sentence, with or without digits, is no link: the system's refusal.
    if (!EnderecoHttpNFEletronica(res.texto)) return abrasf::AdicionarErro(r, "", res.texto);
    r.Link = res.texto;
  });
}

void TRUViNFSeProviderNFEletronica::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                             TNFSeParamsResponse&) {
  const TInfCancelamento& c = r.InfCancelamento;
  r.ArquivoEnvio = ElementoXml("ws:nNF", EscaparValorXml(c.NumeroNFSe)) +
                   ElementoXml("ws:motivo", EscaparValorXml(c.MotCancelamento));
}

void TRUViNFSeProviderNFEletronica::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    const TResultadoNFEletronica res = ResultadoNFEletronica(raiz, "Cancela_NFeResult");
    if (ResultadoVazioNFEletronica(res, r)) return;
    if (res.xml) return LerMensagensRetorno(res.no, r, "ListaMensagemRetorno", "MensagemRetorno");
    abrasf::AdicionarErro(r, "", res.texto);
  });
}

}  // namespace nfse
