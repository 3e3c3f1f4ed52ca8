#include "fiscal/nfse/providers/centi_abrasf.h"

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

namespace {

// The schema namespace of the Centi messages and the contract namespace of its service.
constexpr const char* kCentiNameSpace = "http://www.centi.com.br/files/nfse.xsd";
constexpr const char* kCentiContrato = "http://tempuri.org/";

int OcCenti(int ocorrencias) { return ocorrencias < 0 ? -1 : (ocorrencias > 1 ? 0 : ocorrencias); }

std::string NbsCenti(const std::string& codigo) {
  std::string c = codigo.size() > 9 ? codigo.substr(0, 9) : codigo;
  return std::string(9 - c.size(), '0') + c;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Centi202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoEmissao = dfe::tcDatHor;
  FormatoCompetencia = dfe::tcDatHor;
  FormatoAliq = tcDe2;
  FormatoItemListaServico = Provider().GetConfigGeral().Params.TemParametro("NaoFormatarItemServico")
                                ? filsSemFormatacao
                                : filsSemFormatacaoSemZeroEsquerda;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
  NrOcorrCodTribMun_1 = 1;
  NrOcorrIssRetido = 0;
  NrOcorrInscEstTomador_2 = 0;
  NrOcorrValorIss = NrOcorrDescCond = NrOcorrRespRetencao = NrOcorrExigibilidadeISS = -1;
  NrOcorrCodigoCNAE = NrOcorrCompetencia = NrOcorrOptanteSimplesNacional = -1;
  NrOcorrIncentCultural = -1;
}

TNoXml TNFSeW_Centi202::GerarInfDeclaracaoPrestacaoServico() {
  DefinirIDDeclaracao();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  Campo(*e, tcStr, "#4", "Id", 1, 15, OcCenti(NrOcorrID), n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, 0, n.Competencia,
        "Data e Hora de Emissão");
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarConstrucaoCivil());
  Campo(*e, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Campo(*e, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 0, p.SimNaoToStr(n.OptanteSimplesNacional),
        "Indicador do Optante pelo Simples Nacional");
  Campo(*e, tcStr, "#8", "IncentivoFiscal", 1, 1, 0, p.SimNaoToStr(n.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  if (n.CondicaoPagamento.Parcelas.Count() > 0) Anexar(*e, GerarCondicaoPagamento());
  if (!n.ConstrucaoCivil.CodigoObra.empty()) Anexar(*e, GerarDadosObra());
  if (!n.IBSCBS.imovel.cCIB.empty()) Anexar(*e, GerarDadosImovel());
  return e;
}

TNoXml TNFSeW_Centi202::GerarPrestador() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("Prestador");
  Anexar(*e, GerarCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  if (!n.ConstrucaoCivil.Endereco.CEP.empty()) Anexar(*e, GerarDadosObra());
  Campo(*e, tcStr, "#48", "RazaoSocial", 1, 115, 0, n.Prestador.RazaoSocial,
        "Razão social ou Nome");
  Campo(*e, tcStr, "#35", "InscricaoMunicipal", 1, 15, 0,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "Inscrição Municipal");
  return e;
}

TNoXml TNFSeW_Centi202::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, 0,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#32", "CodigoNbs", 9, 9, 0, NbsCenti(s.CodigoNBS));
  Campo(*e, tcStr, "#32", "CodigoINDOP", 6, 6, 0, s.INDOP);
  Campo(*e, tcStr, "#32", "CodigoClassTrib", 6, 6, 0, s.cClassTrib);
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  return e;
}

TNoXml TNFSeW_Centi202::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* tag, int oc, double x) {
    Campo(*e, tcDe2, "#13", tag, 1, 15, oc, x);
  };
  valor("ValorServicos", 1, v.ValorServicos);
  valor("ValorDeducoes", 0, v.ValorDeducoes);
  valor("ValorPis", 0, v.ValorPis);
  valor("ValorCofins", 0, v.ValorCofins);
  valor("ValorIr", 0, v.ValorIr);
  valor("ValorCsll", 0, v.ValorCsll);
  valor("OutrasRetencoes", 0, v.OutrasRetencoes);
  valor("ValorIss", 0, v.ValorIss);
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, 1, NormatizarAliquota(v.Aliquota, DivAliq100),
        "Alíquota");
  valor("DescontoIncondicionado", 0, v.DescontoIncondicionado);
  const TtribFed& f = v.tribFed;
  if (f.CST == cstVazio || f.CST == cst00 || f.CST == cst08 || f.CST == cst09) return e;
  Campo(*e, tcStr, "#13", "CstPisCofins", 2, 2, 0, CSTToStr(f.CST));
  Campo(*e, tcStr, "#13", "TpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
  valor("VlBcPisCofins", 0, f.vBCPisCofins);
  valor("PAliqPis", 0, f.pAliqPis);
  valor("PAliqCofins", 0, f.pAliqCofins);
  valor("VlRetCSLL", 0, f.vRetCSLL);
  valor("VlINSS", 0, v.ValorInss);
  return e;
}

