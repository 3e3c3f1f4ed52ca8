// Notes, events and voidings for the tests of the printed forms, built on the writer's
// example notes (fiscal/nfe/xml/tests/nfe_exemplos.h) with their access keys and protocols,
// and the outside judges the tests call (pdftotext, pdfinfo, pdffonts, pdftoppm, zbarimg).
// Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace printing::teste {

// The key of the note's own fields, as "NFe" + 44 digits in infNFe.ID.
inline void Chavear(nfe::TNFe& n) {
  n.infNFe.ID = "NFe" + dfe::MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF, n.Ide.serie,
                                               n.Ide.nNF, static_cast<int>(n.Ide.tpEmis) + 1,
                                               n.Ide.cNF, n.Ide.modelo);
}

inline void Autorizar(nfe::TNFe& n) {
  n.procNFe.cStat = 100;
  n.procNFe.nProt = "135240000012345";
  n.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  n.procNFe.xMotivo = "Autorizado o uso da NF-e";
}

// An authorised NF-e in production with `itens` product lines.
inline nfe::TNFe NotaAutorizada(int itens = 3, int numero = 1234) {
  nfe::TNFe n = nfe::exemplos::NotaUmItem();
  n.Ide.nNF = numero;
  n.Ide.tpAmb = dfe::taProducao;
  n.Det.Clear();
  for (int i = 0; i < itens; ++i)
    nfe::exemplos::ICMS00(nfe::exemplos::NovoItem(n, 1 + i % 4, 10.25 + i), 18);
  nfe::exemplos::FecharTotais(n);
  n.pag.Clear();
  nfe::exemplos::PagamentoEmDinheiro(n);
  Chavear(n);
  Autorizar(n);
  return n;
}

// An authorised NFC-e (two items, card and cash, change) with its QR code.
inline nfe::TNFe NFCeAutorizada() {
  nfe::TNFe n = nfe::exemplos::NotaNFCe();
  n.Ide.tpAmb = dfe::taProducao;
  Chavear(n);
  Autorizar(n);
  return n;
}

// Appends a copy of the note to the component's list.
inline nfe::TNFe& Carregar(nfe::TRUViNFe& c, const nfe::TNFe& n) {
  nfe::NotaFiscal& nota = c.NotasFiscais().Add();
  nota.NFe() = n;
  return nota.NFe();
}

// A registered event of the note: a cancellation with its justification, or another type.
inline nfe::TInfEventoCollectionItem& Evento(nfe::TRUViNFe& c, const nfe::TNFe& n,
                                             dfe::RODAdUzodOrurov tipo = dfe::teCancelamento,
                                             int sequencia = 1) {
  nfe::TInfEventoCollectionItem& e = c.EventoNFe().Evento().New();
  e.InfEvento.chNFe = dfe::ChaveSemPrefixo(n.infNFe.ID);
  e.InfEvento.tpEvento = tipo;
  e.InfEvento.nSeqEvento = sequencia;
  e.InfEvento.tpAmb = n.Ide.tpAmb;
  e.InfEvento.versaoEvento = "1.00";
  e.InfEvento.dhEvento = rtl::EncodeDateTime(2024, 5, 11, 9, 0, 0, 0);
  e.InfEvento.id = "ID" + e.InfEvento.TipoEvento() + e.InfEvento.chNFe + rtl::IntToStrZero(sequencia, 2);
  if (tipo == dfe::teCancelamento) {
    e.InfEvento.detEvento.xJust = "Cancelamento por erro de digitacao do pedido";
    e.InfEvento.detEvento.nProt = n.procNFe.nProt;
  }
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
  e.RetInfEvento.nProt = "135240000099999";
  e.RetInfEvento.tpAmb = n.Ide.tpAmb;
  e.RetInfEvento.dhRegEvento = rtl::EncodeDateTime(2024, 5, 11, 9, 0, 5, 0);
  return e;
}

// --- Outside judges -----------------------------------------------------------------------------

// The command's standard output (stderr dropped) and whether it exited 0.
inline bool Rodar(const std::string& comando, std::string& saida) {
  saida.clear();
  FILE* p = popen((comando + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return false;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  return pclose(p) == 0;
}

inline std::string Aspas(const std::string& s) { return "'" + s + "'"; }

inline std::string PdfTexto(const std::string& pdf) {
  std::string out;
  Rodar("pdftotext -layout " + Aspas(pdf) + " -", out);
  return out;
}

inline std::string PdfInfo(const std::string& pdf) {
  std::string out;
  Rodar("pdfinfo " + Aspas(pdf), out);
  return out;
}

inline std::string PdfFontes(const std::string& pdf) {
  std::string out;
  Rodar("pdffonts " + Aspas(pdf), out);
  return out;
}

// One page's text, and the page count pdfinfo gives (0 when it cannot tell).
inline std::string PdfTextoDaPagina(const std::string& pdf, int pagina) {
  std::string out;
  Rodar("pdftotext -layout -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) + " " + Aspas(pdf) + " -",
        out);
  return out;
}

inline int PdfPaginas(const std::string& pdf) {
  const std::string info = PdfInfo(pdf);
  const std::size_t p = info.find("Pages:");
  return p == std::string::npos ? 0 : std::stoi(info.substr(p + 6));
}

// The text with every run of blanks and line breaks made one blank, so that a label wrapped
// on the page reads as one line.
inline std::string Junto(const std::string& texto) {
  std::string out;
  for (char c : texto) {
    const bool branco = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (branco && !out.empty() && out.back() == ' ') continue;
    out += branco ? ' ' : c;
  }
  return out;
}

// What zbarimg reads on the first page rasterised at 300 dpi, one "TYPE:data" per line.
inline std::string CodigosNaPagina(const std::string& pdf, int pagina = 1) {
  const std::string base = pdf + "-pg";
  std::string out;
  Rodar("pdftoppm -r 300 -png -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) +
            " -singlefile " + Aspas(pdf) + " " + Aspas(base),
        out);
  Rodar("zbarimg -q " + Aspas(base + ".png"), out);
  return out;
}

// What zbarimg reads in a strip of the first page, `topoMm` to `topoMm + alturaMm` from the
// page's top, rasterised at 300 dpi (zbar reports a symbol once however often it stands).
inline std::string CodigosNaFaixa(const std::string& pdf, double topoMm, double alturaMm) {
  const auto px = [](double mm) { return std::to_string(static_cast<int>(mm * 300 / 25.4)); };
  const std::string base = pdf + "-faixa";
  std::string out;
  Rodar("pdftoppm -r 300 -png -f 1 -l 1 -singlefile -x 0 -y " + px(topoMm) + " -W " + px(300) + " -H " +
            px(alturaMm) + " " + Aspas(pdf) + " " + Aspas(base),
        out);
  Rodar("zbarimg -q " + Aspas(base + ".png"), out);
  return out;
}

}  // namespace printing::teste
