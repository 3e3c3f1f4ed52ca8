// ConfiguraNFe: prepares the send dialog's NF-e component for one NFC-e action of the
// current company, from ERP.INI in the dialog's program folder and the company's rows that
// the caller opened in CADNFE.qparametros and CADNFE.qparametros_nota. It sets the transport
// and signing back ends, the certificate, the NFC-e security code, model and layout, the
// technical responsible, the environment, the form of emission, the folders, the time-out
// and waits, the DANFCe engine with its report and receipt-printer options, and the mail
// accounts. Secrets (certificate password, CSC, CSRT, mail passwords) go only to the
// component or the dialog, never to a message. Main thread only.
#pragma once

#include <string>

namespace nfe {
class TArquivosConfNFe;
class TGeralConfNFe;
}  // namespace nfe

namespace rtl {
class TMemIniFile;
}

namespace emission {

// The product's name on the printed forms' system line.
inline constexpr const char* kSistemaImpresso = "Travenquist Zodevode";

class TForm_EnviarDFe;

// `ativarImpressora`: open the receipt printer when the DANFCe prints by ESC/POS (the
// XML generation passes false, every other NFC-e routine true). Raises on any error and
// leaves the component half set: a closed parameter query (db::EDatabaseError), a value
// that is not a number where one is read (rtl::EConvertError naming the section and key),
// a back end or certificate the component refuses (its ERUViDFeException). Every caller
// turns that into answer -2.
void ConfiguraNFe(TForm_EnviarDFe& form, bool ativarImpressora);

// The keys of ERP.INI that this set-up and the monitor's read alike, in two steps so that
// each caller keeps its own order. Neither raises: a key that is missing or not a number
// takes its default.
// Geral/AtualizarXML (1), Geral/ExibirErroSchema (1), Geral/FormatoAlerta (the component's
// default format).
void LeGeralNFe(const rtl::TMemIniFile& ini, nfe::TGeralConfNFe& geral);
// Geral/PathSalvar (""), the schemas folder `pastaPrograma` + "Schemas/NFe/", then
// Arquivos/Salvarseparado, PastaMensal, AddLiteral, EmissaoPathNFe, SalvarPathEvento,
// SepararPorCNPJ, SepararPorModelo (all 0), PathNFe, PathInu, PathEvento ("").
void LeArquivosNFe(const rtl::TMemIniFile& ini, const std::string& pastaPrograma,
                   nfe::TArquivosConfNFe& arquivos);

}  // namespace emission
