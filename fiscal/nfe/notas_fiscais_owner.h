// What the note list (nfe_notas_fiscais.h) relies on of the components built above it: its
// owner, the NF-e component (configuration, certificate and signature facade, file saver,
// mail, schema lookup, NFC-e QR-code and consultation addresses), the linked DANFE report,
// and the INI and JSON interchange of one note. Those components implement these
// interfaces; the list includes nothing of theirs. Implementations belong to the owner's
// thread, as the list does.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/model/conversao_nfe.h"

namespace rtl {
class TStream;
}

namespace dfe {
class TRUViDFe;
}

namespace nfe {

struct TNFe;
class TConfiguracoesNFe;

// The NF-e component's error type.
class ERUViNFeException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// The DANFE report linked to the NF-e component. A null note means every note of the
// component's list. Printing errors pass out as the report's own exceptions.
class INFeDANFEReport {
public:
  virtual ~INFeDANFEReport() = default;

  // The report's class name: "TRUViNFeDANFEFR" and "TRUViNFeDANFCEFR" count the
  // individual-print position from 1, every other report from 0.
  virtual std::string ClassName() const = 0;
  // The print format a new note takes as Ide.tpImp.
  virtual dfe::TRUViTipoImpressao TipoDANFE() const = 0;
  // Position of the note printed alone, set before ImprimirDANFEPDF of one note.
  virtual void SetIndexImpressaoIndividual(int indice) = 0;

  virtual void ImprimirDANFE(const TNFe* nfe) = 0;
  virtual void ImprimirDANFECancelado(const TNFe* nfe) = 0;
  virtual void ImprimirDANFEResumido(const TNFe* nfe) = 0;
  // Writes the PDF file(s) into the report's PDF folder; ArquivoPDF then names them (one
  // per line for several notes).
  virtual void ImprimirDANFEPDF(const TNFe* nfe) = 0;
  virtual void ImprimirDANFEPDF(rtl::TStream& stream, const TNFe* nfe) = 0;
  virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe) = 0;
  virtual void ImprimirDANFEResumidoPDF(rtl::TStream& stream, const TNFe* nfe) = 0;
  virtual std::string ArquivoPDF() const = 0;
};

// The INI and JSON interchange formats of one note's model, bound to that TNFe.
class INFeIntercambio {
public:
  virtual ~INFeIntercambio() = default;

  // Fills the model from an INI text; versaoDF, ambiente (1 production, 2 homologation)
  // and tpEmis (the emission-type code) are the configuration's. Returns whether it read.
  virtual bool LerIni(const std::string& ini, TpcnVersaoDF versaoDF, int ambiente,
                      int tpEmis) = 0;
  // The model as an INI text; modeloDF (the configured model) chooses the tax-reform groups.
  virtual std::string GravarIni(TpcnModeloDF modeloDF) = 0;
  virtual bool LerJSON(const std::string& json) = 0;
  virtual std::string GerarJSON() = 0;
};

// The owner of a note list: the NF-e component.
class INotasFiscaisOwner {
public:
  virtual ~INotasFiscaisOwner() = default;

  // The component as the fiscal core knows it: SSL(), Gravar, MAIL() and EnviarEmail.
  virtual dfe::TRUViDFe& DFe() = 0;
  virtual TConfiguracoesNFe& Configuracoes() = 0;
  // The linked DANFE report, or null.
  virtual INFeDANFEReport* DANFE() = 0;
  // The full name of the XSD of the layout's service in that version, found in the
  // schemas folder; "" when the service has no schema.
  virtual std::string GerarNomeArqSchema(TLayOut layOut, double versaoServico) = 0;
  // The NFC-e QR-code text of a signed note (its forms carry the key, the environment and,
  // before version 3, the signature's digest).
  virtual std::string GetURLQRCode(const TNFe& nfe) = 0;
  // The state's address for querying an NFC-e by its key.
  virtual std::string GetURLConsultaNFCe(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                                         double versao) = 0;
  // The interchange bound to `nfe` (which outlives it); never null.
  virtual std::unique_ptr<INFeIntercambio> CriarIntercambio(TNFe& nfe) = 0;
};

}  // namespace nfe
