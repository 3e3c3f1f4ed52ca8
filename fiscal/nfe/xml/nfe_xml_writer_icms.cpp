#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/currency.h"

// The item's ICMS element (N01): one sub-group chosen by the CST (single-phase fuels, or the
// normal regime) or by the CSOSN (Simples Nacional). Field ids, sizes and the order of the
// rows are those of the layout's ICMS groups; the shared blocks below are written whole or
// not at all.

namespace nfe {

namespace {

using dfe::TRUViTipoCampo;
using dfe::TRUViXmlNode;
using rtl::Currency;

bool PositivoWriterIcms(Currency v) { return v > Currency(); }

// The alert description of each tag; the few groups that word a tag differently pass their
// own text.
std::string_view Descricao(std::string_view tag) {
  struct TDescricao {
    std::string_view tag, texto;
  };
  static constexpr TDescricao kDescricoes[] = {
      {"orig", "Origem da mercadoria"},
      {"CST", "Código da situação tributária "},
      {"CSOSN", "Código de Situação da Operação – Simples Nacional"},
      {"modBC", "Modalidade de determinação da BC do ICMS"},
      {"vBC", "Valor da BC do ICMS"},
      {"pRedBC", "Percentual da Redução de BC"},
      {"cBenefRBC", "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC."},
      {"pICMS", "Alíquota do imposto"},
      {"vICMS", "Valor do ICMS"},
      {"vICMSOp", "Valor do ICMS"},
      {"vICMSDif", "Valor do ICMS"},
      {"pDif", "Percentual do diferimento"},
      {"vBCFCP", "Valor da Base de Cálculo do FCP"},
      {"pFCP", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"vFCP", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"pFCPDif", "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"vFCPDif", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"},
      {"vFCPEfet", "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"modBCST", "Modalidade de determinação da BC do ICMS ST"},
      {"pMVAST", "Percentual da margem de valor Adicionado do ICMS ST"},
      {"pRedBCST", "Percentual da Redução de BC do ICMS ST"},
      {"vBCST", "Valor da BC do ICMS ST"},
      {"pICMSST", "Alíquota do imposto do ICMS ST"},
      {"vICMSST", "Valor do ICMS Substituição Tributaria"},
      {"vBCFCPST", "Valor da Base de Cálculo do FCP por Substituição Tributária"},
      {"pFCPST", "Percentual do FCP retido por Substituição Tributária"},
      {"vFCPST", "Valor do FCP retido por Substituição Tributária"},
      {"pBCOp", "Percentual da BC operação própria"},
      {"UFST", "UF para qual é devido o ICMS ST"},
      {"vICMSDeson", "Valor do ICMS Desoneração"},
      {"motDesICMS", "Motivo da desoneração do ICMS"},
      {"indDeduzDeson", ""},
      {"vICMSSTDeson", "Valor do ICMS- ST desonerado"},
      {"motDesICMSST", "Motivo da desoneração do ICMS- ST"},
      {"vBCSTRet", "Valor da BC do ICMS ST Retido"},
      {"pST", "Alíquota suportada pelo Consumidor Final"},
      {"vICMSSubstituto", "Valor do ICMS Substituto"},
      {"vICMSSTRet", "Valor do ICMS Substituição Tributaria Retido"},
      {"vBCFCPSTRet", "Valor da Base de Cálculo do FCP por Substituição Tributária"},
      {"pFCPSTRet", "Percentual do FCP retido anteriormente por Substituição Tributária"},
      {"vFCPSTRet", "Valor do FCP retido por Substituição Tributária"},
      {"vBCSTDest", "BC do ICMS ST da UF de destino"},
      {"vICMSSTDest", "Valor do ICMS ST da UF de destino"},
      {"pRedBCEfet", "Percentual de redução da base de cálculo efetiva"},
      {"vBCEfet", "Valor da base de cálculo efetiva"},
      {"pICMSEfet", "Alíquota do ICMS efetiva"},
      {"vICMSEfet", "Valor do ICMS efetivo"},
      {"pCredSN", "Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
      {"vCredICMSSN",
       "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 "
       "(Simples Nacional)"},
      {"qBCMono", "Quantidade tributada"},
      {"adRemICMS", "Alíquota ad rem do imposto"},
      {"vICMSMono", "Valor do ICMS próprio"},
      {"qBCMonoReten", "Quantidade tributada sujeita a retenção"},
      {"adRemICMSReten", "Alíquota ad rem do imposto com retenção "},
      {"vICMSMonoReten", "Valor do ICMS com retenção"},
      {"pRedAdRem", "Percentual de redução do valor da alíquota adrem do ICMS"},
      {"motRedAdRem", "Motivo da redução do adrem"},
      {"vICMSMonoOp", "Valor do ICMS da operação"},
      {"vICMSMonoDif", "Valor do ICMS diferido"},
      {"qBCMonoDif", "Quantidade tributada diferida"},
      {"adRemICMSDif", "Alíquota ad rem do imposto diferido"},
      {"qBCMonoRet", "Quantidade tributada retida anteriormente"},
      {"adRemICMSRet", "Alíquota ad rem do imposto retido anteriormente"},
      {"vICMSMonoRet", "Valor do ICMS retido anteriormente"},
  };
  for (const TDescricao& d : kDescricoes)
    if (d.tag == tag) return d.texto;
  return {};
}

// Writes the rows of one sub-group. Every field goes through the writer's typed field with
// the clean-up flag set and no attribute; an optional empty field comes back null and is
// not appended.
class TGrupoICMS {
public:
  TGrupoICMS(TNFeXmlWriter& writer, const TICMS& icms, TRUViXmlNode& grupo, double versao,
             bool usarDe4, TRUViTipoCampo tipoAliq, int f938, int f906)
      : w_(writer), icms_(icms), grupo_(grupo), versao_(versao), tipoAliq_(tipoAliq),
        maxAliq_(usarDe4 ? 7 : 5), f938_(f938), f906_(f906) {}

  const TICMS& ICMS() const { return icms_; }
  bool Versao(double minima) const { return versao_ >= minima; }
  int F938() const { return f938_; }
  int F906() const { return f906_; }

  void Campo(TRUViTipoCampo tipo, const char* id, const char* tag, int min, int max, int occ,
             const dfe::TValorCampo& valor, std::string_view descricao) {
    w_.AnexarCampo(grupo_, tipo, id, tag, min, max, occ, valor, descricao);
  }
  void Campo(TRUViTipoCampo tipo, const char* id, const char* tag, int min, int max, int occ,
             const dfe::TValorCampo& valor) {
    Campo(tipo, id, tag, min, max, occ, valor, Descricao(tag));
  }
  void Texto(const char* id, const char* tag, int min, int max, int occ, const std::string& v) {
    Campo(dfe::tcStr, id, tag, min, max, occ, v);
  }
  // An amount: tcDe2, 1-15.
  void Valor(const char* id, const char* tag, int occ, Currency v) {
    Campo(dfe::tcDe2, id, tag, 1, 15, occ, v);
  }
  void Valor(const char* id, const char* tag, int occ, Currency v, std::string_view descricao) {
    Campo(dfe::tcDe2, id, tag, 1, 15, occ, v, descricao);
  }
  // A rate of the layout's kind: tcDe4 1-7 from 3.10, tcDe2 1-5 before.
  void Aliq(const char* id, const char* tag, int occ, Currency v) {
    Campo(tipoAliq_, id, tag, 1, maxAliq_, occ, v);
  }
  void Aliq(const char* id, const char* tag, int occ, Currency v, std::string_view descricao) {
    Campo(tipoAliq_, id, tag, 1, maxAliq_, occ, v, descricao);
  }

  // ---- Shared blocks (the caller tests each block's condition) ----------------------------

  void CabecalhoCST() {
    Texto("N11", "orig", 1, 1, 1, dfe::OrigemMercadoriaToStr(icms_.orig));
    Texto("N12", "CST", 2, 2, 1, dfe::CSTIcmsToStr(icms_.CST));
  }

  bool TemFCP() const {
    return Versao(4.00) &&
           (PositivoWriterIcms(icms_.vBCFCP) || PositivoWriterIcms(icms_.pFCP) || PositivoWriterIcms(icms_.vFCP));
  }
  void FCP(int occ = 1, const char* idBase = "N17a", const char* idAliq = "N17b",
           const char* idValor = "N17c") {
    Valor(idBase, "vBCFCP", occ, icms_.vBCFCP);
    Aliq(idAliq, "pFCP", occ, icms_.pFCP);
    Valor(idValor, "vFCP", occ, icms_.vFCP);
  }

  bool TemFCPDif() const {
    return Versao(4.00) &&
           (PositivoWriterIcms(icms_.pFCPDif) || PositivoWriterIcms(icms_.vFCPDif) || PositivoWriterIcms(icms_.vFCPEfet));
  }
  void FCPDif() {
    Aliq("N17d", "pFCPDif", 1, icms_.pFCPDif);
    Valor("N17e", "vFCPDif", 1, icms_.vFCPDif);
    Valor("N17f", "vFCPEfet", 0, icms_.vFCPEfet);
  }

  // Every rate of ST takes the layout's four decimals: two would cut what a note carries.
  void ST() {
    Texto("N18", "modBCST", 1, 1, 1, DeterminacaoBaseIcmsSTToStr(icms_.modBCST));
    Aliq("N19", "pMVAST", 0, icms_.pMVAST);
    Aliq("N20", "pRedBCST", 0, icms_.pRedBCST);
    Valor("N21", "vBCST", 1, icms_.vBCST);
    Aliq("N22", "pICMSST", 1, icms_.pICMSST);
    Valor("N23", "vICMSST", 1, icms_.vICMSST);
  }

  bool TemFCPST() const {
    return Versao(4.00) &&
           (PositivoWriterIcms(icms_.vBCFCPST) || PositivoWriterIcms(icms_.pFCPST) || PositivoWriterIcms(icms_.vFCPST));
  }
  void FCPST(int occ = 1) {
    Valor("N23a", "vBCFCPST", occ, icms_.vBCFCPST);
    Aliq("N23b", "pFCPST", occ, icms_.pFCPST);
    Valor("N23d", "vFCPST", occ, icms_.vFCPST);
  }

  void Deson() {
    Valor("N27a", "vICMSDeson", 1, icms_.vICMSDeson);
    Texto("N28", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSToStr(icms_.motDesICMS));
    if (Versao(4.00))
      Texto("N28b", "indDeduzDeson", 1, 1, 0, dfe::IndicadorExToStr(icms_.indDeduzDeson));
  }

  bool TemDesonST() const { return Versao(4.00) && PositivoWriterIcms(icms_.vICMSSTDeson); }
  void DesonST() {
    Valor("N33a", "vICMSSTDeson", 1, icms_.vICMSSTDeson);
    Texto("N33b", "motDesICMSST", 1, 2, 1, MotivoDesoneracaoICMSToStr(icms_.motDesICMSST));
  }

  bool TemPartilha(dfe::TCSTIcms membroPartilha) const {
    return !icms_.UFST.empty() || icms_.pBCOp != Currency() || icms_.CST == membroPartilha;
  }
  void Partilha() {
    Aliq("N25", "pBCOp", 1, icms_.pBCOp);
    Texto("N24", "UFST", 2, 2, 1, icms_.UFST);
  }

  bool TemRetST() const {
    return PositivoWriterIcms(icms_.vBCSTRet) || PositivoWriterIcms(icms_.pST) || PositivoWriterIcms(icms_.vICMSSubstituto) ||
           PositivoWriterIcms(icms_.vICMSSTRet) || f938_ == 1;
  }
  void RetST() {
    Valor("N26", "vBCSTRet", 1, icms_.vBCSTRet);
    if (Versao(4.00)) {
      Aliq("N26.1", "pST", 1, icms_.pST);
      Valor("N26b", "vICMSSubstituto", f938_, icms_.vICMSSubstituto);
    }
    Valor("N27", "vICMSSTRet", 1, icms_.vICMSSTRet);
  }

  bool TemFCPSTRet() const {
    return PositivoWriterIcms(icms_.vBCFCPSTRet) || PositivoWriterIcms(icms_.pFCPSTRet) || PositivoWriterIcms(icms_.vFCPSTRet);
  }
  void FCPSTRet(const char* idBase = "N23a") {
    Valor(idBase, "vBCFCPSTRet", 1, icms_.vBCFCPSTRet);
    Aliq("N27b", "pFCPSTRet", 1, icms_.pFCPSTRet);
    Valor("N27d", "vFCPSTRet", 1, icms_.vFCPSTRet);
  }

  bool TemEfet() const {
    return PositivoWriterIcms(icms_.pRedBCEfet) || PositivoWriterIcms(icms_.vBCEfet) || PositivoWriterIcms(icms_.pICMSEfet) ||
           PositivoWriterIcms(icms_.vICMSEfet) || f906_ == 1;
  }
  void Efet() {
    Aliq("N34", "pRedBCEfet", 1, icms_.pRedBCEfet);
    Valor("N35", "vBCEfet", 1, icms_.vBCEfet);
    Aliq("N36", "pICMSEfet", 1, icms_.pICMSEfet);
    Valor("N37", "vICMSEfet", 1, icms_.vICMSEfet);
  }

  // modBC ... vICMS of the groups that always carry the own operation.
  void OperacaoPropria(bool comReducao) {
    Texto("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(icms_.modBC));
    if (comReducao) Aliq("N14", "pRedBC", 1, icms_.pRedBC);
    Valor("N15", "vBC", 1, icms_.vBC);
    Aliq("N16", "pICMS", 1, icms_.pICMS);
    Valor("N17", "vICMS", 1, icms_.vICMS);
  }

private:
  TNFeXmlWriter& w_;
  const TICMS& icms_;
  TRUViXmlNode& grupo_;
  double versao_;
  TRUViTipoCampo tipoAliq_;
  int maxAliq_;
  int f938_;
  int f906_;
};

// ---- Normal regime --------------------------------------------------------------------------

// The suffix of the sub-group's name ("" for the situations that have no group of their own).
std::string CSTToGrupoICMS(dfe::TCSTIcms cst, double versao) {
  switch (cst) {
    case dfe::cst00: return "00";
    case dfe::cst10: return "10";
    case dfe::cstPart10:
    case dfe::cstPart90: return "Part";
    // The partilha of CST 20 has no group of its own; its body is ICMS20's.
    case dfe::cst20:
    case dfe::cstPart20: return "20";
    case dfe::cst30: return "30";
    case dfe::cst40:
    case dfe::cst41:
    case dfe::cst50: return "40";
    case dfe::cst51: return "51";
    case dfe::cst60: return "60";
    case dfe::cst70: return "70";
    case dfe::cst80: return "80";
    case dfe::cst81: return "81";
    case dfe::cst90: return "90";
    case dfe::cstRep41: return "ST";
    // Before 4.00 the repasse of CST 60 travelled in ICMS60.
    case dfe::cstRep60: return versao >= 4.00 ? "ST" : "60";
    case dfe::cst02: return "02";
    case dfe::cst15: return "15";
    case dfe::cst53: return "53";
    case dfe::cst61: return "61";
    default: return "";
  }
}

void GerarICMS00(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  g.OperacaoPropria(false);
  // ICMS00 has no FCP base.
  if (g.Versao(4.00) && (PositivoWriterIcms(i.pFCP) || PositivoWriterIcms(i.vFCP))) {
    g.Aliq("N17b", "pFCP", 1, i.pFCP);
    g.Valor("N17c", "vFCP", 1, i.vFCP);
  }
}

// ICMS10 and its partilha (ICMSPart with CST 10).
void GerarICMS10(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  const bool partilha = g.TemPartilha(dfe::cstPart10);
  g.Texto("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(i.modBC));
  g.Valor("N15", "vBC", 1, i.vBC);
  if (partilha) g.Aliq("N14", "pRedBC", 0, i.pRedBC);
  g.Aliq("N16", "pICMS", 1, i.pICMS);
  g.Valor("N17", "vICMS", 1, i.vICMS);
  if (g.TemFCP()) g.FCP();
  g.ST();
  if (g.TemFCPST()) g.FCPST();
  if (partilha) g.Partilha();
  if (g.TemDesonST()) g.DesonST();
  if (i.CST == dfe::cstPart10 && g.Versao(4.00) && PositivoWriterIcms(i.vICMSDeson)) g.Deson();
}

void GerarICMS20(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  g.OperacaoPropria(true);
  if (g.TemFCP()) g.FCP();
  const double desde = i.CST == dfe::cstPart20 ? 4.00 : 3.10;
  if (g.Versao(desde) && PositivoWriterIcms(i.vICMSDeson)) g.Deson();
}

void GerarICMS30(TGrupoICMS& g) {
  g.ST();
  if (g.TemFCPST()) g.FCPST();
  if (g.Versao(3.10) && PositivoWriterIcms(g.ICMS().vICMSDeson)) g.Deson();
}

// CST 40, 41 and 50.
void GerarICMS40(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  if (g.Versao(3.10) && PositivoWriterIcms(i.vICMSDeson)) {
    g.Valor("N13a", "vICMSDeson", 1, i.vICMSDeson);
    g.Texto("N13b", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSToStr(i.motDesICMS));
    if (g.Versao(4.00))
      g.Texto("N13c", "indDeduzDeson", 1, 1, 0, dfe::IndicadorExToStr(i.indDeduzDeson));
  }
  if (!g.Versao(3.10)) {
    g.Valor("N17", "vICMS", 0, i.vICMS);
    if (PositivoWriterIcms(i.vICMS))
      g.Texto("N28", "motDesICMS", 1, 1, 0, MotivoDesoneracaoICMSToStr(i.motDesICMS));
  }
}

// Rio de Janeiro, São Paulo and Paraná require the deferral rows even when zero.
void GerarICMS51(TGrupoICMS& g, int cUF) {
  const TICMS& i = g.ICMS();
  const int o = (cUF == 33 || cUF == 35 || cUF == 41) ? 1 : 0;
  if (i.modBC != dbiNenhum) g.Texto("N13", "modBC", 1, 1, o, DeterminacaoBaseIcmsToStr(i.modBC));
  g.Aliq("N14", "pRedBC", o, i.pRedBC);
  g.Texto("N14a", "cBenefRBC", 8, 10, 0, i.cBenefRBC);
  g.Valor("N15", "vBC", o, i.vBC);
  g.Aliq("N16", "pICMS", o, i.pICMS);
  g.Valor("N16a", "vICMSOp", o, i.vICMSOp);
  g.Aliq("N16b", "pDif", o, i.pDif);
  g.Valor("N16c", "vICMSDif", o, i.vICMSDif);
  g.Valor("N17", "vICMS", o, i.vICMS);
  if (g.TemFCP()) g.FCP();
  if (g.TemFCPDif()) g.FCPDif();
}

void GerarICMS60(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  if (!g.Versao(2.00)) {
    g.Valor("N21", "vBCST", 1, i.vBCST);
    g.Valor("N23", "vICMSST", 1, i.vICMSST);
  }
  if (g.Versao(2.00) && g.TemRetST()) g.RetST();
  if (g.Versao(4.00) && g.TemFCPSTRet()) g.FCPSTRet();
  if (g.Versao(4.00) && g.TemEfet()) g.Efet();
}

void GerarICMS70(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  g.OperacaoPropria(true);
  if (g.TemFCP()) g.FCP(1, "N23a", "N23b", "N23d");
  g.ST();
  if (g.TemFCPST()) g.FCPST();
  if (g.Versao(3.00) && PositivoWriterIcms(i.vICMSDeson)) g.Deson();
  if (g.TemDesonST()) g.DesonST();
}

// ICMS90 and its partilha (ICMSPart with CST 90).
void GerarICMS90(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  const bool cst90 = i.CST == dfe::cst90;
  if (PositivoWriterIcms(i.vBC) || PositivoWriterIcms(i.vICMS)) {
    g.Texto("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(i.modBC));
    g.Valor("N15", "vBC", 1, i.vBC);
    g.Aliq("N14", "pRedBC", 0, i.pRedBC);
    g.Texto("N14a", "cBenefRBC", 8, 10, 0, i.cBenefRBC);
    g.Aliq("N16", "pICMS", 1, i.pICMS);
    if (cst90 && g.Versao(4.00) &&
        (PositivoWriterIcms(i.vICMSOp) || PositivoWriterIcms(i.pDif) || PositivoWriterIcms(i.vICMSDif))) {
      g.Valor("N16b", "vICMSOp", 1, i.vICMSOp);
      g.Aliq("N16c", "pDif", 1, i.pDif);
      g.Valor("N16d", "vICMSDif", 1, i.vICMSDif);
    }
    g.Valor("N17", "vICMS", 1, i.vICMS);
  }
  if (cst90 && g.TemFCP()) g.FCP(0);
  if (g.TemFCPDif()) g.FCPDif();
  if (PositivoWriterIcms(i.vBCST) || PositivoWriterIcms(i.vICMSST) || PositivoWriterIcms(i.pICMSST)) g.ST();
  if (cst90 && g.TemFCPST()) g.FCPST(0);
  // ICMSPart carries the partilha before the relief.
  if (g.TemPartilha(dfe::cstPart90)) g.Partilha();
  if (g.Versao(3.10) && PositivoWriterIcms(i.vICMSDeson)) g.Deson();
  if (cst90 && g.TemDesonST()) g.DesonST();
}

// The repasse of CST 41 and 60 (ICMSST, or ICMS60 before 4.00).
void GerarICMSST(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  g.Valor("N26", "vBCSTRet", 1, i.vBCSTRet, "BC do ICMS ST retido");
  if (g.Versao(4.00)) {
    g.Aliq("N26a", "pST", g.F938(), i.pST);
    g.Valor("N26b", "vICMSSubstituto", g.F938(), i.vICMSSubstituto);
  }
  g.Valor("N27", "vICMSSTRet", 1, i.vICMSSTRet);
  if (g.TemFCPSTRet()) {
    g.Valor("N27a", "vBCFCPSTRet", 0, i.vBCFCPSTRet, "Valor da Base de Cálculo do FCP");
    g.Aliq("N27b", "pFCPSTRet", 0, i.pFCPSTRet, Descricao("pFCP"));
    g.Valor("N27c", "vFCPSTRet", 0, i.vFCPSTRet, Descricao("vFCP"));
  }
  g.Valor("N31", "vBCSTDest", 1, i.vBCSTDest);
  g.Valor("N32", "vICMSSTDest", 1, i.vICMSSTDest);
  if (g.TemEfet()) g.Efet();
}

void GerarRegimeNormal(TGrupoICMS& g, int cUF) {
  g.CabecalhoCST();
  switch (g.ICMS().CST) {
    case dfe::cst00: GerarICMS00(g); break;
    case dfe::cst10:
    case dfe::cstPart10: GerarICMS10(g); break;
    case dfe::cst20:
    case dfe::cstPart20: GerarICMS20(g); break;
    case dfe::cst30: GerarICMS30(g); break;
    case dfe::cst40:
    case dfe::cst41:
    case dfe::cst50: GerarICMS40(g); break;
    case dfe::cst51: GerarICMS51(g, cUF); break;
    case dfe::cst60: GerarICMS60(g); break;
    case dfe::cst70: GerarICMS70(g); break;
    case dfe::cst90:
    case dfe::cstPart90: GerarICMS90(g); break;
    case dfe::cstRep41:
    case dfe::cstRep60: GerarICMSST(g); break;
    default: break;  // 80, 81 and the situations without a group: the head alone
  }
}

// ---- Simples Nacional ----------------------------------------------------------------------

void GerarCredSN(TGrupoICMS& g) {
  g.Aliq("N29", "pCredSN", 1, g.ICMS().pCredSN);
  g.Valor("N30", "vCredICMSSN", 1, g.ICMS().vCredICMSSN);
}

void GerarSimplesNacional(TGrupoICMS& g) {
  const TICMS& i = g.ICMS();
  // The groups without own operation may leave the origin out.
  const bool origOpcional = i.CSOSN == dfe::csosn102 || i.CSOSN == dfe::csosn103 ||
                            i.CSOSN == dfe::csosn300 || i.CSOSN == dfe::csosn400 ||
                            i.CSOSN == dfe::csosn900;
  g.Texto("N11", "orig", 1, 1, origOpcional ? 0 : 1, dfe::OrigemMercadoriaToStr(i.orig));
  g.Texto("N12a", "CSOSN", 3, 3, 1, dfe::CSOSNIcmsToStr(i.CSOSN));
  switch (i.CSOSN) {
    case dfe::csosn101: GerarCredSN(g); break;
    case dfe::csosn201:
      g.ST();
      if (g.TemFCPST()) g.FCPST();
      GerarCredSN(g);
      break;
    case dfe::csosn202:
    case dfe::csosn203:
      g.ST();
      if (g.TemFCPST()) g.FCPST();
      break;
    case dfe::csosn500:
      if (g.TemRetST()) g.RetST();
      if (g.Versao(4.00) && g.TemFCPSTRet()) g.FCPSTRet("N27a");
      if (g.Versao(4.00) && g.TemEfet()) g.Efet();
      break;
    case dfe::csosn900:
      if (PositivoWriterIcms(i.vBC) || PositivoWriterIcms(i.vICMS)) {
        g.Texto("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(i.modBC));
        g.Valor("N15", "vBC", 1, i.vBC);
        g.Aliq("N14", "pRedBC", 0, i.pRedBC);
        g.Aliq("N16", "pICMS", 1, i.pICMS);
        g.Valor("N17", "vICMS", 1, i.vICMS);
      }
      if (PositivoWriterIcms(i.vBCST) || PositivoWriterIcms(i.vICMSST)) g.ST();
      if (g.TemFCPST()) g.FCPST();
      if (PositivoWriterIcms(i.pCredSN)) GerarCredSN(g);
      break;
    default: break;  // 102, 103, 300, 400 and no CSOSN: the head alone
  }
}

// ---- Single-phase fuels --------------------------------------------------------------------

void GerarMonofasico(TGrupoICMS& g, TRUViTipoCampo& formatoAliq4ou2) {
  const TICMS& i = g.ICMS();
  g.CabecalhoCST();
  switch (i.CST) {
    case dfe::cst02:
      g.Campo(dfe::tcDe4, "N15", "qBCMono", 1, 15, 1, i.qBCMono);
      g.Campo(dfe::tcDe4, "N15", "adRemICMS", 1, 7, 1, i.adRemICMS);
      g.Valor("N17", "vICMSMono", 1, i.vICMSMono);
      break;
    case dfe::cst15:
      g.Campo(dfe::tcDe4, "N15", "qBCMono", 1, 15, 1, i.qBCMono);
      g.Campo(dfe::tcDe4, "N15", "adRemICMS", 1, 7, 1, i.adRemICMS);
      g.Valor("N17", "vICMSMono", 1, i.vICMSMono);
      g.Campo(dfe::tcDe4, "N15", "qBCMonoReten", 1, 15, 1, i.qBCMonoReten);
      g.Campo(dfe::tcDe4, "N15", "adRemICMSReten", 1, 7, 1, i.adRemICMSReten);
      g.Valor("N17", "vICMSMonoReten", 1, i.vICMSMonoReten);
      // The reduction goes with a taxed quantity, whatever its own value.
      if (i.qBCMono != Currency()) {
        g.Campo(dfe::tcDe2, "N15", "pRedAdRem", 1, 5, 1, i.pRedAdRem);
        g.Texto("N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemToStr(i.motRedAdRem));
      }
      break;
    case dfe::cst53:
      g.Campo(dfe::tcDe4, "N15", "qBCMono", 1, 15, 1, i.qBCMono);
      g.Campo(dfe::tcDe4, "N15", "adRemICMS", 1, 7, 0, i.adRemICMS);
      g.Valor("N15", "vICMSMonoOp", 0, i.vICMSMonoOp);
      // A full deferral is written as 100.00, any other rate with four decimals.
      formatoAliq4ou2 = i.pDif == Currency(100) ? dfe::tcDe2 : dfe::tcDe4;
      g.Campo(formatoAliq4ou2, "N15", "pDif", 1, 7, 0, i.pDif);
      g.Valor("N43", "vICMSMonoDif", 0, i.vICMSMonoDif);
      g.Valor("N39", "vICMSMono", 0, i.vICMSMono);
      g.Campo(dfe::tcDe4, "N15", "qBCMonoDif", 1, 15, 0, i.qBCMonoDif);
      g.Campo(dfe::tcDe4, "N15", "adRemICMSDif", 1, 7, 0, i.adRemICMSDif);
      break;
    case dfe::cst61:
      g.Campo(dfe::tcDe4, "N15", "qBCMonoRet", 1, 15, 1, i.qBCMonoRet);
      g.Campo(dfe::tcDe4, "N15", "adRemICMSRet", 1, 7, 1, i.adRemICMSRet);
      g.Valor("N17", "vICMSMonoRet", 1, i.vICMSMonoRet);
      break;
    default: break;
  }
}

bool Monofasico(dfe::TCSTIcms cst) {
  return cst == dfe::cst02 || cst == dfe::cst15 || cst == dfe::cst53 || cst == dfe::cst61;
}

// 1 when the option forces the tag in the note's environment, else 0.
int ForcarTag(TForcarGeracaoTag opcao, dfe::TRUViTipoAmbiente tpAmb) {
  switch (opcao) {
    case fgtSempre: return 1;
    case fgtSomenteProducao: return tpAmb == dfe::taProducao ? 1 : 0;
    case fgtSomenteHomologacao: return tpAmb == dfe::taHomologacao ? 1 : 0;
    case fgtNunca: break;
  }
  return 0;
}

}  // namespace

TNoXml TNFeXmlWriter::Gerar_ICMS(int Index) {
  const TNFe& nota = NFe();
  const TICMS& icms = nota.Det.Items(static_cast<std::size_t>(Index)).Imposto.ICMS;
  const double versao = nota.infNFe.Versao;

  const int f938 = ForcarTag(Opcoes().ForcarGerarTagRejeicao938, nota.Ide.tpAmb);
  const int f906 = nota.Ide.indFinal == cfConsumidorFinal
                       ? ForcarTag(Opcoes().ForcarGerarTagRejeicao906, nota.Ide.tpAmb)
                       : 0;

  const auto nivel = AbrirNivel("ICMS");
  TNoXml elemento = Document().CreateElement("ICMS");
  const bool monofasico = Monofasico(icms.CST);
  const bool simples = !monofasico && (nota.Emit.CRT == crtSimplesNacional ||
                                       nota.Emit.CRT == crtMEI);
  const std::string nome = simples ? "ICMSSN" + dfe::CSOSNToGrupoICMSSN(icms.CSOSN)
                                   : "ICMS" + CSTToGrupoICMS(icms.CST, versao);
  const auto nivelGrupo = AbrirNivel(nome);
  TRUViXmlNode* grupo = elemento->AddChild(nome);
  TGrupoICMS g(*this, icms, *grupo, versao, FpUsar_tcDe4, FormatoValor4ou2, f938, f906);
  if (monofasico)
    GerarMonofasico(g, FormatoAliq4ou2);
  else if (simples)
    GerarSimplesNacional(g);
  else
    GerarRegimeNormal(g, nota.Ide.cUF);
  return elemento;
}

}  // namespace nfe
