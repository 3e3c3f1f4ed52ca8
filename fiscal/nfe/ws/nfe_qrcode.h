// The NFC-e QR-code text and the consultation address that the NF-e component writes into
// infNFeSupl (qrCode, urlChave) and that the DANFCe prints: the component's GetURLQRCode and
// GetURLConsultaNFCe delegate here. Base addresses come from the services INI ("URL-QRCode",
// "URL-ConsultaNFCe", "URL-ConsultaNFe" by model, state, environment and QR-code version);
// the CSC and its id from the configuration; the offline version-3 signature from the
// component's SSL facade. A TNFeQRCode only refers to its component and configuration, which
// must outlive it; it is cheap to build per call and belongs to the component's thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace nfe {

struct TNFe;
class TConfiguracoesNFe;

// The QR-code version for a layout: veqr000 below 4.00; from 4.00 veqr000 and veqr100 give
// veqr100, veqr200 and veqr300 stay.
TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode versaoQRCode, TpcnVersaoDF versaoXML);

class TNFeQRCode {
public:
  // `componente` gives the services-INI lookup (LerURLDeParams) and the SSL facade;
  // `configuracoes` is that component's configuration.
  TNFeQRCode(dfe::TRUViDFe& componente, const TConfiguracoesNFe& configuracoes);

  // The QR-code text of a signed note: version 3 for model 55; for an NFC-e the version that
  // AjustarVersaoQRCode gives for Geral().VersaoQRCode() and infNFe.Versao (veqr200: 2,
  // veqr300: 3, otherwise 1). Raises dfe::ERUViDFeException before building anything when
  // the key is not 44 digits, when version 1 or 2 lacks the CSC or its id ("CSC não
  // informado..." / "Identificador do CSC não informado..."), when a version that embeds the
  // digest finds the note unsigned, and with the lookup's error when the INI has no address;
  // an offline version 3 without a certificate fails with the SSL facade's error.
  std::string GetURLQRCode(const TNFe& nfe) const;
  // The same from loose values, always for model "NFCe" and the time zone of cUF: the
  // adjusted version below 2 builds the version-1 text, 2 and 3 the version-2 text carrying
  // that version's digit ("|2|" or "|3|"). `destinatario` is used trimmed.
  std::string GetURLQRCode(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente,
                           const std::string& chaveNFe, const std::string& destinatario,
                           rtl::TDateTime dataHoraEmissao, rtl::Currency valorTotalNF,
                           rtl::Currency valorTotalICMS, const std::string& digestValue,
                           double versao) const;
  // "URL-ConsultaNFCe" of section NFCe_<UF> when the configured model is NFC-e, else
  // "URL-ConsultaNFe" of NFe_<UF>, for the QR-code version of layout `versao`; the lookup's
  // error when there is none.
  std::string GetURLConsultaNFCe(int cUF, dfe::TRUViTipoAmbiente tipoAmbiente, double versao) const;

private:
  dfe::TRUViDFe& componente_;
  const TConfiguracoesNFe& configuracoes_;
};

}  // namespace nfe
