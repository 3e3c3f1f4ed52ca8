// The security and transport facade of every fiscal component: it loads the company's
// certificate, reads its data, computes digests and RSA signatures, signs and checks XML
// and sends HTTP(S) requests, each job done by a back end chosen by one setting (crypto,
// HTTP, XML signature). The facade owns its three back ends; a base instance, which refuses
// every operation, stands in for the choice "none". A facade and its back ends belong to one
// thread, except that sends are serialised by the facade's send lock and, with
// TimeOutPorThread, run on a worker that owns copies of everything it uses, so an abandoned
// worker never touches the facade. Every failure raises ERUViDFeException.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/datetime.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace dfe {

// Ordinals are stored in the configuration INI: keep the order.
enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt, cryCNGCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// tpcA1: private key in software; tpcA3: on a smart card or token.
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLC14NMode { cmC14N_1_0, cmC14N_EXCLUSIVE };
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

class TDFeSSL;
class TDFeSSLHttpClass;  // the HTTP back ends' base, declared with them

// The data of one certificate. Assigning a different SubjectName derives RazaoSocial and
// CNPJ; a different IssuerName derives Certificadora. Dates are local time.
class TDadosCertificado {
public:
  const std::string& ThumbPrint() const { return thumbPrint_; }  // SHA-1, upper-case hex
  void SetThumbPrint(const std::string& v) { thumbPrint_ = v; }
  const std::string& Certificadora() const { return certificadora_; }
  void SetCertificadora(const std::string& v) { certificadora_ = v; }
  // 14-character CNPJ, or 11-digit CPF of a personal certificate.
  const std::string& CNPJ() const { return cnpj_; }
  void SetCNPJ(const std::string& v) { cnpj_ = v; }
  rtl::TDateTime DataVenc() const { return dataVenc_; }
  void SetDataVenc(rtl::TDateTime v) { dataVenc_ = v; }
  const std::string& IssuerName() const { return issuerName_; }
  void SetIssuerName(const std::string& v);
  // Upper-case hex, most significant byte first.
  const std::string& NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const std::string& v) { numeroSerie_ = v; }
  const std::string& RazaoSocial() const { return razaoSocial_; }
  void SetRazaoSocial(const std::string& v) { razaoSocial_ = v; }
  const std::string& SubjectName() const { return subjectName_; }
  void SetSubjectName(const std::string& v);
  TSSLTipoCertificado Tipo() const { return tipo_; }
  void SetTipo(TSSLTipoCertificado v) { tipo_ = v; }
  const std::string& DERBase64() const { return derBase64_; }
  void SetDERBase64(const std::string& v) { derBase64_ = v; }
  rtl::TDateTime DataInicioValidade() const { return dataInicioValidade_; }
  void SetDataInicioValidade(rtl::TDateTime v) { dataInicioValidade_ = v; }

  // Every text empty, both dates 0, Tipo tpcDesconhecido.
  void Clear() { *this = TDadosCertificado(); }

private:
  std::string thumbPrint_, certificadora_, cnpj_;
  rtl::TDateTime dataVenc_ = 0;
  std::string issuerName_, numeroSerie_, razaoSocial_, subjectName_;
  TSSLTipoCertificado tipo_ = tpcDesconhecido;
  std::string derBase64_;
  rtl::TDateTime dataInicioValidade_ = 0;
};

// Owning list of certificate records. An index outside 0..Count()-1 raises
// rtl::EArgumentOutOfRangeException.
class TListaCertificados {
public:
  // Appends an empty record and returns it.
  TDadosCertificado& New();
  // Appends the record (a null one is refused with the range error) and returns its index.
  int Add(std::unique_ptr<TDadosCertificado> item);
  TDadosCertificado& Items(int index);
  const TDadosCertificado& Items(int index) const;
  // Replaces (and frees) the record at `index`.
  void SetItems(int index, std::unique_ptr<TDadosCertificado> item);
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

private:
  std::vector<std::unique_ptr<TDadosCertificado>> items_;
};

