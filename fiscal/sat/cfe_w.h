// TCFeW: the CF-e model written as XML text, either the application part that the point of
// sale sends to the SAT device or the complete document as the device returns it. Every
// field goes through the text writer (Gerador()), which checks sizes and occurrences: a
// problem never stops the writing, it becomes one line of Gerador().ListaDeAlertas(). The
// writer sets Prod.indRegra of every item from its fuel flag and, when it writes the
// signature block, signature.URI. One writer, one generation, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/sat/gerador_opcoes.h"
#include "platform/rtl/currency.h"

namespace dfe {
class TGerador;
}

namespace sat {

class TCFe;

class TCFeW {
public:
  explicit TCFeW(TCFe& cfe);
  ~TCFeW();
  TCFeW(const TCFeW&) = delete;
  TCFeW& operator=(const TCFeW&) = delete;

  dfe::TGerador& Gerador() { return *gerador_; }
  TCFe& CFe() { return cfe_; }
  TGeradorOpcoes& Opcoes() { return opcoes_; }

  // Appends the document (no XML declaration) to Gerador().ArquivoFormatoXML(); true when
  // the alert list is empty afterwards.
  bool GerarXml(bool apenasTagsAplicacao);
  // The digits of infCFe.ID + "-cfe.xml".
  std::string ObterNomeArquivo() const;

private:
  // The layout whose groups are written: the device's version in a complete document that
  // carries one (a document read back keeps its groups), else that of the entry data.
  rtl::Currency Leiaute() const;
  void GerarIde();
  void GerarEmit();
  void GerarDest();
  void GerarEntrega();
  void GerarDet();
  void GerarProd(int i);
  void GerarImposto(int i);
  void GerarICMS(int i);
  void GerarISSQN(int i);
  void GerarPIS(int i);
  void GerarPISST(int i);
  void GerarCOFINS(int i);
  void GerarCOFINSST(int i);
  void GerarTotal();
  void GerarPgto();
  void GerarInfAdic();
  void GerarObsFisco(bool dentroInfAdic);

  bool apenasTagsAplicacao_ = false;
  std::unique_ptr<dfe::TGerador> gerador_;
  TCFe& cfe_;
  TGeradorOpcoes opcoes_;
};

}  // namespace sat
