#include "fiscal/core/dfe_open_ssl.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <ctime>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

constexpr int64_t kBlocoLeitura = 32768;

struct LiberaPKey {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
struct LiberaMd {
  void operator()(EVP_MD* p) const { EVP_MD_free(p); }
};
struct LiberaMdCtx {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct LiberaBio {
  void operator()(BIO* p) const { BIO_free_all(p); }
};
struct LiberaPkcs12 {
  void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct LiberaGeneralNames {
  void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, LiberaPKey>;
using X509Ptr = std::unique_ptr<X509, LiberaX509>;

// Old PFX files (RC2-40, as Windows exported them) need the "legacy" provider; loading any
// provider explicitly turns off the implicit "default", so both are loaded. Once per
// process; the providers stay loaded until exit.
bool ProvedoresCarregados() {
  struct TProvedores {
    OSSL_PROVIDER* legado = OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER* padrao = OSSL_PROVIDER_load(nullptr, "default");
  };
  static const TProvedores provedores = [] {
    TProvedores p;
    ERR_clear_error();
    return p;
  }();
  return provedores.padrao != nullptr;
}

void ExigirBiblioteca() {
  if (!ProvedoresCarregados()) throw ERUViDFeException("Erro ao carregar bibliotecas do OpenSSL");
}

// The text of the most recent error of this thread's queue, which is then emptied.
std::string UltimoErroOpenSSL() {
  const unsigned long codigo = ERR_peek_last_error();
  std::string texto;
  if (codigo != 0) {
    char buffer[256];
    ERR_error_string_n(codigo, buffer, sizeof buffer);
    texto = buffer;
  }
  ERR_clear_error();
  return texto;
}

const char* NomeDigest(TSSLDgst digest) {
  switch (digest) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    case dgstSHA: return "sha";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
  }
  return "";
}

std::unique_ptr<EVP_MD, LiberaMd> ObterDigest(TSSLDgst digest) {
  ERR_clear_error();
  const char* nome = NomeDigest(digest);
  std::unique_ptr<EVP_MD, LiberaMd> md(EVP_MD_fetch(nullptr, nome, nullptr));
  if (!md)
    throw ERUViDFeException(std::string("Erro ao carregar Digest: ") + nome + "\n" +
                            UltimoErroOpenSSL());
  return md;
}

// The digest context fed with the whole stream, from its start, in fixed blocks.
std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> DigerirStream(rtl::TStream& stream, const EVP_MD* md) {
  std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
    throw ERUViDFeException("Erro ao iniciar Digest\n" + UltimoErroOpenSSL());
  std::vector<unsigned char> bloco(kBlocoLeitura);
  const int64_t tamanho = stream.Size();
  stream.SetPosition(0);
  int64_t lidos = 0;
  while (lidos < tamanho) {
    const int64_t n = stream.Read(bloco.data(), kBlocoLeitura);
    if (n <= 0) break;
    if (EVP_DigestUpdate(ctx.get(), bloco.data(), static_cast<size_t>(n)) != 1)
      throw ERUViDFeException("Erro ao calcular Digest\n" + UltimoErroOpenSSL());
    lidos += n;
  }
  return ctx;
}

std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> DigerirTexto(const std::string& dados, const EVP_MD* md) {
  std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
    throw ERUViDFeException("Erro ao iniciar Digest\n" + UltimoErroOpenSSL());
  if (EVP_DigestUpdate(ctx.get(), dados.data(), dados.size()) != 1)
    throw ERUViDFeException("Erro ao calcular Digest\n" + UltimoErroOpenSSL());
  return ctx;
}

// The digest of what `ctx` has taken in, or with a key its signature.
std::string ConcluirHash(EVP_MD_CTX* ctx, EVP_PKEY* chave) {
  if (chave != nullptr) {
    std::string assinatura(static_cast<size_t>(EVP_PKEY_get_size(chave)), '\0');
    unsigned int tamanho = 0;
    if (EVP_SignFinal(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                      chave) != 1)
      throw ERUViDFeException("Erro ao assinar com o Certificado\n" + UltimoErroOpenSSL());
    assinatura.resize(tamanho);
    return assinatura;
  }
  std::string resumo(EVP_MAX_MD_SIZE, '\0');
  unsigned int tamanho = 0;
  if (EVP_DigestFinal_ex(ctx, reinterpret_cast<unsigned char*>(resumo.data()), &tamanho) != 1)
    throw ERUViDFeException("Erro ao calcular Digest\n" + UltimoErroOpenSSL());
  resumo.resize(tamanho);
  return resumo;
}

// Whether `hash` is the signature of what `ctx` has taken in by the certificate's key, or
// without a certificate its digest.
bool ConferirHash(EVP_MD_CTX* ctx, X509* cert, const std::string& hash) {
  if (cert != nullptr) {
    EVP_PKEY* publica = X509_get0_pubkey(cert);
    if (publica == nullptr || hash.size() > static_cast<size_t>(UINT_MAX)) {
      ERR_clear_error();
      return false;
    }
    const int r = EVP_VerifyFinal(ctx, reinterpret_cast<const unsigned char*>(hash.data()),
                                  static_cast<unsigned int>(hash.size()), publica);
    ERR_clear_error();
    return r == 1;
  }
  return ConcluirHash(ctx, nullptr) == hash;
}

std::string TextoAsn1(const ASN1_STRING* valor) {
  if (valor == nullptr) return "";
  if (ASN1_STRING_type(valor) == V_ASN1_OCTET_STRING)
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(valor)),
                       static_cast<size_t>(ASN1_STRING_length(valor)));
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, valor);
  if (n < 0) {
    ERR_clear_error();
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(valor)),
                       static_cast<size_t>(ASN1_STRING_length(valor)));
  }
  std::string texto(reinterpret_cast<const char*>(utf8), static_cast<size_t>(n));
  OPENSSL_free(utf8);
  return texto;
}