// Base of the crypto back ends. The base loads by the facade's sources (URLPFX, DadosPFX,
// ArquivoPFX, NumeroSerie, first non-empty wins) and refuses every crypto operation with
// "\"<operation>\" não suportado em: <class>" (" não implementado em: " for
// CarregarCertificadoDeDadosPFX). Holds a reference to its facade, which outlives it.
class TDFeSSLCryptClass {
public:
  explicit TDFeSSLCryptClass(TDFeSSL& ssl);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

  // Unloads, clears, loads from the first non-empty source, reads the data and sets
  // CertificadoLido. No source: "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não
  // especificados !". A failed load leaves the record cleared and CertificadoLido false.
  void CarregarCertificado();
  bool CertificadoLido() const { return certificadoLido_; }
  TDadosCertificado& DadosCertificado() { return dados_; }
  TListaCertificados& ListaCertificados() { return lista_; }

  // Fields of the record; each loads the certificate first when it is not loaded and the
  // record has no serial number.
  std::string CertNumeroSerie();
  std::string CertIssuerName();
  std::string CertCertificadora();
  rtl::TDateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();

  // No Windows certificate context exists on Linux: always null.
  virtual void* CertContextWinApi() { return nullptr; }
  // PFX bytes of the loaded certificate, for the HTTP back ends; the base gives the
  // facade's DadosPFX.
  virtual std::string CertPFXData();

  // Reads the file named by ArquivoPFX into the facade's DadosPFX and loads from the data.
  // A missing file: "Arquivo: <path> não encontrado".
  virtual void CarregarCertificadoDoArquivoPFX();
  // Keeps a fresh local copy (ArquivoPFX) or downloads URLPFX through the facade's HTTPGet
  // and rewrites the copy; the texts of the failures name the address.
  virtual void CarregarCertificadoDaURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void LerDadosCertificadoCarregado() {}
  // Clears the record and empties the list.
  virtual void Clear();
  virtual std::string Versao() { return ""; }
  // The raw digest of the whole stream (read from its start), or with `assina` the RSA
  // PKCS#1 v1.5 signature of it with the certificate's private key, most significant byte
  // first.
  virtual std::string CalcHash(rtl::TStream& stream, TSSLDgst digest, bool assina);
  // With `assinado`: whether `hash` is a valid signature of the stream by the certificate;
  // without: whether the raw digest equals `hash`.
  virtual bool ValidarHash(rtl::TStream& stream, TSSLDgst digest, const std::string& hash,
                           bool assinado);
  // The same two over bytes held in memory; here through a stream holding a copy of them.
  virtual std::string CalcHashTexto(const std::string& dados, TSSLDgst digest, bool assina);
  virtual bool ValidarHashTexto(const std::string& dados, TSSLDgst digest,
                                const std::string& hash, bool assinado);
  // Clear, then CertificadoLido false.
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& dadosX509Base64);

protected:
  // "\"<operation>\" não suportado em: <class>", raised.
  [[noreturn]] void Recusar(const std::string& operacao) const;

  TDFeSSL& ssl_;
  TDadosCertificado dados_;
  TListaCertificados lista_;
  bool certificadoLido_ = false;

private:
  void CarregarSeNecessarioParaLer();
};

// Base of the XML-signature back ends: refuses signing ("<class>.Assinar, não
// implementado"), validation ("\"Validar\" não suportado em: <class>") and signature checks
// ("\"ValidarAssinatura\" não suportado em: <class>"). Element and attribute names mean what
// the signer defines. Holds a reference to its facade, which outlives it.
class TRUViXmlDocument;

