#include "emission/grupos_nfe.h"

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/sql.h"
#include "common/valores.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

std::string CampoGruposNfe(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsString();
}
bool Vazio(const db::TDataSet& d, const char* campo) { return rtl::Trim(CampoGruposNfe(d, campo)).empty(); }
rtl::Currency Valor(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsCurrency();
}
double NumeroGruposNfe(const db::TDataSet& d, const char* campo) { return d.FieldByName(campo).AsFloat(); }
int InteiroGruposNfe(const db::TDataSet& d, const char* campo, int padrao) {
  return rtl::StrToIntDef(rtl::Trim(CampoGruposNfe(d, campo)), padrao);
}

// The deferral, returned-tax and reduction groups of one IBS/CBS share, each only when its
// value is above zero.
template <class G>
void Parcela(const db::TDataSet& it, G& g, const char* perdif, const char* valordif,
             const char* devtrib, const char* perred, const char* aliqefet) {
  if (NumeroGruposNfe(it, valordif) > 0) {
    g.gDif.pDif = NumeroGruposNfe(it, perdif);
    g.gDif.vDif = NumeroGruposNfe(it, valordif);
  }
  if (NumeroGruposNfe(it, devtrib) > 0) g.gDevTrib.vDevTrib = NumeroGruposNfe(it, devtrib);
  if (NumeroGruposNfe(it, perred) > 0) {
    g.gRed.pRedAliq = NumeroGruposNfe(it, perred);
    g.gRed.pAliqEfet = NumeroGruposNfe(it, aliqefet);
  }
}

}  // namespace

nfe::TpcnCRT CRTDoTipoEmpresa(int tipoempresa, nfe::TpcnCRT padrao) {
  switch (tipoempresa) {
    case 0: return nfe::crtSimplesNacional;
    case 1: return nfe::crtMEI;
    case 2:
    case 3: return nfe::crtRegimeNormal;
    case 4: return nfe::crtSimplesExcessoReceita;
    default: return padrao;
  }
}

bool OrigemNacional(int origem) { return origem == 0 || origem == 3 || origem == 4 || origem == 5; }

void PreencheAutorizacao(const db::TDataSet& nota, nfe::TNFe& n) {
  const std::string chave = CampoGruposNfe(nota, "chave_nfe");
  if (chave.empty() || CampoGruposNfe(nota, "nfe_protocolo") == "CONTINGENCIA") return;
  nfe::TProtocoloDFe& p = n.procNFe;
  p.chDFe = chave;
  p.dhRecbto = nota.FieldByName("nfe_datarecibo").AsDateTime();
  p.digVal = CampoGruposNfe(nota, "nfe_digval");
  p.xMotivo = CampoGruposNfe(nota, "nfe_motivo");
  if (CampoGruposNfe(nota, "status") == "C") {
    p.nProt = CampoGruposNfe(nota, "nfe_protocolocan");
    p.cStat = 101;
  } else {
    p.nProt = CampoGruposNfe(nota, "nfe_protocolo");
    p.cStat = nota.FieldByName("nfe_codstatus").AsInteger();
  }
}

void PreencheEmitente(const db::TDataSet& par, const std::string& ufDestinatario, nfe::TEmit& e) {
  e.CNPJCPF = CampoGruposNfe(par, "cnpj");
  e.IE = rtl::OnlyNumber(CampoGruposNfe(par, "insc_estadual"));
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select inscricao from inscricaost where uf = :uf order by codigo limit 1");
  q.ParamByName("uf").SetAsString(ufDestinatario);
  q.Open();
  e.IEST = q.IsEmpty() ? std::string() : CampoGruposNfe(q, "inscricao");
  e.xNome = CampoGruposNfe(par, "razao");
  e.xFant = CampoGruposNfe(par, "fantasia");
  nfe::TenderEmit& end = e.EnderEmit;
  end.fone = CampoGruposNfe(par, "fone");
  end.CEP = rtl::StrToIntDef(rtl::OnlyNumber(CampoGruposNfe(par, "cep")), 0);
  end.xLgr = CampoGruposNfe(par, "endereco");
  end.nro = CampoGruposNfe(par, "numero");
  end.xCpl.clear();
  end.xBairro = CampoGruposNfe(par, "bairro");
  end.cMun = InteiroGruposNfe(par, "cidcod", 0);
  end.xMun = CampoGruposNfe(par, "cidade");
  end.UF = CampoGruposNfe(par, "uf");
  end.cPais = 1058;
  end.xPais = "BRASIL";
  e.IM.clear();
  e.CNAE.clear();
  e.CRT = CRTDoTipoEmpresa(par.FieldByName("tipoempresa").AsInteger(), e.CRT);
}

