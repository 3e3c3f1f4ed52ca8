// Giss's RPS writer and document reader.
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/providers/giss_abrasf.h"
#include "fiscal/nfse/providers/tributos_dps_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

}  // namespace

// ---- Writer ------------------------------------------------------------------------------------

void TNFSeW_Giss204::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  NrOcorrCodigoPaisServico = 0;
  NrOcorrValTotTrib = 0;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrCodigoPaisTomador = -1;
  NrOcorrcCredPres = -1;
  NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = 1;
  NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = NrOcorrCodigoServicoNacional = -1;
  NrOcorrExigibilidadeISS = 1;
  GerarDest = GerarImovel = GerarTribRegular = GerargDif = false;
  GerarAtividadeEventoAposIncentivoFiscal = true;
  TagTomador = "TomadorServico";
}

TNoXml TNFSeW_Giss204::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  const TDocDeducaoCollection& docs = NFSe().Servico.Valores.DocDeducao;
  for (int i = 0; i < docs.Count(); ++i) Anexar(*e, GerarDeducao(docs.Items(i)));
  return e;
}

TNoXml TNFSeW_Giss204::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  if (!GerarTagServicos) return e;

  Campo(*e, tcStr, "#20", "IssRetido", 1, 1, 1, p.SituacaoTributariaToStr(s.Valores.IssRetido),
        "Indicador de ISS Retido");
  Campo(*e, tcStr, "#21", "ResponsavelRetencao", 1, 1, 0,
        p.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  Campo(*e, tcStr, "#29", "ItemListaServico", 1, 8, 1,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, tcStr, "#30", "CodigoCnae", 1, 9, 0, rtl::OnlyNumber(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(*e, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, tcStr, "#32", "CodigoNbs", 1, 9, 0, s.CodigoNBS,
        "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)");
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  Anexar(*e, GerarCodigoPaisServico());
  Campo(*e, tcInt, "#36", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS, 1,
        rtl::StrToInt(p.ExigibilidadeISSToStr(s.ExigibilidadeISS)),
        "Indicador da Exigibilidade do ISS");
  Campo(*e, tcInt, "#37", "IdentifNaoExigibilidade", 1, 4, 0,
        rtl::StrToIntDef(s.IdentifNaoExigibilidade, 0), "Indicador da não Exigibilidade do ISS");
  Campo(*e, tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia,
        "Municipio de Incidencia");
  Campo(*e, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  if (s.comExt.vServMoeda > 0) Anexar(*e, GerarComExtDPS(*this, s.comExt));
  return e;
}

TNoXml TNFSeW_Giss204::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv2::GerarValores();
  Anexar(*e, GerarTrib());
  if (RpsTemIBSCBS(NFSe().IBSCBS)) Anexar(*e, GerarIBSCBS(NFSe().IBSCBS));
  return e;
}

TNoXml TNFSeW_Giss204::GerarTrib() {
  TNoXml e = CriarElemento("trib");
  Anexar(*e, GerarTribFed());
  Anexar(*e, GerarTotTrib());
  return e;
}

// "tribFed", empty without a CST; its "piscofins" carries the values when one is set or the
// CST (04, 06) requires the rates.
TNoXml TNFSeW_Giss204::GerarTribFed() {
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  TNoXml e = CriarElemento("tribFed");
  if (f.CST == cstVazio) return e;
  TNoXml p = CriarElemento("piscofins");
  Campo(*p, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(f.CST));
  const bool aliquotas = f.CST == cst04 || f.CST == cst06;
  if (aliquotas || f.vBCPisCofins > 0 || f.pAliqPis > 0 || f.pAliqCofins > 0 || f.vPis > 0 ||
      f.vCofins > 0) {
    Campo(*p, tcDe2, "#1", "vBCPisCofins", 1, 15, 0, f.vBCPisCofins);
    Campo(*p, tcDe2, "#1", "pAliqPis", 1, 5, aliquotas ? 1 : 0, f.pAliqPis);
    Campo(*p, tcDe2, "#1", "pAliqCofins", 1, 5, aliquotas ? 1 : 0, f.pAliqCofins);
    Campo(*p, tcDe2, "#1", "vPis", 1, 15, 0, f.vPis);
    Campo(*p, tcDe2, "#1", "vCofins", 1, 15, 0, f.vCofins);
  }
  Campo(*p, tcStr, "#1", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
  Anexar(*e, std::move(p));
  return e;
}

// "totTrib": indTotTrib "0" alone when the taxes are not told; else the three percentages in
// "pTotTrib", or the Simples Nacional one.
TNoXml TNFSeW_Giss204::GerarTotTrib() {
  const TtotTrib& t = NFSe().Servico.Valores.totTrib;
  TNoXml e = CriarElemento("totTrib");
  if (t.indTotTrib == indNao) {
    Campo(*e, tcStr, "#1", "indTotTrib", 1, 1, 1, indTotTribToStr(t.indTotTrib));
    return e;
  }
  if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0) {
    TNoXml p = CriarElemento("pTotTrib");
    Campo(*p, tcDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed);
    Campo(*p, tcDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst);
    Campo(*p, tcDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun);
    Anexar(*e, std::move(p));
  } else {
    Campo(*e, tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN);
  }
  return e;
}

TNoXml TNFSeW_Giss204::GerarIBSCBSValores(const Tvalorestrib& valores) {
  TNoXml e = TNFSeW_ABRASFv2::GerarIBSCBSValores(valores);
  AnexarLocalidadeIBSCBS(*this, *e, NFSe().infNFSe.IBSCBS);
  return e;
}

TNoXml TNFSeW_Giss204::GerarEvento() {
  const TEvento& ev = NFSe().Servico.Evento;
  if (ev.idAtvEvt.empty() && ev.xNome.empty()) return nullptr;
  TNoXml e = CriarElemento("Evento");
  if (!ev.idAtvEvt.empty()) Campo(*e, tcStr, "#1", "IdentificacaoEvento", 1, 30, 1, ev.idAtvEvt);
  Campo(*e, tcStr, "#2", "DescricaoEvento", 1, 255, 0, ev.xNome);
  return e;
}

// A foreign address with a postal code but no street still carries the postal data, in a
// group of its own, rather than losing it.
TNoXml TNFSeW_Giss204::GerarEnderecoExteriorTomador() {
  const TEndereco& end = NFSe().Tomador.Endereco;
  TNoXml e = TNFSeW_ABRASFv2::GerarEnderecoExteriorTomador();
  if (end.CEP.empty()) return e;
  if (!e) e = CriarElemento("EnderecoExterior");
  Campo(*e, tcStr, "#1", "cEndPost", 1, 11, 1, end.CEP);
  Campo(*e, tcStr, "#1", "xCidade", 1, 60, 1, end.xMunicipio);
  Campo(*e, tcStr, "#1", "xEstProvReg", 1, 60, 1, end.UF);
  return e;
}

TNoXml TNFSeW_Giss204::CodigoPaisISO(const char* id, int ocorrencias, int codigoPais) {
  if (ocorrencias < 0) return nullptr;
  return EscreverCampo(tcInt, id, "CodigoPais", 4, 4, ocorrencias,
                       CodigoPaisToCodigoISO(codigoPais), "Código do País");
}

TNoXml TNFSeW_Giss204::GerarCodigoPaisServico() {
  return CodigoPaisISO("#35", NrOcorrCodigoPaisServico, NFSe().Servico.CodigoPais);
}
TNoXml TNFSeW_Giss204::GerarCodigoPaisEndereco() {
  return CodigoPaisISO("#44", NrOcorrCodigoPaisTomador, NFSe().Tomador.Endereco.CodigoPais);
}
TNoXml TNFSeW_Giss204::GerarCodigoPaisEnderecoExterior() {
  return CodigoPaisISO("#38", 0, NFSe().Tomador.Endereco.CodigoPais);
}

// One deduction document: its kind and description, the document (a municipal NFS-e first,
// then an NF-e by its key, else any other), the supplier, the date and the two values.
TNoXml TNFSeW_Giss204::GerarDeducao(const TDocDeducaoCollectionItem& d) {
  TNoXml e = CriarElemento("Deducao");
  Campo(*e, tcStr, "#1", "TipoDeducao", 1, 2, 1, Provider().tpDedRedToStr(d.tpDedRed));
  Campo(*e, tcStr, "#2", "DescricaoDeducao", 1, 150, 0, d.xDescOutDed);

  TNoXml doc = CriarElemento("IdentificacaoDocumentoDeducao");
  if (!d.NFSeMun.cMunNFSeMun.empty()) {
    TNoXml g = CriarElemento("IdentificacaoNfse");
    Campo(*g, tcInt, "#1", "CodigoMunicipioGerador", 1, 7, 1, d.NFSeMun.cMunNFSeMun);
    Campo(*g, tcInt, "#2", "NumeroNfse", 1, 15, 1, d.NFSeMun.nNFSeMun);
    Campo(*g, tcStr, "#3", "CodigoVerificacao", 1, 9, 0, d.NFSeMun.cVerifNFSeMun);
    Anexar(*doc, std::move(g));
  } else if (!d.chNFe.empty()) {
    TNoXml g = CriarElemento("IdentificacaoNfe");
    Campo(*g, tcInt, "#1", "NumeroNfe", 1, 9, 1, d.nDocFisc);
    Campo(*g, tcStr, "#2", "UfNfe", 2, 2, 1, dfe::CodigoUFToUF(dfe::UFDaChave(d.chNFe)));
    // The 44-digit key as text: as an integer it would not convert and be left out.
    Campo(*g, tcStr, "#3", "ChaveAcessoNfe", 44, 44, 0, rtl::OnlyNumber(d.chNFe));
    Anexar(*doc, std::move(g));
  } else {
    TNoXml g = CriarElemento("OutroDocumento");
    Campo(*g, tcStr, "#1", "IdentificacaoDocumento", 1, 255, 1, d.nDoc);
    Anexar(*doc, std::move(g));
  }
  Anexar(*e, std::move(doc));

  const TInfoPessoa& f = d.fornec;
  TNoXml dados = CriarElemento("DadosFornecedor");
  if (!f.Identificacao.Nif.empty()) {
    TNoXml g = CriarElemento("FornecedorExterior");
    Campo(*g, tcStr, "#1", "NifFornecedor", 1, 40, 0, f.Identificacao.Nif);
    Campo(*g, tcInt, "#2", "CodigoPais", 4, 4, 1, f.Endereco.CodigoPais);
    Anexar(*dados, std::move(g));
  } else {
    TNoXml g = CriarElemento("IdentificacaoFornecedor");
    Anexar(*g, GerarCPFCNPJ(f.Identificacao.CpfCnpj));
    Anexar(*dados, std::move(g));
  }
  Anexar(*e, std::move(dados));

  Campo(*e, tcDat, "#3", "DataEmissao", 10, 10, 1, d.dtEmiDoc);
  Campo(*e, tcDe2, "#1", "ValorDedutivel", 1, 15, 1, d.vDedutivelRedutivel);
  Campo(*e, tcDe2, "#1", "ValorUtilizadoDeducao", 1, 15, 1, d.vDeducaoReducao);
  return e;
}

// ---- Reader ------------------------------------------------------------------------------------

bool TNFSeR_Giss204::XmlEhNFSe(const std::string& xml) {
  if (!TNFSeR_ABRASFv2::XmlEhNFSe(xml)) return false;
  const std::string s = rtl::LowerCase(xml);
  return s.find("infnfse>") != std::string::npos || s.find("deducao>") == std::string::npos;
}

bool TNFSeR_Giss204::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* nfse = Filho(&raiz, "Nfse");
  LerInfNfse(nfse != nullptr ? nfse : &raiz);
  LerNfseCancelamento(Filho(&raiz, "NfseCancelamento"));
  LerNfseSubstituicao(&raiz);
  // The national key stands for the verification code where the answer carries it.
  const std::string chave = Texto(&raiz, "ChaveNotaNacional");
  if (!chave.empty()) NFSe().CodigoVerificacao = chave;
  LerCampoLink();
  return true;
}

int TNFSeR_Giss204::LerCodigoPaisServico(const dfe::TRUViXmlNode* no) {
  return CodigoISOToCodigoPais(Inteiro(no, "CodigoPais"));
}

int TNFSeR_Giss204::LerCodigoPaisTomador(const dfe::TRUViXmlNode* no) {
  return CodigoISOToCodigoPais(Inteiro(no, "CodigoPais"));
}

void TNFSeR_Giss204::LerEnderecoTomador(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerEnderecoTomador(no);
  const dfe::TRUViXmlNode* x = Filho(no, "EnderecoExterior");
  if (Filho(x, "cEndPost") == nullptr) return;
  TEndereco& end = NFSe().Tomador.Endereco;
  end.CEP = Texto(x, "cEndPost");
  end.xMunicipio = Texto(x, "xCidade");
  end.UF = Texto(x, "xEstProvReg");
}

void TNFSeR_Giss204::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerServico(no);
  LerComExtDPS(*this, Filho(Filho(no, "Servico"), "comExt"), NFSe().Servico.comExt);
}

