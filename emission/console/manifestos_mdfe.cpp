#include "emission/console/manifestos_mdfe.h"

#include <string>

#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/print/damdfe.h"

namespace emission {

namespace {

class TManifestosMDFe : public IManifestosMDFe {
public:
  TManifestosMDFe() {
    damdfe_.MostraPreview = false;
    damdfe_.SetRUViMDFe(&mdfe_);
  }

  void Clear() override { mdfe_.Manifestos().Clear(); }

  void LoadFromString(const std::string& xml) override {
    if (!mdfe_.Manifestos().LoadFromString(xml, true))
      throw mdfe::ERUViMDFeException("O XML armazenado não contém um MDF-e.");
  }

  void GravarXML(const std::string& arquivo) override {
    if (!mdfe_.Manifestos().GravarXML(arquivo))
      throw mdfe::ERUViMDFeException("Não foi possível gravar " + arquivo);
  }

  // One PDF per loaded manifest, "<key>-mdfe.pdf" in the folder.
  void ImprimirPDF(const std::string& pastaPDF, const std::string& modelo) override {
    damdfe_.FastFile = modelo;
    damdfe_.SetPathPDF(pastaPDF);
    mdfe_.Manifestos().ImprimirPDF();
  }

private:
  mdfe::TRUViMDFe mdfe_;
  mdfe::TRUViMDFeDAMDFEFR damdfe_;  // after mdfe_: unlinks itself first
};

}  // namespace

std::unique_ptr<IManifestosMDFe> NovosManifestosMDFe() {
  return std::make_unique<TManifestosMDFe>();
}

}  // namespace emission