class TDFeSSLXmlSignClass {
public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : ssl_(ssl) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& conteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& signatureNode,
                              const std::string& selectionNamespaces,
                              const std::string& idSignature, const std::string& idAttr,
                              const std::string& idSignatureValue);
  // The document signed where it stands, the same bytes as Assinar of documento.Xml(); the
  // document itself may be changed (it is the writer's, about to be dropped). Empty when the
  // back end does not sign this document so (this base never does): the facade then signs
  // its text.
  virtual std::string AssinarDocumento(TRUViXmlDocument& documento, const std::string& docElement,
                                       const std::string& infElement);
  // True when the document is valid against the XSD file; otherwise false with msgErro.
  virtual bool Validar(const std::string& conteudoXML, const std::string& arqSchema,
                       std::string& msgErro);
  virtual bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                   const std::string& infElement,
                                   const std::string& signatureNode,
                                   const std::string& selectionNamespaces,
                                   const std::string& idSignature, const std::string& idAttr);

  // The digest of the first SignatureMethod of a signed XML ("...xmldsig#rsa-sha1" or the
  // xmldsig-more "rsa-sha256"/"rsa-sha512"), found by plain text search. None: "Não foi
  // possivel recuperar o \"Digest Algorithm\" do XML"; another value: "Digest Algorithm,
  // \"<value>\" não suportado".
  static TSSLDgst ObterDigestDaAssinatura(const std::string& conteudoXML);

protected:
  TDFeSSL& ssl_;
};

// Makes the libxml2 signer for a facade.
using TDFeSSLXmlSignLibXml2Factory = std::function<std::unique_ptr<TDFeSSLXmlSignClass>(TDFeSSL&)>;
// Installs the maker used when a facade selects xsLibXml2 (the one maker is kept for the
// whole process and read under a lock). The first facade created installs the libxml2
// signer (dfe_xs_lib_xml2.h) unless a maker was installed before; a null maker removes it,
// after which selecting xsLibXml2 raises "Suporte a \"xsLibXml2\" não registrado".
void RegistrarSSLXmlSignLibXml2(TDFeSSLXmlSignLibXml2Factory factory);

// Hook called before signing: it may change the text, which is then the result unsigned.
using TDFeSSLAntesDeAssinar = std::function<void(
    std::string& conteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& signatureNode, const std::string& selectionNamespaces,
    const std::string& idSignature)>;

// One exchange on a worker thread (TDFeSSL::Enviar with TimeOutPorThread). The worker owns
// its HTTP back end, bound to a private copy of the facade's settings and certificate, and
// shares the facade's send lock, so it may outlive the facade. Created by the facade; the
// constructor starts the worker.
class TDFeSendThread {
public:
  // No facade, an empty body or an empty address: "TDFeSendThread, parâmetros inválidos".
  TDFeSendThread(TDFeSSL* ssl, const std::string& conteudoXML, const std::string& url,
                 const std::string& soapAction, const std::string& mimeType);
  // Joins a worker that was not abandoned.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // The worker ended, or Response or ExceptMessage is not empty.
  bool Done() const;
  bool HttpDone() const;
  std::string Response() const;
  std::string ExceptMessage() const;
  // Leaves the worker to end alone and free what it owns; an exchange still running is
  // told to abort, one not yet started is skipped.
  void Abandonar();

private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
  std::thread trabalhador_;
};

class TDFeSSL {
public:
  TDFeSSL();
  // Unloads the certificate, then frees the back ends. A worker abandoned by Enviar may
  // still be running: it owns all it uses.
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Empties the sources, the password, the proxy and NameSpaceURI, restores the defaults
  // and puts fresh base back ends in place.
  void Clear();

