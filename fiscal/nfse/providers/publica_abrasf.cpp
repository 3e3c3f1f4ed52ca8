#include "fiscal/nfse/providers/publica_abrasf.h"

#include <array>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;

namespace {

constexpr int kMaxParcelasPublica = 10;

constexpr TOperacaoMembro kOperacoesPublica[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "EnviarLoteRpsResposta"},
    {tmGerar, "GerarNfse", "", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "ConsultarNfseResposta"},
    {tmConsultarNFSe, "ConsultarNfseFaixa", "", "ConsultarNfseFaixaResposta"},
    {tmCancelarNFSe, "CancelarNfse", "", "CancelarNfseResposta"},
};

// The integer value of the text with 15 digits, zero-padded; a text that is no number is 0.
std::string Numero15Publica(const std::string& texto) {
  const long long v = rtl::StrToInt64Def(rtl::Trim(texto), 0);
  const std::string s = std::to_string(v < 0 ? 0 : v);
  return s.size() >= 15 ? s : std::string(15 - s.size(), '0') + s;
}

std::string XmlnsPublica(const std::string& ns) {
  return rtl::Trim(ns).empty() ? std::string() : " xmlns=\"" + EscaparValorXml(ns) + "\"";
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Publica::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  DivAliq100 = !Provider().GetConfigGeral().Params.TemParametro("NaoDividir100");
  NrOcorrCodigoCnae = -1;
  NrOcorrCodTribMun = -1;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrRegimeEspecialTributacao = -1;
}

TNoXml TNFSeW_Publica::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv1::GerarServico();
  const TNFSe& n = NFSe();
  Campo(*e, tcInt, "#1", "CodigoMunicipioLocalPrestacao", 7, 7, 0,
        n.Servico.CodigoMunicipioLocalPrestacao);
  Campo(*e, tcInt, "#1", "CodigoPais", 4, 4, 0, n.Prestador.Endereco.CodigoPais);
  Campo(*e, tcStr, "#1", "cNBS", 1, 10, 0, n.Servico.CodigoNBS);
  if (n.Servico.comExt.tpMoeda >= 1) Anexar(*e, GerarComExtPublica());
  return e;
}