void PreencheEnderecoDestinatario(const db::TDataSet& nota, bool foneSempre, nfe::TEnderDest& e) {
  e.CEP = rtl::StrToIntDef(rtl::OnlyNumber(CampoGruposNfe(nota, "cep")), 0);
  e.xLgr = CampoGruposNfe(nota, "logradouro");
  e.nro = CampoGruposNfe(nota, "num");
  e.xCpl = rtl::UTF8Copy(CampoGruposNfe(nota, "complemento"), 1, 40);
  e.xBairro = CampoGruposNfe(nota, "bairro");
  e.cMun = InteiroGruposNfe(nota, "cidade", 0);
  e.xMun = CampoGruposNfe(nota, "cidadeclie");
  e.UF = CampoGruposNfe(nota, "ufclie");
  const std::string fone = CampoGruposNfe(nota, "fone1");
  if (foneSempre || rtl::OnlyNumber(fone).size() >= 8) e.fone = fone;
  const std::string pais = rtl::Trim(CampoGruposNfe(nota, "cod_pais"));
  if (!pais.empty() && pais != "1058") {
    e.cPais = rtl::StrToIntDef(pais, 0);
    e.xPais = CampoGruposNfe(nota, "nomepais");
  } else {
    e.cPais = 1058;
    e.xPais = "BRASIL";
  }
}

bool PreencheDestinatarioNFCe(const db::TDataSet& nota, const char* colunaNome, bool foneSempre,
                              nfe::TDest& d) {
  const std::string origem = CampoGruposNfe(nota, "origem");
  const std::string cnpj = rtl::OnlyNumber(CampoGruposNfe(nota, "cnpj"));
  if (rtl::UTF8Length(origem) >= 6) {
    d.CNPJCPF = rtl::OnlyNumber(origem);
    d.xNome = CampoGruposNfe(nota, colunaNome);
    if (!Vazio(nota, "logradouro") && !Vazio(nota, "bairro") && !Vazio(nota, "cep") &&
        !Vazio(nota, "cidadeclie"))
      PreencheEnderecoDestinatario(nota, foneSempre, d.EnderDest);
    return true;
  }
  if (cnpj.empty()) return false;
  d.CNPJCPF = cnpj;
  d.xNome = CampoGruposNfe(nota, "razao");
  PreencheEnderecoDestinatario(nota, foneSempre, d.EnderDest);
  return true;
}

void PerguntaConsumidor(const db::TDataSet& nota, nfe::TNFe& n) {
  const std::string titulo = "Informar CPF / Observação";
  std::string prompt = "CPF ou CNPJ do consumidor:";
  std::string documento, observacao;
  for (;;) {
    if (!ui::Ui().InputQuery(titulo, prompt, documento)) return;
    const std::string digitos = rtl::OnlyNumber(documento);
    if (digitos.empty() || dfe::CNPJouCPFValido(digitos)) break;
    prompt = "CPF/CNPJ inválido. Informe o CPF ou CNPJ do consumidor:";
  }
  if (!ui::Ui().InputQuery(titulo, "Observação:", observacao)) observacao.clear();
  observacao = rtl::Trim(observacao);
  n.Dest.CNPJCPF = rtl::OnlyNumber(documento);
  const int codigo = nota.FieldByName("codigo").AsInteger();
  if (observacao.empty()) {
    common::ExecutaSQL("update nota set cpf_cliente = :cpf where codigo = :codigo", "E",
                       {{"cpf", documento}, {"codigo", codigo}});
    return;
  }
  n.InfAdic.infCpl += " " + observacao;
  const std::string dados = CampoGruposNfe(nota, "dadosadicionais");
  common::ExecutaSQL(
      "update nota set cpf_cliente = :cpf, dadosadicionais = :dados where codigo = :codigo", "E",
      {{"cpf", documento},
       {"dados", dados.empty() ? observacao : dados + " " + observacao},
       {"codigo", codigo}});
}

