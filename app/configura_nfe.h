// The monitor's set-up of its NF-e component for one company: the back ends, time-out,
// environment and folders from ERP.INI of the program's folder, the certificate from the
// company's parametros_nota row and the CSC and state from its parametros row. The
// certificate and its password pass to the component in memory only (never to a file), and
// none of the secrets read here is logged. Main thread, with the component's thread.
#pragma once

#include <memory>
#include <string>

namespace db {
class TDataSet;
}
namespace dfe {
class TCertificadosConf;
}
namespace rtl {
class TMemIniFile;
}

namespace nfe {
class TRUViNFe;
}

namespace monitor {

// What every fiscal set-up of the monitor shares.
// ERP.INI, or an empty INI when it is missing or cannot be read: the set-up then runs on its
// defaults, as the monitor did when the file was absent.
std::unique_ptr<rtl::TMemIniFile> AbreIniMonitor(const std::string& arquivo);
// The ordinal of an enumeration whose last member is `ultimo`; a number outside raises
// dfe::ERUViDFeException naming the section and key.
int OrdinalIni(const rtl::TMemIniFile& ini, const char* secao, const char* chave, int padrao,
               int ultimo);
template <class E>
E Ordinal(const rtl::TMemIniFile& ini, const char* secao, const char* chave, E padrao, E ultimo) {
  return static_cast<E>(
      OrdinalIni(ini, secao, chave, static_cast<int>(padrao), static_cast<int>(ultimo)));
}
// The company's certificate from its parametros_nota row: with a password, the PFX bytes of
// `certificado` and that password; without, `certificado` as the serial of a store
// certificate. The source not used is emptied, or the previous company's would stay loaded.
void CarregaCertificado(dfe::TCertificadosConf& certificados, const db::TDataSet& parametros_nota);

// The settings the component takes when the window creates it, before any set-up: WinCrypt
// library and crypt back end, WinHTTP transport, libxml2 signer, the default alert format,
// no digest check of received XML, QR-code version 0, state "SP", no wait before a batch
// result query, line break "|" and CSRT identifier 0.
void PreparaNFeMonitor(nfe::TRUViNFe& nfe);

// Configures `nfe` for the company of the current rows of `parametros` (csc_id, csc_chave,
// uf) and `parametros_nota` (certificado, senha_certificado), with `arquivoIni` (ERP.INI of
// the program's folder), the schemas under `pastaPrograma` + "Schemas/NFe/" and the services
// INI that replaces the built-in one, `pastaPrograma` + "RUViNFeServicos.ini". In order:
//   WebService/SSLType (0), Certificado/SSLLib (4; it resets the three back ends),
//   Certificado/CryptLib (3), Certificado/HttpLib (2), Certificado/XmlSignLib (4);
//   the certificate: with a password, the PFX bytes of `certificado` and that password;
//   without, `certificado` as the serial of a store certificate;
//   Geral/AtualizarXML (1), Geral/ExibirErroSchema (1), Geral/FormatoAlerta; model 55,
//   layout 4.00; the CSC; the state; WebService/Ambiente (0 production, 1 homologation, any
//   other value production), WebService/Visualizar (0), WebService/SalvarSOAP (0); time-out
//   5000 ms; Geral/PathSalvar; the schemas folder; Arquivos/Salvarseparado, PastaMensal,
//   AddLiteral, EmissaoPathNFe, SalvarPathEvento, SepararPorCNPJ, SepararPorModelo (all 0),
//   PathNFe, PathInu, PathEvento (""); WebService/AjustarAut (0).
// The trusted CAs of the component's exchanges become Settings().ArquivoCASefaz() ([sefaz]
// ca_arquivo), as for the send dialog's component.
// A missing or unreadable ERP.INI gives those defaults. A number outside its list raises
// dfe::ERUViDFeException naming the section and key; a choice the component refuses (an
// XML signer this system does not provide) raises the component's exception. Either ends
// the set-up at that step. A missing column raises db::EDatabaseError.
void CarregaConfiguracaoNFe(nfe::TRUViNFe& nfe, const std::string& arquivoIni,
                            const std::string& pastaPrograma, const db::TDataSet& parametros,
                            const db::TDataSet& parametros_nota);

}  // namespace monitor
