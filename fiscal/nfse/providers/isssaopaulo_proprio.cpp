#include "fiscal/nfse/providers/isssaopaulo_proprio.h"

#include <algorithm>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

namespace {

std::string DigitosSP(const std::string& s) { return rtl::OnlyNumber(s); }

// An amount of the signature: two decimals, digits only, 15 wide.
std::string ValorSP(double v) { return ZerosAEsquerda(DigitosSP(ValorDuasCasas(v)), 15); }

// The signature's indicator of a CPF/CNPJ: none "3", a CPF "1", a CNPJ "2".
std::string IndicadorDocumentoSP(const std::string& digitos) {
  return digitos.empty() ? "3" : digitos.size() <= 11 ? "1" : "2";
}

bool TributadoNoMunicipioSP(TTipoTributacaoRPS t) {
  return t == ttTribnoMun || t == ttTribnoMunIsento || t == ttTribnoMunImune ||
         t == ttTribnoMunSuspensa;
}

// The final value charged of 2.00: the final, else the initial, else the services' value.
double ValorCobradoSP(const TValores& v) {
  if (v.ValorFinalCobrado > 0) return v.ValorFinalCobrado;
  if (v.ValorInicialCobrado > 0) return v.ValorInicialCobrado;
  return v.ValorServicos;
}

// The layout's code texts of the RPS kind and status.
std::string TipoRPSSP(TTipoRPS t) {
  return t == trRPS ? "RPS" : t == trNFConjugada ? "RPS-M" : t == trCupom ? "RPS-C" : "";
}
std::string StatusRPSSP(TStatusRPS s) { return s == srCancelado ? "C" : "N"; }

// The taxation letter in any case; a letter the table does not know is taxation in the city.
TTipoTributacaoRPS TributacaoSP(IRUViNFSeXProvider& p, const std::string& letra) {
  bool ok = false;
  const TTipoTributacaoRPS t = p.StrToTipoTributacaoRPS(ok, rtl::UpperCase(rtl::Trim(letra)));
  return ok ? t : ttTribnoMun;
}

std::string CpfOuCnpjSP(const std::string& digitos) {
  return digitos.size() == 14 ? "<CNPJ>" + digitos + "</CNPJ>" : "<CPF>" + digitos + "</CPF>";
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_ISSSaoPaulo::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  nrOcorr_ = VersaoNFSe == ve200 ? 1 : 0;
  NrOcorrCST = -1;
  NrOcorrcCredPres = -1;
  NrOcorrCSTReg = -1;
  GerargDif = false;
  GerarImovel = false;
}

std::string TNFSeW_ISSSaoPaulo::TextoAliquota(double aliquota) {
  if (aliquota <= 0) return "0";
  const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return rtl::StringReplace(rtl::FormatFloat("0.00##", NormatizarAliquota(aliquota, true), fs),
                            ",", ".", rtl::rfReplaceAll);
}

TNoXml TNFSeW_ISSSaoPaulo::GerarChaveRPS() {
  const TNFSe& n = NFSe();
  TNoXml e = CriarElemento("ChaveRPS");
  Campo(*e, tcStr, "#3", "InscricaoPrestador", 1, 11, 1,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Campo(*e, tcStr, "#4", "SerieRPS", 1, 5, 1, n.IdentificacaoRps.Serie);
  Campo(*e, tcStr, "#5", "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero);
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarCPFCNPJTomador() {
  const TIdentificacao& i = NFSe().Tomador.IdentificacaoTomador;
  const bool documento = !LetrasEDigitosMaiusculos(i.CpfCnpj).empty();
  if (VersaoNFSe != ve200) {
    if (!documento) return nullptr;
    TNoXml e = CriarElemento("CPFCNPJTomador");
    Anexar(*e, EscreverCampoCNPJCPF("#17", "#17", i.CpfCnpj, 1, true));
    return e;
  }
  if (!documento && i.Nif.empty()) return nullptr;
  TNoXml e = CriarElemento("CPFCNPJTomador");
  if (!i.CpfCnpj.empty())
    Anexar(*e, EscreverCampoCNPJCPF("#17", "#17", i.CpfCnpj, 1, true));
  else
    Campo(*e, tcStr, "#17", "NIF", 1, 40, 1, i.Nif);
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarEnderecoTomador() {
  const TEndereco& d = NFSe().Tomador.Endereco;
  TNoXml e = CriarElemento("EnderecoTomador");
  Campo(*e, tcStr, "#21", "TipoLogradouro", 1, 10, 0, d.TipoLogradouro);
  Campo(*e, tcStr, "#21", "Logradouro", 1, 50, 0, d.Endereco);
  Campo(*e, tcStr, "#21", "NumeroEndereco", 1, 9, 0, d.Numero);
  Campo(*e, tcStr, "#21", "ComplementoEndereco", 1, 30, 0, d.Complemento);
  Campo(*e, tcStr, "#21", "Bairro", 1, 50, 0, d.Bairro);
  Campo(*e, tcStr, "#21", "Cidade", 1, 10, 0, d.CodigoMunicipio);
  Campo(*e, tcStr, "#21", "UF", 1, 2, 0, d.UF);
  Campo(*e, tcStr, "#21", "CEP", 1, 8, 0, DigitosSP(d.CEP));
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarCPFCNPJIntermediario() {
  TNoXml e = CriarElemento("CPFCNPJIntermediario");
  Anexar(*e, EscreverCampoCNPJCPF("#23", "#23", NFSe().Intermediario.Identificacao.CpfCnpj, 1,
                                  true));
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarImovelObra() {
  const TNFSe& n = NFSe();
  const TDadosimovel& im = n.IBSCBS.imovel;
  if (im.cCIB.empty() && n.ConstrucaoCivil.CodigoObra.empty() && im.ender.CEP.empty() &&
      im.ender.endExt.cEndPost.empty())
    return nullptr;
  TNoXml e = CriarElemento("imovelobra");
  Campo(*e, tcStr, "#1", "inscImobFisc", 1, 30, 0, im.inscImobFisc,
        "Inscrição imobiliária fiscal");
  if (!im.cCIB.empty())
    Campo(*e, tcStr, "#1", "cCIB", 1, 8, 1, im.cCIB, "Cadastro imobiliário brasileiro");
  else if (!n.ConstrucaoCivil.CodigoObra.empty())
    Campo(*e, tcStr, "#1", "cObra", 1, 30, 1, n.ConstrucaoCivil.CodigoObra, "Código da obra");
  else
    Anexar(*e, GerarIBSCBSEndereco(im.ender));
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarIBSCBS(const TIBSCBSDPS& g) {
  // The framework's group without its imovel (switched off), then the city's imovelobra.
  TNoXml e = TNFSeWClass::GerarIBSCBS(g);
  Anexar(*e, GerarImovelObra());
  return e;
}

TNoXml TNFSeW_ISSSaoPaulo::GerarIBSCBSDest(const TDadosdaPessoa& d) {
  TNoXml e = TNFSeWClass::GerarIBSCBSDest(d);
  if (TRUViXmlNode* motivo = e->Childrens().FindAnyNs("cNaoNIF")) motivo->SetName("NaoNIF");
  return e;
}

TNosXml TNFSeW_ISSSaoPaulo::GerarIBSCBSDocumentos() {
  TNosXml nos = TNFSeWClass::GerarIBSCBSDocumentos();
  const TdocumentosCollection& docs = NFSe().IBSCBS.valores.gReeRepRes.documentos;
  for (std::size_t i = 0; i < nos.size(); ++i) {
    TRUViXmlNode* tipo = nos[i]->Childrens().FindAnyNs("tpReeRepRes");
    if (tipo == nullptr) continue;
    const int codigo =
        rtl::StrToIntDef(tpReeRepResToStr(docs.Items(static_cast<int>(i)).tpReeRepRes), 0);
    tipo->SetContent(codigo > 0 ? std::to_string(codigo) : "");
  }
  return nos;
}

bool TNFSeW_ISSSaoPaulo::GerarXml() {
  DefinirOpcoes();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  const bool v2 = VersaoNFSe == ve200;
  IRUViNFSeXProvider& p = Provider();

  TNoXml raiz = CriarElemento("RPS");
  const std::string& ns = p.GetConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const TDadosIntermediario& im = n.Intermediario;

  Campo(e, tcStr, "#1", "Assinatura", 1, 2000, 1, n.Assinatura);
  Anexar(e, GerarChaveRPS());
  Campo(e, tcStr, "#6", "TipoRPS", 1, 5, 1, TipoRPSSP(n.IdentificacaoRps.Tipo));
  Campo(e, tcDat, "#7", "DataEmissao", 10, 10, 1, n.DataEmissao);
  Campo(e, tcStr, "#8", "StatusRPS", 1, 1, 1, StatusRPSSP(n.StatusRps));
  Campo(e, tcStr, "#9", "TributacaoRPS", 1, 1, 1, p.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  if (!v2) Campo(e, tcDe2, "#10", "ValorServicos", 1, 15, 1, v.ValorServicos);
  Campo(e, tcDe2, "#11", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  Campo(e, tcDe2, "#12", "ValorPIS", 1, 15, nrOcorr_, v.ValorPis);
  Campo(e, tcDe2, "#13", "ValorCOFINS", 1, 15, nrOcorr_, v.ValorCofins);
  Campo(e, tcDe2, "#14", "ValorINSS", 1, 15, nrOcorr_, v.ValorInss);
  Campo(e, tcDe2, "#15", "ValorIR", 1, 15, nrOcorr_, v.ValorIr);
  Campo(e, tcDe2, "#16", "ValorCSLL", 1, 15, nrOcorr_, v.ValorCsll);
  Campo(e, tcStr, "#17", "CodigoServico", 1, 5, 1, DigitosSP(n.Servico.ItemListaServico));
  Campo(e, tcStr, "#18", "AliquotaServicos", 1, 6, 1, TextoAliquota(v.Aliquota));
  Campo(e, tcStr, "#19", "ISSRetido", 1, 5, 1, v.IssRetido == stRetencao ? "true" : "false");
  Anexar(e, GerarCPFCNPJTomador());
  Campo(e, tcStr, "#20", "InscricaoMunicipalTomador", 1, 8, 0,
        DigitosSP(t.IdentificacaoTomador.InscricaoMunicipal));
  Campo(e, tcStr, "#21", "InscricaoEstadualTomador", 1, 19, 0,
        DigitosSP(t.IdentificacaoTomador.InscricaoEstadual));
  Campo(e, tcStr, "#22", "RazaoSocialTomador", 1, 75, 0, t.RazaoSocial);
  Anexar(e, GerarEnderecoTomador());
  Campo(e, tcStr, "#23", "EmailTomador", 1, 75, 0, t.Contato.Email);
  if (!DigitosSP(im.Identificacao.CpfCnpj).empty()) {
    Anexar(e, GerarCPFCNPJIntermediario());
    Campo(e, tcStr, "#24", "InscricaoMunicipalIntermediario", 1, 8, 0,
          DigitosSP(im.Identificacao.InscricaoMunicipal));
    Campo(e, tcStr, "#25", "ISSRetidoIntermediario", 1, 5, 0,
          im.IssRetido == stRetencao ? "true" : "false");
    Campo(e, tcStr, "#26", "EmailIntermediario", 1, 75, 0, im.Contato.Email);
  }
  // The component's line-break mark becomes the city's "|" first; line breaks left in the
  // text then become the mark.
  Campo(e, tcStr, "#27", "Discriminacao", 1, 2000, 1,
        rtl::StringReplace(n.Servico.Discriminacao, Opcoes().QuebraLinha, "|",
                           rtl::rfReplaceAll));
  Campo(e, tcDe2, "#28", "ValorCargaTributaria", 1, 15, 0, n.Servico.ValorCargaTributaria);
  Campo(e, tcDe4, "#29", "PercentualCargaTributaria", 1, 5, 0,
        n.Servico.PercentualCargaTributaria);
  Campo(e, tcStr, "#30", "FonteCargaTributaria", 1, 10, 0, n.Servico.FonteCargaTributaria);
  Campo(e, tcStr, "#31", "CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.nCei);
  Campo(e, tcStr, "#32", "MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.nMatri);
  if (!TributadoNoMunicipioSP(n.TipoTributacaoRPS))
    Campo(e, tcStr, "#33", "MunicipioPrestacao", 1, 7, 0, n.Servico.CodigoMunicipio);
  Campo(e, tcStr, "#34", "NumeroEncapsulamento", 1, 12, 0,
        n.ConstrucaoCivil.nNumeroEncapsulamento);
  Campo(e, tcDe2, "#35", "ValorTotalRecebido", 1, 15, 0, n.Servico.ValorTotalRecebido);
  Campo(e, tcStr, "#36", "RetencaoPisCofins", 1, 1, 0, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  if (v2) Campo(e, tcDe2, "#37", "ValorFinalCobrado", 1, 15, 1, ValorCobradoSP(v));
  Campo(e, tcDe2, "#38", "ValorMulta", 1, 15, 0, v.ValorMulta);
  Campo(e, tcDe2, "#39", "ValorJuros", 1, 15, 0, v.ValorJuros);
  if (v2) {
    Campo(e, tcDe2, "#40", "ValorIPI", 1, 15, 1, v.ValorIPI);
    Campo(e, tcStr, "#41", "ExigibilidadeSuspensa", 1, 1, 1,
          n.Servico.ExigibilidadeISS == exiSuspensaProcessoAdministrativo ? "1" : "0");
  }
  Campo(e, tcStr, "#42", "NCM", 1, 15, 0, n.Servico.CodigoNCM);
  if (v2) {
    Campo(e, tcStr, "#43", "NBS", 1, 15, 1, n.Servico.CodigoNBS);
    if (!n.Servico.CodigoMunicipio.empty())
      Campo(e, tcStr, "#44", "cLocPrestacao", 7, 7, 1, n.Servico.CodigoMunicipio);
    else
      Campo(e, tcStr, "#44", "cPaisPrestacao", 2, 2, 1,
            CodigoPaisToSiglaPais(n.Servico.CodigoPais));
  }
  const TIBSCBSDPS& g = n.IBSCBS;
  if (!g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
      !g.imovel.ender.endExt.cEndPost.empty() ||
      g.valores.trib.gIBSCBS.CST != dfe::cstNenhum || !g.valores.trib.gIBSCBS.cClassTrib.empty())
    Anexar(e, GerarIBSCBS(g));
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_ISSSaoPaulo::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = TipoPelaRaiz(raiz, {"RPS"}, {"NFe"}, false);
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

void TNFSeR_ISSSaoPaulo::LerChaveNFe(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "InscricaoPrestador");
  n.Numero = Texto(no, "NumeroNFe");
  n.CodigoVerificacao = Texto(no, "CodigoVerificacao");
}

void TNFSeR_ISSSaoPaulo::LerChaveRPS(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, "InscricaoPrestador");
  n.IdentificacaoRps.Numero = Texto(no, "NumeroRPS");
  n.IdentificacaoRps.Serie = Texto(no, "SerieRPS");
  n.IdentificacaoRps.Tipo = trRPS;
  if (n.InfID.ID.empty()) n.InfID.ID = DigitosSP(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

void TNFSeR_ISSSaoPaulo::LerCPFCNPJTomador(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TIdentificacao& i = NFSe().Tomador.IdentificacaoTomador;
  i.CpfCnpj = ObterCNPJCPF(no);
  i.Nif = Texto(no, "NIF");
  bool ok = false;
  const std::string nao = Texto(no, "NaoNIF");
  if (!nao.empty()) i.cNaoNIF = StrToNaoNIF(ok, nao);
}

void TNFSeR_ISSSaoPaulo::LerEndereco(const TRUViXmlNode* no, TEndereco& e) {
  if (no == nullptr) return;
  e.TipoLogradouro = Texto(no, "TipoLogradouro");
  e.Endereco = Texto(no, "Logradouro");
  e.Numero = Texto(no, "NumeroEndereco");
  e.Complemento = Texto(no, "ComplementoEndereco");
  e.Bairro = Texto(no, "Bairro");
  e.CodigoMunicipio = Texto(no, "Cidade");
  e.UF = Texto(no, "UF");
  e.CEP = Texto(no, "CEP");
  std::string uf;
  e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_ISSSaoPaulo::LerIBSCBSDest(const TRUViXmlNode* no, TDadosdaPessoa& d) {
  if (no == nullptr) return;
  TNFSeRClass::LerIBSCBSDest(no, d);
  bool ok = false;
  const std::string nao = Texto(no, "NaoNIF");
  if (!nao.empty()) d.cNaoNIF = StrToNaoNIF(ok, nao);
}

void TNFSeR_ISSSaoPaulo::LerRetornoComplementarIBSCBS(const TRUViXmlNode* no) {
  if (no == nullptr) return;
  TIBSCBSNfse& g = NFSe().infNFSe.IBSCBS;
  struct TCampo {
    const char* tag;
    double* campo;
  };
  const TCampo campos[] = {
      {"ValorBCIBSCBS", &g.valores.vBC},
      {"ValorAliqEstadualIBS", &g.valores.uf.pIBSUF},
      {"ValorPercRedEstadualIBS", &g.valores.uf.pRedAliqUF},
      {"ValorAliqEfetivaEstadualIBS", &g.valores.uf.pAliqEfetUF},
      {"ValorAliqMunicipalIBS", &g.valores.mun.pIBSMun},
      {"ValorPercRedMunicipalIBS", &g.valores.mun.pRedAliqMun},
      {"ValorAliqEfetivaMunicipalIBS", &g.valores.mun.pAliqEfetMun},
      {"ValorAliqCBS", &g.valores.fed.pCBS},
      {"ValorPercRedCBS", &g.valores.fed.pRedAliqCBS},
      {"ValorAliqEfetivaCBS", &g.valores.fed.pAliqEfetCBS},
      {"ValorEstadualIBS", &g.totCIBS.gIBS.gIBSUFTot.vIBSUF},
      {"ValorMunicipalIBS", &g.totCIBS.gIBS.gIBSMunTot.vIBSMun},
      {"ValorIBS", &g.totCIBS.gIBS.vIBSTot},
      {"ValorCBS", &g.totCIBS.gCBS.vCBS},
      {"ValorAliqEstadualIBSCompraGov", &g.totCIBS.gTribCompraGov.pIBSUF},
      {"ValorAliqMunicipalIBSCompraGov", &g.totCIBS.gTribCompraGov.pIBSMun},
      {"ValorAliqCBSCompraGov", &g.totCIBS.gTribCompraGov.pCBS},
      {"ValorAliqEstadualRegularIBS", &g.totCIBS.gTribRegular.pAliqEfeRegIBSUF},
      {"ValorEstadualRegularIBS", &g.totCIBS.gTribRegular.vTribRegIBSUF},
      {"ValorAliqMunicipalRegularIBS", &g.totCIBS.gTribRegular.pAliqEfeRegIBSMun},
      {"ValorMunicipalRegularIBS", &g.totCIBS.gTribRegular.vTribRegIBSMun},
      {"ValorAliqRegularCBS", &g.totCIBS.gTribRegular.pAliqEfeRegCBS},
      {"ValorRegularCBS", &g.totCIBS.gTribRegular.vTribRegCBS},
  };
  for (const TCampo& c : campos) *c.campo = Decimal(no, c.tag);
}

namespace {

// Federal retentions, net value and total of both documents.
void RegraDosValoresSP(TValores& v) {
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes +
                                          v.ValorIssRetido + v.DescontoCondicionado +
                                          v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace

bool TNFSeR_ISSSaoPaulo::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = &raiz;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = false;
  n.dhRecebimento = rtl::Now();
  n.SituacaoNfse = snNormal;
  n.NumeroLote = Texto(e, "NumeroLote");
  n.DataEmissao = DataHora(e, "DataEmissaoNFe");
  n.DataEmissaoRps = DataHora(e, "DataEmissaoRPS", tcDat);
  n.Competencia = n.DataEmissao;
  if (Texto(e, "StatusNFe") == "C") {
    n.SituacaoNfse = snCancelado;
    n.NfseCancelamento.DataHora = DataHora(e, "DataCancelamento", tcDat);
  }
  n.TipoTributacaoRPS = TributacaoSP(Provider(), Texto(e, "TributacaoNFe"));
  n.OptanteSimplesNacional = Texto(e, "OpcaoSimples") == "0" ? snNao : snSim;
  const std::string item = NormatizarItemListaServico(Texto(e, "CodigoServico"));
  n.Servico.xItemListaServico = ObterDescricaoServico(item);
  n.Servico.ItemListaServico = "0" + item;
  n.Servico.Discriminacao =
      rtl::StringReplace(Texto(e, "Discriminacao"), "|", "\r\n", rtl::rfReplaceAll);
  v.ValorServicos = Decimal(e, "ValorServicos");
  v.ValorDeducoes = Decimal(e, "ValorDeducoes");
  v.Aliquota = Decimal(e, "AliquotaServicos", tcDe4) * 100;
  v.ValorIss = Decimal(e, "ValorISS");
  v.ValorPis = Decimal(e, "ValorPIS");
  v.ValorCofins = Decimal(e, "ValorCOFINS");
  v.ValorInss = Decimal(e, "ValorINSS");
  v.ValorIr = Decimal(e, "ValorIR");
  v.ValorCsll = Decimal(e, "ValorCSLL");
  v.IssRetido = Texto(e, "ISSRetido") == "false" ? stNormal : stRetencao;
  RegraDosValoresSP(v);
  n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  n.ValoresNfse.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
  v.BaseCalculo = n.ValoresNfse.BaseCalculo;
  n.ValoresNfse.Aliquota = v.Aliquota;
  n.ValoresNfse.ValorIss = v.ValorIss;

  n.Prestador.RazaoSocial = Texto(e, "RazaoSocialPrestador");
  n.Prestador.Contato.Email = Texto(e, "EmailPrestador");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "RazaoSocialTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "InscricaoEstadualTomador");
  t.Contato.Email = Texto(e, "EmailTomador");
  LerChaveNFe(Filho(e, "ChaveNFe"));
  LerChaveRPS(Filho(e, "ChaveRPS"));
  if (const TRUViXmlNode* p = Filho(e, "CPFCNPJPrestador")) {
    const std::string cnpj = Texto(p, "CNPJ");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = cnpj.empty() ? Texto(p, "CPF") : cnpj;
  }
  LerEndereco(Filho(e, "EnderecoPrestador"), n.Prestador.Endereco);
  LerCPFCNPJTomador(Filho(e, "CPFCNPJTomador"));
  LerEndereco(Filho(e, "EnderecoTomador"), t.Endereco);
  n.Servico.MunicipioIncidencia = rtl::StrToIntDef(
      TributadoNoMunicipioSP(n.TipoTributacaoRPS) ? n.Prestador.Endereco.CodigoMunicipio
                                                : t.Endereco.CodigoMunicipio,
      0);
  n.Servico.CodigoMunicipio = Texto(e, "MunicipioPrestacao");
  if (n.Servico.CodigoMunicipio.empty())
    n.Servico.CodigoMunicipio = n.Prestador.Endereco.CodigoMunicipio;
  n.ConstrucaoCivil.nNumeroEncapsulamento = Texto(e, "NumeroEncapsulamento");
  n.Servico.ValorTotalRecebido = Decimal(e, "ValorTotalRecebido");
  const std::string retencao = Texto(e, "RetencaoPisCofins");
  if (!retencao.empty()) v.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, retencao);
  n.Servico.CodigoNBS = Texto(e, "NBS");
  if (const TRUViXmlNode* g = Filho(e, "IBSCBS")) LerIBSCBS(g, n.IBSCBS);
  LerRetornoComplementarIBSCBS(Filho(e, "RetornoComplementarIBSCBS"));
  LerCampoLink();
  return true;
}

bool TNFSeR_ISSSaoPaulo::LerXmlRps(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = &raiz;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Assinatura = Texto(e, "Assinatura");
  n.DataEmissao = DataHora(e, "DataEmissao", tcDat);
  n.StatusRps = Texto(e, "StatusRPS") == "N" ? srNormal : srCancelado;
  n.TipoTributacaoRPS = TributacaoSP(Provider(), Texto(e, "TributacaoRPS"));
  LerChaveRPS(Filho(e, "ChaveRPS"));
  n.Servico.ItemListaServico = Texto(e, "CodigoServico");
  n.Servico.Discriminacao =
      rtl::StringReplace(Texto(e, "Discriminacao"), "|", "\r\n", rtl::rfReplaceAll);
  n.ValorCargaTributaria = Decimal(e, "ValorCargaTributaria");
  n.PercentualCargaTributaria = Decimal(e, "PercentualCargaTributaria", tcDe4);
  n.Servico.FonteCargaTributaria = Texto(e, "FonteCargaTributaria");
  n.Servico.MunicipioIncidencia = Inteiro(e, "MunicipioPrestacao");
  n.Servico.ValorTotalRecebido = Decimal(e, "ValorTotalRecebido");
  v.ValorServicos = Decimal(e, "ValorServicos");
  v.ValorDeducoes = Decimal(e, "ValorDeducoes");
  v.ValorPis = Decimal(e, "ValorPIS");
  v.ValorCofins = Decimal(e, "ValorCOFINS");
  v.ValorInss = Decimal(e, "ValorINSS");
  v.ValorIr = Decimal(e, "ValorIR");
  v.ValorCsll = Decimal(e, "ValorCSLL");
  v.Aliquota = Decimal(e, "AliquotaServicos", tcDe4);
  v.IssRetido = Texto(e, "ISSRetido") == "true" ? stRetencao : stNormal;
  LerCPFCNPJTomador(Filho(e, "CPFCNPJTomador"));
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "RazaoSocialTomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "InscricaoMunicipalTomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "InscricaoEstadualTomador");
  t.Contato.Email = Texto(e, "EmailTomador");
  LerEndereco(Filho(e, "EnderecoTomador"), t.Endereco);
  TDadosIntermediario& im = n.Intermediario;
  if (const TRUViXmlNode* i = Filho(e, "CPFCNPJIntermediario")) {
    const std::string cnpj = Texto(i, "CNPJ");
    im.Identificacao.CpfCnpj = cnpj.empty() ? Texto(i, "CPF") : cnpj;
  }
  im.Identificacao.InscricaoMunicipal = Texto(e, "InscricaoMunicipalIntermediario");
  im.Contato.Email = Texto(e, "EmailIntermediario");
  im.IssRetido = Texto(e, "ISSRetidoIntermediario") == "true" ? stRetencao : stNormal;
  n.ConstrucaoCivil.nCei = Texto(e, "CodigoCEI");
  n.ConstrucaoCivil.nMatri = Texto(e, "MatriculaObra");
  n.ConstrucaoCivil.nNumeroEncapsulamento = Texto(e, "NumeroEncapsulamento");
  if (const TRUViXmlNode* g = Filho(e, "IBSCBS")) LerIBSCBS(g, n.IBSCBS);
  RegraDosValoresSP(v);
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceISSSaoPaulo::TRUViNFSeXWebserviceISSSaoPaulo(TRUViNFSeX& owner,
                                                                 TMetodo metodo,
                                                                 const std::string& url,
                                                                 std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceISSSaoPaulo::CorpoPedido(const std::string& pedido,
                                                         const std::string& versao,
                                                         const std::string& mensagem) {
  return "<nfe:" + pedido + "><nfe:VersaoSchema>" + EscaparValorXml(versao) +
         "</nfe:VersaoSchema><nfe:MensagemXML>" + EscaparValorXml(mensagem) +
         "</nfe:MensagemXML></nfe:" + pedido + ">";
}

std::string TRUViNFSeXWebserviceISSSaoPaulo::Chamar(const std::string& pedido,
                                                    const std::string& acao,
                                                    const std::string& resposta,
                                                    const std::string& versao,
                                                    const std::string& mensagem) {
  SetMsgOrig(mensagem);
  return Executar(ns_ + acao, CorpoPedido(pedido, versao, mensagem), {"RetornoXML", resposta},
                  {"xmlns:nfe=\"" + EscaparValorXml(ns_) + "\""});
}

std::string TRUViNFSeXWebserviceISSSaoPaulo::Recepcionar(const std::string& c,
                                                         const std::string& m) {
  return Chamar("EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::RecepcionarSincrono(const std::string& c,
                                                                 const std::string& m) {
  return Chamar("EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::TesteEnvio(const std::string& c,
                                                        const std::string& m) {
  return Chamar("TesteEnvioLoteRPSRequest", "/ws/testeenvio", "RetornoEnvioLoteRPS", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::GerarNFSe(const std::string& c,
                                                       const std::string& m) {
  return Chamar("EnvioRPSRequest", "/ws/envioRPS", "RetornoEnvioRPS", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarSituacao(const std::string& c,
                                                               const std::string& m) {
  return Chamar("ConsultaInformacoesLoteRequest", "/ws/consultaInformacoesLote",
                "RetornoInformacoesLote", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarLote(const std::string& c,
                                                           const std::string& m) {
  return Chamar("ConsultaLoteRequest", "/ws/consultaLote", "RetornoConsulta", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarNFSePorRps(const std::string& c,
                                                                 const std::string& m) {
  return Chamar("ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarNFSe(const std::string& c,
                                                           const std::string& m) {
  return Chamar("ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarNFSeServicoPrestado(const std::string& c,
                                                                          const std::string& m) {
  return Chamar("ConsultaNFeEmitidasRequest", "/ws/consultaNFeEmitidas", "RetornoConsulta", c, m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::ConsultarNFSeServicoTomado(const std::string& c,
                                                                        const std::string& m) {
  return Chamar("ConsultaNFeRecebidasRequest", "/ws/consultaNFeRecebidas", "RetornoConsulta", c,
                m);
}
std::string TRUViNFSeXWebserviceISSSaoPaulo::Cancelar(const std::string& c, const std::string& m) {
  return Chamar("CancelamentoNFeRequest", "/ws/cancelamentoNFe", "RetornoCancelamentoNFe", c, m);
}

std::string TRUViNFSeXWebserviceISSSaoPaulo::TratarXmlRetornado(const std::string& aXML) {
  const std::string corpo = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  if (corpo.find('<') == std::string::npos) return corpo;
  // RetornoXML's text is the answer escaped once: the parser unescapes it exactly once, so
  // an "&amp;lt;" of the city's text stays "&lt;" instead of becoming markup.
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(corpo);
  const TRUViXmlNode* raiz = doc.Root();
  if (raiz == nullptr) return corpo;
  const TRUViXmlNode* retorno =
      raiz->LocalName() == "RetornoXML" ? raiz : raiz->Childrens().FindAnyNs("RetornoXML");
  if (retorno == nullptr) return corpo;  // a fault, read as such by the caller
  bool elementos = false;
  for (const TRUViXmlNode& filho : retorno->Childrens())
    elementos = elementos || filho.NodeType() == dfe::ntElement;
  return RemoverDeclaracaoXML(rtl::Trim(elementos ? retorno->InnerXml() : retorno->Content()));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderISSSaoPaulo::NameSpace() {
  return NameSpaceDoIni(ConfigWebServices(),
                        Owner().Configuracoes().WebServices().AmbienteCodigo() == 2,
                        Owner().Configuracoes().Geral().xProvedor());
}

void TRUViNFSeProviderISSSaoPaulo::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  AlteraVersao(Owner().Configuracoes().Geral().Versao());
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.QuebradeLinha = "|";
  g.ModoEnvio = meLoteAssincrono;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = s.TestarEnvio = true;
  s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.LoteGerarNFSe = a.ConsultarSituacao = a.ConsultarLote = true;
  a.ConsultarNFSeRps = a.ConsultarNFSe = a.ConsultarNFSeServicoPrestado = true;
  a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.IncluirURI = false;
  a.AssinaturaAdicional = true;
  // The namespace of the INI, when there is one: the RPS is written in it.
  const TConfigWebServices& ws = ConfigWebServices();
  const bool homologacao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  DefinirTodosNameSpaces(rtl::Trim(homologacao ? ws.Homologacao.NameSpace : ws.Producao.NameSpace));
  DefinirMsgDados();
  DefinirSchemas();
}

void TRUViNFSeProviderISSSaoPaulo::AlteraVersao(TVersaoNFSe versao) {
  if (versao == ve200) {
    versaoDFe_ = "2";
    ConfigGeral().Particularidades.AtendeReformaTributaria = true;
  } else {
    versaoDFe_ = "1";
  }
  DefinirSchemas();
  DefinirMsgDados();
}

void TRUViNFSeProviderISSSaoPaulo::DefinirMsgDados() {
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = true;
  m.GerarNSLoteRps = true;
  m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = "RPS";
  m.LoteRps.DocElemento = m.LoteRpsSincrono.DocElemento = "PedidoEnvioLoteRPS";
  m.GerarNFSe.InfElemento.clear();
  m.GerarNFSe.DocElemento = "PedidoEnvioRPS";
  m.ConsultarSituacao.InfElemento.clear();
  m.ConsultarSituacao.DocElemento = "PedidoInformacoesLote";
  m.ConsultarLote.InfElemento.clear();
  m.ConsultarLote.DocElemento = "PedidoConsultaLote";
  m.ConsultarNFSeRps.InfElemento.clear();
  m.ConsultarNFSeRps.DocElemento = "PedidoConsultaNFe";
  m.ConsultarNFSe.InfElemento.clear();
  m.ConsultarNFSe.DocElemento = "PedidoConsultaNFe";
  m.ConsultarNFSeServicoPrestado.InfElemento.clear();
  m.ConsultarNFSeServicoPrestado.DocElemento = "PedidoConsultaNFePeriodo";
  m.ConsultarNFSeServicoTomado.InfElemento.clear();
  m.ConsultarNFSeServicoTomado.DocElemento = "PedidoConsultaNFePeriodo";
  m.CancelarNFSe.InfElemento.clear();
  m.CancelarNFSe.DocElemento = "PedidoCancelamentoNFe";
  m.DadosCabecalho = versaoDFe_;
}

void TRUViNFSeProviderISSSaoPaulo::DefinirSchemas() {
  TConfigSchemas& s = ConfigSchemas();
  const auto nome = [&](const char* prefixo) { return prefixo + versaoDFe_ + ".xsd"; };
  s.Recepcionar = s.RecepcionarSincrono = s.Teste = nome("PedidoEnvioLoteRPS_v0");
  s.GerarNFSe = nome("PedidoEnvioRPS_v0");
  s.ConsultarSituacao = nome("PedidoInformacoesLote_v0");
  s.ConsultarLote = nome("PedidoConsultaLote_v0");
  s.ConsultarNFSeRps = s.ConsultarNFSe = nome("PedidoConsultaNFe_v0");
  s.ConsultarNFSeServicoPrestado = s.ConsultarNFSeServicoTomado =
      nome("PedidoConsultaNFePeriodo_v0");
  s.CancelarNFSe = nome("PedidoCancelamentoNFe_v0");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSSaoPaulo::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSSaoPaulo>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSSaoPaulo::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSSaoPaulo>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSSaoPaulo::CriarClienteWebService(
    TMetodo metodo) {
  const TConfiguracoesNFSe& conf = Owner().Configuracoes();
  std::string url;
  if (versaoDFe_ == "2" && conf.WebServices().AmbienteCodigo() != 2) {
    // Version 2 has a production address of its own, whatever the services' URLs say.
    rtl::TMemIniFile ini;
    ini.SetStrings(conf.WebServices().Params());
    url = rtl::Trim(ini.ReadString(std::to_string(conf.Geral().CodigoMunicipio()),
                                   "ProRecepcionarV2", ""));
    if (url.empty()) url = rtl::Trim(ini.ReadString(conf.Geral().xProvedor(), "ProRecepcionarV2", ""));
    if (url.empty())
      throw dfe::ERUViDFeException(
          "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor.");
  } else {
    url = URLObrigatoria(metodo);
  }
  return std::make_unique<TRUViNFSeXWebserviceISSSaoPaulo>(Owner(), metodo, url, NameSpace());
}

// ---- Signatures -----------------------------------------------------------------------------

std::string TRUViNFSeProviderISSSaoPaulo::TextoAssinaturaRps(const TNFSe& n) {
  const bool v2 = versaoDFe_ == "2";
  const TValores& v = n.Servico.Valores;
  // Five characters, not bytes: the text is signed in CP1252.
  std::string serie = rtl::UTF8Copy(n.IdentificacaoRps.Serie, 1, 5);
  serie += std::string(5 - rtl::UTF8Length(serie), ' ');
  const std::string tomador = DigitosSP(n.Tomador.IdentificacaoTomador.CpfCnpj);
  std::string texto =
      ZerosAEsquerda(DigitosSP(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal), v2 ? 12 : 8) +
      serie + ZerosAEsquerda(n.IdentificacaoRps.Numero, 12) +
      rtl::FormatDateTime("yyyymmdd", n.DataEmissao) +
      TipoTributacaoRPSToStr(n.TipoTributacaoRPS) +
      // One character per field: the situation is the StatusRPS written.
      StatusRPSSP(n.StatusRps) + (v.IssRetido == stRetencao ? "S" : "N") +
      ValorSP(v2 ? ValorCobradoSP(v) : v.ValorServicos) + ValorSP(v.ValorDeducoes) +
      ZerosAEsquerda(DigitosSP(n.Servico.ItemListaServico), 5) + IndicadorDocumentoSP(tomador) +
      ZerosAEsquerda(tomador, 14);
  const TDadosIntermediario& im = n.Intermediario;
  const std::string intermediario = DigitosSP(im.Identificacao.CpfCnpj);
  if (!intermediario.empty()) {
    texto += IndicadorDocumentoSP(intermediario) + ZerosAEsquerda(intermediario, 14) +
             (im.IssRetido == stRetencao ? "S" : "N");
    if (v2) texto += rtl::Trim(im.Identificacao.Nif);
  }
  return texto;
}

void TRUViNFSeProviderISSSaoPaulo::GerarAssinaturaRps(TNFSe& n) {
  n.Assinatura = rtl::Trim(Owner().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinaturaRps(n)),
                                                  dfe::dgstSHA1, dfe::outBase64, true));
}

std::string TRUViNFSeProviderISSSaoPaulo::TextoAssinaturaCancelamento(
    const std::string& numeroNFSe) const {
  return ZerosAEsquerda(DigitosSP(Owner().Configuracoes().Geral().Emitente().InscMun), 8) +
         ZerosAEsquerda(DigitosSP(numeroNFSe), 12);
}

// ---- Messages -------------------------------------------------------------------------------

std::string TRUViNFSeProviderISSSaoPaulo::AbrirCabecalho() const {
  return "<Cabecalho xmlns=\"\" Versao=\"" + versaoDFe_ + "\"><CPFCNPJRemetente>" +
         CpfOuCnpjSP(DigitosSP(Owner().Configuracoes().Geral().Emitente().CNPJ)) +
         "</CPFCNPJRemetente>";
}

std::string TRUViNFSeProviderISSSaoPaulo::Raiz(const std::string& elemento,
                                               const std::string& xmlns,
                                               const std::string& conteudo) const {
  return "<" + elemento + (xmlns.empty() ? "" : " xmlns=\"" + EscaparValorXml(xmlns) + "\"") +
         ">" + conteudo + "</" + elemento + ">";
}

void TRUViNFSeProviderISSSaoPaulo::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (!ConferirQuantidadeRps(r, quantidade, r.MaxRps)) return;
  rtl::TDateTime inicio = 0, fim = 0;
  double servicos = 0, deducoes = 0;
  bool transacao = false;
  std::string lista;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    TNFSe& n = nota.NFSe();
    GerarAssinaturaRps(n);
    nota.GerarXML();
    nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
    SalvarArquivoRps(nota);
    if (i == 0) {
      transacao = n.Transacao == snSim;
      inicio = fim = n.DataEmissao;
    }
    inicio = std::min(inicio, n.DataEmissao);
    fim = std::max(fim, n.DataEmissao);
    servicos += n.Servico.Valores.ValorServicos;
    deducoes += n.Servico.Valores.ValorDeducoes;
    lista += "<RPS xmlns=\"\">" + ConteudoDoElemento(RemoverDeclaracaoXML(nota.XmlRps), "RPS") +
             "</RPS>";
  }
  lista = SubstituirQuebraDeLinha(lista, "");

  const TConfigMsgDados& m = ConfigMsgDados();
  if (r.ModoEnvio == meUnitario) {
    r.ArquivoEnvio = Raiz("PedidoEnvioRPS", m.GerarNFSe.xmlns, AbrirCabecalho() + "</Cabecalho>" + lista);
    return;
  }
  std::string cabecalho = AbrirCabecalho() + "<transacao>" + (transacao ? "true" : "false") +
                          "</transacao><dtInicio>" + rtl::FormatDateTime("yyyy-mm-dd", inicio) +
                          "</dtInicio><dtFim>" + rtl::FormatDateTime("yyyy-mm-dd", fim) +
                          "</dtFim><QtdRPS>" + std::to_string(quantidade) + "</QtdRPS>";
  if (versaoDFe_ == "1")
    cabecalho += "<ValorTotalServicos>" + TotalDoLote(servicos) + "</ValorTotalServicos>" +
                 "<ValorTotalDeducoes>" + TotalDoLote(deducoes) + "</ValorTotalDeducoes>";
  r.ArquivoEnvio = Raiz("PedidoEnvioLoteRPS", m.LoteRps.xmlns, cabecalho + "</Cabecalho>" + lista);
}

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio =
      Raiz("PedidoInformacoesLote", ConfigMsgDados().ConsultarSituacao.xmlns,
           AbrirCabecalho() + ElementoEscapado("NumeroLote", r.NumeroLote) + "<InscricaoPrestador>" +
               DigitosSP(Owner().Configuracoes().Geral().Emitente().InscMun) +
               "</InscricaoPrestador></Cabecalho>");
}

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Raiz("PedidoConsultaLote", ConfigMsgDados().ConsultarLote.xmlns,
                        AbrirCabecalho() + ElementoEscapado("NumeroLote", r.NumeroLote) +
                            "</Cabecalho>");
}

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  r.ArquivoEnvio =
      Raiz("PedidoConsultaNFe", ConfigMsgDados().ConsultarNFSeRps.xmlns,
           AbrirCabecalho() + "</Cabecalho><Detalhe xmlns=\"\"><ChaveRPS><InscricaoPrestador>" +
               DigitosSP(Owner().Configuracoes().Geral().Emitente().InscMun) +
               "</InscricaoPrestador>" + ElementoEscapado("SerieRPS", r.SerieRps) +
               ElementoEscapado("NumeroRPS", r.NumeroRps) + "</ChaveRPS></Detalhe>");
}

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcServicoPrestado:
      r.Metodo = tmConsultarNFSeServicoPrestado;
      return PrepararConsultaNFSeServicoPrestado(r);
    case tcServicoTomado:
      r.Metodo = tmConsultarNFSeServicoTomado;
      return PrepararConsultaNFSeServicoTomado(r);
    case tcPorCodigoVerificacao:
      r.Metodo = tmConsultarNFSe;
      return AdicionarErro(r, "X001", abrasf::kNaoImplementado);
    default: break;
  }
  r.Metodo = tmConsultarNFSe;
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  if (c.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.ArquivoEnvio =
      Raiz("PedidoConsultaNFe", ConfigMsgDados().ConsultarNFSe.xmlns,
           AbrirCabecalho() + "</Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>" +
               DigitosSP(Owner().Configuracoes().Geral().Emitente().InscMun) +
               "</InscricaoPrestador>" + ElementoEscapado("NumeroNFe", c.NumeroIniNFSe) +
               "</ChaveNFe></Detalhe>");
}

namespace {

// Cabecalho's period fields of the issued and received queries.
std::string PeriodoSP(const TInfConsultaNFSe& c, const std::string& documento,
                      const std::string& im, bool inscricaoSempre) {
  const std::string imDigitos = rtl::OnlyNumber(im);
  return "<CPFCNPJ>" + CpfOuCnpjSP(rtl::OnlyNumber(documento)) + "</CPFCNPJ>" +
         (inscricaoSempre || !imDigitos.empty() ? "<Inscricao>" + imDigitos + "</Inscricao>"
                                                 : std::string()) +
         "<dtInicio>" + rtl::FormatDateTime("yyyy-mm-dd", c.DataInicial) + "</dtInicio><dtFim>" +
         rtl::FormatDateTime("yyyy-mm-dd", c.DataFinal) + "</dtFim><NumeroPagina>" +
         std::to_string(c.Pagina) + "</NumeroPagina>";
}

}  // namespace

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  r.Metodo = tmConsultarNFSeServicoPrestado;
  if (c.CNPJPrestador.empty()) return AdicionarErro(r, "X137", "CNPJ do Prestador não informado.");
  if (c.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  if (c.DataFinal == 0) return AdicionarErro(r, "X116", "Data Final não informada.");
  r.ArquivoEnvio = Raiz("PedidoConsultaNFePeriodo", ConfigMsgDados().ConsultarNFSe.xmlns,
                        AbrirCabecalho() + PeriodoSP(c, c.CNPJPrestador, c.IMPrestador, true) +
                            "</Cabecalho>");
}

void TRUViNFSeProviderISSSaoPaulo::PrepararConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  r.Metodo = tmConsultarNFSeServicoTomado;
  if (c.CNPJTomador.empty()) return AdicionarErro(r, "X127", "CNPJ do Tomador não informado.");
  if (c.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  if (c.DataFinal == 0) return AdicionarErro(r, "X116", "Data Final não informada.");
  r.ArquivoEnvio = Raiz("PedidoConsultaNFePeriodo", ConfigMsgDados().ConsultarNFSe.xmlns,
                        AbrirCabecalho() + PeriodoSP(c, c.CNPJTomador, c.IMTomador, false) +
                            "</Cabecalho>");
}

void TRUViNFSeProviderISSSaoPaulo::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  const std::string assinatura = rtl::Trim(
      Owner().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinaturaCancelamento(c.NumeroNFSe)),
                             dfe::dgstSHA1, dfe::outBase64, true));
  r.ArquivoEnvio =
      Raiz("PedidoCancelamentoNFe", ConfigMsgDados().CancelarNFSe.xmlns,
           AbrirCabecalho() +
               "<transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe>"
               "<InscricaoPrestador>" +
               DigitosSP(Owner().Configuracoes().Geral().Emitente().InscMun) +
               "</InscricaoPrestador><NumeroNFe>" + DigitosSP(c.NumeroNFSe) +
               "</NumeroNFe></ChaveNFe><AssinaturaCancelamento>" + assinatura +
               "</AssinaturaCancelamento></Detalhe>");
}

// ---- Answers --------------------------------------------------------------------------------

std::string TRUViNFSeProviderISSSaoPaulo::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  return t == sLoteProcessadoSucesso ? "true" : t == sLoteProcessadoErro ? "false" : "";
}

TSituacaoLoteRps TRUViNFSeProviderISSSaoPaulo::StrToSituacaoLoteRps(bool& ok,
                                                                    const std::string& s) {
  ok = true;
  if (rtl::SameText(s, "true")) return sLoteProcessadoSucesso;
  if (rtl::SameText(s, "false")) return sLoteProcessadoErro;
  ok = false;
  return sLoteProcessadoSucesso;
}

std::string TRUViNFSeProviderISSSaoPaulo::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  return t == sLoteProcessadoSucesso ? "Lote Processado com Sucesso"
         : t == sLoteProcessadoErro  ? "Lote Processado com Erro"
                                     : "";
}

void TRUViNFSeProviderISSSaoPaulo::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                       TNFSeWebserviceResponse& r,
                                                       const std::string&, const std::string&) {
  for (const TRUViXmlNode* erro : Filhos(raiz, "Erro")) {
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = abrasf::Texto(erro, "Codigo");
    i.Descricao = abrasf::Texto(erro, "Descricao");
    if (const TRUViXmlNode* chave = Filho(erro, "ChaveRPS"))
      i.Correcao = "Numero/Série Rps: " + abrasf::Texto(chave, "NumeroRPS") + "/" +
                   abrasf::Texto(chave, "SerieRPS");
  }
  for (const TRUViXmlNode* alerta : Filhos(raiz, "Alerta")) {
    const std::string descricao = abrasf::Texto(alerta, "Descricao");
    if (descricao.empty()) continue;
    TNFSeEventoCollectionItem& i = r.Alertas.New();
    i.Codigo = abrasf::Texto(alerta, "Codigo");
    i.Descricao = descricao;
    if (const TRUViXmlNode* chave = Filho(alerta, "ChaveRPS"))
      i.Correcao = "Numero/Série Rps: " + abrasf::Texto(chave, "NumeroRPS") + "/" +
                   abrasf::Texto(chave, "SerieRPS");
  }
}

namespace {

// Messages read, Sucesso from Erros and Situacao from Cabecalho/Sucesso, then `ler`.
template <class Ler>
void LerRetornoSP(TRUViNFSeProviderISSSaoPaulo& p, TNFSeWebserviceResponse& r, Ler ler) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    p.LerMensagensRetorno(&raiz, r, "", "Erro");
    r.Sucesso = r.Erros.Count() == 0;
    const TRUViXmlNode* cabecalho = Filho(&raiz, "Cabecalho");
    if (cabecalho != nullptr) r.Situacao = abrasf::Texto(cabecalho, "Sucesso");
    ler(raiz, cabecalho);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace

void TRUViNFSeProviderISSSaoPaulo::LerNotasRetornadas(const TRUViXmlNode& raiz,
                                                      TNFSeWebserviceResponse& r) {
  const std::vector<TRUViXmlNode*> nfes = Filhos(&raiz, "NFe");
  if (nfes.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (const TRUViXmlNode* nfe : nfes) {
    const std::string numero = abrasf::Texto(Filho(nfe, "ChaveNFe"), "NumeroNFe");
    const std::string rps = abrasf::Texto(Filho(nfe, "ChaveRPS"), "NumeroRPS");
    TNotaFiscal* nota = numero.empty() ? nullptr : notas.FindByNFSe(numero);
    if (nota == nullptr && !rps.empty()) nota = notas.FindByRps(rps);
    SalvarArquivoNFSe(CarregarNFSeRetornada(nota, nfe->OuterXml()));
  }
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetornoSP(*this, r, [&](TRUViXmlNode& raiz, const TRUViXmlNode* cabecalho) {
    r.NumeroLote = abrasf::Texto(Filho(cabecalho, "InformacoesLote"), "NumeroLote");
    const TRUViXmlNode* chave = Filho(&raiz, "ChaveNFeRPS");
    if (chave == nullptr) return;
    const TRUViXmlNode* rps = Filho(chave, "ChaveRPS");
    const TRUViXmlNode* nfe = Filho(chave, "ChaveNFe");
    r.SerieRps = abrasf::Texto(rps, "SerieRPS");
    r.NumeroRps = abrasf::Texto(rps, "NumeroRPS");
    r.NumeroNota = abrasf::Texto(nfe, "NumeroNFe");
    r.CodigoVerificacao = abrasf::Texto(nfe, "CodigoVerificacao");
    r.ChaveNotaNacional = abrasf::Texto(nfe, "ChaveNotaNacional");
  });
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  LerRetornoSP(*this, r, [&](TRUViXmlNode&, const TRUViXmlNode* cabecalho) {
    if (cabecalho == nullptr) return;
    bool ok = false;
    const TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, r.Situacao);
    // An unknown situation is no success.
    r.DescSituacao = ok ? SituacaoLoteRpsToDescr(s) : "";
    r.NumeroLote = abrasf::Texto(Filho(cabecalho, "InformacoesLote"), "NumeroLote");
  });
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetornoSP(*this, r, [&](TRUViXmlNode& raiz, const TRUViXmlNode*) {
    LerNotasRetornadas(raiz, r);
  });
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetornoSP(*this, r, [&](TRUViXmlNode& raiz, const TRUViXmlNode*) {
    LerNotasRetornadas(raiz, r);
  });
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.tpConsulta == tcPorCodigoVerificacao) return;
  LerRetornoSP(*this, r, [&](TRUViXmlNode& raiz, const TRUViXmlNode*) {
    LerNotasRetornadas(raiz, r);
  });
}

void TRUViNFSeProviderISSSaoPaulo::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetornoSP(*this, r, [](TRUViXmlNode&, const TRUViXmlNode*) {});
}

}  // namespace nfse
