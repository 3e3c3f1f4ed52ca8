#include "fiscal/sat/cfe_r.h"

#include <algorithm>

#include "fiscal/core/conversao.h"
#include "fiscal/core/leitor_arvore.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_r_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

using dfe::tcDatCFe;
using dfe::tcDe10;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcEsp;
using dfe::tcHorCFe;
using dfe::tcInt;
using dfe::tcInt64;
using dfe::tcStr;

namespace detail {

bool TryLerNumero(const std::string& texto, double& valor) {
  std::string t = rtl::Trim(texto);
  // "." and "," both mark decimals; only the last one counts.
  const std::size_t ultimo = t.find_last_of(".,");
  std::string limpo;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') {
      if (i == ultimo) limpo += '.';
    } else {
      limpo += t[i];
    }
  }
  if (limpo.empty()) return false;
  rtl::TFormatSettings fs = rtl::DefaultFormatSettings();
  fs.DecimalSeparator = '.';
  fs.ThousandSeparator = '\0';
  return rtl::TryStrToFloat(limpo, valor, fs);
}

}  // namespace detail

using detail::Dinheiro;
using detail::Inteiro;
using detail::Real;
using detail::Texto;

namespace {

const Currency k007CfeR(Currency::FromRaw(700));
const Currency k008CfeR(Currency::FromRaw(800));
const Currency k009CfeR(Currency::FromRaw(900));

// An attribute read as a number into `destino`, kept when absent or not a number; whether it
// was read.
bool LerVersao(dfe::TLeitorArvore& l, const char* atributo, Currency& destino) {
  double v = 0;
  if (!detail::TryLerNumero(l.rAtributo(atributo), v)) return false;
  destino = Currency(v);
  return true;
}

}  // namespace

TCFeR::TCFeR(TCFe& cfe) : leitor_(std::make_unique<dfe::TLeitorArvore>()), cfe_(cfe) {}
TCFeR::~TCFeR() = default;