// "C=BR, O=..., CN=..." in the certificate's own order, with OpenSSL's short names (the
// numeric OID for attributes it does not know), values in UTF-8.
std::string FormatarNome(const X509_NAME* nome) {
  std::string texto;
  const int n = X509_NAME_entry_count(nome);
  for (int i = 0; i < n; ++i) {
    const X509_NAME_ENTRY* entrada = X509_NAME_get_entry(nome, i);
    const ASN1_OBJECT* obj = X509_NAME_ENTRY_get_object(entrada);
    std::string chave;
    const int nid = OBJ_obj2nid(obj);
    if (nid != NID_undef) {
      chave = OBJ_nid2sn(nid);
    } else {
      char buffer[128];
      OBJ_obj2txt(buffer, sizeof buffer, obj, 1);
      chave = buffer;
    }
    if (!texto.empty()) texto += ", ";
    texto += chave + "=" + TextoAsn1(X509_NAME_ENTRY_get_data(entrada));
  }
  return texto;
}

// ICP-Brasil otherName entries of the subject's alternative names: 2.16.76.1.3.3 holds the
// company's CNPJ; 2.16.76.1.3.1 the holder's data, whose characters 9-19 are the CPF.
std::string CNPJDasExtensoes(X509* cert) {
  std::unique_ptr<GENERAL_NAMES, LiberaGeneralNames> nomes(static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr)));
  ERR_clear_error();
  if (!nomes) return "";
  std::string cnpj, cpf;
  for (int i = 0; i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
    const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes.get(), i);
    if (nome->type != GEN_OTHERNAME || nome->d.otherName == nullptr) continue;
    const OTHERNAME* outro = nome->d.otherName;
    char oid[64];
    if (OBJ_obj2txt(oid, sizeof oid, outro->type_id, 1) <= 0) continue;
    const ASN1_TYPE* valor = outro->value;
    if (valor == nullptr || valor->type == V_ASN1_BOOLEAN || valor->type == V_ASN1_NULL ||
        valor->type == V_ASN1_OBJECT)
      continue;
    const std::string texto = TextoAsn1(valor->value.asn1_string);
    const std::string id = oid;
    if (id == "2.16.76.1.3.3" && cnpj.empty())
      cnpj = rtl::Copy(rtl::Trim(texto), 1, 14);
    else if (id == "2.16.76.1.3.1" && cpf.empty())
      cpf = rtl::Copy(texto, 9, 11);
  }
  return cnpj.empty() ? cpf : cnpj;
}

