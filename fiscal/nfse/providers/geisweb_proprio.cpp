#include "fiscal/nfse/providers/geisweb_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

#include <cctype>

namespace nfse {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;
using detail::TPar;
using detail::TextoDoPar;

namespace {

constexpr TPar<TnfseRegimeEspecialTributacao> kRegimeGeisWeb[] = {
    {"1", retSimplesNacional},
    {"2", retMicroempresarioIndividual},
    {"4", retImune},
    {"6", retOutros}};

std::string TrocarGW(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_GeisWeb::GerarXml() {
  DefinirOpcoes();
  NrOcorrfinNFSe = NrOcorrindFinal = NrOcorrcIndOp = NrOcorrtpOper = NrOcorrindDest = NrOcorrCST =
      NrOcorrcCredPres = NrOcorrCSTReg = -1;
  GerarDest = GerarImovel = GerargReeRepRes = GerargDif = false;
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("Rps", Provider().GetConfigMsgDados().LoteRps.xmlns));
  TRUViXmlNode& raiz = *Document().Root();
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const bool v101 = VersaoNFSe == ve101;

  TNoXml ident = CriarElemento("IdentificacaoRps");
  Campo(*ident, tcInt, "#1", "NumeroRps", 1, 8, 1, n.IdentificacaoRps.Numero);
  Anexar(raiz, std::move(ident));
  Campo(raiz, tcStr, "#1", "DataEmissao", 1, 10, 1,
        n.DataEmissao > 0 ? rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao) : std::string());

  TNoXml servico = CriarElemento("Servico");
  TNoXml valores = CriarElemento("Valores");
  Campo(*valores, tcDe2, "#1", "ValorServicos", 1, 13, 1, v.ValorServicos);
  Campo(*valores, tcDe2, "#1", "BaseCalculo", 1, 13, 1, v.BaseCalculo);
  Campo(*valores, tcDe2, "#1", "Aliquota", 1, 13, 1, v.Aliquota);
  Anexar(*servico, std::move(valores));
  Campo(*servico, tcStr, "#1", "CodigoServico", 1, 4, 1, rtl::OnlyNumber(n.Servico.ItemListaServico));
  Campo(*servico, tcStr, "#1", "TipoLancamento", 1, 1, 1,
        TipoLancamentoToStr(n.Servico.TipoLancamento));
  Campo(*servico, tcStr, "#1", "Discriminacao", 1, 1500, 1,
        TrocarGW(n.Servico.Discriminacao, Opcoes().QuebraLinha,
                 Provider().GetConfigGeral().QuebradeLinha));
  Campo(*servico, tcStr, "#1", "MunicipioPrestacaoServico", 1, 100, 1,
        n.Servico.MunicipioPrestacaoServico);
  Anexar(raiz, std::move(servico));

