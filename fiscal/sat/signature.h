// The enveloped XML signature block of the CF-e documents: its four values, read back from a
// device's answer and written again after the signed infCFe (C14N 1.0, RSA-SHA1, SHA-1
// digest, enveloped transform). It neither digests nor signs. The block owns its own text
// writer, whose alerts stay here: the document writers append the text and ignore them.
// Not thread-safe.
#pragma once

#include <memory>
#include <string>

namespace dfe {
class TGerador;
}

namespace sat {

class TSignature {
public:
  TSignature();
  ~TSignature();
  TSignature(const TSignature&) = delete;
  TSignature& operator=(const TSignature&) = delete;

  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;

  dfe::TGerador& Gerador() { return *gerador_; }

  // Empties the four values; the writer and its alerts stay.
  void Clear();
  // Copies the four values of `origem`, not its writer.
  void Assign(const TSignature& origem);
  // Replaces Gerador().ArquivoFormatoXML() by the block; true when the writer holds no alert
  // (earlier calls' alerts included). A value over 999 characters is written in full with
  // the alert "Tamanho maior que o máximo permitido".
  bool GerarXML();

private:
  std::unique_ptr<dfe::TGerador> gerador_;
};

}  // namespace sat
