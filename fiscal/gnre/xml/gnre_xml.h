// The guide XML: TGNREW writes a TGNRE as the TDadosGNRE element of layout 1.00 or 2.00
// through the core's text writer, and TGNRER reads such an element (of either layout,
// chosen from the text) back into a TGNRE through the core's tag reader. Writing never
// raises for content: sizes, empty required fields and bad CNPJ/CPF become alerts and a
// false result, and the text is complete all the same. Reading raises only for a date, or a
// version-2 origin-document type, that does not convert; the fields read before keep their
// new values. One writer and one reader per guide, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/gnre/conversao_gnre.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace gnre {

struct TGNRE;

class TGNREW {
public:
  // Keeps the model (not owned, outlives the writer).
  explicit TGNREW(TGNRE& gnre);
  ~TGNREW();
  TGNREW(const TGNREW&) = delete;
  TGNREW& operator=(const TGNREW&) = delete;

  dfe::TGerador& Gerador() { return *gerador_; }
  TGNRE& GNRE() { return gnre_; }
  TVersaoGNRE Versao = ve100;

  // Empties the writer's text and alerts and writes the document; true without alerts.
  bool GerarXml();
  // Guide file names belong to the guide list.
  std::string ObterNomeArquivo() const { return ""; }

private:
  bool GerarXml1();
  bool GerarXml2();
  // The issuer's or recipient's number, checked as CNPJ (tipo 1) or CPF and written.
  void GerarDocumento(int tipo, const std::string& documento, const std::string& sufixo,
                      bool v2);

  TGNRE& gnre_;
  std::unique_ptr<dfe::TGerador> gerador_;
};

class TGNRER {
public:
  explicit TGNRER(TGNRE& gnre);
  ~TGNRER();
  TGNRER(const TGNRER&) = delete;
  TGNRER& operator=(const TGNRER&) = delete;

  // The caller puts the text into Leitor().SetArquivo first.
  dfe::TLeitor& Leitor() { return *leitor_; }
  TGNRE& GNRE() { return gnre_; }
  // Not consulted: the text says its layout.
  TVersaoGNRE Versao = ve100;

  // Layout 2.00 when the first TDadosGNRE start tag carries versao "2.00" (anywhere among
  // its attributes), else 1.00. Neither empties the model first: missing fields keep their
  // values and extra fields are appended. Layout 2.00 takes valorGNRE as c10_valorTotal
  // only for an item without any valor, and reads numeroControle and numeroControleFecp.
  bool LerXml();

private:
  bool LerXml1();
  bool LerXml2();

  TGNRE& gnre_;
  std::unique_ptr<dfe::TLeitor> leitor_;
};

}  // namespace gnre