  TNoXml prestador = CriarElemento("PrestadorServico");
  TNoXml idPrest = CriarElemento("IdentificacaoPrestador");
  const TIdentificacao& ip = n.Prestador.IdentificacaoPrestador;
  Campo(*idPrest, tcStr, "#1", "CnpjCpf", 1, 14, 1, ip.CpfCnpj);
  Campo(*idPrest, tcStr, "#1", "InscricaoMunicipal", 1, 16, 1, ip.InscricaoMunicipal);
  Campo(*idPrest, tcStr, "#1", "Regime", 1, 1, 1,
        Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  Anexar(*prestador, std::move(idPrest));
  Anexar(raiz, std::move(prestador));

  const TDadosTomador& t = n.Tomador;
  TNoXml tomador = CriarElemento("TomadorServico");
  TNoXml idTom = CriarElemento("IdentificacaoTomador");
  Campo(*idTom, tcStr, "#1", "CnpjCpf", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  if (v101) {
    Campo(*idTom, tcStr, "#1", "NIF", 1, 40, 0, t.IdentificacaoTomador.Nif);
    if (t.IdentificacaoTomador.cNaoNIF != tnnNaoInformado)
      Campo(*idTom, tcStr, "#1", "NaoNIF", 1, 1, 0, NaoNIFToStr(t.IdentificacaoTomador.cNaoNIF));
  }
  Anexar(*tomador, std::move(idTom));
  Campo(*tomador, tcStr, "#1", "RazaoSocial", 1, 100, 1, t.RazaoSocial);
  TNoXml end = CriarElemento("Endereco");
  Campo(*end, tcStr, "#1", "Rua", 1, 60, 1, t.Endereco.Endereco);
  Campo(*end, tcStr, "#1", "Numero", 1, 10, 1, t.Endereco.Numero);
  Campo(*end, tcStr, "#1", "Bairro", 1, 50, 1, t.Endereco.Bairro);
  // The layout's Cidade is the municipality's code, not its name.
  Campo(*end, tcStr, "#1", "Cidade", 1, 40, 1, t.Endereco.CodigoMunicipio);
  Campo(*end, tcStr, "#1", "Estado", 1, 2, 1, t.Endereco.UF);
  Campo(*end, tcStr, "#1", "Cep", 1, 11, 1, t.Endereco.CEP);
  if (v101) {
    Campo(*end, tcStr, "#1", "Pais", 1, 11, 0, t.Endereco.xPais);
    Campo(*end, tcStr, "#1", "ProvReg", 1, 11, 0, ".");
  }
  Campo(*end, tcStr, "#1", "Telefone", 1, 11, 0, t.Contato.Telefone);
  Campo(*end, tcStr, "#1", "Email", 1, 100, 0, t.Contato.Email);
  Anexar(*tomador, std::move(end));
  Anexar(raiz, std::move(tomador));

  TNoXml orgao = CriarElemento("OrgaoGerador");
  Campo(*orgao, tcStr, "#1", "CodigoMunicipio", 1, 10, 1, n.Prestador.Endereco.CodigoMunicipio);
  Campo(*orgao, tcStr, "#1", "Uf", 1, 2, 1, n.Prestador.Endereco.UF);
  Anexar(raiz, std::move(orgao));

  TNoXml outros = CriarElemento("OutrosImpostos");
  Campo(*outros, tcDe2, "#1", "Pis", 1, 13, 1, v.ValorPis);
  Campo(*outros, tcDe2, "#1", "Cofins", 1, 13, 1, v.ValorCofins);
  Campo(*outros, tcDe2, "#1", "Csll", 1, 13, 1, v.ValorCsll);
  Campo(*outros, tcDe2, "#1", "Irrf", 1, 13, 1, v.ValorIr);
  Campo(*outros, tcDe2, "#1", "Inss", 1, 13, 1, v.ValorInss);
  Anexar(raiz, std::move(outros));

  if (v101) {
    Campo(raiz, tcStr, "#1", "NCM", 1, 10, 1, n.Servico.CodigoNCM);
    Campo(raiz, tcStr, "#1", "NBS", 1, 10, 1, n.Servico.CodigoNBS);
    Campo(raiz, tcStr, "#1", "CodigoNacional", 6, 6, 1, n.Servico.CodigoServicoNacional);
    if (n.IBSCBS.valores.trib.gIBSCBS.CST != dfe::cstNenhum) Anexar(raiz, GerarIBSCBS(n.IBSCBS));
  }
  return true;
}

TNoXml TNFSeW_GeisWeb::GerarIBSCBS(const TIBSCBSDPS& g) {
  TNoXml e = CriarElemento(TagIBSCBS);
  Anexar(*e, GerarIBSCBSValores(g.valores));
  return e;
}

TNoXml TNFSeW_GeisWeb::GerarIBSCBSValores(const Tvalorestrib& valores) {
  TNoXml e = CriarElemento("valores");
  Anexar(*e, GerarIBSCBSTrib(valores.trib));
  return e;
}

TNoXml TNFSeW_GeisWeb::GerarIBSCBSTributacao(const TgIBSCBS& g) {
  const TtotCIBS& tot = NFSe().infNFSe.IBSCBS.totCIBS;
  TNoXml e = CriarElemento("gIBSCBS");
  Campo(*e, tcStr, "#1", "cClassTrib", 6, 6, 1, g.cClassTrib);
  Campo(*e, tcDe2, "#1", "Ibs", 1, 15, 1, tot.gIBS.vIBSTot);
  Campo(*e, tcDe2, "#1", "Cbs", 1, 15, 1, tot.gCBS.vCBS);
  Anexar(*e, GerarIBSCBSTribRegular(g.gTribRegular));
  return e;
}

TNoXml TNFSeW_GeisWeb::GerarIBSCBSTribRegular(const TgTribRegular& regular) {
  TNoXml e = CriarElemento("gTribRegular");
  Campo(*e, tcStr, "#1", "cClassTribReg", 6, 6, 1, regular.cClassTribReg);
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_GeisWeb::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("Nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_GeisWeb::LerXmlNfse(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  if (const TRUViXmlNode* id = Filho(&no, "IdentificacaoNfse")) {
    n.Numero = Texto(id, "Numero");
    if (n.Numero.empty()) n.Numero = Texto(id, "NumeroNfse");
    n.CodigoVerificacao = Texto(id, "CodigoVerificacao");
    n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  }
  if (const TRUViXmlNode* id = Filho(&no, "IdentificacaoRps"))
    if (Filho(id, "NumeroRps") != nullptr) n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  n.DataEmissao = DataHora(&no, "DataEmissao", tcDatVcto);
  n.dhRecebimento = DataHora(&no, "DataLancamento", tcDatVcto);
  n.Competencia = DataHora(&no, "Competencia", tcDatVcto);
  bool ok = false;
  n.RegimeEspecialTributacao = Provider().StrToRegimeEspecialTributacao(ok, Texto(&no, "Regime"));
  LerComum(no);
  n.Link = TrocarGW(Texto(&no, "LinkConsulta"), "&amp;", "&");
  return true;
}

bool TNFSeR_GeisWeb::LerXmlRps(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  n.DataEmissao = DataHora(&no, "DataEmissao", tcDatVcto);
  if (const TRUViXmlNode* id = Filho(&no, "IdentificacaoRps"))
    if (Filho(id, "NumeroRps") != nullptr) n.IdentificacaoRps.Numero = Texto(id, "NumeroRps");
  LerComum(no);
  return true;
}

void TNFSeR_GeisWeb::LerServico(const TRUViXmlNode& no) {
  const TRUViXmlNode* s = Filho(&no, "Servico");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  if (const TRUViXmlNode* val = Filho(s, "Valores")) {
    v.ValorServicos = Decimal(val, "ValorServicos");
    v.BaseCalculo = Decimal(val, "BaseCalculo");
    v.Aliquota = Decimal(val, "Aliquota");
    v.ValorIss = Decimal(val, "IssDevido");
    v.ValorIssRetido = Decimal(val, "IssRetido");
    // INSS as the note holds it now: OutrosImpostos is read after this group.
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
  n.Servico.ItemListaServico = Texto(s, "CodigoServico");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  n.Servico.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  n.Servico.CodigoTributacaoMunicipio = n.Servico.ItemListaServico;
  n.Servico.xCodigoTributacaoMunicipio = n.Servico.xItemListaServico;
  bool ok = false;
  n.Servico.TipoLancamento = StrToTipoLancamento(ok, Texto(s, "TipoLancamento"));
  n.SituacaoNfse = n.Servico.TipoLancamento == tlCancelado ? snCancelado : snNormal;
}

void TNFSeR_GeisWeb::LerComum(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  LerServico(no);
  if (const TRUViXmlNode* p = Filho(&no, "PrestadorServico")) {
    if (const TRUViXmlNode* id = Filho(p, "IdentificacaoPrestador")) {
      n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(id, "CnpjCpf");
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    }
    n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    if (const TRUViXmlNode* e = Filho(p, "Endereco")) {
      TEndereco& d = n.Prestador.Endereco;
      d.Endereco = Texto(e, "Rua");
      d.Numero = Texto(e, "Numero");
      d.Bairro = Texto(e, "Bairro");
      d.xMunicipio = Texto(e, "Cidade");
      d.UF = Texto(e, "Estado");
      d.CEP = Texto(e, "Cep");
    }
    if (const TRUViXmlNode* c = Filho(p, "Contato")) {
      n.Prestador.Contato.Telefone = Texto(c, "Telefone");
      n.Prestador.Contato.Email = Texto(c, "Email");
    }
  }
  if (const TRUViXmlNode* t = Filho(&no, "TomadorServico")) {
    if (const TRUViXmlNode* id = Filho(t, "IdentificacaoTomador"))
      n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(id, "CnpjCpf");
    n.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    if (const TRUViXmlNode* e = Filho(t, "Endereco")) {
      TEndereco& d = n.Tomador.Endereco;
      d.Endereco = Texto(e, "Rua");
      d.Numero = Texto(e, "Numero");
      d.Bairro = Texto(e, "Bairro");
      d.xMunicipio = rtl::OnlyNumber(Texto(e, "Cidade"));
      d.UF = Texto(e, "Estado");
      d.CEP = Texto(e, "Cep");
      // The RPS carries the taker's contact inside Endereco.
      n.Tomador.Contato.Telefone = Texto(e, "Telefone");
      n.Tomador.Contato.Email = Texto(e, "Email");
    }
    if (const TRUViXmlNode* c = Filho(t, "Contato")) {
      n.Tomador.Contato.Telefone = Texto(c, "Telefone");
      n.Tomador.Contato.Email = Texto(c, "Email");
    }
  }
  if (const TRUViXmlNode* o = Filho(&no, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(o, "Uf");
  }
  if (const TRUViXmlNode* o = Filho(&no, "OutrosImpostos")) {
    TValores& v = n.Servico.Valores;
    v.ValorPis = Decimal(o, "Pis");
    v.ValorCofins = Decimal(o, "Cofins");
    v.ValorCsll = Decimal(o, "Csll");
    v.ValorIr = Decimal(o, "Irrf");
    v.ValorInss = Decimal(o, "Inss");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  n.Servico.CodigoNCM = Texto(&no, "NCM");
  n.Servico.CodigoNBS = Texto(&no, "NBS");
  n.Servico.CodigoServicoNacional = Texto(&no, "CodigoNacional");
  LerIBSCBS(&no, n.IBSCBS);
}

void TNFSeR_GeisWeb::LerIBSCBS(const TRUViXmlNode* no, TIBSCBSDPS& ibscbs) {
  const TRUViXmlNode* g = Filho(no, "IBSCBS");
  if (g == nullptr) return;
  LerIBSCBSValores(Filho(g, "valores"), ibscbs.valores);
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceGeisWeb::TRUViNFSeXWebserviceGeisWeb(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url,
                                                         std::string urnOperacoes)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      urn_(std::move(urnOperacoes)) {}

std::string TRUViNFSeXWebserviceGeisWeb::Chamar(const std::string& operacao,
                                                const std::string& interno,
                                                const std::string& acao,
                                                const std::string& resposta,
                                                const std::string& aMSG) {
  SetMsgOrig(aMSG);
  // The request document is the text of the inner element: "&" first, then "<" and ">".
  const std::string corpo = "<geis:" + operacao + " xmlns:geis=\"" + urn_ + "\"><" + interno +
                            ">" + EscaparValorXml(aMSG) + "</" + interno + "></geis:" + operacao +
                            ">";
  return Executar(urn_ + "#" + acao, corpo, {resposta, resposta},
                  {"soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TRUViNFSeXWebserviceGeisWeb::RecepcionarSincrono(const std::string&,
                                                             const std::string& m) {
  return Chamar("EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRpsResposta", m);
}
std::string TRUViNFSeXWebserviceGeisWeb::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar("ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps",
                "ConsultaLoteRpsResposta", m);
}
std::string TRUViNFSeXWebserviceGeisWeb::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("ConsultaNfseRequest", "ConsultaNfse", "ConsultaNfse", "ConsultaNfseResposta", m);
}
std::string TRUViNFSeXWebserviceGeisWeb::ConsultarLinkNFSe(const std::string&,
                                                           const std::string& m) {
  return Chamar("GeraPDFNFSeRequest", "GeraPDFNFSe", "GeraPDFNFSe", "GeraPDFNFSeResposta", m);
}
std::string TRUViNFSeXWebserviceGeisWeb::Cancelar(const std::string&, const std::string& m) {
  return Chamar("CancelaNfse", "CancelaNfse", "CancelaNfse", "CancelaNfseResposta", m);
}

std::string TRUViNFSeXWebserviceGeisWeb::TratarXmlRetornado(const std::string& aXML) {
  std::string t = aXML;
  if (t.find('<') != std::string::npos) t = ConverterXMLParaUTF8(RemoverDeclaracaoXML(t));
  t = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(t);
  t = dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(DecodificarEntidadesXml(t)));
  return rtl::Trim(TrocarGW(t, "&", "&amp;"));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderGeisWeb::UrnOperacoes(const std::string& host, int ambiente,
                                                   TVersaoNFSe versao,
                                                   const std::string& alias) {
  const std::string reforma = versao == ve101 ? "reforma/" : "";
  const std::string segmento =
      ambiente == 1 ? "producao/" + reforma + alias : "homologacao/" + reforma + "modelo";
  return "urn:https://" + host + "/" + segmento + "/webservice/GeisWebServiceImpl.php";
}

std::string TRUViNFSeProviderGeisWeb::Host() const {
  const TConfigWebServices& ws = const_cast<TRUViNFSeProviderGeisWeb*>(this)->ConfigWebServices();
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  std::string h = rtl::Trim(producao ? ws.Producao.NameSpace : ws.Homologacao.NameSpace);
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

void TRUViNFSeProviderGeisWeb::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.ModoEnvio = meLoteSincrono;
  g.Autenticacao.RequerCertificado = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.AtendeReformaTributaria = g.Versao == ve101;
  ConfigAssinar().Rps = true;
  const std::string xsd = g.Versao == ve101 ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd";
  DefinirTodosNameSpaces("http://" + Host() + "/xsd/" + xsd);
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = true;
  m.XmlRps.DocElemento = "Rps";
  m.XmlRps.InfElemento = "Rps";
  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.RecepcionarSincrono = xsd;
  s.ConsultarLote = "consulta_lote_rps.xsd";
  s.ConsultarNFSe = "consulta_nfse.xsd";
  s.CancelarNFSe = "cancela_nfse.xsd";
  s.ConsultarLinkNFSe = "baixa_nfse_pdf.xsd";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGeisWeb::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_GeisWeb>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderGeisWeb::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_GeisWeb>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGeisWeb::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const int ambiente = Owner().Configuracoes().WebServices().AmbienteCodigo();
  const std::string host = Host();
  // The vendor's host is the installer's: nothing goes out under a guessed address.
  if (host.empty())
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (ambiente == 1 ? "ProNameSpace" : "HomNameSpace") +
                             " (endereço do provedor) do provedor GeisWeb no arquivo de serviços.");
  return std::make_unique<TRUViNFSeXWebserviceGeisWeb>(
      Owner(), metodo, url,
      UrnOperacoes(host, ambiente, ConfigGeral().Versao,
                   ConfigGeral().Params.ValorParametro("AliasCidade")));
}

std::string TRUViNFSeProviderGeisWeb::CnpjEmissor() const {
  std::string s;
  for (const char c : Owner().Configuracoes().Geral().Emitente().CNPJ)
    if (std::isalnum(static_cast<unsigned char>(c))) s += c;
  return rtl::UpperCase(s);
}

std::string TRUViNFSeProviderGeisWeb::PrepararRpsParaLote(const std::string& xml) {
  return "<Rps xmlns=\"" + ConfigMsgDados().LoteRps.xmlns + "\">" + ConteudoDoElemento(xml, "Rps") +
         "</Rps>";
}

void TRUViNFSeProviderGeisWeb::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                   TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<EnviaLoteRps" + p.NameSpace + "><CnpjCpf>" + CnpjEmissor() +
                   "</CnpjCpf><NumeroLote>" + EscaparValorXml(r.NumeroLote) + "</NumeroLote>" +
                   p.Xml + "</EnviaLoteRps>";
}

void TRUViNFSeProviderGeisWeb::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                   TNFSeWebserviceResponse& r,
                                                   const std::string&, const std::string&) {
  for (const TRUViXmlNode* m : Filhos(raiz, "Msg"))
    AdicionarErro(r, Texto(m, "Erro"), Texto(m, "Status"));
}

void TRUViNFSeProviderGeisWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "Msg");
    r.Sucesso = r.Erros.Count() == 0;
    const std::vector<TRUViXmlNode*> lista = Filhos(&raiz, "Nfse");
    if (lista.empty()) {
      r.Sucesso = false;
      return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    }
    for (const TRUViXmlNode* nf : lista) {
      r.Data = abrasf::Data(nf, "DataLancamento", tcDatVcto);
      r.Link = TrocarGW(Texto(nf, "LinkConsulta"), "&amp;", "&");
      const TRUViXmlNode* id = Filho(nf, "IdentificacaoNfse");
      if (id == nullptr) continue;
      r.NumeroNota = Texto(id, "NumeroNfse");
      r.CodigoVerificacao = Texto(id, "CodigoVerificacao");
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByRps(Texto(id, "NumeroRps")), nf->OuterXml());
      nota.NFSe().Numero = r.NumeroNota;
      nota.NFSe().CodigoVerificacao = r.CodigoVerificacao;
      SalvarArquivoNFSe(nota);
    }
  });
}