void PreencheQuantidades(const db::TDataSet& it, nfe::TProd& p) {
  const std::string unidade = CampoGruposNfe(it, "descunidade");
  const std::string controle = CampoGruposNfe(it, "descunicontrole");
  p.uCom = unidade;
  p.uTrib = rtl::Trim(controle).empty() ? unidade : controle;
  p.vProd = Valor(it, "total") + Valor(it, "desconto") - Valor(it, "outrasdespesas");
  p.qCom = Valor(it, "quantidade");
  p.vUnCom = NumeroGruposNfe(it, "valor");
  if (NumeroGruposNfe(it, "qtdeproduto") > 0 && !rtl::Trim(controle).empty() && controle != unidade) {
    const double q =
        common::ArredondaValor(-3, NumeroGruposNfe(it, "quantidade") * NumeroGruposNfe(it, "medidaproduto"));
    if (q == 0) throw rtl::Exception("a quantidade tributável do produto " + p.xProd + " é zero.");
    p.qTrib = q;
    p.vUnTrib = p.vProd.ToDouble() / q;
  } else {
    p.vUnTrib = NumeroGruposNfe(it, "valor");
    p.qTrib = Valor(it, "quantidade");
  }
}

void PreencheII(const db::TDataSet& it, nfe::TDetCollectionItem& det) {
  nfe::TII& ii = det.Imposto.II;
  ii.vBc = Valor(it, "baseii");
  ii.vDespAdu = Valor(it, "despaduii");
  ii.vII = Valor(it, "ii");
  ii.vIOF = Valor(it, "valoriofii");
}

void PreenchePISCOFINS(const db::TDataSet& it, nfe::TDetCollectionItem& det) {
  nfe::TPIS& pis = det.Imposto.PIS;
  pis.vBC = Valor(it, "basepis");
  pis.pPIS = Valor(it, "pis");
  pis.vPIS = Valor(it, "valorpis");
  pis.qBCProd = 0;
  pis.vAliqProd = 0;
  nfe::TPISST& pisst = *det.Imposto.PISST;
  pisst.vBc = Valor(it, "basepisst");
  pisst.pPis = Valor(it, "pisst");
  pisst.vPIS = Valor(it, "valorpisst");
  pisst.qBCProd = 0;
  pisst.vAliqProd = 0;
  nfe::TCOFINS& cofins = det.Imposto.COFINS;
  cofins.vBC = Valor(it, "basecofins");
  cofins.pCOFINS = Valor(it, "cofins");
  cofins.vCOFINS = Valor(it, "valorcofins");
  cofins.qBCProd = 0;
  cofins.vAliqProd = 0;
  nfe::TCOFINSST& cofinsst = *det.Imposto.COFINSST;
  cofinsst.vBC = Valor(it, "basecofinsst");
  cofinsst.pCOFINS = Valor(it, "cofinsst");
  cofinsst.vCOFINS = Valor(it, "valorcofinsst");
  cofinsst.qBCProd = 0;
  cofinsst.vAliqProd = 0;
}

void PreencheImportacao(const db::TDataSet& nota, nfe::TProd& p) {
  if (CampoGruposNfe(nota, "ufclie") != "EX" || CampoGruposNfe(nota, "consum_final") == "S" ||
      CampoGruposNfe(nota, "saidaentrada") != "E")
    return;
  nfe::TDICollectionItem& di = p.DI.New();
  di.nDi = CampoGruposNfe(nota, "num_ndi");
  di.dDi = nota.FieldByName("data_ndi").AsDateTime();
  di.xLocDesemb = CampoGruposNfe(nota, "local_desembaraco");
  di.UFDesemb = CampoGruposNfe(nota, "uf_desembaraco");
  di.dDesemb = nota.FieldByName("data_desembaraco").AsDateTime();
  di.cExportador = CampoGruposNfe(nota, "cliente");
  nfe::TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = nota.FieldByName("numero_adicao").AsInteger();
  adi.nSeqAdi = 1;
  adi.cFabricante = CampoGruposNfe(nota, "razao");
  adi.vDescDI = 0;
}

