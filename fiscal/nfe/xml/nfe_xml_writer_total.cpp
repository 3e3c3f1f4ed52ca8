#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/currency.h"

// The note's totals (total W01): ICMSTot, ISSQNtot, retTrib, the tax-reform totals and
// vNFTot, copied from the model as they stand; nothing is summed or checked against the
// items here.

namespace nfe {

namespace {

bool PositivoWriterTotal(rtl::Currency v) { return v > rtl::Currency(); }

}  // namespace

TNoXml TNFeXmlWriter::Gerar_total() {
  const auto nivel = AbrirNivel("total");
  TNoXml total = CriarElemento("total");
  total->AppendLeaf(Gerar_ICMSTot());
  total->AppendLeaf(Gerar_ISSQNtot());
  total->AppendLeaf(Gerar_retTrib());
  total->AppendLeaf(Gerar_ISTot(nfe_.Total.ISTot));
  total->AppendLeaf(Gerar_IBSCBSTot(nfe_.Total.IBSCBSTot));
  AnexarCampo(*total, dfe::tcDe2, "W60", "vNFTot", 1, 15, 0, nfe_.Total.vNFTot,
                       "Valor Total da NF considerando os impostos por fora IBS, CBS e IS");
  return total;
}

TNoXml TNFeXmlWriter::Gerar_ICMSTot() {
  const TICMSTot& t = nfe_.Total.ICMSTot;
  const double versao = nfe_.infNFe.Versao;
  const auto nivel = AbrirNivel("ICMSTot");
  TNoXml grupo = CriarElemento("ICMSTot");
  auto valor = [this, &grupo](const char* id, const char* tag, int occ, rtl::Currency v,
                              const char* descricao) {
    AnexarCampo(*grupo, dfe::tcDe2, id, tag, 1, 15, occ, v, descricao);
  };
  valor("W03", "vBC", 1, t.vBC, "Valor da BC do ICMS");
  valor("W04", "vICMS", 1, t.vICMS, "Valor do ICMS");
  if (versao >= 3.10) {
    valor("W04a", "vICMSDeson", 1, t.vICMSDeson, "Valor do ICMS Desoneração");
    valor("W04c", "vFCPUFDest", 0, t.vFCPUFDest, "Valor do ICMS");
    valor("W04e", "vICMSUFDest", 0, t.vICMSUFDest, "Valor do ICMS");
    valor("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, "Valor do ICMS");
  }
  const bool v400 = versao >= 4.00;
  if (v400)
    valor("W04h", "vFCP", 1, t.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  valor("W05", "vBCST", 1, t.vBCST, "Valor da BC do ICMS ST");
  valor("W06", "vST", 1, t.vST, "Valor TOTAL Icms substituição Tributária");
  if (v400) {
    valor("W06a", "vFCPST", 1, t.vFCPST, "Valor do FCP retido por Substituição Tributária");
    valor("W06b", "vFCPSTRet", 1, t.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
    // The single-phase quantities go with two decimals, like the amounts around them.
    valor("W06b1", "qBCMono", 0, t.qBCMono, "Quantidade tributada");
    valor("W06c", "vICMSMono", 0, t.vICMSMono, "Valor do ICMS próprio");
    valor("W06c1", "qBCMonoReten", 0, t.qBCMonoReten, "Quantidade tributada sujeita a retenção");
    valor("W06d", "vICMSMonoReten", 0, t.vICMSMonoReten, "Valor do ICMS com retenção");
    valor("W06d1", "qBCMonoRet", 0, t.qBCMonoRet, "Quantidade tributada retida anteriormente");
    valor("W06e", "vICMSMonoRet", 0, t.vICMSMonoRet, "Valor do ICMS retido anteriormente");
  }
  valor("W07", "vProd", 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  valor("W08", "vFrete", 1, t.vFrete, "Valor Total do Frete");
  valor("W09", "vSeg", 1, t.vSeg, "Valor Total do Seguro");
  valor("W10", "vDesc", 1, t.vDesc, "Valor do desconto");
  valor("W11", "vII", 1, t.vII, "Valor do Imposto de Importação");
  valor("W12", "vIPI", 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
  if (v400) valor("W12a", "vIPIDevol", 1, t.vIPIDevol, "Valor do IPI Devolvido");
  valor("W13", "vPIS", 1, t.vPIS, "Valor do PIS");
  valor("W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS");
  valor("W15", "vOutro", 1, t.vOutro, "Outras Despesas Acessórias");
  valor("W16", "vNF", 1, t.vNF, "Valor Total do DF-e");
  valor("W16a", "vTotTrib", 0, t.vTotTrib, "Valor Aproximado Total de Tributos");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_ISSQNtot() {
  const TISSQNtot& t = nfe_.Total.ISSQNtot;
  // The deductions and discounts alone do not make a service total.
  if (!PositivoWriterTotal(t.vServ) && !PositivoWriterTotal(t.vBC) && !PositivoWriterTotal(t.vISS) && !PositivoWriterTotal(t.vPIS) &&
      !PositivoWriterTotal(t.vCOFINS))
    return nullptr;

  const auto nivel = AbrirNivel("ISSQNtot");
  TNoXml grupo = CriarElemento("ISSQNtot");
  auto valor = [this, &grupo](const char* id, const char* tag, rtl::Currency v,
                              const char* descricao) {
    AnexarCampo(*grupo, dfe::tcDe2, id, tag, 1, 15, 0, v, descricao);
  };
  valor("W18", "vServ", t.vServ,
        "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
        "Serviço");
  valor("W19", "vBC", t.vBC, "Valor da BC do ICMS");
  valor("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
  valor("W21", "vPIS", t.vPIS, "Valor do PIS");
  valor("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
  if (nfe_.infNFe.Versao < 3.10) return grupo;

  AnexarCampo(*grupo, dfe::tcDat, "W22a", "dCompet", 10, 10, 1, t.dCompet,
                       "Data da Prestação do Serviço");
  valor("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
  valor("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
  valor("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
  valor("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
  valor("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
  if (t.cRegTrib != dfe::RTISSNenhum)
    AnexarCampo(*grupo, dfe::tcStr, "W22g", "cRegTrib", 1, 1, 0,
                         dfe::RegTribISSQNToStr(t.cRegTrib),
                         "Código do Regime Especial de Tributação");
  return grupo;
}

TNoXml TNFeXmlWriter::Gerar_retTrib() {
  const TretTrib& r = nfe_.Total.retTrib;
  if (!PositivoWriterTotal(r.vRetPIS) && !PositivoWriterTotal(r.vRetCOFINS) && !PositivoWriterTotal(r.vRetCSLL) &&
      !PositivoWriterTotal(r.vBCIRRF) && !PositivoWriterTotal(r.vIRRF) && !PositivoWriterTotal(r.vBCRetPrev) &&
      !PositivoWriterTotal(r.vRetPrev))
    return nullptr;

  const auto nivel = AbrirNivel("retTrib");
  TNoXml grupo = CriarElemento("retTrib");
  auto valor = [this, &grupo](const char* id, const char* tag, rtl::Currency v,
                              const char* descricao) {
    AnexarCampo(*grupo, dfe::tcDe2, id, tag, 1, 15, 0, v, descricao);
  };
  valor("W24", "vRetPIS", r.vRetPIS, "Valor Retido do PIS");
  valor("W25", "vRetCOFINS", r.vRetCOFINS, "Valor Retido do COFINS");
  valor("W26", "vRetCSLL", r.vRetCSLL,
        "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  valor("W27", "vBCIRRF", r.vBCIRRF, "Base de Cálculo do IRRF");
  valor("W28", "vIRRF", r.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  valor("W29", "vBCRetPrev", r.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  valor("W30", "vRetPrev", r.vRetPrev, "Valor da Retenção da Previdência Social");
  return grupo;
}

}  // namespace nfe
