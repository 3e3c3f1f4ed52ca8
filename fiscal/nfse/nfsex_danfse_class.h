// The printed form of service notes (DANFSe) as the NFS-e component links it. The printing
// layer implements it; the component and its list of notes only call it. A null note means
// every note of the component's list. Linking is not owning: the form's destruction clears
// the component's link. Same thread as the component.
#pragma once

#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/nfse/model/nfsex_conversao.h"

namespace rtl {
class TStream;
}

namespace nfse {

class TRUViNFSeX;
struct TNFSe;

class TRUViNFSeXDANFSeClass : public dfe::TDFeComponenteVinculado {
public:
  // The component the form prints for; TRUViNFSeX::SetDANFSE sets and clears it. A form
  // that links itself back calls SetDANFSE(this) only, never SetDANFSE(nullptr), so that a
  // component moving to another form keeps the new one.
  virtual TRUViNFSeX* RUViNFSe() const = 0;
  virtual void SetRUViNFSe(TRUViNFSeX* componente) = 0;
  virtual TnfseProvedor Provedor() const = 0;
  virtual void SetProvedor(TnfseProvedor valor) = 0;
  virtual TnfseSimNao Producao() const = 0;
  virtual void SetProducao(TnfseSimNao valor) = 0;
  // Full name of the last PDF made.
  virtual std::string ArquivoPDF() const = 0;

  // Print, make a PDF file, or write the PDF into the stream. Printing errors pass out as
  // the form's own exceptions.
  virtual void ImprimirDANFSe(const TNFSe* nfse) = 0;
  virtual void ImprimirDANFSePDF(const TNFSe* nfse) = 0;
  virtual void ImprimirDANFSePDF(rtl::TStream& stream, const TNFSe* nfse) = 0;
};

}  // namespace nfse