void PreencheCombustivel(const db::TDataSet& it, const std::string& ufCliente,
                         const std::string& ufEmpresa, bool sempreOrigem, nfe::TProd& p) {
  if (it.FieldByName("anp").AsInteger() < 1) return;
  nfe::TComb& c = *p.comb;
  c.cProdANP = it.FieldByName("anp").AsInteger();
  c.descANP = CampoGruposNfe(it, "descanp");
  c.CODIF = CampoGruposNfe(it, "codif");
  c.qTemp = 0;
  c.UFcons = ufCliente;
  c.pGLP = Valor(it, "perc_glp");
  c.pGNn = Valor(it, "perc_nat_nacional");
  c.pGNi = Valor(it, "perc_nat_importado");
  c.vPart = Valor(it, "valor_partida");
  if (sempreOrigem || CampoGruposNfe(it, "envia_origem_combustivel") == "S") {
    nfe::TorigCombCollectionItem& o = c.origComb.New();
    const int origem = InteiroGruposNfe(it, "origem_mercadoria", 0);
    o.indImport = OrigemNacional(origem) || origem == 9 ? nfe::iiNacional : nfe::iiImportado;
    o.cUFOrig = dfe::UFToCodigoUF(ufEmpresa);
    o.pOrig = 100;
  }
  c.CIDE = nfe::TCIDE{};
  c.ICMS.vBCICMS = Valor(it, "baseicms");
  c.ICMS.vICMS = Valor(it, "valoricms");
  c.ICMS.vBCICMSST = Valor(it, "baseicmsst");
  c.ICMS.vICMSST = Valor(it, "valoricmsst");
  c.ICMSInter = nfe::TICMSInter{};
  c.ICMSCons = nfe::TICMSCons{};
}