TNoXml TNFSeW_Publica::GerarComExtPublica() {
  const TComExterior& c = NFSe().Servico.comExt;
  TNoXml e = CriarElemento("comExt");
  Campo(*e, tcStr, "#1", "mdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
  Campo(*e, tcStr, "#1", "vincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest));
  Campo(*e, tcStr, "#1", "tpMoeda", 3, 3, 1,
        rtl::IntToStrZero(CodigoMoedaToCodigoISO(c.tpMoeda), 3));
  Campo(*e, tcDe2, "#1", "vServMoeda", 1, 15, 1, c.vServMoeda);
  Campo(*e, tcStr, "#1", "mecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
  Campo(*e, tcStr, "#1", "mecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
  Campo(*e, tcStr, "#1", "movTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens));
  Campo(*e, tcStr, "#1", "nDI", 1, 12, 0, c.nDI);
  Campo(*e, tcStr, "#1", "nRE", 1, 12, 0, c.nRE);
  Campo(*e, tcInt, "#1", "mdic", 1, 1, 1, c.mdic);
  return e;
}

TNoXml TNFSeW_Publica::GerarExportacao() { return nullptr; }

TNoXml TNFSeW_Publica::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv1::GerarValores();
  const TValores& v = NFSe().Servico.Valores;
  Campo(*e, tcStr, "#1", "UnidadeServico", 1, 5, 0, v.UnidadeServico);
  Anexar(*e, GerarTributosFederaisPublica());
  if (v.tribMun.tribISSQN == tiImunidade) {
    TNoXml t = CriarElemento("tribMun");
    Campo(*t, tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeToStr(v.tribMun.tpImunidade));
    Anexar(*e, std::move(t));
  }
  return e;
}

TNoXml TNFSeW_Publica::GerarTributosFederaisPublica() {
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  if (f.vRetCP <= 0 && f.vRetIRRF <= 0 && f.vRetCSLL <= 0 && f.CST == cstVazio) return nullptr;
  TNoXml e = CriarElemento("TributosFederais");
  if (f.CST == cstVazio) return e;
  TNoXml p = CriarElemento("PisCofins");
  Campo(*p, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(f.CST));
  const bool exige = f.CST == cst04 || f.CST == cst06;
  if (exige || f.vBCPisCofins > 0 || f.pAliqPis > 0 || f.pAliqCofins > 0 || f.vPis > 0 ||
      f.vCofins > 0) {
    Campo(*p, tcDe2, "#1", "ValorBaseCalculoPisCofins", 1, 15, 0, f.vBCPisCofins);
    Campo(*p, tcDe2, "#1", "PercentualAliquotaPis", 1, 5, exige ? 1 : 0, f.pAliqPis);
    Campo(*p, tcDe2, "#1", "PercentualAliquotaCofins", 1, 5, exige ? 1 : 0, f.pAliqCofins);
    Campo(*p, tcStr, "#1", "TipoRetencaoPisCofins", 1, 1, 0,
          tpRetPisCofinsToStr(f.tpRetPisCofins));
  }
  Anexar(*e, std::move(p));
  return e;
}

TNoXml TNFSeW_Publica::GerarEnderecoTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  if (end.Endereco.empty() && end.Numero.empty() && end.Bairro.empty() &&
      end.CodigoMunicipio.empty() && end.UF.empty() && end.CEP.empty())
    return nullptr;
  const std::string municipio = rtl::OnlyNumber(end.CodigoMunicipio);
  TNoXml e = CriarElemento("Endereco");
  Campo(*e, tcStr, "#39", "Endereco", 1, 125, 0, end.Endereco, "Logradouro");
  Campo(*e, tcStr, "#40", "Numero", 1, 10, 0, end.Numero, "Número do Logradouro");
  Campo(*e, tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, end.Complemento,
        "Complemento");
  Campo(*e, tcStr, "#42", "Bairro", 1, 60, 0, end.Bairro, "Bairro");
  Campo(*e, tcStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código IBGE do município");
  Campo(*e, tcStr, "#44", "Uf", 2, 2, 0, end.UF, "Sigla da UF");
  Campo(*e, tcStr, "#45", "Cep", 8, 8, 0, rtl::OnlyNumber(end.CEP), "CEP");
  if (municipio == "9999999" || NrOcorrCodigoPaisTomador == 1)
    Campo(*e, tcInt, "#45", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, end.CodigoPais,
          "Código do País");
  Campo(*e, tcStr, "#1", "Municipio", 1, 60, 0, end.xMunicipio);
  return e;
}

TNoXml TNFSeW_Publica::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (c.Tipo != 1 && c.Tipo != 2) return nullptr;
  const TEndereco& end = c.Endereco;
  TNoXml e = CriarElemento("ConstrucaoCivil");
  Campo(*e, tcStr, "#51", "TipoIdentificacaoObra", 1, 1, 1, std::to_string(c.Tipo));
  if (c.Tipo == 2 && !rtl::Trim(c.CodigoObra).empty())
    Campo(*e, tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
  if (!rtl::Trim(c.Art).empty()) Campo(*e, tcStr, "#52", "Art", 1, 15, 1, c.Art, "Arte");
  if (c.Tipo == 1 && (!rtl::Trim(end.CEP).empty() || !rtl::Trim(end.Endereco).empty())) {
    TNoXml o = CriarElemento("EnderecoCompleto");
    Campo(*o, tcStr, "#1", "Cep", 8, 8, 1, rtl::OnlyNumber(end.CEP));
    Campo(*o, tcStr, "#1", "Logradouro", 1, 125, 1, end.Endereco);
    Campo(*o, tcStr, "#1", "Numero", 1, 10, 1, end.Numero);
    Campo(*o, tcStr, "#1", "Bairro", 1, 60, 1, end.Bairro);
    Campo(*o, tcStr, "#1", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(end.CodigoMunicipio));
    Campo(*o, tcStr, "#1", "Complemento", 0, 60, 0, end.Complemento);
    Campo(*o, tcStr, "#1", "Uf", 2, 2, 1, end.UF);
    Campo(*o, tcInt, "#1", "CodigoPais", 4, 4, 0, end.CodigoPais);
    Anexar(*e, std::move(o));
  }
  if (!rtl::Trim(end.Endereco).empty())
    Campo(*e, tcStr, "#1", "Endereco", 1, 100, 1, end.Endereco);
  if (!rtl::Trim(c.inscImobFisc).empty())
    Campo(*e, tcStr, "#1", "Cib", 1, 60, 1, c.inscImobFisc);
  return e;
}

TNoXml TNFSeW_Publica::GerarCondicaoPagamento() {
  if (NFSe().CondicaoPagamento.Parcelas.Count() == 0) return nullptr;
  TNoXml e = CriarElemento("CondicaoPagamento");
  Anexar(*e, GerarParcelas());
  return e;
}

TNosXml TNFSeW_Publica::GerarParcelas() {
  const TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  TNosXml nos;
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = parcelas.Items(i);
    TNoXml e = CriarElemento("Parcelas");
    Campo(*e, tcStr, "#55", "Condicao", 1, 15, 1, Provider().CondicaoPagToStr(p.Condicao));
    Campo(*e, tcStr, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
    Campo(*e, tcDe2, "#57", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela");
    Campo(*e, tcDat, "#56", "DataVencimento", 10, 10, 1, p.DataVencimento, "Data de vencimento");
    nos.push_back(std::move(e));
  }
  if (parcelas.Count() > kMaxParcelasPublica)
    RegistrarAlerta("#54", "Parcelas", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxParcelasPublica));
  return nos;
}

TNoXml TNFSeW_Publica::GerarDadosImovel() {
  const TDadosimovel& im = NFSe().IBSCBS.imovel;
  const TenderImovel& end = im.ender;
  if (im.cCIB.empty() && end.CEP.empty() && end.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("Imovel");
  Campo(*e, tcStr, "#1", "TipoImovel", 1, 1, 0, end.endExt.cEndPost.empty() ? "1" : "2");
  Campo(*e, tcStr, "#1", "InscImob", 1, 30, 0, im.inscImobFisc);
  Campo(*e, tcStr, "#1", "CIB", 1, 8, 0, im.cCIB);
  if (!end.CEP.empty() || !end.endExt.cEndPost.empty()) {
    TNoXml o = CriarElemento("Endereco");
    Campo(*o, tcStr, "#1", "Cep", 8, 8, 0, rtl::OnlyNumber(end.CEP));
    Campo(*o, tcStr, "#1", "Logradouro", 1, 255, 0, end.xLgr);
    Campo(*o, tcStr, "#1", "Numero", 1, 60, 0, end.nro);
    Campo(*o, tcStr, "#1", "Bairro", 1, 60, 0, end.xBairro);
    Campo(*o, tcStr, "#1", "Complemento", 1, 156, 0, end.xCpl);
    Campo(*o, tcInt, "#1", "CodigoPais", 4, 4, 0, end.endExt.cPais);
    Campo(*o, tcStr, "#1", "Uf", 2, 2, 0, end.UF);
    Campo(*o, tcStr, "#1", "DescricaoMunicipio", 1, 100, 0, end.DescricaoMunicipio);
    Campo(*o, tcInt, "#1", "CodigoMunicipio", 7, 7, 0, end.CodigoMunicipio);
    Anexar(*e, std::move(o));
  }
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

void TNFSeR_Publica::LerInfNfse(const TRUViXmlNode* no) {
  TNFSeR_ABRASFv1::LerInfNfse(no);
  LerCondicaoPagamento(no);
}

void TNFSeR_Publica::LerCondicaoPagamento(const TRUViXmlNode* no) {
  const TRUViXmlNode* c = TNFSeRClass::Filho(no, "CondicaoPagamento");
  if (c == nullptr) return;
  TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  for (const TRUViXmlNode* p : Filhos(c, "Parcelas")) {
    TParcelasCollectionItem& item = parcelas.New();
    bool ok = false;
    item.Condicao = Provider().StrToCondicaoPag(ok, Texto(p, "Condicao"));
    item.Parcela = Texto(p, "Parcela");
    item.Valor = Decimal(p, "Valor");
    item.DataVencimento = DataHora(p, "DataVencimento", tcDat);
  }
}

void TNFSeR_Publica::LerConstrucaoCivil(const TRUViXmlNode* no) {
  const TRUViXmlNode* c = TNFSeRClass::Filho(no, "ConstrucaoCivil");
  if (c == nullptr) return;
  TDadosConstrucaoCivil& cc = NFSe().ConstrucaoCivil;
  cc.Tipo = Inteiro(c, "TipoIdentificacaoObra");
  cc.CodigoObra = Texto(c, "CodigoObra");
  cc.Art = Texto(c, "Art");
  if (const TRUViXmlNode* o = TNFSeRClass::Filho(c, "EnderecoCompleto")) {
    TEndereco& end = cc.Endereco;
    end.CEP = Texto(o, "Cep");
    end.Endereco = Texto(o, "Logradouro");
    end.Numero = Texto(o, "Numero");
    end.Bairro = Texto(o, "Bairro");
    end.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    end.Complemento = Texto(o, "Complemento");
    end.UF = Texto(o, "Uf");
    end.CodigoPais = Inteiro(o, "CodigoPais");
  }
  cc.inscImobFisc = Texto(c, "Cib");
}

void TNFSeR_Publica::LerIniParcelas(const rtl::TMemIniFile& ini) {
  TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Parcelas" + rtl::IntToStrZero(i, 2));
    const std::string parcela = s.S("Parcela", "FIM");
    if (parcela == "FIM") break;
    TParcelasCollectionItem& item = parcelas.New();
    item.Parcela = parcela;
    const std::string vencimento = s.S("DataVencimento");
    item.DataVencimento = vencimento.empty() ? rtl::Now() : ini::Data(vencimento);
    item.Valor = s.N("Valor", 0);
    bool ok = false;
    item.Condicao = Provider().StrToCondicaoPag(ok, s.S("Condicao"));
  }
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebservicePublica::TRUViNFSeXWebservicePublica(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url,
                                                         std::string nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesPublica,
                                 lpQuebras | lpEntidades | lpSemDeclaracao | lpEspacos |
                                     lpSemPrefixos),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebservicePublica::Pedido(const TOperacaoMembro& o, const std::string&,
                                                const std::string& aMSG) {
  const std::string msg = o.metodo == tmCancelarNFSe
                              ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + aMSG
                              : aMSG;
  return PedidoCabecalhoDados("ns2:" + std::string(o.op), "", "XML", "", msg, cgCDATA);
}

std::string TRUViNFSeXWebservicePublica::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebservicePublica::Namespaces() {
  return {"xmlns:ns2=\"" + EscaparValorXml(ns_) + "\""};
}

TListaTextos TRUViNFSeXWebservicePublica::Tags(const TOperacaoMembro& o) {
  return {"return", o.resposta};
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderPublica::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.UseCertificateHTTP = false;
  g.CancPreencherMotivo = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.CancelarNFSe = a.LoteGerarNFSe = true;
  a.IncluirURI = true;
  const std::string ns = NameSpaceDoINI(*this, true);
  if (!rtl::Trim(ns).empty()) DefinirTodosNameSpaces(rtl::Trim(ns));
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSe.DocElemento = "ConsultarNfseFaixaEnvio";
  m.GerarNFSe.InfElemento = "InfRps";
  m.GerarNFSe.DocElemento = "Rps";
  ConfigWebServices().AtribVerLote = "versao";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderPublica, TNFSeW_Publica, TNFSeR_Publica)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPublica::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebservicePublica>(Owner(), metodo, url,
                                                       NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderPublica::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  if (t == no511) return "511 - ISS devido para outro município (Simples Nacional)";
  return TRUViNFSeProviderABRASFv1::NaturezaOperacaoDescricao(t);
}

std::string TRUViNFSeProviderPublica::MontarIdCancelamento(const std::string&, const std::string&,
                                                           const std::string& c) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? std::string() : " " + id + "=\"CANC" + c + "\"";
}

void TRUViNFSeProviderPublica::PrepararEmitir(TNFSeEmiteResponse& r) {
  ConfigAssinar().IncluirURI = true;
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASFv1::PrepararEmitir(r);
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  const std::string lista = ListaRps(ConfigAssinar().RpsGerarNFSe, "");
  r.ArquivoEnvio =
      "<GerarNfseEnvio" + XmlnsPublica(ConfigMsgDados().GerarNFSe.xmlns) + ">" + lista +
      "</GerarNfseEnvio>";
}

void TRUViNFSeProviderPublica::CarregarNFSePublica(const TRUViXmlNode& comp) {
  const TRUViXmlNode* inf = Filho(Filho(&comp, "Nfse"), "InfNfse");
  const std::string rps = Texto(Filho(inf, "IdentificacaoRps"), "Numero");
  const std::string numero = Texto(inf, "Numero");
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
  if (nota == nullptr && !numero.empty()) nota = notas.FindByNFSe(numero);
  CarregarESalvar(nota, comp);
}

void TRUViNFSeProviderPublica::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASFv1::TratarRetornoEmitir(r);
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = Texto(&raiz, "Protocolo");
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr)
      return AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    const std::vector<TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
    if (comps.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* comp : comps) CarregarNFSePublica(*comp);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderPublica::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const TRUViXmlNode* comp = Filho(Filho(&raiz, "ListaNfse"), "CompNfse");
    if (comp == nullptr) comp = Filho(&raiz, "ComplNfse");
    if (comp == nullptr) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const TRUViXmlNode* dentro = Filho(comp, "tcCompNfse");
    if (dentro == nullptr) dentro = comp;
    const TRUViXmlNode* conf = Filho(Filho(dentro, "NfseCancelamento"), "Confirmacao");
    if (Filho(conf, "DataHora") != nullptr) {
      r.Data = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
      r.DescSituacao = "Nota Cancelada";
    }
    const TRUViXmlNode* inf = Filho(Filho(dentro, "Nfse"), "InfNfse");
    if (inf != nullptr) {
      r.idNota = abrasf::Atributo(inf, "id");
      r.NumeroNota = Texto(inf, "Numero");
      r.Link = rtl::StringReplace(Texto(inf, "LinkVisualizacaoNfse"), "&amp;", "&",
                                  rtl::rfReplaceAll);
      r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    }
    CarregarNFSePublica(*comp);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderPublica::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.tpConsulta == tcServicoPrestado || i.tpConsulta == tcServicoTomado ||
      i.tpConsulta == tcPorCodigoVerificacao || i.tpConsulta == tcPorChave)
    return AdicionarErro(r, "X001", abrasf::kNaoImplementado);
  i.NumeroIniNFSe = Numero15Publica(i.NumeroIniNFSe);
  i.NumeroFinNFSe = Numero15Publica(i.NumeroFinNFSe);
  r.Metodo = tmConsultarNFSe;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + XmlnsPublica(ConfigMsgDados().ConsultarNFSe.xmlns) +
                   "><Prestador><Cnpj>" + EscaparValorXml(e.CNPJ) + "</Cnpj>" +
                   MontarTagInscricaoMunicipal(e.InscMun, "") +
                   "</Prestador><Faixa><NumeroNfseInicial>" + i.NumeroIniNFSe +
                   "</NumeroNfseInicial><NumeroNfseFinal>" + i.NumeroFinNFSe +
                   "</NumeroNfseFinal></Faixa></ConsultarNfseFaixaEnvio>";
}

void TRUViNFSeProviderPublica::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  // The number sent begins with the emission year: without the date it would be made up.
  if (c.DataEmissaoNFSe == 0)
    return AdicionarErro(r, "X122", "Data Emissão da NFSe não informada.");
  c.NumeroNFSe = Numero15Publica(c.NumeroNFSe);
  TRUViNFSeProviderABRASFv1::PrepararCancelaNFSe(r);
}

void TRUViNFSeProviderPublica::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                        TNFSeParamsResponse& p) {
  const TInfCancelamento& c = r.InfCancelamento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  // The emission year takes the place of the padded number's first four digits.
  const std::string numero =
      rtl::FormatDateTime("yyyy", c.DataEmissaoNFSe) + c.NumeroNFSe.substr(4);
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  r.ArquivoEnvio =
      "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p1 + "Pedido><" + p2 +
      "InfPedidoCancelamento" + p.IdAttr + "><" + p2 + "IdentificacaoNfse><" + p2 + "Numero>" +
      numero + "</" + p2 + "Numero><" + p2 + "Cnpj>" +
      EscaparValorXml(rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ))) + "</" + p2 + "Cnpj>" +
      MontarTagInscricaoMunicipal(e.InscMun, p2) + "<" + p2 + "CodigoMunicipio>" +
      EscaparValorXml(ConfigGeral().CodIBGE) + "</" + p2 + "CodigoMunicipio><" + p2 +
      "CodigoVerificacao>" + EscaparValorXml(c.CodVerificacao) + "</" + p2 +
      "CodigoVerificacao></" + p2 + "IdentificacaoNfse><" + p2 + "CodigoCancelamento>" +
      EscaparValorXml(c.CodCancelamento) + "</" + p2 + "CodigoCancelamento>" + p.Motivo + "</" +
      p2 + "InfPedidoCancelamento></" + p1 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

}  // namespace nfse
