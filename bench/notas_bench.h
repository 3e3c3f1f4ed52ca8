// What the DANFE benchmarks share: the note they print (an authorised NF-e of `itens`
// product lines with long descriptions) and their floor, the texts of prepared pages laid
// out anew by pango with the same fonts and widths and drawn by cairo into a discarded PDF,
// nothing else. Header-only: each benchmark program compiles only its own _bench.cpp.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/report/report_internal.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"

namespace bench {

inline nfe::TNFe NotaComItens(int itens) {
  nfe::TNFe n;
  n.infNFe.Versao = 4.00;
  nfe::TIde& ide = n.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 10, 10, 30, 0, 0);
  ide.tpNF = dfe::tnSaida;
  ide.tpImp = dfe::tiRetrato;
  n.Emit.CNPJCPF = "11222333000181";
  n.Emit.xNome = "EMPRESA DE TESTES LTDA";
  n.Emit.IE = "110042490114";
  n.Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  n.Emit.EnderEmit.nro = "100";
  n.Emit.EnderEmit.xBairro = "CENTRO";
  n.Emit.EnderEmit.xMun = "SÃO PAULO";
  n.Emit.EnderEmit.UF = "SP";
  n.Emit.EnderEmit.CEP = 1001000;
  n.Dest.CNPJCPF = "11444777000161";
  n.Dest.xNome = "CLIENTE DE TESTES SA";
  n.Dest.EnderDest.xLgr = "AVENIDA PAULISTA";
  n.Dest.EnderDest.nro = "1000";
  n.Dest.EnderDest.xMun = "SÃO PAULO";
  n.Dest.EnderDest.UF = "SP";
  for (int i = 1; i <= itens; ++i) {
    nfe::TDetCollectionItem& d = n.Det.New();
    d.Prod.nItem = i;
    d.Prod.cProd = "P" + std::to_string(1000 + i);
    d.Prod.xProd = "PRODUTO DE TESTE NÚMERO " + std::to_string(i) + " COM DESCRIÇÃO COMPRIDA";
    d.Prod.NCM = "61091000";
    d.Prod.CFOP = "5102";
    d.Prod.uCom = d.Prod.uTrib = "UN";
    d.Prod.qCom = d.Prod.qTrib = 1 + i % 4;
    d.Prod.vUnCom = d.Prod.vUnTrib = 10.25 + i;
    d.Prod.vProd = d.Prod.qCom * (10.25 + i);
    d.Imposto.ICMS.CST = dfe::cst00;
    d.Imposto.ICMS.vBC = d.Prod.vProd;
    d.Imposto.ICMS.pICMS = 18;
    d.Imposto.ICMS.vICMS = d.Prod.vProd * 0.18;
    n.Total.ICMSTot.vProd += d.Prod.vProd;
  }
  n.Total.ICMSTot.vNF = n.Total.ICMSTot.vProd;
  n.infNFe.ID = "NFe" + dfe::MontarChaveAcesso(35, ide.dEmi, n.Emit.CNPJCPF, 1, 1234, 1, 12345678, 55);
  n.procNFe.cStat = 100;
  n.procNFe.nProt = "135240000012345";
  n.procNFe.dhRecbto = ide.dEmi;
  return n;
}

inline cairo_status_t Descartar(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

inline void DesenharTextos(const report::TPreparedPages& pages) {
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(Descartar, nullptr, 595, 842);
  cairo_t* cr = cairo_create(s);
  PangoContext* ctx = pango_cairo_create_context(cr);
  pango_cairo_context_set_resolution(ctx, 96);
  for (const auto& page : pages.Pages()) {
    cairo_save(cr);
    cairo_scale(cr, 0.75, 0.75);
    for (const auto& op : page->Ops) {
      if (op.Kind != report::detail::TOp::kText || !op.Layout) continue;
      PangoLayout* modelo = op.Layout->Get();
      PangoLayout* l = pango_layout_new(ctx);
      pango_layout_set_font_description(l, pango_layout_get_font_description(modelo));
      pango_layout_set_width(l, pango_layout_get_width(modelo));
      pango_layout_set_text(l, op.Text.data(), static_cast<int>(op.Text.size()));
      cairo_move_to(cr, op.X + op.TX, op.Y + op.TY);
      pango_cairo_show_layout(cr, l);
      g_object_unref(l);
    }
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  g_object_unref(ctx);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
}

}  // namespace bench