bool TCFeR::LerXml() {
  dfe::TLeitorArvore& l = *leitor_;
  TCFe& c = cfe_;
  detail::ExigirDocumento(l, "CFe");
  if (l.Procurar(l.Carregar(), "nserieSAT") != nullptr) c.Clear();
  bool ok = false;

  // The layout whose groups are read: the device's when the document carries its version,
  // else (the application part) that of the entry data.
  Currency leiaute = c.infCFe.versao;
  if (l.rExtrai(1, "infCFe")) {
    c.infCFe.ID = rtl::StringReplace(rtl::UpperCase(l.rAtributo("Id")), "CFE", "",
                                     rtl::rfReplaceAll);
    const bool temVersao = LerVersao(l, "versao", c.infCFe.versao);
    LerVersao(l, "versaoDadosEnt", c.infCFe.versaoDadosEnt);
    c.infCFe.versaoSB = rtl::StrToIntDef(rtl::Trim(l.rAtributo("versaoSB")), c.infCFe.versaoSB);
    leiaute = temVersao ? c.infCFe.versao : c.infCFe.versaoDadosEnt;
  }

  if (l.rExtrai(1, "ide")) {
    Tide& ide = c.ide;
    ide.cUF = Inteiro(l, "cUF");
    ide.cNF = Inteiro(l, "cNF");
    ide.modelo = Inteiro(l, "mod");
    ide.nserieSAT = Inteiro(l, "nserieSAT");
    ide.nCFe = Inteiro(l, "nCFe");
    ide.SetdEmi(Real(l, tcDatCFe, "dEmi"));
    ide.SethEmi(Real(l, tcHorCFe, "hEmi"));
    ide.cDV = Inteiro(l, "cDV");
    ide.tpAmb = dfe::StrToTpAmb(ok, Texto(l, "tpAmb"));
    ide.CNPJ = std::get<std::string>(l.rCampo(tcEsp, "CNPJ"));
    ide.signAC = Texto(l, "signAC");
    ide.assinaturaQRCODE = Texto(l, "assinaturaQRCODE");
    ide.numeroCaixa = Inteiro(l, "numeroCaixa");
  }

  if (l.rExtrai(1, "emit")) {
    TEmit& e = c.Emit;
    auto manter = [&](std::string& destino, const std::string& lido) {
      if (!rtl::Trim(lido).empty()) destino = lido;
    };
    manter(e.CNPJ, l.rCampoCNPJCPF());
    manter(e.xNome, Texto(l, "xNome"));
    manter(e.xFant, Texto(l, "xFant"));
    manter(e.IE, Texto(l, "IE"));
    manter(e.IM, Texto(l, "IM"));
    std::string t = Texto(l, "cRegTrib");
    if (!t.empty()) e.cRegTrib = dfe::StrToCRegTrib(ok, t);
    t = Texto(l, "cRegTribISSQN");
    if (!t.empty()) e.cRegTribISSQN = dfe::StrToCRegTribISSQN(ok, t);
    t = Texto(l, "indRatISSQN");
    if (!t.empty()) e.indRatISSQN = dfe::StrToIndRatISSQN(ok, t);
    detail::LerEnderEmit(l, e.EnderEmit);
  }

  if (l.rExtrai(1, "dest")) {
    c.Dest.CNPJCPF = l.rCampoCNPJCPF();
    c.Dest.xNome = Texto(l, "xNome");
  }

  if (l.rExtrai(1, "entrega")) {
    c.Entrega.xLgr = Texto(l, "xLgr");
    c.Entrega.nro = Texto(l, "nro");
    c.Entrega.xCpl = Texto(l, "xCpl");
    c.Entrega.xBairro = Texto(l, "xBairro");
    c.Entrega.xMun = Texto(l, "xMun");
    c.Entrega.UF = Texto(l, "UF");
  }

  LerItens(leiaute);

  if (l.rExtrai(1, "total")) {
    TTotal& t = c.Total;
    t.vCFe = Dinheiro(l, "vCFe", tcDe2);
    t.vCFeLei12741 = Dinheiro(l, "vCFeLei12741", tcDe2);
    if (l.rExtrai(2, "ICMSTot")) {
      t.ICMSTot.vICMS = Dinheiro(l, "vICMS", tcDe2);
      t.ICMSTot.vProd = Dinheiro(l, "vProd", tcDe2);
      t.ICMSTot.vDesc = Dinheiro(l, "vDesc", tcDe2);
      t.ICMSTot.vPIS = Dinheiro(l, "vPIS", tcDe2);
      t.ICMSTot.vCOFINS = Dinheiro(l, "vCOFINS", tcDe2);
      t.ICMSTot.vPISST = Dinheiro(l, "vPISST", tcDe2);
      t.ICMSTot.vCOFINSST = Dinheiro(l, "vCOFINSST", tcDe2);
      t.ICMSTot.vOutro = Dinheiro(l, "vOutro", tcDe2);
    }
    if (l.rExtrai(2, "ISSQNtot")) {
      t.ISSQNtot.vBC = Dinheiro(l, "vBC", tcDe2);
      t.ISSQNtot.vISS = Dinheiro(l, "vISS", tcDe2);
      t.ISSQNtot.vPIS = Dinheiro(l, "vPIS", tcDe2);
      t.ISSQNtot.vCOFINS = Dinheiro(l, "vCOFINS", tcDe2);
      t.ISSQNtot.vPISST = Dinheiro(l, "vPISST", tcDe2);
      t.ISSQNtot.vCOFINSST = Dinheiro(l, "vCOFINSST", tcDe2);
    }
    if (l.rExtrai(2, "DescAcrEntr")) {
      t.DescAcrEntr.vDescSubtot = Dinheiro(l, "vDescSubtot", tcDe2);
      t.DescAcrEntr.vAcresSubtot = Dinheiro(l, "vAcresSubtot", tcDe2);
    }
  }

  if (l.rExtrai(1, "pgto")) {
    c.Pagto.vTroco = Dinheiro(l, "vTroco", tcDe2);
    for (int i = 1; l.rExtrai(2, "MP", i); ++i) {
      TMPCollectionItem& mp = c.Pagto.New();
      mp.cMP = dfe::StrToCMP(ok, Texto(l, "cMP"));
      mp.vMP = Dinheiro(l, "vMP", tcDe2);
      mp.cAdmC = Inteiro(l, "cAdmC");
      if (leiaute >= k009CfeR) mp.cAut = Texto(l, "cAut");
    }
  }

  if (l.rExtrai(1, "infAdic")) {
    c.InfAdic.infCpl = Texto(l, "infCpl");
    if (leiaute <= k007CfeR) {
      for (int i = 1; l.rExtrai(2, "obsFisco", i); ++i) {
        TobsFiscoCollectionItem& obs = c.InfAdic.obsFisco.New();
        obs.xCampo = l.rAtributo("xCampo");
        obs.xTexto = Texto(l, "xTexto");
        c.obsFisco.Add(obs);
      }
    }
  }

  if (leiaute >= k008CfeR) {
    for (int i = 1; l.rExtrai(1, "obsFisco", i); ++i) {
      TobsFiscoCollectionItem& obs = c.obsFisco.New();
      obs.xCampo = l.rAtributo("xCampo");
      obs.xTexto = Texto(l, "xTexto");
    }
  }

  detail::LerAssinatura(l, c.signature);
  return true;
}