rtl::TDateTime DataLocal(const ASN1_TIME* tempo) {
  std::tm tmUtc{};
  if (tempo == nullptr || ASN1_TIME_to_tm(tempo, &tmUtc) != 1) {
    ERR_clear_error();
    return 0;
  }
  const time_t instante = timegm(&tmUtc);
  std::tm local{};
  localtime_r(&instante, &local);
  return rtl::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec, 0);
}

void PreencherDados(X509* cert, TDadosCertificado& dados) {
  const ASN1_INTEGER* serie = X509_get0_serialNumber(cert);
  dados.SetNumeroSerie(rtl::BinToHex(
      std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serie)),
                       static_cast<size_t>(ASN1_STRING_length(serie))),
      true));
  std::string der;
  const int tamanho = i2d_X509(cert, nullptr);
  if (tamanho > 0) {
    der.resize(static_cast<size_t>(tamanho));
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(cert, &p);
  }
  dados.SetThumbPrint(rtl::SHA1Hex(der, true));
  dados.SetSubjectName(FormatarNome(X509_get_subject_name(cert)));
  if (dados.CNPJ().empty()) dados.SetCNPJ(CNPJDasExtensoes(cert));
  dados.SetDataVenc(DataLocal(X509_get0_notAfter(cert)));
  dados.SetDataInicioValidade(DataLocal(X509_get0_notBefore(cert)));
  dados.SetIssuerName(FormatarNome(X509_get_issuer_name(cert)));
  dados.SetDERBase64(rtl::EncodeBase64(der));
  dados.SetTipo(tpcA1);
}

struct TPfxLido {
  PKeyPtr chave;
  X509Ptr cert;
};

// False (with the library's error text) when the bytes are no PFX, the password does not
// open them, or they hold no certificate.
bool LerPfx(const std::string& pfx, const std::string& senha, TPfxLido& lido,
            std::string& erro) {
  ERR_clear_error();
  if (pfx.size() > static_cast<size_t>(INT_MAX)) {
    erro = "PFX grande demais";
    return false;
  }
  std::unique_ptr<BIO, LiberaBio> bio(BIO_new(BIO_s_mem()));
  if (!bio || BIO_write(bio.get(), pfx.data(), static_cast<int>(pfx.size())) !=
                  static_cast<int>(pfx.size())) {
    erro = UltimoErroOpenSSL();
    return false;
  }
  std::unique_ptr<PKCS12, LiberaPkcs12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
  EVP_PKEY* chave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* extras = nullptr;
  const bool ok = p12 && PKCS12_parse(p12.get(), senha.c_str(), &chave, &cert, &extras) == 1;
  sk_X509_pop_free(extras, X509_free);
  lido.chave.reset(chave);
  lido.cert.reset(cert);
  if (!ok || !lido.cert) {
    erro = UltimoErroOpenSSL();
    lido = TPfxLido();
    return false;
  }
  ERR_clear_error();
  return true;
}

}  // namespace

struct TDFeOpenSSL::Impl {
  PKeyPtr chave;
  X509Ptr cert;
  // Fetched once per digest: a fetch looks the algorithm up among the providers.
  std::unique_ptr<EVP_MD, LiberaMd> digests[dgstSHA512 + 1];
  const EVP_MD* Digest(TSSLDgst digest) {
    if (digest < dgstMD2 || digest > dgstSHA512) {
      ObterDigest(digest);  // no such digest: raises its error
      throw ERUViDFeException("Erro ao carregar Digest: ");
    }
    std::unique_ptr<EVP_MD, LiberaMd>& md = digests[digest];
    if (!md) md = ObterDigest(digest);
    return md.get();
  }
  // The last certificate read by CarregarCertificadoPublico, with its record: checking the
  // notes of one issuer decodes the same certificate again and again, and decoding its key
  // costs more than the check itself.
  std::string publicoDer;
  std::string publicoBase64;  // the text publicoDer was decoded from
  X509Ptr publico;
  TDadosCertificado publicoDados;
  std::string versao;
  bool versaoLida = false;
  bool versaoAntiga = false;
  std::string pfxDaPasta;  // the store file's bytes when loaded by serial number
};

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ssl) : TDFeSSLCryptClass(ssl), impl_(std::make_unique<Impl>()) {}