void TNFSeR_Giss204::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerValores(no);
  const dfe::TRUViXmlNode* v = Filho(no, "Valores");
  if (v == nullptr) return;
  if (const dfe::TRUViXmlNode* trib = Filho(v, "trib")) LerTrib(trib);
  if (const dfe::TRUViXmlNode* g = Filho(v, "IBSCBS")) LerIBSCBS(g, NFSe().IBSCBS);
}

void TNFSeR_Giss204::LerTrib(const dfe::TRUViXmlNode* trib) {
  TValores& v = NFSe().Servico.Valores;
  bool ok = false;
  if (const dfe::TRUViXmlNode* c = Filho(trib, "tribMun")) {
    TtribMun& t = v.tribMun;
    t.tribISSQN = StrTotribISSQN(ok, Texto(c, "tribISSQN"));
    t.cPaisResult = SiglaPaisToCodigoPais(Texto(c, "cPaisResult"));
    if (const dfe::TRUViXmlNode* b = Filho(c, "BM")) {
      t.nBM = Texto(b, "nBM");
      t.vRedBCBM = Decimal(b, "vRedBCBM");
      t.pRedBCBM = Decimal(b, "pRedBCBM");
    }
    if (const dfe::TRUViXmlNode* s = Filho(c, "exigSusp")) {
      t.tpSusp = StrTotpSusp(ok, Texto(s, "tpSusp"));
      t.nProcesso = Texto(s, "nProcesso");
    }
    t.tpImunidade = StrTotpImunidade(ok, Texto(c, "tpImunidade"));
    // A missing or unknown code converts to "not retained".
    t.tpRetISSQN = StrTotpRetISSQN(ok, Texto(c, "tpRetISSQN"));
    t.pAliq = Decimal(c, "pAliq");
    // The retained ISS is the service's ISS, which Valores gave: the note carries no other.
    const bool retido = t.tpRetISSQN != trNaoRetido;
    v.IssRetido = retido ? stRetencao : stNormal;
    v.ValorIssRetido = retido ? v.ValorIss : 0;
  }
  if (const dfe::TRUViXmlNode* c = Filho(trib, "tribFed")) {
    TtribFed& t = v.tribFed;
    if (const dfe::TRUViXmlNode* p = Filho(c, "piscofins")) {
      t.CST = StrToCST(ok, Texto(p, "CST"));
      t.vBCPisCofins = Decimal(p, "vBCPisCofins");
      t.pAliqPis = Decimal(p, "pAliqPis");
      t.pAliqCofins = Decimal(p, "pAliqCofins");
      t.vPis = Decimal(p, "vPis");
      t.vCofins = Decimal(p, "vCofins");
      t.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(p, "tpRetPisCofins"));
      v.ValorPis = t.vPis;
      v.ValorCofins = t.vCofins;
    }
    t.vRetCP = Decimal(c, "vRetCP");
    t.vRetIRRF = Decimal(c, "vRetIRRF");
    t.vRetCSLL = Decimal(c, "vRetCSLL");
    if (t.vRetIRRF > 0) v.ValorIr = t.vRetIRRF;
    if (t.vRetCSLL > 0) v.ValorCsll = t.vRetCSLL;
    if (t.vRetCP > 0) v.ValorInss = t.vRetCP;
  }
  if (const dfe::TRUViXmlNode* c = Filho(trib, "totTrib")) {
    TtotTrib& t = v.totTrib;
    if (const dfe::TRUViXmlNode* x = Filho(c, "vTotTrib")) {
      t.vTotTribFed = Decimal(x, "vTotTribFed");
      t.vTotTribEst = Decimal(x, "vTotTribEst");
      t.vTotTribMun = Decimal(x, "vTotTribMun");
    }
    if (const dfe::TRUViXmlNode* x = Filho(c, "pTotTrib")) {
      t.pTotTribFed = Decimal(x, "pTotTribFed");
      t.pTotTribEst = Decimal(x, "pTotTribEst");
      t.pTotTribMun = Decimal(x, "pTotTribMun");
    }
    const std::string ind = Texto(c, "indTotTrib");
    t.indTotTrib = StrToindTotTrib(ok, ind.empty() ? "1" : ind);
    t.pTotTribSN = Decimal(c, "pTotTribSN");
  }
}

void TNFSeR_Giss204::LerIniValores(const rtl::TMemIniFile& ini) {
  LerIniComercioExteriorDPS(ini, NFSe());
  TNFSeR_ABRASFv2::LerIniValores(ini);
  LerIniTribFederalDPS(ini, NFSe());
  LerIniTotTribDPS(ini, NFSe());
}

}  // namespace nfse