void PreencheIBSCBS(const db::TDataSet& it, bool reducaoMunicipalSempre,
                    nfe::TDetCollectionItem& det) {
  const auto v = [&it](const char* campo) { return NumeroGruposNfe(it, campo); };
  nfe::TIBSCBS& g = *det.Imposto.IBSCBS;
  g.CST = dfe::StrToCSTIBSCBS(rtl::Trim(CampoGruposNfe(it, "cst_ibs_cbs")));
  g.cClassTrib = CampoGruposNfe(it, "cclasstrib");

  nfe::TgIBSCBS& b = g.gIBSCBS;
  b.vBC = v("baseibs");
  b.vIBS = v("valoribs");
  b.gIBSUF.pIBSUF = v("aliqibsuf");
  b.gIBSUF.vIBSUF = v("valoribsuf");
  Parcela(it, b.gIBSUF, "perdifibsuf", "valordifibsuf", "valordevtribuf", "perredaliqibsuf",
          "aliqefetibsuf");
  b.gIBSMun.pIBSMun = v("aliqibsmun");
  b.gIBSMun.vIBSMun = v("valoribsmun");
  Parcela(it, b.gIBSMun, "perdifibsmun", "valordifibsmun", "valordevtribmun", "perredaliqibsmun",
          "aliqefetibsmun");
  if (reducaoMunicipalSempre) {
    b.gIBSMun.gRed.pRedAliq = v("perredaliqibsmun");
    b.gIBSMun.gRed.pAliqEfet = v("aliqefetibsmun");
  }
  b.gCBS.pCBS = v("aliqcbs");
  b.gCBS.vCBS = v("valorcbs");
  Parcela(it, b.gCBS, "perdifcbs", "valordifcbs", "valordevtribcbs", "perredaliqcbs",
          "aliqefetcbs");

  if (!Vazio(it, "cstreg") && !Vazio(it, "cclasstribeg")) {
    nfe::TgTribRegular& r = b.gTribRegular;
    r.CSTReg = dfe::StrToCSTIBSCBS(rtl::Trim(CampoGruposNfe(it, "cstreg")));
    r.cClassTribReg = CampoGruposNfe(it, "cclasstribeg");
    r.pAliqEfetRegIBSUF = v("aliqefetregibsuf");
    r.vTribRegIBSUF = v("valortribregibsuf");
    r.pAliqEfetRegIBSMun = v("aliqefetregibsmun");
    r.vTribRegIBSMun = v("valortribregibsmun");
    r.pAliqEfetRegCBS = v("aliqefetregcbs");
    r.vTribRegCBS = v("valortribregcbs");
  }
  if (v("valorcredpres_ibs") > 0 || v("valorcredpres_cbs") > 0) {
    nfe::TgCredPresOper& c = g.gCredPresOper;
    c.cCredPres = dfe::StrToCCredPres(rtl::Trim(CampoGruposNfe(it, "ccredpres_ibs")));
    c.vBCCredPres = v("baseibs");
    if (v("valorcredpres_ibs") > 0) {
      c.gIBSCredPres.pCredPres = v("percredpres_ibs");
      c.gIBSCredPres.vCredPres = v("valorcredpres_ibs");
      c.gIBSCredPres.vCredPresCondSus = 0;
    }
    if (v("valorcredpres_cbs") > 0) {
      c.gCBSCredPres.pCredPres = v("percredpres_cbs");
      c.gCBSCredPres.vCredPres = v("valorcredpres_cbs");
      c.gCBSCredPres.vCredPresCondSus = 0;
    }
  }
  if (v("valortribcompgovibsuf") > 0) {
    nfe::TgTribCompraGov& c = b.gTribCompraGov;
    c.pAliqIBSUF = v("aliqcompgovibsuf");
    c.vTribIBSUF = v("valortribcompgovibsuf");
    c.pAliqIBSMun = v("aliqcompgovibsmun");
    c.vTribIBSMun = v("valortribcompgovibsmun");
    c.pAliqCBS = v("aliqcompgovcbs");
    c.vTribCBS = v("valortribcompgovcbs");
  }
  if (v("valortotibsmono") > 0) {
    nfe::TgIBSCBSMono& mono = g.gIBSCBSMono;
    if (v("valoribsmono") > 0) {
      mono.gIBSMonoAdRem.gMonoPadrao.qBCMono = v("qbcmono");
      mono.gIBSMonoAdRem.gMonoPadrao.adRemIBS = v("adremibsmono");
      mono.gIBSMonoAdRem.gMonoPadrao.vIBSMono = v("valoribsmono");
    }
    if (v("valorcbsmono") > 0) {
      mono.gCBSMonoAdRem.gMonoPadrao.qBCMono = v("qbcmono");
      mono.gCBSMonoAdRem.gMonoPadrao.adRemCBS = v("adremcbsmono");
      mono.gCBSMonoAdRem.gMonoPadrao.vCBSMono = v("valorcbsmono");
    }
    nfe::TgMonoPadraoIBSAliq& ibs = mono.gIBSMonoAdValorem.gMonoPadrao;
    ibs.vBCMono = v("baseibs");
    ibs.pAliqMonoUF = v("aliqibsuf");
    ibs.vIBSMonoUF = v("valoribsuf");
    ibs.pAliqMonoMun = v("aliqibsmun");
    ibs.vIBSMonoMun = v("valoribsmun");
    ibs.vIBSMono = v("valoribsmono");
    nfe::TgMonoPadraoCBSAliq& cbs = mono.gCBSMonoAdValorem.gMonoPadrao;
    cbs.vBCMono = v("baseibs");
    cbs.pAliqMonoCBS = v("aliqcbs");
    cbs.vCBSMono = v("valorcbs");
    if (v("valoribsmonoretant") > 0) {
      mono.gIBSMonoAdRem.gMonoReten.qBCMonoReten = v("qbcmonoretant");
      mono.gIBSMonoAdRem.gMonoReten.adRemIBSReten = v("adremibsretant");
      mono.gIBSMonoAdRem.gMonoReten.vIBSMonoReten = v("valoribsmonoretant");
    }
    if (v("valorcbsmonoretant") > 0) {
      mono.gCBSMonoAdRem.gMonoReten.qBCMonoReten = v("qbcmonoretant");
      mono.gCBSMonoAdRem.gMonoReten.adRemCBSReten = v("adremcbsretant");
      mono.gCBSMonoAdRem.gMonoReten.vCBSMonoReten = v("valorcbsmonoretant");
    }
    if (v("valoribsmonoret") > 0) mono.gIBSMonoAdRem.gMonoRet.vIBSMonoRet = v("valoribsmonoret");
    if (v("valorcbsmonoret") > 0) mono.gCBSMonoAdRem.gMonoRet.vCBSMonoRet = v("valorcbsmonoret");
    mono.vTotIBSMonoItem = v("valortotibsmono");
    mono.vTotCBSMonoItem = v("valortotcbsmono");
  }
}

