// The RPS writer of the Infisc layout (family loInfisc: Infisc and Infisc-v11). Root "NFS-e"
// around "infNFSe versao=...", short field names, one "det" per service item and a "total"
// whose ISS base and value the writer sums over the items. The configured XML version picks
// the document: ve100 the 1.00 one ("emit", "Observacoes/xinf"), ve110 and ve200 the 1.1 one
// ("prest", per-item retentions, expenses, invoices, "infAdic" in pieces of 250). Made by the
// facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

class TNFSeW_Infisc : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Infisc"; }
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the note's number and writes the RPS; true when no alert was
  // recorded (the retention descriptions of 1.00 and the pieces of 1.1's free text exceed
  // their declared sizes and always alert when present).
  bool GerarXml() override;

private:
  void GerarXML_Infisc_v100();
  void GerarId_v100();
  void GerarEmit();
  void GerarTomS_v100();
  void GerarDet_v100();
  void GerarTotal_v100();
  void GerarCobr();
  void GerarXML_Infisc_v110();
  void GerarId_v110();
  void GerarPrest();
  void GerarTomS_v110();
  void GerarDet_v110();
  void GerarDespesas();
  void GerarTotal_v110();
  void GerarFaturas();
  void GerarDadosDaObra();
  void GerarTransportadora();

  double FdTotBCISS = 0;
  double FdTotISS = 0;
};

}  // namespace nfse_legacy
