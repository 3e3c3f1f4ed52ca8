#include "printing/base/danfe_classes.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/base/textos_internal.h"

namespace printing {

namespace {

bool IndiceValidoClasses(const nfe::TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }

// Appends `valor` under `rotulo`: the label when the text is empty, only ", " when the text
// already holds the label, else ", " and the label.
void Adicionar(std::string& texto, const std::string& rotulo, const std::string& valor,
               bool parenteses = true) {
  if (texto.empty()) {
    texto = rotulo;
  } else if (texto.find(rotulo) != std::string::npos) {
    texto += ", ";
  } else {
    texto += ", " + rotulo;
  }
  texto += parenteses ? "(" + valor + ")" : valor;
}

std::string SemRotulo(const std::string& documento) { return dfe::FormatarCNPJouCPF(documento); }

}  // namespace

// --- TRUViNFeDANFEClass --------------------------------------------------------------------

void TRUViNFeDANFEClass::SetTributosPercentual(nfe::TpcnPercentualTributos v) {
  tributosPercentual_ = v;
  if (v != nfe::ptPersonalizado) tributosPersonalizado_ = 0;
}

void TRUViNFeDANFEClass::SetTributosPercentualPersonalizado(double v) {
  tributosPersonalizado_ = tributosPercentual_ == nfe::ptPersonalizado ? v : 0;
}

std::string TRUViNFeDANFEClass::ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) const {
  std::string t = TRUViDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
  if (ImprimeDetalhamentoEspecifico)
    t += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) +
         ManterRastro(aNFE, inItem) + ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
  return t;
}

std::string TRUViNFeDANFEClass::ManterValAprox(const nfe::TNFe& aNFE, int inItem) const {
  if (!ExibeTotalTributosItem || !IndiceValidoClasses(aNFE, inItem)) return "";
  const nfe::TDetCollectionItem& det = aNFE.Det.Items(inItem);
  const double trib = det.Imposto.vTotTrib.ToDouble();
  if (trib == 0) return "";
  std::string t = SeparadorDetalhamentos() + "Val Aprox Tributos: " + Moeda(trib);
  double base = det.Prod.vProd.ToDouble();
  if (TributosPercentual() == nfe::ptValorNF)
    base = (det.Prod.vProd + det.Prod.vFrete + det.Prod.vOutro + det.Prod.vSeg +
            det.Imposto.IPI->vIPI + det.Imposto.ICMS.vICMSST)
               .ToDouble();
  if (base != 0) t += " (" + Moeda(trib * 100 / base) + "%)";
  return t;
}