TDFeOpenSSL::~TDFeOpenSSL() = default;

std::string TDFeOpenSSL::CertPFXData() {
  if (!impl_->pfxDaPasta.empty()) return impl_->pfxDaPasta;
  return TDFeSSLCryptClass::CertPFXData();
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  ExigirBiblioteca();
  impl_->chave.reset();
  impl_->cert.reset();
  TPfxLido lido;
  std::string erro;
  if (!LerPfx(ssl_.DadosPFX(), ssl_.Senha(), lido, erro))
    throw ERUViDFeException(
        "Erro ao ler informações do Certificado.\nProvavelmente a senha está errada\n" + erro);
  impl_->chave = std::move(lido.chave);
  impl_->cert = std::move(lido.cert);
  PreencherDados(impl_->cert.get(), dados_);
}

void TDFeOpenSSL::CarregarCertificadoDeNumeroSerie() {
  const std::string pasta = ssl_.StoreName();
  if (pasta.empty() || !rtl::DirectoryExists(pasta)) Recusar("CarregarCertificadoDeNumeroSerie");
  ExigirBiblioteca();
  impl_->chave.reset();
  impl_->cert.reset();
  impl_->pfxDaPasta.clear();
  const std::string senha = ssl_.Senha();
  const std::string serie = ssl_.NumeroSerie();
  for (const char* mascara : {"*.pfx", "*.p12"}) {
    for (const std::string& arquivo : rtl::FindFiles(pasta, mascara)) {
      std::string bytes;
      try {
        bytes = rtl::ReadFileBytes(arquivo);
      } catch (const rtl::EInOutError&) {
        continue;  // unreadable files are not candidates
      }
      TPfxLido lido;
      std::string erro;
      if (!LerPfx(bytes, senha, lido, erro)) continue;
      TDadosCertificado dados;
      PreencherDados(lido.cert.get(), dados);
      if (dados.NumeroSerie() != serie) continue;
      impl_->chave = std::move(lido.chave);
      impl_->cert = std::move(lido.cert);
      impl_->pfxDaPasta = std::move(bytes);
      dados_ = dados;
      return;
    }
  }
  throw ERUViDFeException("Certificado Série: \"" + serie + "\", não encontrado!");
}

void TDFeOpenSSL::LerCertificadosStore() {
  const std::string pasta = ssl_.StoreName();
  if (pasta.empty() || !rtl::DirectoryExists(pasta)) Recusar("LerCertificadosStore");
  ExigirBiblioteca();
  lista_.Clear();
  const std::string senha = ssl_.Senha();
  for (const char* mascara : {"*.pfx", "*.p12"}) {
    for (const std::string& arquivo : rtl::FindFiles(pasta, mascara)) {
      std::string bytes;
      try {
        bytes = rtl::ReadFileBytes(arquivo);
      } catch (const rtl::EInOutError&) {
        continue;
      }
      TPfxLido lido;
      std::string erro;
      if (!LerPfx(bytes, senha, lido, erro)) continue;
      TDadosCertificado& dados = lista_.New();
      PreencherDados(lido.cert.get(), dados);
      // Listing touches no key: the kind stays unknown, as for a token never opened.
      dados.SetTipo(tpcDesconhecido);
    }
  }
}

void TDFeOpenSSL::Clear() {
  TDFeSSLCryptClass::Clear();
  impl_->versao.clear();
  impl_->versaoLida = false;
  impl_->versaoAntiga = false;
}

