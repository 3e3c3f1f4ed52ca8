#include "fiscal/sat/cfe_w.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_w_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

using dfe::tcDatCFe;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcEsp;
using dfe::tcHorCFe;
using dfe::tcInt;
using dfe::tcInt64;
using dfe::tcStr;
using dfe::tcStrOrig;

namespace detail {

std::string VersaoTexto(Currency versao) {
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = '\0';
  return rtl::StringReplace(rtl::FormatCurr("0.00", versao, fs), ",", ".", rtl::rfReplaceAll);
}

std::string IdDocumento(const std::string& id) {
  if (id.empty() || !rtl::StrIsNumber(id)) return id;
  return "CFe" + id;
}

std::string URIReferencia(const std::string& id) {
  const std::string digitos = rtl::OnlyNumber(id);
  return digitos.empty() ? std::string() : "#CFe" + digitos;
}

std::string ICMSCSTTexto(dfe::TCSTIcms cst) {
  // The older converters have no text for these members; their names carry the code.
  switch (cst) {
    case dfe::cst01: return "01";
    case dfe::cst12: return "12";
    case dfe::cst13: return "13";
    case dfe::cst14: return "14";
    case dfe::cst21: return "21";
    case dfe::cst72: return "72";
    case dfe::cst73: return "73";
    case dfe::cst74: return "74";
    default: return dfe::ICMSCSTToStr(cst);
  }
}

void ListaObsFisco(dfe::TGerador& g, const TobsFiscoCollection& lista, const char* idLista,
                   const char* idGrupo, const char* idTexto) {
  if (lista.Count() > 10)
    g.wAlerta(idLista, "obsFisco", std::string(kMaximoOcorrencias) + "10",
              "Observações de interesse do Fisco");
  for (const auto& obs : lista) {
    const std::string campo = rtl::Trim(obs.xCampo);
    g.wGrupo("obsFisco xCampo=\"" + EscaparAtributo(campo) + "\"", idGrupo);
    if (rtl::UTF8Length(campo) > 20)
      g.wAlerta(idGrupo, "xCampo", "Tamanho maior que o máximo permitido", "Identificação do Campo");
    else if (campo.empty())
      g.wAlerta(idGrupo, "xCampo", "Nenhum valor informado", "Identificação do Campo");
    g.wCampo(tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo");
    g.wGrupo("/obsFisco");
  }
}

void AnexarAssinatura(dfe::TGerador& g, const TGeradorOpcoes& opcoes, TSignature& assinatura,
                      const std::string& id) {
  if (!DeveGerarAssinatura(opcoes.GerarTagAssinatura, assinatura.DigestValue,
                           assinatura.SignatureValue, assinatura.X509Certificate))
    return;
  assinatura.URI = URIReferencia(id);
  assinatura.Gerador().Opcoes().IdentarXML = g.Opcoes().IdentarXML;
  assinatura.GerarXML();
  g.wTexto(assinatura.Gerador().ArquivoFormatoXML());
}

}  // namespace detail

using detail::kConteudoInvalido;
using detail::kMaximoOcorrencias;

namespace {

const Currency k007(Currency::FromRaw(700));
const Currency k008(Currency::FromRaw(800));
const Currency k009(Currency::FromRaw(900));
const Currency k010(Currency::FromRaw(1000));

int CodigoCfeW(const std::string& texto) { return rtl::StrToIntDef(texto, 0); }

// RetirarEspacos off while it lives.
class TEspacosMantidos {
public:
  explicit TEspacosMantidos(dfe::TGerador& g) : g_(g), antes_(g.Opcoes().RetirarEspacos) {
    g_.Opcoes().RetirarEspacos = false;
  }
  ~TEspacosMantidos() { g_.Opcoes().RetirarEspacos = antes_; }
  TEspacosMantidos(const TEspacosMantidos&) = delete;
  TEspacosMantidos& operator=(const TEspacosMantidos&) = delete;

private:
  dfe::TGerador& g_;
  bool antes_;
};

}  // namespace

TCFeW::TCFeW(TCFe& cfe) : gerador_(std::make_unique<dfe::TGerador>()), cfe_(cfe) {
  gerador_->SetIgnorarTagNivel("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

TCFeW::~TCFeW() = default;

Currency TCFeW::Leiaute() const {
  const TInfCFe& inf = cfe_.infCFe;
  return !apenasTagsAplicacao_ && inf.versao > Currency() ? inf.versao : inf.versaoDadosEnt;
}

std::string TCFeW::ObterNomeArquivo() const { return rtl::OnlyNumber(cfe_.infCFe.ID) + "-cfe.xml"; }

bool TCFeW::GerarXml(bool apenasTagsAplicacao) {
  apenasTagsAplicacao_ = apenasTagsAplicacao;
  dfe::TGerador& g = *gerador_;
  g.LayoutArquivoTXT().Clear();
  const bool completo = !apenasTagsAplicacao_;

  g.wGrupo("CFe");
  std::string infCFe = "infCFe";
  if (completo) infCFe += " versao=\"" + detail::VersaoTexto(cfe_.infCFe.versao) + "\"";
  infCFe += " versaoDadosEnt=\"" + detail::VersaoTexto(cfe_.infCFe.versaoDadosEnt) + "\"";
  if (completo) {
    infCFe += " versaoSB=\"" + rtl::IntToStrZero(cfe_.infCFe.versaoSB, 6) + "\"";
    infCFe += " Id=\"" + EscaparAtributo(detail::IdDocumento(cfe_.infCFe.ID)) + "\"";
  }
  g.wGrupo(infCFe);
  GerarIde();
  GerarEmit();
  GerarDest();
  GerarEntrega();
  GerarDet();
  GerarTotal();
  GerarPgto();
  GerarInfAdic();
  if (Leiaute() >= k008) GerarObsFisco(false);
  g.wGrupo("/infCFe");
  detail::AnexarAssinatura(g, opcoes_, cfe_.signature, cfe_.infCFe.ID);
  g.wGrupo("/CFe");
  return g.ListaDeAlertas().Count() == 0;
}

void TCFeW::GerarIde() {
  dfe::TGerador& g = *gerador_;
  const Tide& ide = cfe_.ide;
  const bool completo = !apenasTagsAplicacao_;
  g.wGrupo("ide", "B01");
  if (completo) {
    g.wCampo(tcInt, "B02", "cUF", 2, 2, 0, ide.cUF, "Código IBGE da UF");
    if (!dfe::CodigoUFValido(ide.cUF))
      g.wAlerta("B02", "cUF", kConteudoInvalido, "Código IBGE da UF");
    g.wCampo(tcInt, "B03", "cNF", 6, 6, 0, ide.cNF, "Código do Documento Fiscal");
    g.wCampo(tcInt, "B04", "mod", 2, 2, 0, ide.modelo, "Modelo do Documento Fiscal");
    g.wCampo(tcInt, "B05", "nserieSAT", 9, 9, 0, ide.nserieSAT, "Série do Documento Fiscal");
    g.wCampo(tcInt, "B06", "nCFe", 6, 6, 0, ide.nCFe, "Número do Cupom Fiscal Eletronico");
    g.wCampo(tcDatCFe, "B07", "dEmi", 8, 8, 0, ide.dEmi(), "Data de emissão");
    g.wCampo(tcHorCFe, "B08", "hEmi", 6, 6, 0, ide.hEmi(), "Hora de emissão");
    g.wCampo(tcInt, "B09", "cDV", 1, 1, 0, ide.cDV, "Digito Verificador");
    g.wCampo(tcStr, "B10", "tpAmb", 1, 1, 0, dfe::TpAmbToStr(ide.tpAmb),
             "Identificação do Ambiente");
  }
  g.wCampoCNPJCPF("B11", "B11", ide.CNPJ, true, true);
  g.wCampo(tcStr, "B12", "signAC", 1, 344, 1, ide.signAC, "Assinatura do Aplicativo Comercial");
  if (completo)
    g.wCampo(tcStr, "B13", "assinaturaQRCODE", 344, 344, 0, ide.assinaturaQRCODE,
             "Assinatura Digital para uso em QRCODE");
  g.wCampo(tcInt, "B14", "numeroCaixa", 3, 3, 1, ide.numeroCaixa,
           "Número do Caixa ao qual o SAT está conectado");
  g.wGrupo("/ide");
}

void TCFeW::GerarEmit() {
  dfe::TGerador& g = *gerador_;
  const TEmit& emit = cfe_.Emit;
  const bool completo = !apenasTagsAplicacao_;
  g.wGrupo("emit", "C01");
  g.wCampoCNPJCPF("C02", "C02", emit.CNPJ, true, true);
  if (completo) {
    g.wCampo(tcStr, "C03", "xNome", 1, 60, 0, emit.xNome, "Razão social ou Nome");
    g.wCampo(tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
    const TenderEmit& e = emit.EnderEmit;
    g.wGrupo("enderEmit", "C05");
    g.wCampo(tcStr, "C06", "xLgr", 2, 60, 0, e.xLgr, "Logradouro");
    g.wCampo(tcStr, "C07", "nro", 1, 60, 0, dfe::AjustarNumeroEndereco(opcoes_.AjustarTagNro, e.nro),
             "Número do Logradouro");
    g.wCampo(tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    g.wCampo(tcStr, "C09", "xBairro", 2, 60, 0, e.xBairro, "Bairro");
    g.wCampo(tcStr, "C10", "xMun", 2, 60, 0, e.xMun, "Nome do município");
    g.wCampo(tcInt, "C11", "CEP", 8, 8, 0, e.CEP, "CEP");
    g.wGrupo("/enderEmit");
  }
  g.wCampo(tcStrOrig, "C12", "IE", 2, 14, 1, rtl::PadRight(rtl::Trim(rtl::OnlyNumber(emit.IE)), 12),
           "Inscrição Estadual");
  const bool temIM = !rtl::Trim(emit.IM).empty();
  if (temIM) g.wCampo(tcStr, "C13", "IM", 1, 15, 1, emit.IM, "Inscrição Municipal");
  if (completo)
    g.wCampo(tcInt, "C14", "cRegTrib", 1, 1, 1, CodigoCfeW(dfe::CRegTribToStr(emit.cRegTrib)),
             "Código de Regime Tributário");
  if (temIM && emit.cRegTribISSQN != dfe::RTISSNenhum)
    g.wCampo(tcInt, "C15", "cRegTribISSQN", 1, 1, 1,
             CodigoCfeW(dfe::CRegTribISSQNToStr(emit.cRegTribISSQN)),
             "Regime Especial de Tributação do ISSQN");
  g.wCampo(tcStr, "C16", "indRatISSQN", 1, 1, 1, dfe::IndRatISSQNToStr(emit.indRatISSQN),
           "Indicador de rateio do Desconto sobre subtotal entre itens sujeitos à tributação "
           "pelo ISSQN.");
  g.wGrupo("/emit");
}

void TCFeW::GerarDest() {
  dfe::TGerador& g = *gerador_;
  g.wGrupo("dest", "E01");
  g.wCampoCNPJCPF("E02", "E03", cfe_.Dest.CNPJCPF, false, true);
  g.wCampo(tcStr, "E04", "xNome", 1, 60, 0, cfe_.Dest.xNome, "Razão social ou Nome");
  g.wGrupo("/dest");
}

void TCFeW::GerarEntrega() {
  dfe::TGerador& g = *gerador_;
  const TEntrega& e = cfe_.Entrega;
  if (e.xLgr.empty() && e.nro.empty() && e.xCpl.empty() && e.xBairro.empty() && e.xMun.empty() &&
      e.UF.empty())
    return;
  g.wGrupo("entrega", "G01");
  g.wCampo(tcStr, "G02", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
  g.wCampo(tcStr, "G03", "nro", 1, 60, 1, dfe::AjustarNumeroEndereco(opcoes_.AjustarTagNro, e.nro),
           "Número do Logradouro");
  g.wCampo(tcStr, "G04", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
  g.wCampo(tcStr, "G05", "xBairro", 1, 60, 1, e.xBairro, "Bairro");
  g.wCampo(tcStr, "G06", "xMun", 2, 60, 1, e.xMun, "Nome do município");
  g.wCampo(tcStr, "G07", "UF", 2, 2, 1, e.UF, "Sigla da UF");
  if (!dfe::UFValida(e.UF)) g.wAlerta("G07", "UF", kConteudoInvalido, "Sigla da UF");
  g.wGrupo("/entrega");
}

void TCFeW::GerarDet() {
  dfe::TGerador& g = *gerador_;
  for (int i = 0; i < cfe_.Det.Count(); ++i) {
    const TDetCollectionItem& det = cfe_.Det[i];
    g.wGrupo("det nItem=\"" + rtl::IntToStr(det.nItem) + "\"", "H01");
    GerarProd(i);
    GerarImposto(i);
    g.wCampo(tcStr, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
             "Informações adicionais do Produto");
    g.wGrupo("/det");
  }
  if (cfe_.Det.Count() > 500)
    g.wAlerta("H02", "nItem", std::string(kMaximoOcorrencias) + "500", "Numero do item");
}

void TCFeW::GerarProd(int i) {
  dfe::TGerador& g = *gerador_;
  TProd& p = cfe_.Det[i].Prod;
  const Currency versao = Leiaute();
  const bool completo = !apenasTagsAplicacao_;
  p.indRegra = p.EhCombustivel ? dfe::irTruncamento : dfe::irArredondamento;

  g.wGrupo("prod", "I01");
  g.wCampo(tcStr, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
  const bool desde010 = versao >= k010;
  const std::string cEAN = desde010 && rtl::Trim(p.cEAN).empty() ? "SEM GTIN" : p.cEAN;
  g.wCampo(tcStr, "I03", "cEAN", 8, 14, desde010 ? 1 : 0, cEAN, "Código de Barra do Item");
  g.wCampo(tcStr, "I04", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
  g.wCampo(tcStr, "I05", "NCM", 2, 8, desde010 ? 1 : 0, p.NCM, "Código NCM");
  if (versao >= k008)
    g.wCampo(tcStr, "I05w", "CEST", 7, 7, 0, p.CEST,
             "Código Identificador da Substitução Tributária");
  g.wCampo(tcEsp, "I06", "CFOP", 4, 4, 1, rtl::OnlyNumber(p.CFOP), "CFOP");
  g.wCampo(tcStr, "I07", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
  g.wCampo(tcDe4, "I08", "qCom", 5, 15, 1, p.qCom, "Quantidade Comercial");
  g.wCampo(p.EhCombustivel ? tcDe3 : tcDe2, "I09", "vUnCom", 3, 15, 1, p.vUnCom,
           "Valor Unitário de Comercialização");
  if (completo)
    g.wCampo(tcDe2, "I10", "vProd", 3, 15, 1, p.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  g.wCampo(tcStr, "I11", "indRegra", 1, 1, 1, dfe::IndRegraToStr(p.indRegra),
           "Item do Pedido de Compra da DI – adição");
  g.wCampo(tcDe2, "I12", "vDesc", 3, 15, 0, p.vDesc, "Valor do desconto");
  g.wCampo(tcDe2, "I13", "vOutro", 3, 15, 0, p.vOutro, "Outras Despesas Acessórias");
  if (completo) {
    g.wCampo(tcDe2, "I14", "vItem", 3, 15, 1, p.vItem, "Valor líquido do Item");
    g.wCampo(tcDe2, "I15", "vRatDesc", 3, 15, 0, p.vRatDesc, "Rateio do desconto sobre subtotal");
    g.wCampo(tcDe2, "I16", "vRatAcr", 3, 15, 0, p.vRatAcr, "Rateio do acréscimo sobre subtotal");
  }
  for (const auto& obs : p.obsFiscoDet) {
    g.wGrupo("obsFiscoDet xCampoDet=\"" + EscaparAtributo(obs.xCampoDet) + "\"", "I18");
    g.wCampo(tcStr, "I19", "xTextoDet", 1, 60, 1, obs.xTextoDet, "Conteúdo do Campo");
    g.wGrupo("/obsFiscoDet");
  }
  if (desde010)
    g.wCampo(tcInt64, "I20", "cANP", 9, 9, 0, p.cANP, "Código ANP referente ao Produto");
  g.wGrupo("/prod");
}

void TCFeW::GerarTotal() {
  dfe::TGerador& g = *gerador_;
  const TTotal& t = cfe_.Total;
  const bool completo = !apenasTagsAplicacao_;
  const Currency zero;
  g.wGrupo("total", "W01");
  if (completo) {
    const TICMSTot& i = t.ICMSTot;
    if (i.vICMS > zero || i.vProd > zero || i.vDesc > zero || i.vPIS > zero ||
        i.vCOFINS > zero || i.vPISST > zero || i.vCOFINSST > zero || i.vOutro > zero) {
      g.wGrupo("ICMSTot", "W02");
      g.wCampo(tcDe2, "W03", "vICMS", 3, 15, 1, i.vICMS, "Valor do ICMS");
      g.wCampo(tcDe2, "W04", "vProd", 3, 15, 1, i.vProd, "Valor Total Bruto dos Produtos ou Serviços");
      g.wCampo(tcDe2, "W05", "vDesc", 3, 15, 1, i.vDesc, "Valor do desconto");
      g.wCampo(tcDe2, "W06", "vPIS", 3, 15, 1, i.vPIS, "Valor do PIS");
      g.wCampo(tcDe2, "W07", "vCOFINS", 3, 15, 1, i.vCOFINS, "Valor do COFINS");
      g.wCampo(tcDe2, "W08", "vPISST", 3, 15, 1, i.vPISST, "Valor do PIS ST");
      g.wCampo(tcDe2, "W09", "vCOFINSST", 3, 15, 1, i.vCOFINSST, "Valor do COFINS ST");
      g.wCampo(tcDe2, "W10", "vOutro", 3, 15, 1, i.vOutro, "Outras Despesas Acessórias");
      g.wGrupo("/ICMSTot");
    }
    g.wCampo(tcDe2, "W11", "vCFe", 3, 15, 1, t.vCFe, "Valor Total do CF-e");
    const TISSQNtot& s = t.ISSQNtot;
    if (s.vBC > zero || s.vISS > zero || s.vPIS > zero || s.vCOFINS > zero ||
        s.vPISST > zero || s.vCOFINSST > zero) {
      g.wGrupo("ISSQNtot", "W12");
      g.wCampo(tcDe2, "W13", "vBC", 3, 15, 1, s.vBC, "Valor da BC do ICMS");
      g.wCampo(tcDe2, "W14", "vISS", 3, 15, 1, s.vISS, "Valor do Imposto sobre Serviço");
      g.wCampo(tcDe2, "W15", "vPIS", 3, 15, 1, s.vPIS, "Valor do PIS");
      g.wCampo(tcDe2, "W16", "vCOFINS", 3, 15, 1, s.vCOFINS, "Valor do COFINS");
      g.wCampo(tcDe2, "W17", "vPISST", 3, 15, 1, s.vPISST, "Valor do PIS ST");
      g.wCampo(tcDe2, "W18", "vCOFINSST", 3, 15, 1, s.vCOFINSST, "Valor do COFINS ST");
      g.wGrupo("/ISSQNtot");
    }
  }
  const TDescAcrEntr& d = t.DescAcrEntr;
  if (d.vDescSubtot > zero || d.vAcresSubtot > zero) {
    g.wGrupo("DescAcrEntr", "W19");
    g.wCampo(tcDe2, "W20", "vDescSubtot", 3, 15, 0, d.vDescSubtot, "Valor de Desconto sobre Subtotal");
    g.wCampo(tcDe2, "W21", "vAcresSubtot", 3, 15, 0, d.vAcresSubtot,
             "Valor de Acréscimo sobre Subtotal");
    g.wGrupo("/DescAcrEntr");
  }
  g.wCampo(tcDe2, "W22", "vCFeLei12741", 3, 15, 1, t.vCFeLei12741,
           "Valor aproximado dos tributos do CFe-SAT – Lei 12741/12.");
  g.wGrupo("/total");
}

void TCFeW::GerarPgto() {
  dfe::TGerador& g = *gerador_;
  const TMPCollection& pagto = cfe_.Pagto;
  g.wGrupo("pgto", "WA01");
  if (pagto.Count() > 10)
    g.wAlerta("WA02", "MP", std::string(kMaximoOcorrencias) + "10",
              "Grupo de informações sobre Pagamento do CFe");
  for (const auto& mp : pagto) {
    g.wGrupo("MP", "WA02");
    g.wCampo(tcStr, "WA03", "cMP", 2, 2, 0, dfe::CMPToStr(mp.cMP), "Código do Meio de Pagamento");
    g.wCampo(tcDe2, "WA04", "vMP", 3, 15, 1, mp.vMP, "Valor do Meio de Pagamento");
    g.wCampo(tcInt, "WA05", "cAdmC", 3, 3, 0, mp.cAdmC,
             "Credenciadora de cartão de débito ou crédito");
    if (Leiaute() >= k009)
      g.wCampo(tcStr, "WA07", "cAut", 1, 20, 0, mp.cAut, "Número da Autorização");
    g.wGrupo("/MP");
  }
  if (!apenasTagsAplicacao_)
    g.wCampo(tcDe2, "WA06", "vTroco", 3, 15, 1, pagto.vTroco, "Valor do troco");
  g.wGrupo("/pgto");
}

void TCFeW::GerarInfAdic() {
  dfe::TGerador& g = *gerador_;
  const TInfAdic& inf = cfe_.InfAdic;
  if (rtl::Trim(inf.infCpl).empty() && inf.obsFisco.Empty()) return;
  g.wGrupo("infAdic", "Z01");
  {
    const TEspacosMantidos espacos(g);
    g.wCampo(tcStr, "Z02", "infCpl", 1, 5000, 0, inf.infCpl,
             "Informações complementares de interesse do Contribuinte");
  }
  if (Leiaute() <= k007) GerarObsFisco(true);
  g.wGrupo("/infAdic");
}

void TCFeW::GerarObsFisco(bool dentroInfAdic) {
  if (apenasTagsAplicacao_) return;
  if (dentroInfAdic)
    detail::ListaObsFisco(*gerador_, cfe_.InfAdic.obsFisco, "Z03", "Z04", "Z05");
  else
    detail::ListaObsFisco(*gerador_, cfe_.obsFisco, "ZA01", "ZA02", "ZA03");
}

}  // namespace sat