void PreencheImpostoSeletivo(const db::TDataSet& it, nfe::TDetCollectionItem& det) {
  nfe::TgIS& is = *det.Imposto.ISel;
  is.cClassTribIS = CampoGruposNfe(it, "cclasstribis");
  is.vBCIS = NumeroGruposNfe(it, "baseis");
  is.pIS = NumeroGruposNfe(it, "aliqis");
  is.vIS = NumeroGruposNfe(it, "valoris");
  if (NumeroGruposNfe(it, "aliqisespec") > 0) {
    is.uTrib = CampoGruposNfe(it, "utribis");
    is.qTrib = NumeroGruposNfe(it, "qtribis");
  }
}

void PreencheTotaisReforma(const db::TDataSet& nota, nfe::TTotal& t) {
  const auto d = [&nota](const char* campo) { return NumeroGruposNfe(nota, campo); };
  t.ISTot.vIS = d("totalis");
  nfe::TIBSCBSTot& r = *t.IBSCBSTot;
  r.vBCIBSCBS = d("totalbaseibs");
  r.gIBS.vIBS = d("totalibs");
  r.gIBS.vCredPres = d("totalcredpresibs");
  r.gIBS.vCredPresCondSus = d("totalcredprescondsusibs");
  r.gIBS.gIBSUFTot.vDif = d("totaldifibsuf");
  r.gIBS.gIBSUFTot.vDevTrib = d("totaldevtribuf");
  r.gIBS.gIBSUFTot.vIBSUF = d("totalibsuf");
  r.gIBS.gIBSMunTot.vDif = d("totaldifibsmun");
  r.gIBS.gIBSMunTot.vDevTrib = d("totaldevtribmun");
  r.gIBS.gIBSMunTot.vIBSMun = d("totalibsmun");
  r.gCBS.vDif = d("totaldifcbs");
  r.gCBS.vDevTrib = d("totaldevtribcbs");
  r.gCBS.vCBS = d("totalcbs");
  r.gCBS.vCredPres = d("totalcredprescbs");
  r.gCBS.vCredPresCondSus = d("totalcredprescondsuscbs");
  r.gMono.vIBSMono = d("totalibsmono");
  r.gMono.vCBSMono = d("totalcbsmono");
  r.gMono.vIBSMonoReten = d("totalibsmonoreten");
  r.gMono.vCBSMonoReten = d("totalcbsmonoreten");
  r.gMono.vIBSMonoRet = d("totalibsmonoret");
  r.gMono.vCBSMonoRet = d("totalcbsmonoret");
  t.vNFTot = d("total");
}

void PreencheExportacao(const db::TDataSet& nota, nfe::TExporta& e) {
  if (rtl::Trim(CampoGruposNfe(nota, "cod_pais")) == "1058" || CampoGruposNfe(nota, "saidaentrada") != "S") return;
  e.UFembarq = CampoGruposNfe(nota, "uf_desembaraco");
  e.UFSaidaPais = e.UFembarq;
  e.xLocEmbarq = CampoGruposNfe(nota, "local_desembaraco");
  e.xLocExporta = e.xLocEmbarq;
  e.xLocDespacho = e.xLocEmbarq;
}

void TTributosAproximados::Soma(const db::TDataSet& it, int empresa, const std::string& ufEmpresa,
                                int origemPadrao) {
  db::TQuery& q = common::CADNFE().qibpt;
  q.Close();
  q.ParamByName("ncm").SetAsString(CampoGruposNfe(it, "ncm"));
  q.ParamByName("ex").SetAsString(CampoGruposNfe(it, "ex"));
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.Open();
  const long double total = it.FieldByName("total").AsExtended();
  const bool nacional = OrigemNacional(InteiroGruposNfe(it, "origem_mercadoria", origemPadrao));
  if (!q.IsEmpty()) {
    federal_ += total * NumeroGruposNfe(q, nacional ? "aliquota_nacional" : "aliquota_importada") / 100;
    estadual_ += total * NumeroGruposNfe(q, "aliquota_estadual") / 100;
  }
  if (!q.IsEmpty() && !Vazio(q, "fonte"))
    fonte_ = "Fonte: " + CampoGruposNfe(q, "fonte") + " " + ufEmpresa + "   " + CampoGruposNfe(q, "chave");
  else
    fonte_.clear();
}

std::string TTributosAproximados::Texto() const {
  if (fonte_.empty()) return {};
  return " Tribut aprox R$:" + rtl::FormatFloat("#,##0.00", federal_) + " Federal e " +
         rtl::FormatFloat("#,##0.00", estadual_) + " Estadual " + fonte_;
}

}  // namespace emission