void TCFeR::LerItens(Currency leiaute) {
  dfe::TLeitorArvore& l = *leitor_;
  TCFe& c = cfe_;
  bool ok = false;

  // The items are the det elements before <total>, in document order (none without a
  // total after the first one); each is read alone, its groups found inside it.
  const _xmlNode* raiz = l.Carregar();
  const _xmlNode* no = l.Procurar(raiz, "det");
  const _xmlNode* total = l.Procurar(raiz, "total");
  if (no == nullptr || total == nullptr) return;
  for (const _xmlNode* n = raiz; n != no; n = dfe::TLeitorArvore::Proximo(n, raiz, true))
    if (n == total) return;
  for (; no != nullptr && no != total;
       no = dfe::TLeitorArvore::Proximo(no, raiz, !l.Nomeado(no, "det"))) {
    if (!l.Nomeado(no, "det")) continue;
    const int nItem = rtl::StrToInt(dfe::TLeitorArvore::Atributo(no, "nItem"));
    l.DefinirNivel(1, no);
    TDetCollectionItem& det = c.Det.New();
    det.nItem = nItem;
    det.infAdProd = Texto(l, "infAdProd");

    TProd& p = det.Prod;
    l.rExtrai(2, "prod");
    p.cProd = Texto(l, "cProd");
    p.cEAN = Texto(l, "cEAN");
    p.xProd = Texto(l, "xProd");
    p.NCM = Texto(l, "NCM");
    if (leiaute >= k008CfeR) p.CEST = Texto(l, "CEST");
    p.CFOP = std::get<std::string>(l.rCampo(tcEsp, "CFOP"));
    p.uCom = Texto(l, "uCom");
    p.qCom = Real(l, tcDe4, "qCom");
    p.vUnCom = Real(l, tcDe10, "vUnCom");
    p.vProd = Dinheiro(l, "vProd", tcDe2);
    p.indRegra = dfe::StrToIndRegra(ok, Texto(l, "indRegra"));
    p.EhCombustivel = p.indRegra == dfe::irTruncamento;
    p.vDesc = Dinheiro(l, "vDesc", tcDe2);
    p.vOutro = Dinheiro(l, "vOutro", tcDe2);
    p.vItem = Dinheiro(l, "vItem", tcDe2);
    p.vRatDesc = Dinheiro(l, "vRatDesc", tcDe2);
    p.vRatAcr = Dinheiro(l, "vRatAcr", tcDe2);
    p.cANP = static_cast<int>(detail::Inteiro64(l, "cANP"));
    for (int i = 1; l.rExtrai(3, "obsFiscoDet", i); ++i) {
      TobsFiscoDetCollectionItem& obs = p.obsFiscoDet.New();
      obs.xCampoDet = l.rAtributo("xCampoDet");
      obs.xTextoDet = Texto(l, "xTextoDet");
    }

    TImposto& imp = det.Imposto;
    l.rExtrai(2, "imposto");
    imp.vItem12741 = Dinheiro(l, "vItem12741", tcDe2);
    if (l.rExtrai(3, "ICMS")) {
      imp.ICMS.orig = dfe::StrToOrig(ok, Texto(l, "Orig"));
      imp.ICMS.CST = dfe::StrToICMSCST(ok, Texto(l, "CST"));
      imp.ICMS.CSOSN = dfe::StrToCSOSN(ok, rtl::IntToStr(Inteiro(l, "CSOSN")));
      imp.ICMS.pICMS = Dinheiro(l, "pICMS", tcDe2);
      imp.ICMS.vICMS = Dinheiro(l, "vICMS", tcDe2);
    }
    if (l.rExtrai(3, "PIS")) {
      imp.PIS.CST = dfe::StrToPISCST(ok, Texto(l, "CST"));
      imp.PIS.vBC = Dinheiro(l, "vBC", tcDe2);
      imp.PIS.pPIS = Dinheiro(l, "pPIS", tcDe4);
      imp.PIS.vPIS = Dinheiro(l, "vPIS", tcDe2);
      imp.PIS.qBCProd = Dinheiro(l, "qBCProd", tcDe4);
      imp.PIS.vAliqProd = Dinheiro(l, "vAliqProd", tcDe4);
    }
    if (l.rExtrai(3, "PISST")) {
      imp.PISST.vBc = Dinheiro(l, "vBC", tcDe2);
      imp.PISST.pPis = Dinheiro(l, "pPIS", tcDe4);
      imp.PISST.qBCProd = Dinheiro(l, "qBCProd", tcDe4);
      imp.PISST.vAliqProd = Dinheiro(l, "vAliqProd", tcDe4);
      imp.PISST.vPIS = Dinheiro(l, "vPIS", tcDe2);
    }
    if (l.rExtrai(3, "COFINS")) {
      imp.COFINS.CST = dfe::StrToCOFINSCST(ok, Texto(l, "CST"));
      imp.COFINS.vBC = Dinheiro(l, "vBC", tcDe2);
      imp.COFINS.pCOFINS = Dinheiro(l, "pCOFINS", tcDe4);
      imp.COFINS.vCOFINS = Dinheiro(l, "vCOFINS", tcDe2);
      imp.COFINS.qBCProd = Dinheiro(l, "qBCProd", tcDe4);
      imp.COFINS.vAliqProd = Dinheiro(l, "vAliqProd", tcDe4);
    }
    if (l.rExtrai(3, "COFINSST")) {
      imp.COFINSST.vBC = Dinheiro(l, "vBC", tcDe2);
      imp.COFINSST.pCOFINS = Dinheiro(l, "pCOFINS", tcDe4);
      imp.COFINSST.qBCProd = Dinheiro(l, "qBCProd", tcDe4);
      imp.COFINSST.vAliqProd = Dinheiro(l, "vAliqProd", tcDe4);
      imp.COFINSST.vCOFINS = Dinheiro(l, "vCOFINS", tcDe2);
    }
    if (l.rExtrai(3, "ISSQN")) {
      TISSQN& iss = imp.ISSQN;
      iss.vDeducISSQN = Dinheiro(l, "vDeducISSQN", tcDe2);
      iss.vBC = Dinheiro(l, "vBC", tcDe2);
      iss.vAliq = Dinheiro(l, "vAliq", tcDe2);
      iss.vISSQN = Dinheiro(l, "vISSQN", tcDe2);
      iss.cMunFG = Inteiro(l, "cMunFG");
      iss.cListServ = Texto(l, "cListServ");
      iss.cServTribMun = Texto(l, "cServTribMun");
      iss.cNatOp = Inteiro(l, "cNatOp");
      iss.indIncFisc = dfe::StrToIndIncFisc(ok, rtl::IntToStr(Inteiro(l, "indIncFisc")));
    }
  }
}