  // --- Back ends (a setter given the current value does nothing) ---
  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  // cryOpenSSL, cryWinCrypt, cryCNGCrypt: their back ends; cryCapicom is refused ("Suporte
  // a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}") leaving all as
  // it was; cryNone the base.
  void SetSSLCryptLib(TSSLCryptLib lib);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib lib);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  // xsLibXml2: the registered signer; xsNone: the base; the others are refused with their
  // "Suporte a \"<value>\"..." text leaving the current back end in place.
  void SetSSLXmlSignLib(TSSLXmlSignLib lib);
  TDFeSSLCryptClass& SSLCryptClass() { return *sslCrypt_; }
  TDFeSSLHttpClass& SSLHttpClass() { return *sslHttp_; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *sslXmlSign_; }

  // --- Settings ---
  TSSLType SSLType() const { return sslType_; }  // default LT_TLSv1_2
  void SetSSLType(TSSLType v) { sslType_ = v; }
  TSSLDgst SSLDgst() const { return sslDgst_; }  // default dgstSHA1
  void SetSSLDgst(TSSLDgst v) { sslDgst_ = v; }
  TSSLC14NMode SSLC14NMode() const { return sslC14NMode_; }  // default cmC14N_1_0
  void SetSSLC14NMode(TSSLC14NMode v) { sslC14NMode_ = v; }
  TSSLStoreLocation StoreLocation() const { return storeLocation_; }  // default slCurrentUser
  void SetStoreLocation(TSSLStoreLocation v) { storeLocation_ = v; }
  // Default "My". On Linux the certificate store is a folder of PFX files, all opened with
  // Senha: when StoreName names an existing folder, NumeroSerie and LerCertificadosStore
  // look there; otherwise the OpenSSL back end refuses them.
  const std::string& StoreName() const { return storeName_; }
  void SetStoreName(const std::string& v) { storeName_ = v; }

  // The four certificate sources exclude each other: a different non-empty value clears
  // the others (ArquivoPFX keeps URLPFX and URLPFX keeps ArquivoPFX, the file being the
  // download's local copy) and unloads a loaded certificate; an empty value changes nothing
  // else.
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& v);
  const std::string& DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const std::string& v);
  const std::string& URLPFX() const { return urlPFX_; }
  void SetURLPFX(const std::string& v);
  // Stored without blanks, in upper case.
  const std::string& NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const std::string& v);
  // The PFX password (also an A3 PIN). Held only scrambled; a different one unloads a
  // loaded certificate.
  std::string Senha() const;
  void SetSenha(const std::string& v);

  const std::string& ProxyHost() const { return proxyHost_; }
  void SetProxyHost(const std::string& v) { proxyHost_ = v; }
  const std::string& ProxyPort() const { return proxyPort_; }
  void SetProxyPort(const std::string& v) { proxyPort_ = v; }
  const std::string& ProxyUser() const { return proxyUser_; }
  void SetProxyUser(const std::string& v) { proxyUser_ = v; }
  const std::string& ProxyPass() const { return proxyPass_; }
  void SetProxyPass(const std::string& v) { proxyPass_ = v; }
  // HTTP time-out in milliseconds; default 5000. In thread mode also the deadline.
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int ms) { timeOut_ = ms; }
  // Run each Enviar on a worker with a deadline; default false.
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void SetTimeOutPorThread(bool v) { timeOutPorThread_ = v; }
  const std::string& NameSpaceURI() const { return nameSpaceURI_; }
  void SetNameSpaceURI(const std::string& v) { nameSpaceURI_ = v; }
  // Authenticate HTTP exchanges with the certificate; default true.
  bool UseCertificateHTTP() const { return useCertificateHTTP_; }
  void SetUseCertificateHTTP(bool v) { useCertificateHTTP_ = v; }
  // PEM file of the CAs trusted for the servers of the HTTPS exchanges; empty (the default)
  // trusts the system's store. Handed to the HTTP back end, and to a send worker's.
  const std::string& ArquivoCA() const { return arquivoCA_; }
  void SetArquivoCA(const std::string& v);
  const TDFeSSLAntesDeAssinar& AntesDeAssinar() const { return antesDeAssinar_; }
  void SetAntesDeAssinar(TDFeSSLAntesDeAssinar v) { antesDeAssinar_ = std::move(v); }

  // --- Certificate ---
  bool CertificadoLido() const { return sslCrypt_->CertificadoLido(); }
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  // Fills ListaCertificados from the store.
  void LerCertificadosStore();
  // The serial chosen in the store's dialog ("" when none); a chosen one is then loaded.
  std::string SelecionarCertificado();
  // Unloads, then loads the public certificate from Base64 DER; false for empty data.
  virtual bool CarregarCertificadoPublico(const std::string& dadosX509Base64);
  // Letters and digits of both numbers; nothing happens unless both have 14. An invalid
  // document CNPJ: "Erro CNPJ Documento: CNPJ inválido."; another company root (first 8):
  // "O CNPJ do Documento é diferente do CNPJ do Certificado Digital".
  void ValidarCNPJCertificado(const std::string& cnpjDocumento);
  // Loads if needed; always null on Linux.
  void* CertContextWinApi();

  std::string CertNumeroSerie() { return sslCrypt_->CertNumeroSerie(); }
  rtl::TDateTime CertDataVenc() { return sslCrypt_->CertDataVenc(); }
  std::string CertCertificadora() { return sslCrypt_->CertCertificadora(); }
  std::string CertIssuerName() { return sslCrypt_->CertIssuerName(); }
  std::string CertSubjectName() { return sslCrypt_->CertSubjectName(); }
  std::string CertRazaoSocial() { return sslCrypt_->CertRazaoSocial(); }
  std::string CertCNPJ() { return sslCrypt_->CertCNPJ(); }
  TSSLTipoCertificado CertTipo() { return sslCrypt_->CertTipo(); }
  TDadosCertificado& DadosCertificado() { return sslCrypt_->DadosCertificado(); }
  TListaCertificados& ListaCertificados() { return sslCrypt_->ListaCertificados(); }

  // --- Digests ---
  // The digest (or, with `assina`, the signature) of the stream's bytes from its start, as
  // upper-case hex, one-line Base64 or raw bytes. A null stream: "Stream inválido"; an empty
  // one: "Stream vazio".
  std::string CalcHash(rtl::TStream* stream, TSSLDgst digest, TSSLHashOutput modoSaida = outHexa,
                       bool assina = false);
  std::string CalcHash(const std::string& binaryString, TSSLDgst digest,
                       TSSLHashOutput modoSaida = outHexa, bool assina = false);
  // Hashes the list's Text().
  std::string CalcHash(const rtl::TStringList& lista, TSSLDgst digest,
                       TSSLHashOutput modoSaida = outHexa, bool assina = false);
  // The file's content; a file that cannot be opened raises rtl::EFOpenError.
  std::string CalcHashArquivo(const std::string& nomeArquivo, TSSLDgst digest,
                              TSSLHashOutput modoSaida = outHexa, bool assina = false);
  // `hash` is raw bytes (digest or signature). A null stream: "Stream inválido"; an empty
  // one: "Stream vazio"; an empty hash: "Hash vazio".
  bool ValidarHash(rtl::TStream* stream, TSSLDgst digest, const std::string& hash,
                   bool assinado = false);
  bool ValidarHash(const std::string& sourceString, TSSLDgst digest, const std::string& hash,
                   bool assinado = false);
  bool ValidarHash(const rtl::TStringList& lista, TSSLDgst digest, const std::string& hash,
                   bool assinado = false);
  // Raw HMAC of the bytes (block of 64 bytes, 128 for SHA-512) over the back end's digest.
  std::string CalcHMAC(const std::string& binaryString, const std::string& key, TSSLDgst digest);

  // --- XML ---
  // Signs through the XML-signature back end, or returns the text AntesDeAssinar changed;
  // a UTF-8 declaration of the input is kept exactly.
  std::string Assinar(const std::string& conteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& signatureNode = "",
                      const std::string& selectionNamespaces = "",
                      const std::string& idSignature = "", const std::string& idAttr = "",
                      const std::string& idSignatureValue = "");
  // The text Assinar gives for declaracao + documento.Xml() (declaracao: empty or a UTF-8
  // declaration, kept exactly), signing the document built in memory without writing and
  // parsing it again where the back end can; the document may be changed by it.
  std::string AssinarDocumento(TRUViXmlDocument& documento, const std::string& docElement,
                               const std::string& infElement, const std::string& declaracao = "");
  // No schema: "Arquivo de Schema não especificado"; a missing file: "Arquivo \n<path>\nNão
  // encontrado"; otherwise the back end's answer.
  bool Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro);
  bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                           const std::string& infElement = "", const std::string& signatureNode = "",
                           const std::string& selectionNamespaces = "",
                           const std::string& idSignature = "", const std::string& idAttr = "");

  // --- HTTP ---
  // POST of the body (GET when empty) and the response body. An empty MIME type is
  // "application/soap+xml; charset=utf-8". Directly: under the send lock, with the back
  // end's return-code check when asked. With TimeOutPorThread: on a worker, polled every
  // 50 ms until it ends or TimeOut milliseconds pass (no Authorization header, 200-202
  // required); failures "Erro na thread de envio: <message>" and "Timeout - Não foi
  // possível obter a resposta do servidor".
  std::string Enviar(const std::string& conteudoXML, const std::string& url,
                     const std::string& soapAction, const std::string& mimeType = "",
                     const std::string& authorizationHeader = "", bool validateReturnCode = true);
  // One request with whatever the caller put in the back end's request stream and headers.
  void HTTPMethod(const std::string& method, const std::string& url);
  // Clear the back end, run the method and return the whole response body; no send lock,
  // no status check.
  std::string HTTPGet(const std::string& url);
  std::string HTTPPost(const std::string& dataToSend, const std::string& url);
  int HTTPResultCode() const;
  int InternalErrorCode() const;

