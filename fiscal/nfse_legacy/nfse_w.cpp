#include "fiscal/nfse_legacy/nfse_w.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/nfse_layouts_internal.h"

namespace nfse_legacy {

const char* detail::NomeLayout(TLayOutXML layout) {
  static constexpr const char* kNomes[] = {
      "None",   "ABRASFv1", "ABRASFv2",        "EGoverneISS", "EL",       "Equiplano",
      "Infisc", "ISSDSF",   "Governa",         "SP",          "CONAM",    "Agili",
      "SMARAPD", "IPM",     "Giap",            "AssessorPublico", "SigIss", "Elotech",
      "WebFisco", "Lencois", "Siat",           "GeisWeb"};
  static_assert(std::size(kNomes) == loGeisWeb + 1);
  const int i = static_cast<int>(layout);
  return i >= 0 && i <= loGeisWeb ? kNomes[i] : "?";
}

namespace {

using detail::NomeLayout;

// The writer of a family that this build does not carry: it refuses at generation, so a
// note of such a provider never leaves an empty RPS behind.
class TNFSeWIndisponivel : public TNFSeWClass {
public:
  TNFSeWIndisponivel(TNFSeW& facade, TLayOutXML layout) : TNFSeWClass(facade), layout_(layout) {}
  std::string ClassName() const override { return std::string("TNFSeW_") + NomeLayout(layout_); }
  bool GerarXml() override {
    throw dfe::ERUViDFeException(std::string("Escritor de RPS do layout ") + NomeLayout(layout_) +
                                 " não disponível");
  }

private:
  TLayOutXML layout_;
};

}  // namespace

// --- TNFSeWClass ------------------------------------------------------------------------

TNFSeWClass::TNFSeWClass(TNFSeW& facade)
    : facade_(facade), gerador_(std::make_unique<dfe::TGerador>()) {
  gerador_->SetIgnorarTagNivel("|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|");
}

TNFSeWClass::~TNFSeWClass() = default;

std::string TNFSeWClass::ObterNomeArquivo() {
  throw dfe::ERUViDFeException(ClassName() + ".ObterNomeArquivo, não implementado");
}

bool TNFSeWClass::GerarXml() {
  throw dfe::ERUViDFeException(ClassName() + ".GerarXml, não implementado");
}

std::unique_ptr<TNFSeWClass> CriarEscritorLayout(TLayOutXML layout, TNFSeW& facade) {
  switch (layout) {
    case loNone:
    case loElotech: return std::make_unique<TNFSeWClass>(facade);
    default: return std::make_unique<TNFSeWIndisponivel>(facade, layout);
  }
}

// --- TNFSeW -----------------------------------------------------------------------------

TNFSeW::TNFSeW(TNFSe& nfse, TCriarEscritorNFSe criar)
    : nfse_(nfse), criar_(criar ? std::move(criar) : TCriarEscritorNFSe(CriarEscritorLayout)) {
  Clear();
}

TNFSeW::~TNFSeW() = default;

void TNFSeW::Clear() {
  layOutXML_ = loNone;
  escritor_.reset();
  escritor_ = std::make_unique<TNFSeWClass>(*this);
  escritor_->NFSe = &nfse_;
}

void TNFSeW::SetLayOutXML(TLayOutXML valor) {
  if (valor == layOutXML_) return;
  std::unique_ptr<TNFSeWClass> novo = criar_(valor, *this);
  if (!novo) novo = std::make_unique<TNFSeWClass>(*this);
  novo->NFSe = &nfse_;
  escritor_ = std::move(novo);
  layOutXML_ = valor;
}

bool TNFSeW::GerarXml() { return escritor_->GerarXml(); }

}  // namespace nfse_legacy
