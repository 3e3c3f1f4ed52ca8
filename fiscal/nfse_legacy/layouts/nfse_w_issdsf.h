// The RPS writers of the DSF format: the families loISSDSF (IssDSF and CTA) and loSiat. One
// flat, unprefixed "RPS" element whose identifying attribute is "rps:" + the RPS number,
// led by "Assinatura", the SHA-1 (lower-case hex) of the 94-character key text in Windows-
// 1252; the municipalities go as SIAFI codes with their names, operation and taxation as
// one letter, then the deductions and the service items. Siat writes the same document with
// four rows of its own (TFormatoDSF). Made by the facade (nfse_w.h).
#pragma once

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace nfse_legacy {

struct TNFSe;

namespace detail {
struct TFormatoDSF;
}

class TNFSeW_FormatoDSF : public TNFSeWClass {
public:
  TNFSeW_FormatoDSF(TNFSeW& facade, const detail::TFormatoDSF& formato);

  std::string ClassName() const override;
  // The digits of NFSe->InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // Sets NFSe->InfID.ID to the RPS number and writes the RPS; true when no alert was
  // recorded. A taker or service municipality code that is not an integer raises
  // rtl::EConvertError ("'<code>' is not a valid integer value") and the text is not used.
  bool GerarXml() override;

  // "N" or "C", and "A", "R" or "": the status and collection letters of the last
  // generation ("" before the first).
  const std::string& Situacao() const { return situacao_; }
  const std::string& TipoRecolhimento() const { return tipoRecolhimento_; }

  // The key text the signature digests: IM (11), series (5), number (12), RPS date, the
  // taxation letter and a blank, status, retention letter, the service value less
  // deductions and the deductions (15 digits each), CNAE (10) and the taker's document (14).
  static std::string TextoAssinatura(const TNFSe& n, const std::string& situacao);

private:
  void GerarTelefone(const std::string& telefone, const std::string& ddd,
                     const std::string& numero);
  void GerarDeducoesItens();

  const detail::TFormatoDSF& formato_;
  std::string situacao_;
  std::string tipoRecolhimento_;
};

class TNFSeW_ISSDSF : public TNFSeW_FormatoDSF {
public:
  explicit TNFSeW_ISSDSF(TNFSeW& facade);
};

class TNFSeW_Siat : public TNFSeW_FormatoDSF {
public:
  explicit TNFSeW_Siat(TNFSeW& facade);
};

}  // namespace nfse_legacy