void TRUViNFSeProviderGeisWeb::CarregarNotas(const TRUViXmlNode& raiz, TNFSeWebserviceResponse& r,
                                             bool rps) {
  const std::vector<TRUViXmlNode*> lista = Filhos(&raiz, rps ? "Rps" : "Nfse");
  if (lista.empty())
    return rps ? AdicionarErro(r, "X208", "Não foi retornado nenhum Rps.")
               : AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  for (const TRUViXmlNode* e : lista) {
    std::string numeroRps = Texto(Filho(e, "IdentificacaoNfse"), "NumeroRps");
    if (rps && numeroRps.empty()) numeroRps = Texto(Filho(e, "IdentificacaoRps"), "NumeroRps");
    TNotaFiscal& nota =
        CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(numeroRps), e->OuterXml());
    SalvarArquivoNFSe(nota);
  }
}

void TRUViNFSeProviderGeisWeb::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  const std::string cnpj = CnpjEmissor();
  r.ArquivoEnvio = "<ConsultaLoteRps><CnpjCpf>" + cnpj + "</CnpjCpf><Consulta><CnpjCpfPrestador>" +
                   cnpj + "</CnpjCpfPrestador><NumeroLote>" + EscaparValorXml(r.NumeroLote) +
                   "</NumeroLote></Consulta></ConsultaLoteRps>";
}

