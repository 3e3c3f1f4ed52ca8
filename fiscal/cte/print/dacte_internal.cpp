#include "fiscal/cte/print/dacte_internal.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::impressao {

// --- Controls -------------------------------------------------------------------------------

report::TFont Fonte(double px, bool negrito) {
  report::TFont f;
  f.Name = "Times";
  f.Size = px * 0.75;
  f.Bold = negrito;
  return f;
}

report::TLabel& Rotulo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                       bool negrito, THAlign al) {
  report::TLabel& r = b.AddLabel("");
  r.Left = l;
  r.Top = t;
  r.Width = w;
  r.Height = h;
  r.Caption = texto;
  r.Font = Fonte(px, negrito);
  r.Alignment = al;
  return r;
}

report::TMemo& Memo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                    bool negrito, bool cresce) {
  report::TMemo& m = b.AddMemo("");
  m.Left = l;
  m.Top = t;
  m.Width = w;
  m.Height = h;
  m.Caption = texto;
  m.Font = Fonte(px, negrito);
  m.AutoStretch = cresce;
  return m;
}

report::TShape& Caixa(TBand& b, double l, double t, double w, double h) {
  report::TShape& s = b.AddShape("");
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.StretchWithBand = true;
  return s;
}

report::TShape& LinhaH(TBand& b, double l, double t, double w) {
  report::TShape& s = b.AddShape("");
  s.Kind = report::TShape::TKind::HorizontalLine;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = 1;
  return s;
}

report::TShape& LinhaV(TBand& b, double l, double t, double h) {
  report::TShape& s = b.AddShape("");
  s.Kind = report::TShape::TKind::VerticalLine;
  s.Left = l;
  s.Top = t;
  s.Width = 1;
  s.Height = h;
  return s;
}

void Campo(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& valor,
           double pxValor, bool negrito) {
  Caixa(b, l, t, w, h).StretchWithBand = false;
  Rotulo(b, l + 2, t + 1, w - 4, 9, titulo, 7);
  Memo(b, l + 2, t + 10, w - 4, h - 11, valor, pxValor, negrito, false);
}

report::TBarcode& Code128(TBand& b, double l, double t, double w, double h, const std::string& digitos) {
  report::TBarcode& c = b.AddBarcode("");
  c.Kind = digitos.size() % 2 == 0 && rtl::OnlyNumber(digitos) == digitos ? report::TBarcode::TKind::Code128C
                                                                         : report::TBarcode::TKind::Code128B;
  c.Left = l;
  c.Top = t;
  c.Width = w;
  c.Height = h;
  c.Margin = 8;
  c.Caption = digitos;
  return c;
}

// --- Texts ----------------------------------------------------------------------------------

std::string Moeda(rtl::Currency v) { return dfe::FormatarNumero(",0.00", v.ToDouble()); }
std::string Quantidade(rtl::Currency v) { return dfe::FormatarNumero(",0.0000", v.ToDouble()); }
std::string NumeroCTe(int n) { return dfe::FormatarNumero("000,000,000", n); }

std::string DataHora(rtl::TDateTime v) {
  return v == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", v, rtl::TFormatSettings::Brazil());
}

std::string Data(rtl::TDateTime v) {
  return v == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy", v, rtl::TFormatSettings::Brazil());
}

std::string CNPJCPF(const std::string& documento) { return dfe::FormatarCNPJouCPF(documento); }

std::string LinhaSistema(const TRUViCTeDACTeRL& d) {
  std::string s = rtl::Trim(d.Sistema);
  if (!d.Usuario.empty()) s = s.empty() ? d.Usuario : s + " - " + d.Usuario;
  return s;
}

// --- Originating documents ------------------------------------------------------------------

namespace {

std::string NumeroDaChave(const std::string& chave) { return chave.size() >= 34 ? chave.substr(25, 9) : ""; }

std::string TipoAnterior(TpcteTipoDocumentoAnterior t) {
  static const char* kTipos[] = {"CTRC", "CTAC", "ACT", "NF M7", "NF M27", "CAN", "CTMC", "ATRE",
                                 "DTA",  "CAI",  "CCPI", "CA", "TIF",   "BL",  "Outros"};
  const auto i = static_cast<size_t>(t);
  return i < sizeof kTipos / sizeof *kTipos ? kTipos[i] : "Outros";
}

}  // namespace

std::vector<TDocumento> DocumentosOriginarios(const TCTe& c) {
  std::vector<TDocumento> d;
  const TInfDoc& inf = c.infCTeNorm.infDoc;
  const std::string remetente = CNPJCPF(c.rem.CNPJCPF);
  const bool simplificado = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  for (int i = 0; i < inf.infNF.Count(); ++i)
    d.push_back({"NF", remetente, inf.infNF.Items(i).serie + "-" + inf.infNF.Items(i).nDoc});
  for (int i = 0; i < inf.infDCe.Count(); ++i) {
    const std::string& k = inf.infDCe.Items(i).chave;
    d.push_back({"DC-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""});
  }
  auto nfe = [&](const std::string& k) { d.push_back({"NF-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""}); };
  for (int i = 0; i < inf.infNFe.Count(); ++i) nfe(inf.infNFe.Items(i).chave);
  if (simplificado)
    for (int i = 0; i < c.det.Count(); ++i)
      for (int j = 0; j < c.det.Items(i).infNFe.Count(); ++j) nfe(c.det.Items(i).infNFe.Items(j).chave);
  for (int i = 0; i < inf.infOutros.Count(); ++i) {
    const TInfOutrosCollectionItem& o = inf.infOutros.Items(i);
    switch (o.tpDoc) {
      case tdDeclaracao: d.push_back({"DECLAR", remetente, "N. Doc.: " + o.nDoc}); break;
      case tdDutoviario: d.push_back({"DUTO", remetente, "Dutoviário Doc.: " + o.nDoc}); break;
      case tdCFeSAT: d.push_back({"CF-e SAT ", remetente, "CF-e SAT.: " + o.nDoc}); break;
      case tdNFCe: {
        const std::string k = rtl::Trim(o.descOutros);
        d.push_back({"NFC-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""});
        break;
      }
      default:
        d.push_back({"Outros", remetente, rtl::Trim(o.descOutros).substr(0, 25) + " Doc.: " + o.nDoc});
    }
  }
  for (int i = 0; i < c.infCTeNorm.docAnt.emiDocAnt.Count(); ++i) {
    const TEmiDocAntCollectionItem& e = c.infCTeNorm.docAnt.emiDocAnt.Items(i);
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt.Items(j).idDocAntPap.Count(); ++k) {
        const TIdDocAntPapCollectionItem& p = e.idDocAnt.Items(j).idDocAntPap.Items(k);
        d.push_back({TipoAnterior(p.tpDoc), CNPJCPF(e.CNPJCPF), p.serie + "-" + p.nDoc});
      }
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt.Items(j).idDocAntEle.Count(); ++k) {
        const TIdDocAntEleCollectionItem& el = e.idDocAnt.Items(j).idDocAntEle.Items(k);
        d.push_back({"CT-E", dfe::SepararChaveEmBlocos(c.infCTe.versao < 3 ? el.chave : el.chCTe), ""});
      }
  }
  for (int i = 0; i < c.infCTeNorm.infServVinc.infCTeMultimodal.Count(); ++i)
    d.push_back({"CT-E", dfe::SepararChaveEmBlocos(c.infCTeNorm.infServVinc.infCTeMultimodal.Items(i).chCTeMultimodal),
                 ""});
  return d;
}

}  // namespace cte::impressao