TNoXml TNFSeW_Centi202::GerarCondicaoPagamento() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  TNoXml e = CriarElemento("CondicaoPagamento");
  Campo(*e, tcStr, "#53", "Condicao", 1, 1, 1, Provider().CondicaoPagToStr(c.Condicao));
  Campo(*e, tcInt, "#54", "QuantidadeParcela", 1, 3, 1, c.QtdParcela, "Quantidade de Parcelas");
  Anexar(*e, GerarParcelas());
  return e;
}

TNosXml TNFSeW_Centi202::GerarParcelas() {
  const TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  TNosXml nos;
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& item = parcelas[i];
    TNoXml e = CriarElemento("Parcela");
    Campo(*e, tcStr, "#55", "Parcela", 1, 3, 1, item.Parcela, "Numero da Parcela");
    Campo(*e, tcDe2, "#57", "Valor", 1, 18, 1, item.Valor, "Valor da Parcela");
    nos.push_back(std::move(e));
  }
  if (parcelas.Count() > 10)
    RegistrarAlerta("#54", "Parcela", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return nos;
}

TNoXml TNFSeW_Centi202::GerarDadosObra() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  TNoXml e = CriarElemento("DadosObra");
  Campo(*e, tcStr, "#1", "CnoObra", 1, 125, 0, c.CodigoObra);
  Campo(*e, tcStr, "#1", "CepObra", 8, 8, 1, c.Endereco.CEP);
  Campo(*e, tcStr, "#1", "LogradouroObra", 1, 125, 1, c.Endereco.Endereco);
  Campo(*e, tcStr, "#1", "NumeroObra", 1, 10, 1, c.Endereco.Numero);
  Campo(*e, tcStr, "#1", "BairroObra", 1, 60, 1, c.Endereco.Bairro);
  Campo(*e, tcStr, "#1", "ComplementoObra", 1, 60, 0, c.Endereco.Complemento);
  return e;
}