std::string TDFeOpenSSL::Versao() {
  if (!ProvedoresCarregados()) return "Erro ao carregar bibliotecas do OpenSSL";
  return OpenSSLVersion();
}

std::string TDFeOpenSSL::OpenSSLVersion() {
  if (!impl_->versaoLida) {
    impl_->versao = OpenSSL_version(OPENSSL_VERSION);
    impl_->versaoAntiga = OpenSSL_version_num() < 0x10100000UL;
    impl_->versaoLida = true;
  }
  return impl_->versao;
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
  OpenSSLVersion();
  return impl_->versaoAntiga;
}

std::string TDFeOpenSSL::CalcHash(rtl::TStream& stream, TSSLDgst digest, bool assina) {
  ExigirBiblioteca();
  const EVP_MD* md = impl_->Digest(digest);
  if (assina) ExigirChave();
  return ConcluirHash(DigerirStream(stream, md).get(), assina ? impl_->chave.get() : nullptr);
}

std::string TDFeOpenSSL::CalcHashTexto(const std::string& dados, TSSLDgst digest, bool assina) {
  ExigirBiblioteca();
  const EVP_MD* md = impl_->Digest(digest);
  if (assina) ExigirChave();
  return ConcluirHash(DigerirTexto(dados, md).get(), assina ? impl_->chave.get() : nullptr);
}

bool TDFeOpenSSL::ValidarHash(rtl::TStream& stream, TSSLDgst digest, const std::string& hash,
                              bool assinado) {
  ExigirBiblioteca();
  const EVP_MD* md = impl_->Digest(digest);
  if (assinado && !impl_->cert) CarregarCertificado();
  return ConferirHash(DigerirStream(stream, md).get(), assinado ? impl_->cert.get() : nullptr,
                      hash);
}

bool TDFeOpenSSL::ValidarHashTexto(const std::string& dados, TSSLDgst digest,
                                   const std::string& hash, bool assinado) {
  ExigirBiblioteca();
  const EVP_MD* md = impl_->Digest(digest);
  if (assinado && !impl_->cert) CarregarCertificado();
  return ConferirHash(DigerirTexto(dados, md).get(), assinado ? impl_->cert.get() : nullptr,
                      hash);
}

void TDFeOpenSSL::ExigirChave() {
  if (impl_->chave) return;
  CarregarCertificado();
  if (!impl_->chave) throw ERUViDFeExceptionNoPrivateKey("Certificado não possui Chave Privada.");
}

void TDFeOpenSSL::DescarregarCertificado() {
  impl_->chave.reset();
  impl_->cert.reset();
  impl_->pfxDaPasta.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& dadosX509Base64) {
  DescarregarCertificado();
  ExigirBiblioteca();
  // The same text as last time is the same certificate: no decoding.
  const bool mesmoTexto = impl_->publico && dadosX509Base64 == impl_->publicoBase64;
  std::string der;
  if (!mesmoTexto) {
    try {
      der = rtl::DecodeBase64(dadosX509Base64);
    } catch (const rtl::EConvertError&) {
      return false;
    }
    if (der.empty() || der.size() > static_cast<size_t>(LONG_MAX)) return false;
  }
  if (impl_->publico && (mesmoTexto || der == impl_->publicoDer) &&
      X509_up_ref(impl_->publico.get()) == 1) {
    impl_->cert.reset(impl_->publico.get());
    dados_ = impl_->publicoDados;
    if (!mesmoTexto) impl_->publicoBase64 = dadosX509Base64;
    return true;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  ERR_clear_error();
  if (!cert) return false;
  impl_->cert = std::move(cert);
  PreencherDados(impl_->cert.get(), dados_);
  impl_->publico.reset();
  if (X509_up_ref(impl_->cert.get()) == 1) {
    impl_->publico.reset(impl_->cert.get());
    impl_->publicoDer = std::move(der);
    impl_->publicoBase64 = dadosX509Base64;
    impl_->publicoDados = dados_;
  }
  return true;
}

}  // namespace dfe
