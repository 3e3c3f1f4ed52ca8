// Billing (cobr), substitution (infCteSub), linked payments (pgtoVinc), the simplified
// CT-e's totals, the authorised downloaders (autXML) and the technical contact (infRespTec).
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

bool VazioWriterCobranca(const std::string& s) { return rtl::Trim(s).empty(); }

// Letters and digits only, upper case: the alphanumeric CNPJ keeps its letters.
std::string LetrasEDigitos(const std::string& s) { return rtl::UpperCase(rtl::OnlyAlphaNum(s)); }

constexpr const char* kDescChave = "Chave de acesso das NF-e referenciadas";

}  // namespace

TNoXml TCTeXmlWriter::GerarCobr(const TCobr& cobr) {
  const TFat& fat = cobr.fat;
  const bool temFat = !VazioWriterCobranca(fat.nFat) || fat.vOrig > 0 || fat.vDesc > 0 || fat.vLiq > 0;
  if (!temFat && cobr.dup.Count() == 0) return nullptr;
  const auto nivel = AbrirNivel("cobr");
  TNoXml no = CriarElemento("cobr");
  if (temFat) {
    TNoXml f = CriarElemento("fat");
    Campo(*f, dfe::tcStr, "#386", "nFat", 1, 60, 0, fat.nFat, "Número da fatura");
    Campo(*f, dfe::tcDe2, "#387", "vOrig", 1, 15, 0, fat.vOrig, "Valor Original da Fatura");
    Campo(*f, dfe::tcDe2, "#388", "vDesc", 1, 15, 0, fat.vDesc, "Valor do desconto");
    Campo(*f, dfe::tcDe2, "#389", "vLiq", 1, 15, 0, fat.vLiq, "Valor Líquido da Fatura");
    no->AppendLeaf(std::move(f));
  }
  for (const TDupCollectionItem& d : cobr.dup) {
    TNoXml dup = CriarElemento("dup");
    Campo(*dup, dfe::tcStr, "#391", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
    Campo(*dup, dfe::tcDat, "#392", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
    Campo(*dup, dfe::tcDe2, "#393", "vDup", 1, 15, 0, d.vDup, "Valor da duplicata");
    no->AppendLeaf(std::move(dup));
  }
  return no;
}

TNoXml TCTeXmlWriter::GerarInfCteSub(const TInfCteSub& sub) {
  const TpcteTipoCTe tipo = cte_.ide.tpCTe;
  if (tipo != tcSubstituto && tipo != tcSubstCTeSimpl) return nullptr;
  const auto nivel = AbrirNivel("infCteSub");
  TNoXml no = CriarElemento("infCteSub");
  CampoChave(*no, "#395", "chCte", 1, sub.chCte, "Chave do DFe", "#395", kDescChave);
  if (versaoDF_ == ve200) {
    if (VazioWriterCobranca(sub.tomaNaoICMS.refCteAnu)) {
      no->AppendLeaf(GerarTomaICMS(sub.tomaICMS));
    } else {
      TNoXml nao = CriarElemento("tomaNaoICMS");
      CampoChave(*nao, "#409", "refCteAnu", 1, sub.tomaNaoICMS.refCteAnu, "Chave do DFe", "#409",
                 kDescChave);
      no->AppendLeaf(std::move(nao));
    }
  } else if (versaoDF_ == ve300) {
    if (VazioWriterCobranca(sub.refCteAnu))
      no->AppendLeaf(GerarTomaICMS(sub.tomaICMS));
    else
      CampoChave(*no, "#372", "refCteAnu", 1, sub.refCteAnu, "Chave do DFe", "#372", kDescChave);
  }
  if (Desde300() && sub.indAlteraToma == dfe::tiSim)
    Campo(*no, dfe::tcStr, "#385", "indAlteraToma", 1, 1, 0, "1",
          "Indicador de alteração de Tomador");
  return no;
}

TNoXml TCTeXmlWriter::GerarTomaICMS(const TTomaICMS& t) {
  TNoXml no = CriarElemento("tomaICMS");
  if (!VazioWriterCobranca(t.refNFe))
    CampoChave(*no, "#397", "refNFe", 1, t.refNFe, "Chave do DFe", "#397", kDescChave);
  else if (!VazioWriterCobranca(t.refNF.CNPJCPF))
    no->AppendLeaf(GerarRefNF(t.refNF));
  else
    CampoChave(*no, "#407", "refCte", 1, t.refCte, "Chave do DFe", "#407", kDescChave);
  return no;
}

TNoXml TCTeXmlWriter::GerarRefNF(const TRefNF& r) {
  TNoXml no = CriarElemento("refNF");
  no->AppendLeaf(EscreverCampoCNPJCPF("#399", "#400", r.CNPJCPF, 1, true));
  Campo(*no, dfe::tcStr, "#401", "mod", 2, 2, 1, r.modelo, "Modelo do Documento Fiscal");
  Campo(*no, dfe::tcInt, "#402", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
  Campo(*no, dfe::tcInt, "#403", "subserie", 1, 3, 0, r.subserie, "Série do Documento Fiscal");
  Campo(*no, dfe::tcInt, "#404", "nro", 1, 6, 1, r.nro, "Numero do Documento Fiscal");
  Campo(*no, dfe::tcDe2, "#405", "valor", 1, 15, 1, r.valor, "Valor do documento");
  Campo(*no, dfe::tcDat, "#406", "dEmi", 10, 10, 1, r.dEmi, "Data de emissão");
  return no;
}

TNoXml TCTeXmlWriter::GerarPgtoVinc() {
  const auto nivel = AbrirNivel("pgtoVinc");
  TNoXml no = CriarElemento("pgtoVinc");
  const TpgtoCollection& lista = cte_.pgtoVinc.pgto;
  for (const TpgtoCollectionItem& p : lista) {
    TNoXml pgto = CriarElemento("pgto");
    pgto->SetAttribute("nPag", std::to_string(p.nPag));
    pgto->SetAttribute("idTransacao", p.idTransacao);
    Campo(*pgto, dfe::tcStr, "#44", "tpMeioPgto", 2, 2, 1, p.tpMeioPgto,
          "Meio de pagamento utilizado");
    Campo(*pgto, dfe::tcStr, "#44", "CNPJReceb", 14, 14, 1, LetrasEDigitos(p.CNPJReceb),
          "CNPJ do recebedor do pagamento");
    Campo(*pgto, dfe::tcStr, "#44", "CNPJBasePSP", 8, 8, 1, LetrasEDigitos(p.CNPJBasePSP),
          "CNPJ base da instituição financeira");
    no->AppendLeaf(std::move(pgto));
  }
  AlertarOcorrencias(lista.Count(), 99, "99", "#42", "pgto", "");
  return no;
}

TNoXml TCTeXmlWriter::GerarTotal() {
  const auto nivel = AbrirNivel("total");
  TNoXml no = CriarElemento("total");
  Campo(*no, dfe::tcDe2, "#209", "vTPrest", 1, 15, 1, cte_.total.vTPrest,
        "Valor total da prestação do serviço");
  Campo(*no, dfe::tcDe2, "#210", "vTRec", 1, 15, 1, cte_.total.vTRec, "Valor a Receber");
  if (Versao400() && ModeloCTeSimp())
    Campo(*no, dfe::tcDe2, "#250", "vTotDFe", 1, 15, 0, cte_.imp.vTotDFe,
          "Valor total do documento fiscal");
  return no;
}

TNosXml TCTeXmlWriter::GerarAutXML() {
  TNosXml nos;
  for (const TautXMLCollectionItem& a : cte_.autXML) {
    TNoXml no = CriarElemento("autXML");
    no->AppendLeaf(EscreverCampoCNPJCPF("F02", "F03", a.CNPJCPF, 1, true));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(cte_.autXML.Count(), 10, "10", "F01", "autXML", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarInfRespTec() {
  const TinfRespTec& r = cte_.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  const auto nivel = AbrirNivel("infRespTec");
  TNoXml no = CriarElemento("infRespTec");
  no->AppendLeaf(EscreverCampoCNPJ("#82", r.CNPJ, 1058, true));
  Campo(*no, dfe::tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
  Campo(*no, dfe::tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
  Campo(*no, dfe::tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
  if (idCSRT_ != 0 && !csrt_.empty()) {
    Campo(*no, dfe::tcInt, "#086", "idCSRT", 3, 3, 1, idCSRT_,
          "Identificador do código de segurança do responsável técnico");
    Campo(*no, dfe::tcStr, "#087", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(csrt_, chaveCTe_),
          "Hash do token do código de segurança do responsável técnico");
  }
  return no;
}

}  // namespace cte