void TRUViNFSeProviderGeisWeb::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "Msg");
    r.Sucesso = r.Erros.Count() == 0;
    CarregarNotas(raiz, r, true);
  });
}

void TRUViNFSeProviderGeisWeb::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  if (rtl::OnlyNumber(i.NumeroIniNFSe) == rtl::OnlyNumber(i.NumeroFinNFSe)) i.NumeroFinNFSe.clear();
  const std::string ini = rtl::OnlyNumber(i.NumeroIniNFSe);
  const std::string fin = rtl::OnlyNumber(i.NumeroFinNFSe);
  const bool semDatas = i.DataInicial == 0 && i.DataFinal == 0;
  std::string filtro;
  if (!ini.empty() && fin.empty() && semDatas)
    filtro = "<NumeroNfse>" + ini + "</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>";
  else if (!ini.empty() && !fin.empty() && semDatas)
    filtro = "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>" + ini +
             "</NumeroInicial><NumeroFinal>" + fin + "</NumeroFinal>";
  else if (ini.empty() && fin.empty() && i.DataInicial > 0 && i.DataFinal > 0)
    filtro = "<NumeroNfse/><DtInicial>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial) +
             "</DtInicial><DtFinal>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal) +
             "</DtFinal><NumeroInicial/><NumeroFinal/>";
  const std::string cnpj = CnpjEmissor();
  r.ArquivoEnvio = "<ConsultaNfse><CnpjCpf>" + cnpj + "</CnpjCpf><Consulta><CnpjCpfPrestador>" +
                   cnpj + "</CnpjCpfPrestador>" + filtro + "<Pagina>" + std::to_string(i.Pagina) +
                   "</Pagina></Consulta></ConsultaNfse>";
}

