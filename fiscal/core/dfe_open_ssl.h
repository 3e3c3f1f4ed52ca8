// The crypto back end on OpenSSL 3 (libcrypto): PKCS#12 with its password, X.509, digests by
// name, RSA PKCS#1 v1.5 signatures and their checks. The "legacy" and "default" providers
// are loaded once per process on first use, so RC2-40 PFX files open. The certificate store
// of the original is, on Linux, a folder of PFX files (the facade's StoreName) searched by
// serial number; without such a folder the store operations are refused. Belongs to its
// facade's thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_ssl.h"

namespace dfe {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
  explicit TDFeOpenSSL(TDFeSSL& ssl);
  ~TDFeOpenSSL() override;

  std::string ClassName() const override { return "TDFeOpenSSL"; }

  // The PFX of the store file when the certificate came from the store, else the facade's
  // DadosPFX.
  std::string CertPFXData() override;
  // Parses the facade's DadosPFX with Senha and fills the record (Tipo tpcA1). Failure:
  // "Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\n" + the
  // library's error text (never the password).
  void CarregarCertificadoDeDadosPFX() override;
  // The first PFX of the store folder (*.pfx, *.p12) that opens with Senha and whose serial
  // is the facade's NumeroSerie. None: "Certificado Série: \"<serial>\", não encontrado!".
  void CarregarCertificadoDeNumeroSerie() override;
  void Clear() override;
  // OpenSSL's version text.
  std::string Versao() override;
  // Digests "md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"; one the library
  // lacks: "Erro ao carregar Digest: <name>\n" + the library's error text. Signing loads
  // the certificate when no private key is held. The stream is read in blocks of 32768.
  std::string CalcHash(rtl::TStream& stream, TSSLDgst digest, bool assina) override;
  // Checking a signature loads the certificate when none is held.
  bool ValidarHash(rtl::TStream& stream, TSSLDgst digest, const std::string& hash,
                   bool assinado) override;
  std::string CalcHashTexto(const std::string& dados, TSSLDgst digest, bool assina) override;
  bool ValidarHashTexto(const std::string& dados, TSSLDgst digest, const std::string& hash,
                        bool assinado) override;
  void DescarregarCertificado() override;
  // Every certificate of the store folder that opens with Senha, Tipo left tpcDesconhecido.
  void LerCertificadosStore() override;
  // Unloads, then reads the certificate (no key) from Base64 DER; false when it is no
  // certificate.
  bool CarregarCertificadoPublico(const std::string& dadosX509Base64) override;

  std::string OpenSSLVersion();
  // True for a library older than 1.1.0.
  bool OpenSSLOldVersion();

private:
  // Loads the certificate when no private key is held; still none: the NoPrivateKey error.
  void ExigirChave();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dfe
