// TSettings: the values of the deployment that are never compiled in: accounts, passwords and
// keys the shared procedures need. An INI text read through rtl::TMemIniFile; sections and
// keys match without case:
//
//   [sistema]          the maker's central database, reached through TCad::con_sistema
//   usuario=           its account
//   senha=             that account's password
//   [sat]
//   codigo_ativacao=   the CF-e SAT activation code answered when the SAT works in
//                      environment 2 (parametros_nota.sat_ambiente)
//   [senhas]
//   chave=165          the scramble byte of stored passwords and connection files, 1..255,
//                      decimal or hexadecimal after "$" or "0x"; default 165 ($A5)
//   [arquivos_cfg]
//   cnpj_fabricante=   the maker's CNPJ as line 8 of its connection files carries it
//                      ("99.999.999/9999-99"); empty accepts no connection file
//   [layout]
//   pasta=             folder of the grid layout files; default the program's folder
//   [servicos]         the maker's services
//   api_url=           base address of the maker's API, "https://" + host (no path)
//   api_chave=         the API key sent in every request to it (32 lowercase hex digits)
//   webhook_whatsapp=  host of the messaging automation service (WhatsApp queue)
//   webhook_relatorio= host of the automation service (rejected-note reports)
//   atualizacao=       host of the update service ("versoes/...", "arquivos/...")
//   chave_publica=     PEM file of the maker's public key (RSA or Ed25519) that signs the
//                      programs downloaded from the update service
//   [suporte]
//   programa=SuporteVNC  file name of the remote-support tool in the program's folder
//   [rede]
//   ca_arquivo=        PEM file of the CAs trusted by the system's own exchanges; empty (the
//                      default) trusts the system's store
//   geocodificacao=maps.googleapis.com  host of the geocoding API
//   [sefaz]
//   ca_arquivo=        PEM file of the CAs trusted by the NF-e components' exchanges with
//                      the tax authorities; empty (the default) trusts the system's store
//   chave_ini=         the key with which an NF-e configuration saved to an INI keeps its
//                      secrets (certificate password, CSC, CSRT); a secret
//   [monitor]          the monitor's database accounts and its self-update check
//   senha_pelix=       password of the maker's administrative account "pelix"
//   senha_monitor=     password of the monitor's own account "monitor"
//   host_interno=      the maker's internal database host, reached with the connection
//                      file's account; empty matches no host
//   redes_internas=    IPv4 prefixes of the maker's offices ("10.0.5."), ";"-separated: no
//                      self-update check on a machine whose address holds one
//   arquivos_desenvolvedor=  full paths, ";"-separated: no self-update check where one exists
//   espera_banco=60    seconds the monitor waits for one answer of the database server
//                      (its connection's handshake, a statement's reply) before the wait
//                      fails as a lost connection naming the statement
//   [envio]            the send routines of fiscal documents
//   reserva=600        seconds after which a row claimed for sending by a process that
//                      never released it (it died) may be claimed by another
//   [resp_tec]         the maker as technical responsible of the NF-e/NFC-e it issues
//   cnpj=              its CNPJ (digits)
//   contato=           the contact person
//   email=             the contact e-mail
//   fone=              the contact telephone (digits with the area code)
//   csrt=              the default CSRT (36 characters) the tax authority gave the maker,
//                      identifier 1; a secret
//   site=              the maker's web address printed on the NFC-e receipts
//   [ibpt]             the monitor's tax-transparency refresh
//   token=             the IBPT access token (64 letters and digits); a secret
//   cnpj=              the CNPJ registered with that token
//   url=               address of the IBPT web API; empty: the component's own
//   [ncm]
//   url=               address of the federal NCM nomenclature; empty: the component's own
//   cache=RUViNCM.json the nomenclature's cache file
//
// Every key is overridden by the environment variable QUORVANTIX_<SECTION>_<KEY> in upper
// case (QUORVANTIX_SISTEMA_SENHA), set or empty. Secrets are returned to the code that uses
// them and must never reach a log or a message. Load before other threads start; reading is
// then safe from any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TMemIniFile;
}

namespace common {

class TSettings {
public:
  TSettings();  // an empty configuration
  ~TSettings();
  TSettings(TSettings&&) noexcept;
  TSettings& operator=(TSettings&&) noexcept;
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // $QUORVANTIX_SETTINGS when set and not empty, else "quorvantix.conf" in the program's folder.
  static std::string DefaultPath();

  // Replaces the configuration by the file's. A missing file is an empty configuration.
  // An existing file that cannot be read raises rtl::EFOpenError / rtl::EInOutError and
  // leaves the configuration as it was. A file that group or others may read sets
  // PermissionWarning(), for the caller to log.
  void Load(const std::string& path);
  const std::string& FileName() const { return fileName_; }
  // "" when the file is private to its owner (or missing).
  const std::string& PermissionWarning() const { return permissionWarning_; }

  // The environment's override, else the file's value, else `def`.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def = "") const;

  std::string UsuarioSistema() const;
  std::string SenhaSistema() const;
  std::string CodigoAtivacaoSat() const;
  // rtl::EConvertError naming the key (not its value) when the value is not a whole number
  // in 1..255.
  unsigned char ChaveSenhas() const;
  std::string CnpjFabricante() const;
  // With a trailing '/'.
  std::string PastaLayout() const;
  // [servicos]; hosts trimmed, "" when unset.
  std::string UrlApi() const;
  std::string ChaveApi() const;
  std::string HostWebhookWhatsapp() const;
  std::string HostWebhookRelatorio() const;
  std::string HostAtualizacao() const;
  std::string ChavePublicaFabricante() const;
  // [suporte] programa, "SuporteVNC" when unset or empty.
  std::string ProgramaSuporte() const;
  // [rede]; HostGeocodificacao() is "maps.googleapis.com" when unset or empty.
  std::string ArquivoCA() const;
  std::string HostGeocodificacao() const;
  // [sefaz] ca_arquivo, trimmed; "" when unset.
  std::string ArquivoCASefaz() const;
  // [sefaz] chave_ini, as written; "" when unset.
  std::string ChaveIniNFe() const;
  // [monitor]; the passwords as written, the host trimmed, "" when unset. The lists are
  // trimmed entries without the empty ones.
  std::string SenhaPelix() const;
  std::string SenhaMonitor() const;
  std::string HostBancoInterno() const;
  std::vector<std::string> RedesInternas() const;
  // [monitor] espera_banco and [envio] reserva in seconds (60 and 600 when unset);
  // rtl::EConvertError naming the key when not a whole number in 1..86400.
  int EsperaBancoSegundos() const;
  int ReservaEnvioSegundos() const;
  std::vector<std::string> ArquivosDesenvolvedor() const;
  // [resp_tec]; each trimmed, "" when unset.
  std::string RespTecCnpj() const;
  std::string RespTecContato() const;
  std::string RespTecEmail() const;
  std::string RespTecFone() const;
  std::string RespTecCsrt() const;
  std::string SiteFabricante() const;  // [resp_tec] site

private:
  std::unique_ptr<rtl::TMemIniFile> ini_;
  std::string fileName_;
  std::string permissionWarning_;
};

// The process's configuration, loaded from DefaultPath() on first use.
TSettings& Settings();

}  // namespace common