void TRUViNFSeProviderGeisWeb::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "Msg");
    r.Sucesso = r.Erros.Count() == 0;
    CarregarNotas(raiz, r, false);
  });
}

void TRUViNFSeProviderGeisWeb::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const std::string& cnpj = Owner().Configuracoes().Geral().Emitente().CNPJ;
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  if (cnpj.empty()) return AdicionarErro(r, "X130", "Emitente.CNPJ não informado.");
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.CnpjCpfToma.empty()) return AdicionarErro(r, "X127", "CNPJ do Tomador não informado.");
  r.ArquivoEnvio = "<GeraPDFNFSe><CnpjCpf>" + EscaparValorXml(cnpj) + "</CnpjCpf><Baixa><NumeroNfse>" +
                   EscaparValorXml(i.NumeroNFSe) + "</NumeroNfse><Tomador>" +
                   EscaparValorXml(i.CnpjCpfToma) + "</Tomador></Baixa></GeraPDFNFSe>";
}

void TRUViNFSeProviderGeisWeb::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "Msg");
    r.Sucesso = r.Erros.Count() == 0;
    r.NumeroNota = Texto(&raiz, "NumeroNfse");
    r.Link = Texto(&raiz, "Link");
  });
}

void TRUViNFSeProviderGeisWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  const std::string cnpj = CnpjEmissor();
  r.ArquivoEnvio = "<CancelaNfse><CnpjCpf>" + cnpj + "</CnpjCpf><Cancela><CnpjCpfPrestador>" +
                   cnpj + "</CnpjCpfPrestador><NumeroNfse>" + EscaparValorXml(i.NumeroNFSe) +
                   "</NumeroNfse></Cancela></CancelaNfse>";
}

void TRUViNFSeProviderGeisWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "Msg");
    r.Sucesso = r.Erros.Count() == 0;
    r.NumeroLote = Texto(&raiz, "NumeroLote");
    CarregarNotas(raiz, r, false);
  });
}

std::string TRUViNFSeProviderGeisWeb::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return TextoDoPar(kRegimeGeisWeb, t);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderGeisWeb::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  for (const auto& p : kRegimeGeisWeb)
    if (rtl::SameText(std::string(p.texto), s)) {
      ok = true;
      return p.valor;
    }
  ok = false;
  return retSimplesNacional;
}

std::string TRUViNFSeProviderGeisWeb::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  switch (t) {
    case retSimplesNacional: return "1 - Simples Nacional";
    case retMicroempresarioIndividual: return "2 - Microempresário Individual (MEI)";
    case retImune: return "4 - Imune";
    case retOutros: return "6 - Outros/Sem Vinculo";
    default: return "";
  }
}

}  // namespace nfse