namespace detail {

void LerEnderEmit(dfe::TLeitorArvore& l, TenderEmit& e) {
  l.rExtrai(2, "enderEmit");
  e.xLgr = Texto(l, "xLgr");
  e.nro = Texto(l, "nro");
  e.xCpl = Texto(l, "xCpl");
  e.xBairro = Texto(l, "xBairro");
  e.xMun = Texto(l, "xMun");
  e.CEP = Inteiro(l, "CEP");
}

void LerAssinatura(dfe::TLeitorArvore& l, TSignature& assinatura) {
  l.GrupoDocumento();
  assinatura.DigestValue = Texto(l, "DigestValue");
  assinatura.SignatureValue = Texto(l, "SignatureValue");
  assinatura.X509Certificate = Texto(l, "X509Certificate");
  // By the element, not by "Reference URI=": a line break may stand before the attribute.
  assinatura.URI = l.rExtrai(1, "Reference") == nullptr ? std::string() : l.rAtributo("URI");
}

void ExigirDocumento(dfe::TLeitorArvore& l, const char* raiz) {
  const std::string nome = dfe::TLeitorArvore::NomeLocal(l.Carregar());
  if (nome != raiz)
    throw dfe::ERUViXmlException("Documento XML recusado: o elemento raiz é <" + nome +
                                 ">, e não <" + raiz + ">.");
}

}  // namespace detail

}  // namespace sat