protected:
  // Makes the HTTP back end of `lib` bound to `owner`: this facade, or the copy a send
  // worker uses. Subclasses may supply their own transports.
  virtual std::unique_ptr<TDFeSSLHttpClass> NovoSSLHttpClass(TSSLHttpLib lib, TDFeSSL& owner);

private:
  friend class TDFeSendThread;
  friend class TDFeSSLCryptClass;

  // A facade holding copies of the settings this one's HTTP back end reads and the loaded
  // certificate's PFX bytes, sharing the send lock; for a send worker.
  std::unique_ptr<TDFeSSL> CopiaParaEnvio();
  // NovoSSLHttpClass with the owner's ArquivoCA.
  std::unique_ptr<TDFeSSLHttpClass> NovoSSLHttpClassComCA(TSSLHttpLib lib, TDFeSSL& owner);
  void DescarregarSeLido();
  std::string Codificar(const std::string& bytes, TSSLHashOutput modoSaida) const;

  std::unique_ptr<TDFeSSLCryptClass> sslCrypt_;
  std::unique_ptr<TDFeSSLHttpClass> sslHttp_;
  std::unique_ptr<TDFeSSLXmlSignClass> sslXmlSign_;
  std::shared_ptr<std::mutex> sendLock_;

  TSSLCryptLib sslCryptLib_ = cryNone;
  TSSLHttpLib sslHttpLib_ = httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = xsNone;
  TSSLType sslType_ = LT_TLSv1_2;
  TSSLDgst sslDgst_ = dgstSHA1;
  TSSLC14NMode sslC14NMode_ = cmC14N_1_0;
  TSSLStoreLocation storeLocation_ = slCurrentUser;
  std::string storeName_ = "My";
  std::string arquivoPFX_, dadosPFX_, urlPFX_, numeroSerie_;
  std::string senhaCifrada_, chaveSenha_;
  std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  std::string nameSpaceURI_;
  bool useCertificateHTTP_ = true;
  std::string arquivoCA_;
  TDFeSSLAntesDeAssinar antesDeAssinar_;
};

}  // namespace dfe
