#include "fiscal/sat/signature.h"

#include "fiscal/core/gerador.h"

namespace sat {

TSignature::TSignature() : gerador_(std::make_unique<dfe::TGerador>()) {}
TSignature::~TSignature() = default;

void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

void TSignature::Assign(const TSignature& origem) {
  URI = origem.URI;
  DigestValue = origem.DigestValue;
  SignatureValue = origem.SignatureValue;
  X509Certificate = origem.X509Certificate;
}

bool TSignature::GerarXML() {
  dfe::TGerador& g = *gerador_;
  g.SetArquivoFormatoXML("");
  g.Opcoes().TagVaziaNoFormatoResumido = false;
  // Values stand as read: Base64 needs no escaping and must not be filtered.
  auto valor = [&](const char* id, const char* tag, const std::string& v, const char* desc) {
    g.wCampo(dfe::tcStr, id, tag, 0, 999, 1, v, desc, false);
  };
  // Empty elements do not nest: they are written without raising the indentation.
  g.wGrupo("Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"", "XS01");
  g.wGrupo("SignedInfo", "XS02");
  g.wGrupo("CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/",
           "XS03", false);
  g.wGrupo("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/", "XS05",
           false);
  g.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
  g.wGrupo("Transforms", "XS10");
  g.wGrupo("Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/",
           "SX12", false);
  g.wGrupo("Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/", "SX12",
           false);
  g.wGrupo("/Transforms");
  g.wGrupo("DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/", "XS15", false);
  valor("XS17", "DigestValue", DigestValue, "Digest Value");
  g.wGrupo("/Reference");
  g.wGrupo("/SignedInfo");
  valor("XS18", "SignatureValue", SignatureValue, "Signature Value");
  g.wGrupo("KeyInfo", "XS19");
  g.wGrupo("X509Data", "XS20");
  valor("XS21", "X509Certificate", X509Certificate, "X509 Certificate");
  g.wGrupo("/X509Data");
  g.wGrupo("/KeyInfo");
  g.wGrupo("/Signature");
  return g.ListaDeAlertas().Count() == 0;
}

}  // namespace sat
