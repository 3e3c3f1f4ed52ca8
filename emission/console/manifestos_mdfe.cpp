#include "emission/console/manifestos_mdfe.h"

#include <string>

#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_exception.h"

namespace emission {

namespace {

class TManifestosMDFe : public IManifestosMDFe {
public:
  void Clear() override { mdfe_.Manifestos().Clear(); }

  void LoadFromString(const std::string& xml) override {
    if (!mdfe_.Manifestos().LoadFromString(xml, true))
      throw mdfe::ERUViMDFeException("O XML armazenado não contém um MDF-e.");
  }

  void GravarXML(const std::string& arquivo) override {
    if (!mdfe_.Manifestos().GravarXML(arquivo))
      throw mdfe::ERUViMDFeException("Não foi possível gravar " + arquivo);
  }

  // The DAMDFE comes with the MDF-e operations.
  void ImprimirPDF(const std::string&, const std::string&) override {
    throw mdfe::ERUViMDFeException(
        "Impressão do DAMDFE não disponível: o formulário impresso do MDF-e ainda não foi "
        "instalado.");
  }

private:
  mdfe::TRUViMDFe mdfe_;
};

}  // namespace

std::unique_ptr<IManifestosMDFe> NovosManifestosMDFe() {
  return std::make_unique<TManifestosMDFe>();
}

}  // namespace emission