std::string TRUViNFeDANFEClass::ManterVeiculos(const nfe::TNFe& aNFE, int inItem) const {
  if (!IndiceValidoClasses(aNFE, inItem)) return "";
  const nfe::TveicProd& v = aNFE.Det.Items(inItem).Prod.veicProd;
  if (v.chassi.empty()) return "";
  const std::string sep = SeparadorDetalhamentos();
  const std::pair<TDetVeiculo, std::pair<const char*, std::string>> campos[] = {
      {dv_tpOp, {"TIPO DA OPERAÇÃO: ", nfe::VeicTipoOperacaoToDescricao(v.tpOP)}},
      {dv_chassi, {"CHASSI: ", v.chassi}},
      {dv_cCor, {"CÓDIGO DA COR: ", v.cCor}},
      {dv_xCor, {"NOME DA COR: ", v.xCor}},
      {dv_pot, {"POTÊNCIA DO MOTOR: ", v.pot}},
      {dv_cilin, {"CILINDRADAS: ", v.Cilin}},
      {dv_pesoL, {"PESO LÍQUIDO: ", v.pesoL}},
      {dv_pesoB, {"PESO BRUTO: ", v.pesoB}},
      {dv_nSerie, {"NÚMERO DE SÉRIE: ", v.nSerie}},
      {dv_tpComb, {"COMBUSTÍVEL: ", nfe::VeicCombustivelToDescricao(v.tpComb)}},
      {dv_nMotor, {"NÚMERO DO MOTOR: ", v.nMotor}},
      {dv_CMT, {"CAP. MÁX. TRAÇÃO: ", v.CMT}},
      {dv_dist, {"DISTÂNCIA ENTRE EIXOS: ", v.dist}},
      {dv_anoMod, {"ANO DO MODELO: ", std::to_string(v.anoMod)}},
      {dv_anoFab, {"ANO DE FABRICAÇÃO: ", std::to_string(v.anoFab)}},
      {dv_tpPint, {"TIPO DE PINTURA: ", v.tpPint}},
      {dv_tpVeic, {"TIPO DE VEÍCULO: ", nfe::VeicTipoToDescricao(v.tpVeic)}},
      {dv_espVeic, {"ESPÉCIE DO VEÍCULO: ", nfe::VeicEspecieToDescricao(v.espVeic)}},
      {dv_VIN, {"VIN (CHASSI): ", nfe::VeicVINToDescricao(v.VIN)}},
      {dv_condVeic, {"CONDIÇÃO DO VEÍCULO: ", nfe::VeicCondicaoToDescricao(v.condVeic)}},
      {dv_cMod, {"CÓDIGO MARCA MODELO: ", v.cMod}},
      {dv_cCorDENATRAN, {"CÓDIGO COR DENATRAN: ", nfe::VeicCorDENATRANToDescricao(v.cCorDENATRAN)}},
      {dv_lota, {"CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(v.lota)}},
      {dv_tpRest, {"RESTRIÇÃO: ", nfe::VeicRestricaoToDescricao(v.tpRest)}},
  };
  std::string t = sep;
  for (const auto& [membro, campo] : campos)
    if (DetVeiculos.Contem(membro)) t += campo.first + campo.second + sep;
  return t;
}

std::string TRUViNFeDANFEClass::ManterMedicamentos(const nfe::TNFe& aNFE, int inItem) const {
  if (!IndiceValidoClasses(aNFE, inItem)) return "";
  const auto& meds = aNFE.Det.Items(inItem).Prod.med;
  if (meds.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string t = sep;
  for (int i = 0; i < meds.Count(); ++i) {
    const nfe::TMedCollectionItem& m = meds.Items(i);
    if (aNFE.infNFe.Versao < 4.00) {
      if (DetMedicamentos.Contem(dm_nLote) && !m.nLote.empty()) t += "LOTE: " + m.nLote + sep;
      if (DetMedicamentos.Contem(dm_qLote) && m.qLote != rtl::Currency())
        t += "QTD: " + Decimais(m.qLote.ToDouble(), 3) + sep;
      if (DetMedicamentos.Contem(dm_dFab) && m.dFab != 0) t += "FAB: " + Data(m.dFab) + sep;
      if (DetMedicamentos.Contem(dm_dVal) && m.dVal != 0) t += "VAL: " + Data(m.dVal) + sep;
    } else {
      t += "Registro ANVISA " + m.cProdANVISA + sep;
    }
    if (DetMedicamentos.Contem(dm_vPMC) && m.vPMC > rtl::Currency())
      t += "PMC: R$" + Moeda(m.vPMC) + sep;
  }
  return t;
}

std::string TRUViNFeDANFEClass::ManterArma(const nfe::TNFe& aNFE, int inItem) const {
  if (!IndiceValidoClasses(aNFE, inItem)) return "";
  const auto& armas = aNFE.Det.Items(inItem).Prod.arma;
  if (armas.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string t = sep;
  for (int i = 0; i < armas.Count(); ++i) {
    const nfe::TArmaCollectionItem& a = armas.Items(i);
    if (DetArmamentos.Contem(da_tpArma)) t += "TIPO DE ARMA: " + nfe::TipoArmaToDescricao(a.tpArma) + sep;
    if (DetArmamentos.Contem(da_nSerie)) t += "No. SÉRIE ARMA: " + a.nSerie + sep;
    if (DetArmamentos.Contem(da_nCano)) t += "No. SÉRIE CANO: " + a.nCano + sep;
    if (DetArmamentos.Contem(da_descr)) t += "DESCRIÇÃO ARMA: " + a.descr + sep;
  }
  return t;
}

std::string TRUViNFeDANFEClass::ManterCombustivel(const nfe::TNFe& aNFE, int inItem) const {
  if (!IndiceValidoClasses(aNFE, inItem)) return "";
  const nfe::TComb& c = aNFE.Det.Items(inItem).Prod.comb;
  if (c.cProdANP <= 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string t = sep;
  if (DetCombustiveis.Contem(dc_cProdANP)) t += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + sep;
  if (DetCombustiveis.Contem(dc_CODIF) && !c.CODIF.empty()) t += "AUTORIZAÇÃO/CODIF: " + c.CODIF + sep;
  if (DetCombustiveis.Contem(dc_qTemp) && c.qTemp > rtl::Currency())
    t += "QTD. FATURADA TEMP. AMBIENTE: " + Decimais(c.qTemp.ToDouble(), 4) + sep;
  if (DetCombustiveis.Contem(dc_UFCons)) t += "UF DE CONSUMO: " + c.UFcons + sep;
  if (c.CIDE.qBCProd > rtl::Currency()) {
    if (DetCombustiveis.Contem(dc_qBCProd))
      t += "BASE DE CÁLCULO CIDE: " + Decimais(c.CIDE.qBCProd.ToDouble(), 4) + sep;
    if (DetCombustiveis.Contem(dc_vAliqProd))
      t += "ALÍQUOTA CIDE: " + Decimais(c.CIDE.vAliqProd.ToDouble(), 4) + sep;
    if (DetCombustiveis.Contem(dc_vCIDE)) t += "VALOR CIDE: " + Moeda(c.CIDE.vCIDE) + sep;
  }
  const nfe::Tencerrante& e = c.encerrante;
  if (e.nBico > 0) {
    t += "ENCERRANTE" + sep + "BICO: " + std::to_string(e.nBico) + sep;
    if (e.nBomba > 0) t += "BOMBA: " + std::to_string(e.nBomba) + sep;
    t += "TANQUE: " + std::to_string(e.nTanque) + sep;
    t += "NO INÍCIO: " + Decimais(e.vEncIni.ToDouble(), 3) + sep;
    t += "NO FINAL: " + Decimais(e.vEncFin.ToDouble(), 3) + sep;
  }
  return t;
}

std::string TRUViNFeDANFEClass::ManterRastro(const nfe::TNFe& aNFE, int inItem) const {
  if (DetRastros.Vazio() || !IndiceValidoClasses(aNFE, inItem)) return "";
  const auto& rastros = aNFE.Det.Items(inItem).Prod.rastro;
  if (rastros.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string t = sep;
  for (int i = 0; i < rastros.Count(); ++i) {
    const nfe::TRastroCollectionItem& r = rastros.Items(i);
    if (DetRastros.Contem(dr_nLote) && !r.nLote.empty()) t += "LOTE: " + r.nLote + sep;
    if (DetRastros.Contem(dr_qLote) && r.qLote != rtl::Currency())
      t += "QTD: " + Decimais(r.qLote.ToDouble(), 3) + sep;
    if (DetRastros.Contem(dr_dFab) && r.dFab != 0) t += "FAB: " + Data(r.dFab) + sep;
    if (DetRastros.Contem(dr_dVal) && r.dVal != 0) t += "VAL: " + Data(r.dVal) + sep;
    if (DetRastros.Contem(dr_cAgreg) && !r.cAgreg.empty()) t += "C.AGREGAÇÃO: " + r.cAgreg + sep;
  }
  return t;
}

double TRUViNFeDANFEClass::ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const {
  if (!ImprimeDescPorPercentual) return dvDesc;
  if (!(dvDesc > 0)) return 0;
  if (dVUnCom > 0 && dQCom > 0) return dvDesc * 100 / (dVUnCom * dQCom);
  return 0;
}

bool TRUViNFeDANFEClass::ManterColunaDesconto(double Value) const {
  switch (ImprimeDescAcrescItem) {
    case nfe::idaiSempre: return true;
    case nfe::idaiNunca: return false;
    case nfe::idaiComValor: return Value > 0;
  }
  return true;
}

double TRUViNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const {
  switch (TributosPercentual()) {
    case nfe::ptValorProdutos: return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case nfe::ptValorNF: return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case nfe::ptPersonalizado: return TributosPercentualPersonalizado();
  }
  return 0;
}

std::string TRUViNFeDANFEClass::ManterDocreferenciados(const nfe::TNFe& aNFE) const {
  if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0) return "";
  std::string t;
  for (int i = 0; i < aNFE.Ide.NFref.Count(); ++i) {
    const nfe::TNFrefCollectionItem& r = aNFE.Ide.NFref.Items(i);
    if (!r.refNFe.empty()) {
      const std::string modelo = rtl::Copy(r.refNFe, 21, 2);
      const char* rotulo = modelo == "65" ? "NFCe Ref.:" : modelo == "59" ? "CFe-SAT Ref.:" : "NFe Ref.:";
      Adicionar(t, rotulo, dfe::SepararChaveEmBlocos(r.refNFe));
    }
    if (!r.refCTe.empty()) Adicionar(t, "CTe Ref.:", dfe::SepararChaveEmBlocos(r.refCTe));
    if (r.RefECF.modelo != nfe::ECFModRefVazio)
      Adicionar(t, "ECF Ref.:",
                "modelo: " + nfe::ECFModRefToStr(r.RefECF.modelo) + " ECF: " + r.RefECF.nECF +
                    " COO: " + r.RefECF.nCOO);
    if (!r.RefNF.CNPJ.empty())
      Adicionar(t, "NF Ref.:",
                "série: " + std::to_string(r.RefNF.serie) + " número: " +
                    std::to_string(r.RefNF.nNF) + " emit: " + SemRotulo(r.RefNF.CNPJ) +
                    " modelo: " + std::to_string(r.RefNF.modelo));
    if (r.RefNFP.nNF > 0)
      Adicionar(t, "NFP Ref.:",
                "série: " + std::to_string(r.RefNFP.serie) + " número: " +
                    std::to_string(r.RefNFP.nNF) + " modelo: " + r.RefNFP.modelo + " emit: " +
                    SemRotulo(r.RefNFP.CNPJCPF) + " IE: " + r.RefNFP.IE +
                    " UF: " + dfe::CodigoUFToUF(r.RefNFP.cUF));
  }
  return t.empty() ? t : t + SeparadorDetalhamentos();
}

std::string TRUViNFeDANFEClass::ManterContingencia(const nfe::TNFe& aNFE) const {
  const std::string brk = CaractereQuebraDeLinha();
  switch (aNFE.Ide.tpEmis) {
    case dfe::teNormal:
      return "";
    case dfe::teDPEC:
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL "
             "DO BRASIL" +
             brk + "DATA/HORA INÍCIO: " +
             (aNFE.Ide.dhCont == 0 ? std::string(" ") : DataHoraRegional(aNFE.Ide.dhCont)) + brk +
             "MOTIVO CONTINGÊNCIA: " + (aNFE.Ide.xJust.empty() ? std::string(" ") : aNFE.Ide.xJust) +
             brk;
    default:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + brk;
  }
}

std::string TRUViNFeDANFEClass::ManterProtocolo(const nfe::TNFe& aNFE) const {
  const bool contingencia =
      aNFE.Ide.tpEmis == dfe::teContingencia || aNFE.Ide.tpEmis == dfe::teFSDA;
  if (!contingencia || aNFE.procNFe.cStat != 100) return "";
  return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " +
         DataHora(aNFE.procNFe.dhRecbto) + CaractereQuebraDeLinha();
}

std::string TRUViNFeDANFEClass::ManterSuframa(const nfe::TNFe& aNFE) const {
  if (aNFE.Dest.ISUF.empty() || !ExibeDadosInscricaoSuframa) return "";
  return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
}

std::string TRUViNFeDANFEClass::ManterPagamentos(const nfe::TNFe& aNFE) const {
  if (ExibeCampoDePagamento != nfe::eipAdicionais || aNFE.pag.Count() == 0) return "";
  std::string t;
  for (int i = 0; i < aNFE.pag.Count(); ++i) {
    const nfe::TpagCollectionItem& p = aNFE.pag.Items(i);
    Adicionar(t, "Pagamento(s): (",
              nfe::FormaPagamentoToDescricao(p.tPag, p.xPag) + " R$" + Moeda(p.vPag), false);
  }
  return t + ")" + SeparadorDetalhamentos();
}

std::string TRUViNFeDANFEClass::ManterInformacoesDadosAdicionais(const nfe::TNFe& aNFE) const {
  const std::string t = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) +
                        ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) +
                        ManterObsFisco(aNFE) + ManterProcreferenciado(aNFE) +
                        ManterInfContr(aNFE) + ManterInfCompl(aNFE) + ManterContingencia(aNFE);
  return rtl::StringReplace(t, CaractereQuebraDeLinha(), "\r\n", rtl::rfReplaceAll);
}

// --- TRUViNFeDANFCEClass -------------------------------------------------------------------

void TRUViNFeDANFCEClass::SetImprimeEmUmaLinha(bool v) {
  emUmaLinha_ = v;
  if (v) emDuasLinhas_ = false;
}

void TRUViNFeDANFCEClass::SetImprimeEmDuasLinhas(bool v) {
  emDuasLinhas_ = v;
  if (v) emUmaLinha_ = false;
}

std::string TRUViNFeDANFCEClass::ManterDescricaoPagamentos(
    const nfe::TpagCollectionItem& aPagto) const {
  const std::string bandeira =
      aPagto.tBand == nfe::bcNaoInformado ? "" : nfe::BandeiraCartaoToDescricao(aPagto.tBand);
  const std::string autorizacao = aPagto.cAut.empty() ? "" : "- Aut: " + aPagto.cAut;
  std::string t;
  if (DescricaoPagamentos.Contem(icaTipo))
    t += nfe::FormaPagamentoToDescricao(aPagto.tPag, aPagto.xPag) + " ";
  if (DescricaoPagamentos.Contem(icaBandeira)) t += bandeira + " ";
  if (DescricaoPagamentos.Contem(icaAutorizacao)) t += autorizacao;
  return t;
}

}  // namespace printing