TNoXml TNFSeW_Centi202::GerarDadosImovel() {
  const TDadosimovel& i = NFSe().IBSCBS.imovel;
  TNoXml e = CriarElemento("DadosImovel");
  Campo(*e, tcStr, "#1", "Cib", 1, 8, 0, i.cCIB);
  Campo(*e, tcStr, "#1", "Cep", 1, 8, 0, i.ender.CEP);
  Campo(*e, tcStr, "#1", "Logradouro", 1, 255, 0, i.ender.xLgr);
  Campo(*e, tcStr, "#1", "Numero", 1, 60, 0, i.ender.nro);
  Campo(*e, tcStr, "#1", "Bairro", 1, 60, 0, i.ender.xBairro);
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Centi202::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  abrasf::TLiberarDocumento liberar{Document()};
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

bool TNFSeR_Centi202::LerXmlNfse(const TRUViXmlNode& no) {
  const TRUViXmlNode* nfse = Filho(&no, "Nfse");
  LerInfNfse(nfse != nullptr ? nfse : &no);
  LerCampoLink();
  return true;
}

bool TNFSeR_Centi202::LerXmlRps(const TRUViXmlNode& no) {
  LerInfDeclaracaoPrestacaoServico(&no);
  return true;
}

rtl::TDateTime TNFSeR_Centi202::LerCompetencia(const TRUViXmlNode* no) {
  return DataHora(no, "Competencia", dfe::tcDat);
}
rtl::TDateTime TNFSeR_Centi202::LerDataEmissaoRps(const TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao", dfe::tcDatHor);
}
rtl::TDateTime TNFSeR_Centi202::LerDataEmissao(const TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao", dfe::tcDatHor);
}

void TNFSeR_Centi202::LerInfNfse(const TRUViXmlNode* no) {
  const TRUViXmlNode* inf = Filho(no, "InfNfse");
  if (inf == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.InfID.ID = abrasf::Atributo(*inf, p.GetConfigGeral().Identificador);
  n.infNFSe.ID = n.InfID.ID;
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = LerDataEmissao(inf);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.IdentificacaoRps.Numero = Texto(inf, "IdentificacaoRps");
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
  n.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
  n.StatusRps = p.StrToStatusRPS(ok, Texto(inf, "Status"));
  n.InformacoesComplementares = Texto(inf, "Observacao");
  n.Servico.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(inf, "IssRetido"));
  LerValoresNfse(inf);
  if (const TRUViXmlNode* decl = Filho(inf, "DeclaracaoPrestacaoServico"))
    LerInfDeclaracaoPrestacaoServico(decl);
  LerConstrucaoCivil(inf);
  LerDadosNotaNacional(inf);
}

void TNFSeR_Centi202::LerValoresNfse(const TRUViXmlNode* inf) {
  const TRUViXmlNode* vn = Filho(inf, "ValoresNfse");
  if (vn == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.ValoresNfse.BaseCalculo = Decimal(vn, "BaseCalculo");
  n.ValoresNfse.Aliquota = Decimal(vn, "Aliquota", tcDe4);
  n.ValoresNfse.ValorIss = Decimal(vn, "ValorIss");
  n.ValoresNfse.ValorLiquidoNfse = Decimal(vn, "ValorLiquidoNfse");
  v.AliquotaIr = Decimal(vn, "AliquotaIr");
  v.AliquotaInss = Decimal(vn, "AliquotaInss");
  v.AliquotaPis = Decimal(vn, "AliquotaPis");
  v.AliquotaCofins = Decimal(vn, "AliquotaCofins");
  v.AliquotaCsll = Decimal(vn, "AliquotaCsll");
  v.ValorIr = Decimal(vn, "ValorIr");
  v.ValorInss = Decimal(vn, "ValorInss");
  v.ValorPis = Decimal(vn, "ValorPis");
  v.ValorCofins = Decimal(vn, "ValorCofins");
  v.ValorCsll = Decimal(vn, "ValorCsll");
  v.ValorServicos = Decimal(vn, "ValorServicos");
  v.DescontoIncondicionado = Decimal(vn, "DescontoIncondicionado");
  v.DescontoCondicionado = Decimal(vn, "DescontoCondicionado");
  TtribFed& f = v.tribFed;
  bool ok = false;
  std::string cst = Texto(vn, "CstPisCofins");
  if (cst.empty()) cst = Texto(vn, "CST");
  f.CST = StrToCST(ok, cst);
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(vn, "tpRetPisCofins"));
  f.vBCPisCofins = Decimal(vn, "VlBcPisCofins");
  f.pAliqPis = Decimal(vn, "PAliqPis");
  f.pAliqCofins = Decimal(vn, "PAliqCofins");
  f.vCofins = Decimal(vn, "ValorCofins");
  f.vPis = Decimal(vn, "ValorPis");
  f.vRetCSLL = Decimal(vn, "vRetCSLL");
  if (f.vRetCSLL <= 0) f.vRetCSLL = Decimal(vn, "VlRetCSLL");
  v.BaseCalculo = n.ValoresNfse.BaseCalculo;
  v.Aliquota = n.ValoresNfse.Aliquota;
  v.ValorIss = n.ValoresNfse.ValorIss;
  v.ValorLiquidoNfse = n.ValoresNfse.ValorLiquidoNfse;
  if (v.ValorLiquidoNfse > 0 && v.ValorServicos <= 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.RetencoesFederais = v.ValorIr + v.ValorInss + v.ValorPis + v.ValorCofins + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::LerInfDeclaracaoPrestacaoServico(const TRUViXmlNode* no) {
  const TRUViXmlNode* decl = Filho(no, "InfDeclaracaoPrestacaoServico");
  if (decl == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  LerRps(decl);
  n.Competencia = LerCompetencia(decl);
  LerServico(decl);
  LerPrestador(decl);
  LerTomador(decl);
  LerIntermediario(decl);
  LerConstrucaoCivil(decl);
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, Texto(decl, "RegimeEspecialTributacao"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(decl, "IncentivoFiscal"));
  if (n.InformacoesComplementares.empty()) {
    const std::string t = rtl::StringReplace(Texto(decl, "InformacoesComplementares"),
                                             "&lt;br&gt;", QuebradeLinha, rtl::rfReplaceAll);
    n.InformacoesComplementares = ComQuebras(t);
  }
}

void TNFSeR_Centi202::LerRps(const TRUViXmlNode* decl) {
  const TRUViXmlNode* rps = Filho(decl, "Rps");
  if (rps == nullptr) rps = decl;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  const auto ident = [&](const TRUViXmlNode* g, TIdentificacaoRps& destino) {
    if (g == nullptr) return;
    destino.Numero = Texto(g, "Numero");
    destino.Serie = Texto(g, "Serie");
    destino.Tipo = p.StrToTipoRPS(ok, Texto(g, "Tipo"));
  };
  ident(Filho(rps, "IdentificacaoRps"), n.IdentificacaoRps);
  n.DataEmissaoRps = LerDataEmissaoRps(rps);
  n.StatusRps = p.StrToStatusRPS(ok, Texto(rps, "Status"));
  if (n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
  ident(Filho(rps, "RpsSubstituido"), n.RpsSubstituido);
}

void TNFSeR_Centi202::LerServico(const TRUViXmlNode* decl) {
  const TRUViXmlNode* s = Filho(decl, "Servico");
  if (s == nullptr) return;
  TDadosServico& d = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  LerValores(s);
  d.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
  const std::string resp = Texto(s, "ResponsavelRetencao");
  d.ResponsavelRetencao = resp.empty() ? rtNenhum : p.StrToResponsavelRetencao(ok, resp);
  d.CodigoNBS = Texto(s, "CodigoNbs");
  d.INDOP = Texto(s, "CodigoINDOP");
  d.cClassTrib = Texto(s, "CodigoClassTrib");
  d.xItemListaServico = ObterDescricaoServico(d.ItemListaServico.substr(0, 5));
  d.CodigoCnae = Texto(s, "CodigoCnae");
  d.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  d.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  d.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  d.CodigoPais = Inteiro(s, "CodigoPais");
  d.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
  d.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
  d.NumeroProcesso = Texto(s, "NumeroProcesso");
  TValores& v = d.Valores;
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                       v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_Centi202::LerValores(const TRUViXmlNode* servico) {
  const TRUViXmlNode* e = Filho(servico, "Valores");
  if (e == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  v.ValorServicos = Decimal(e, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(e, "ValorDeducoes");
  struct TImposto {
    const char* aliquota;
    const char* retido;
    const char* valor;
    double* campoAliquota;
    TnfseSimNao* campoRetido;
    double* campoValor;
  };
  const TImposto impostos[] = {
      {"AliquotaPis", "RetidoPis", "ValorPis", &v.AliquotaPis, &v.RetidoPis, &v.ValorPis},
      {"AliquotaCofins", "RetidoCofins", "ValorCofins", &v.AliquotaCofins, &v.RetidoCofins,
       &v.ValorCofins},
      {"AliquotaInss", "RetidoInss", "ValorInss", &v.AliquotaInss, &v.RetidoInss, &v.ValorInss},
      {"AliquotaIr", "RetidoIr", "ValorIr", &v.AliquotaIr, &v.RetidoIr, &v.ValorIr},
      {"AliquotaCsll", "RetidoCsll", "ValorCsll", &v.AliquotaCsll, &v.RetidoCsll, &v.ValorCsll},
  };
  for (const TImposto& i : impostos) {
    if (*i.campoAliquota == 0) *i.campoAliquota = Decimal(e, i.aliquota);
    *i.campoRetido = p.StrToSimNao(ok, Texto(e, i.retido));
    if (*i.campoValor == 0) *i.campoValor = Decimal(e, i.valor);
  }
  if (v.ValorIss == 0) v.ValorIss = Decimal(e, "ValorIss");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.OutrasRetencoes = Decimal(e, "OutrasRetencoes");
  if (n.ValoresNfse.BaseCalculo == 0) {
    v.BaseCalculo = Decimal(e, "BaseCalculo");
    n.ValoresNfse.BaseCalculo = v.BaseCalculo;
  }
  if (n.ValoresNfse.ValorIss == 0) {
    v.ValorIss = Decimal(e, "ValorIss");
    n.ValoresNfse.ValorIss = v.ValorIss;
  }
  if (v.Aliquota == 0) v.Aliquota = Decimal(e, "Aliquota", tcDe4);
  if (n.ValoresNfse.ValorLiquidoNfse == 0) {
    v.ValorLiquidoNfse = Decimal(e, "ValorLiquidoNfse");
    n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  }
  v.DescontoCondicionado = Decimal(e, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(e, "DescontoIncondicionado");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::LerEndereco(const TRUViXmlNode* end, bool comPais, TEndereco& d) {
  if (end == nullptr) return;
  d.Endereco = Texto(end, "Endereco");
  d.Numero = Texto(end, "Numero");
  d.Complemento = Texto(end, "Complemento");
  d.Bairro = Texto(end, "Bairro");
  d.CodigoMunicipio = Texto(end, "CodigoMunicipio");
  d.UF = Texto(end, "Uf");
  if (comPais) d.CodigoPais = Inteiro(end, "CodigoPais");
  d.CEP = Texto(end, "Cep");
  std::string uf;
  d.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(d.CodigoMunicipio, 0), uf);
  if (d.UF.empty()) d.UF = uf;
}

void TNFSeR_Centi202::LerPrestador(const TRUViXmlNode* decl) {
  const TRUViXmlNode* pr = Filho(decl, "Prestador");
  if (pr == nullptr) return;
  TDadosPrestador& d = NFSe().Prestador;
  const TRUViXmlNode* ident = Filho(pr, "IdentificacaoPrestador");
  const TRUViXmlNode* origem = ident != nullptr ? ident : pr;
  d.IdentificacaoPrestador.CpfCnpj = Texto(origem, "Cnpj");
  if (d.IdentificacaoPrestador.CpfCnpj.empty()) {
    const TRUViXmlNode* doc = Filho(origem, "CpfCnpj");
    d.IdentificacaoPrestador.CpfCnpj = Texto(doc, "Cpf");
    if (d.IdentificacaoPrestador.CpfCnpj.empty())
      d.IdentificacaoPrestador.CpfCnpj = Texto(doc, "Cnpj");
  }
  d.IdentificacaoPrestador.InscricaoMunicipal = Texto(origem, "InscricaoMunicipal");
  if (ident == nullptr && d.RazaoSocial.empty())
    d.RazaoSocial = rtl::StringReplace(Texto(pr, "RazaoSocial"), "&amp;", "&", rtl::rfReplaceAll);
  LerEndereco(Filho(pr, "Endereco"), true, d.Endereco);
  if (const TRUViXmlNode* c = Filho(pr, "Contato")) {
    d.Contato.Telefone = Texto(c, "Telefone");
    d.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_Centi202::LerTomador(const TRUViXmlNode* decl) {
  const TRUViXmlNode* t = Filho(decl, "TomadorServico");
  if (t == nullptr) t = Filho(decl, "Tomador");
  if (t == nullptr) return;
  TDadosTomador& d = NFSe().Tomador;
  d.RazaoSocial = rtl::StringReplace(Texto(t, "RazaoSocial"), "&amp;", "&", rtl::rfReplaceAll);
  const TRUViXmlNode* ident = Filho(t, "IdentificacaoTomador");
  if (ident != nullptr) {
    const TRUViXmlNode* doc = Filho(ident, "CpfCnpj");
    d.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cpf");
    if (d.IdentificacaoTomador.CpfCnpj.empty()) d.IdentificacaoTomador.CpfCnpj = Texto(doc, "Cnpj");
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(ident, "InscricaoMunicipal");
    d.IdentificacaoTomador.InscricaoEstadual = Texto(ident, "InscricaoEstadual");
    if (d.RazaoSocial.empty()) d.RazaoSocial = Texto(ident, "RazaoSocial");
  }
  for (const TRUViXmlNode* origem : {ident, t}) {
    if (origem == nullptr) continue;
    LerEndereco(Filho(origem, "Endereco"), false, d.Endereco);
    if (const TRUViXmlNode* c = Filho(origem, "Contato")) {
      d.Contato.Telefone = Texto(c, "Telefone");
      d.Contato.Email = Texto(c, "Email");
    }
  }
}

void TNFSeR_Centi202::LerIntermediario(const TRUViXmlNode* decl) {
  const TRUViXmlNode* i = Filho(decl, "Intermediario");
  if (i == nullptr) return;
  TDadosIntermediario& d = NFSe().Intermediario;
  d.RazaoSocial = Texto(i, "RazaoSocial");
  const TRUViXmlNode* doc = Filho(i, "CpfCnpj");
  d.Identificacao.CpfCnpj = Texto(doc, "Cpf");
  if (d.Identificacao.CpfCnpj.empty()) d.Identificacao.CpfCnpj = Texto(doc, "Cnpj");
  d.Identificacao.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
}

void TNFSeR_Centi202::LerConstrucaoCivil(const TRUViXmlNode* no) {
  const TRUViXmlNode* c = Filho(no, "ConstrucaoCivil");
  if (c == nullptr) return;
  NFSe().ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
  NFSe().ConstrucaoCivil.Art = Texto(c, "Art");
}

void TNFSeR_Centi202::LerDadosNotaNacional(const TRUViXmlNode* inf) {
  const TRUViXmlNode* d = Filho(inf, "DadosNotaNacional");
  if (d == nullptr) return;
  TNFSe& n = NFSe();
  TIBSCBSNfse& i = n.infNFSe.IBSCBS;
  i.valores.uf.pIBSUF = Decimal(d, "AliqotaIBS");
  i.valores.fed.pCBS = Decimal(d, "AliquotaCBS");
  i.totCIBS.gIBS.gIBSUFTot.vIBSUF = Decimal(d, "ValorIBS");
  i.totCIBS.gCBS.vCBS = Decimal(d, "ValorCBS");
  n.ChaveAcesso = Texto(d, "ChaveAcessoNacional");
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceCenti202::Acao(const std::string& operacao) const {
  const bool homologacao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  return std::string(kCentiContrato) + operacao + (homologacao ? "Homologacao" : "");
}

std::string TRUViNFSeXWebserviceCenti202::Chamar(const std::string& operacao,
                                                 const std::string& msg,
                                                 const std::string& resposta) {
  SetMsgOrig(msg);
  return Executar(Acao(operacao), msg, {resposta}, {});
}

std::string TRUViNFSeXWebserviceCenti202::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar("IServiceNfse/GerarNfse", aMSG, "GerarNfseResposta");
}
std::string TRUViNFSeXWebserviceCenti202::ConsultarNFSePorRps(const std::string&,
                                                              const std::string& aMSG) {
  return Chamar("IServiceNfse/ConsultarNfseRps", aMSG, "ConsultarNfseRpsResposta");
}
std::string TRUViNFSeXWebserviceCenti202::Cancelar(const std::string&, const std::string& aMSG) {
  return Chamar("IServiceNfse/CancelarNfse", aMSG, "CancelarNfseResposta");
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderCenti202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.CancPreencherCodVerificacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  // The login travels in every body; saved copies keep neither part of it.
  g.ElementosSecretos = {"usuario", "senha"};
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  DefinirTodosNameSpaces(kCentiNameSpace);
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderCenti202::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Centi202>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderCenti202::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Centi202>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCenti202::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceCenti202>(Owner(), metodo, URLObrigatoria(metodo),
                                                        "POST", "application/json");
}

void TRUViNFSeProviderCenti202::PrepararEmitir(TNFSeEmiteResponse& r) {
  dfe::TDFeSSL& ssl = Owner().SSL();
  const dfe::TSSLC14NMode anterior = ssl.SSLC14NMode();
  ssl.SetSSLC14NMode(dfe::cmC14N_EXCLUSIVE);
  try {
    TRUViNFSeProviderABRASFv2::PrepararEmitir(r);
  } catch (...) {
    ssl.SetSSLC14NMode(anterior);
    throw;
  }
  ssl.SetSSLC14NMode(anterior);
}

void TRUViNFSeProviderCenti202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const TInfCancelamento& c = r.InfCancelamento;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string cnpj = rtl::OnlyAlphaNum(e.CNPJ);
  const std::string doc = cnpj.size() == 14 ? "Cnpj" : "Cpf";
  const std::string im = rtl::Trim(e.InscMun);
  const std::string motivo = rtl::Trim(c.MotCancelamento);
  r.ArquivoEnvio =
      "<CancelarNfseEnvio" + p.NameSpace + "><Pedido><InfPedidoCancelamento><IdentificacaoNfse>" +
      "<Numero>" + EscaparValorXml(c.NumeroNFSe) + "</Numero><CpfCnpj><" + doc + ">" +
      EscaparValorXml(cnpj) + "</" + doc + "></CpfCnpj>" +
      (im.empty() ? "" : "<InscricaoMunicipal>" + EscaparValorXml(im) + "</InscricaoMunicipal>") +
      "<CodigoMunicipio>" +
      std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio()) + "</CodigoMunicipio>" +
      p.CodigoVerificacao +
      (motivo.empty() ? ""
                      : "<DescricaoCancelamento>" + EscaparValorXml(motivo) +
                            "</DescricaoCancelamento>") +
      "<Id>" + EscaparValorXml(c.ChaveNFSe) + "</Id></IdentificacaoNfse><CodigoCancelamento>" +
      EscaparValorXml(c.CodCancelamento) +
      "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void TRUViNFSeProviderCenti202::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = abrasf::Texto(&raiz, "Protocolo");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    const TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) {
      abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
      return;
    }
    LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
    const std::vector<TRUViXmlNode*> comps = abrasf::Filhos(lista, "CompNfse");
    if (comps.empty()) {
      abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* inf = abrasf::Filho(abrasf::Filho(comp, "Nfse"), "InfNfse");
      r.NumeroNota = abrasf::Texto(inf, "Numero");
      r.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
      r.idNota = abrasf::Atributo(inf, "Id");
      const std::string rps = abrasf::Texto(inf, "IdentificacaoRps");
      TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(rps);
      CarregarESalvar(nota, *comp);
    }
  });
}

void TRUViNFSeProviderCenti202::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) {
      abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
      return;
    }
    const TRUViXmlNode* comp = abrasf::Filho(lista, "CompNfse");
    const TRUViXmlNode* nfse = abrasf::Filho(comp, "Nfse");
    if (nfse == nullptr) {
      abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    if (const TRUViXmlNode* canc = abrasf::Filho(comp, "NfseCancelamento")) {
      const TRUViXmlNode* conf =
          abrasf::PrimeiroFilho(canc, {"Confirmacao", "ConfirmacaoCancelamento"});
      r.DataCanc = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
      if (r.DataCanc > 0) r.DescSituacao = "Nota Cancelada";
    }
    const TRUViXmlNode* inf = abrasf::Filho(nfse, "InfNfse");
    r.NumeroNota = abrasf::Texto(inf, "Numero");
    r.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (nota == nullptr) nota = notas.FindByRps(abrasf::Texto(inf, "IdentificacaoRps"));
    CarregarESalvar(nota, *comp);
  });
}

void TRUViNFSeProviderCenti202::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const TRUViXmlNode* lista = abrasf::Filho(&raiz, "ListaNfse");
    if (lista == nullptr) {
      abrasf::AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
      return;
    }
    const TRUViXmlNode* comp = abrasf::Filho(lista, "CompNfse");
    if (comp == nullptr) {
      abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    const TRUViXmlNode* inf = abrasf::Filho(abrasf::Filho(comp, "Nfse"), "InfNfse");
    if (inf == nullptr) return;
    const std::string status = abrasf::Texto(inf, "Status");
    if (status == "2" || status == "3") {
      r.RetCancelamento.Sucesso = "Sim";
      r.RetCancelamento.Situacao = "Cancelado";
    } else {
      abrasf::AdicionarErro(r, "X204", "Confirmação do Cancelamento não encontrada.");
    }
  });
}

std::string TRUViNFSeProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case stRetencao: return "1";
    case stNormal: return "2";
    default: return "";
  }
}

TnfseSituacaoTributaria TRUViNFSeProviderCenti202::StrToSituacaoTributaria(bool& ok,
                                                                          const std::string& s) {
  ok = true;
  if (s == "0") return stNormal;
  if (s == "1") return stRetencao;
  if (s == "2") return stSubstituicao;
  if (s.empty()) return stNenhum;
  ok = false;
  return stNormal;
}

std::string TRUViNFSeProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case stRetencao: return "1 - Sim";
    case stNormal: return "0 - Não";
    case stSubstituicao: return "2 - Substituição";
    default: return "";
  }
}

TnfseSimNao TRUViNFSeProviderCenti202::StrToSimNao(bool& ok, const std::string& s) {
  ok = true;
  const std::string u = rtl::UpperCase(s);
  if (u == "S") return snSim;
  if (u == "N" || u.empty()) return snNao;
  ok = false;
  return snSim;
}

}  // namespace nfse
