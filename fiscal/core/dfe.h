// TRUViDFe, the base of every fiscal-document component: it owns the component's
// configuration and SSL facade, links a mail component and the state Integrador bridge
// without owning them, saves XML files, finds the XSD of a layout, funnels log lines and
// errors through OnGerarLog, and resolves service addresses from the services INI.
//
// Services INI: one INI text per document family, the compiled-in resource named
// WebServices().ResourceName() ("RUViNFeServicos"...), replaced by the file
// Arquivos().IniServicos() (by default the program's folder + resource name + ".ini") when it
// exists. Sections are model_state_environment ("NFe_SP_P", "NFCe_RS_H"; P production,
// H homologation); keys are service_version with two decimals ("NfeStatusServico_4.00"),
// the bare service name as fallback; "Usar" names the section to use instead, "WSDL" and
// "SoapAction" the sections holding the service's namespace and action.
//
// A component and its services INI belong to one thread; nothing here is locked.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TMemIniFile;
class TStream;
}  // namespace rtl

namespace dfe {

class TRUViDFe;

// A component that fiscal components link to without owning it (the mail component, the
// Integrador bridge, a document's printer). Its destructor clears every such link first, so
// a link never dangles; a component going away first stops watching. Same thread as the
// components that link it.
class TDFeComponenteVinculado {
public:
  TDFeComponenteVinculado() = default;
  virtual ~TDFeComponenteVinculado();
  TDFeComponenteVinculado(const TDFeComponenteVinculado&) = delete;
  TDFeComponenteVinculado& operator=(const TDFeComponenteVinculado&) = delete;

private:
  friend class TRUViDFe;
  std::vector<TRUViDFe*> observadores_;
};

// What the core calls of the mail component. Its implementation (over the platform's SMTP
// layer) is not built yet; EnviarEmail works against this interface only.
class TZORiDudi : public TDFeComponenteVinculado {
public:
  // Empties recipients, copies, reply addresses, subject, bodies and attachments.
  virtual void Clear() = 0;
  virtual void AddAddress(const std::string& email) = 0;
  virtual void AddCC(const std::string& email) = 0;
  virtual void AddBCC(const std::string& email) = 0;
  virtual void AddReplyTo(const std::string& email) = 0;
  virtual void SetSubject(const std::string& assunto) = 0;
  virtual void SetBody(const std::string& html) = 0;
  virtual void SetAltBody(const std::string& texto) = 0;
  virtual void ClearAttachments() = 0;
  // Copies the stream's bytes from its start under the given file name.
  virtual void AddAttachment(rtl::TStream& stream, const std::string& nomeArquivo) = 0;
  virtual void AddAttachment(const std::string& arquivo) = 0;
  // Raises the mail layer's own error when the message is not accepted.
  virtual void Send() = 0;
};

// What the core calls of the bridge to the state Integrador program (its component lives
// with the CF-e documents and derives from this interface).
class TRUViIntegrador : public TDFeComponenteVinculado {
public:
  // Session number 0, method and component names empty, Parametros empty.
  virtual void Clear() = 0;
  // The next command's parameters, one "name=value" line each.
  virtual rtl::TStringList& Parametros() = 0;
  // Sends the command (with "numeroSessao=" + a new number first when asked) and returns
  // the answer, split at "|" into Respostas(). No answer raises the command's error text or
  // "Sem resposta do Integrador"; no method name "NomeMetodo não definido".
  virtual std::string Enviar(bool adicionarNumeroSessao) = 0;
  virtual const rtl::TStringList& Respostas() const = 0;
};

// The exchange in place of the HTTPS back end: fills Resposta and both codes.
using TRUViDFeOnTransmit = std::function<void(
    const std::string& dados, const std::string& url, const std::string& soapAction,
    const std::string& mimeType, std::string& resposta, int& httpResultCode,
    int& internalErrorCode)>;
// Told of a failed exchange; may ask for a retry or mark the error handled.
using TRUViDFeOnTransmitError = std::function<void(
    int httpError, int internalError, const std::string& url, const std::string& dadosEnviados,
    const std::string& soapAction, bool& retentar, bool& tratado)>;
// Told of each exchange once its message is built, before the first byte goes out: the
// service's class name and the message as it goes in the body (the lot or event, signed;
// a service that zips its body passes the zipped text, and the signed document is then the
// component's own). The send journal commits what is about to go here; whatever it raises
// ends the exchange with nothing sent.
using TRUViDFeAntesDeTransmitir =
    std::function<void(const std::string& servico, const std::string& mensagem)>;
// Told of the envelope sent and the HTTP status after the answer was read.
using TRUViDFeOnTransmitted = std::function<void(const std::string& xml, int httpResultCode)>;
// One log line; setting tratado stops the raise of GerarException and Gravar.
using TRUViGravarLog = std::function<void(const std::string& logLine, bool& tratado)>;
using TRUViNotifyEvent = std::function<void()>;

class TRUViDFe {
public:
  // A component with the base configuration (resource "RUViServicos").
  TRUViDFe();
  // Stops watching the linked components; frees the facade, the configuration and the INI.
  virtual ~TRUViDFe();
  TRUViDFe(const TRUViDFe&) = delete;
  TRUViDFe& operator=(const TRUViDFe&) = delete;

  TConfiguracoes& Configuracoes() { return *configuracoes_; }
  const TConfiguracoes& Configuracoes() const { return *configuracoes_; }
  TDFeSSL& SSL() { return *ssl_; }

  // Non-owning links, cleared when the linked component is destroyed. Null unlinks.
  TZORiDudi* MAIL() const { return mail_; }
  void SetMAIL(TZORiDudi* mail);
  TRUViIntegrador* Integrador() const { return integrador_; }
  void SetIntegrador(TRUViIntegrador* integrador);

  // --- Events (empty by default) ---
  const TRUViDFeOnTransmit& OnTransmit() const { return onTransmit_; }
  void SetOnTransmit(TRUViDFeOnTransmit handler) { onTransmit_ = std::move(handler); }
  const TRUViDFeOnTransmitError& OnTransmitError() const { return onTransmitError_; }
  void SetOnTransmitError(TRUViDFeOnTransmitError h) { onTransmitError_ = std::move(h); }
  const TRUViDFeAntesDeTransmitir& OnAntesDeTransmitir() const { return onAntesDeTransmitir_; }
  void SetOnAntesDeTransmitir(TRUViDFeAntesDeTransmitir h) { onAntesDeTransmitir_ = std::move(h); }
  const TRUViDFeOnTransmitted& OnTransmitted() const { return onTransmitted_; }
  void SetOnTransmitted(TRUViDFeOnTransmitted handler) { onTransmitted_ = std::move(handler); }
  const TRUViNotifyEvent& OnStatusChange() const { return onStatusChange_; }
  void SetOnStatusChange(TRUViNotifyEvent handler) { onStatusChange_ = std::move(handler); }
  const TRUViGravarLog& OnGerarLog() const { return onGerarLog_; }
  void SetOnGerarLog(TRUViGravarLog handler) { onGerarLog_ = std::move(handler); }
  // Kept in the SSL facade.
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const;
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar handler);

  // --- Services INI ---
  // Loads the INI from WebServices().Params(), first filled by WebServices().LerParams()
  // when empty. With somenteSeNaoCarregado and an INI already loaded, nothing; with false it
  // reloads from Params (Params itself is read from file or resource only while empty).
  virtual void CarregarIniServicos(bool somenteSeNaoCarregado = true);
  // The key of nomeServico in one section at the highest version not above `versao`:
  // "<SERVICE>_<versao with two decimals>" first, then any "<service>_<n>" with the greatest
  // n <= versao (n read with "." or ","), then the bare service name. Keys with empty values
  // count as absent. `versao` becomes the version found (0 for the bare key or none) and
  // `url` its value ("" when none or when the section is missing, versao then unchanged).
  void LerServicoChaveDeParams(const std::string& nomeSessao, const std::string& nomeServico,
                               double& versao, std::string& url);
  void LerDeParams(const std::string& nomeSessao, const std::string& nomeServico,
                   double& versao, std::string& servico);
  // The address, WSDL namespace and SOAP action of a service in section
  // modeloDFe_uf_(P|H), following "Usar" while no address is found. Raises
  // ERUViDFeException: "ModeloDFe não pode ser vazio", "UF não pode ser vazia",
  // "Redirecionamento circular detectado: Sessão \"<s>\" no arquivo \"<resource>\"",
  // "Sessão \"<s>\", não encontrada no arquivo \"<resource>\"", "URL para o serviço
  // \"<service>\" não encontrada na sessão \"<s>\" no arquivo \"<resource>\"". `versao`
  // becomes the version settled on (the schema's when NomeServicoToNomeSchema names one).
  void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf,
                          TRUViTipoAmbiente tipoAmbiente, const std::string& nomeServico,
                          double& versao, std::string& url, std::string& servico,
                          std::string& soapAction);
  void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf,
                          TRUViTipoAmbiente tipoAmbiente, const std::string& nomeServico,
                          double& versao, std::string& url);
  // The version, and the address, that LerServicoDeParams settles on from versaoBase.
  virtual double LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf,
                                   TRUViTipoAmbiente tipoAmbiente,
                                   const std::string& nomeServico, double versaoBase);
  virtual std::string LerURLDeParams(const std::string& modeloDFe, const std::string& uf,
                                     TRUViTipoAmbiente tipoAmbiente,
                                     const std::string& nomeServico, double versaoBase);

  // --- Schemas ---
  // The schema of a service ("" in the base).
  virtual std::string NomeServicoToNomeSchema(const std::string& nomeServico) const;
  // The text between the first "_v" and the following ".xsd" (or the end); "" without "_v".
  virtual std::string ExtrairVersaoDoNomeSchema(const std::string& nomeArquivo) const;
  // Two decimals with "." when above 0; "" otherwise.
  virtual std::string VersaoSchemaToStr(double versao) const;
  // "." or "," as decimal separator; 0 when not a number.
  virtual double StrToVersaoSchema(const std::string& versao) const;
  // The XSD of a layout in Arquivos().PathSchemas(): "<nome>_v<versao>.xsd" (any case), else
  // the highest "<nome>_v<n>.xsd" with n <= versao; "<nome>.xsd" for versao 0. `versao`
  // becomes the version found (0 when none) and arqSchema the file with its folder ("" when
  // none). The folder's file list is kept until PathSchemas changes; a folder without any
  // .xsd raises ERUViDFeException "Nenhum arquivo de Schema encontrado na pasta: \n<folder>".
  virtual void LocalizarSchema(const std::string& nomeSchema, double& versao,
                               std::string& arqSchema);

  // The document model's name and namespace ("" in the base). A document component also
  // passes its namespace to SSL().SetNameSpaceURI in its constructor.
  virtual std::string GetNomeModeloDFe() const;
  virtual std::string GetNameSpaceURI() const;

  // Saves the XML text (without its "<-><->" markers) as UTF-8 with a UTF-8 declaration,
  // in the file's own folder, else aPath, else Arquivos().PathSalvar(), creating it. Content
  // not marked UTF-8 has invalid UTF-8 read as Windows-1252. True when written; false when
  // the failure was logged and marked handled by OnGerarLog; otherwise raises
  // ERUViDFeException ("Nome de arquivo não informado", or "Erro ao salvar.\n<cause>").
  bool Gravar(const std::string& nomeArquivo, const std::string& conteudoXML,
              const std::string& aPath = "", bool conteudoEhUTF8 = true);

  // Sends through the linked mail component: recipient, subject, the message (HTML body and
  // its text without tags), the stream under nomeArq, the files of `anexos`, copies, blind
  // copies and reply addresses. Absent lists and stream are skipped. No mail component:
  // ERUViDFeException "Componente ZORiDudi não associado"; the mail layer's errors pass.
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const rtl::TStringList* sMensagem = nullptr,
                           const rtl::TStringList* sCC = nullptr,
                           const rtl::TStringList* anexos = nullptr,
                           rtl::TStream* streamNFe = nullptr, const std::string& nomeArq = "",
                           const rtl::TStringList* sReplyTo = nullptr,
                           const rtl::TStringList* sBCC = nullptr);

  // --- Log and errors ---
  // tratado := false; a non-empty line goes to OnGerarLog.
  void FazerLog(const std::string& msg, bool& tratado);
  // Logs "ERRO: " + text and, unless the handler marked it handled, raises
  // ERUViDFeException with the text: msg, or e's message when msg is empty, or msg + "\n" +
  // e's message.
  void GerarException(const std::string& msg, const std::exception* e = nullptr);

protected:
  using TCriarConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TRUViDFe&)>;
  // For document components: `criar` makes their configuration (a constructor cannot call
  // an override of a factory); the configuration receives this component as owner.
  explicit TRUViDFe(const TCriarConfiguracoes& criar);

  // Called when a watched component is being destroyed (its own destructor has already
  // run: compare the pointer, never use the object). The base clears MAIL or Integrador;
  // a component that links more calls the base and clears its own links.
  virtual void Notification(const TDFeComponenteVinculado* removido);
  // Watch / stop watching a linked component.
  void FreeNotification(TDFeComponenteVinculado& componente);
  void RemoveFreeNotification(TDFeComponenteVinculado& componente);

private:
  friend class TConfiguracoes;
  friend class TDFeComponenteVinculado;

  void ComponenteRemovido(const TDFeComponenteVinculado* removido);
  void Ligar(TDFeComponenteVinculado* antigo, TDFeComponenteVinculado* novo);
  TDFeSSL* SSLSeCriado() const { return ssl_.get(); }

  std::unique_ptr<TConfiguracoes> configuracoes_;
  std::unique_ptr<TDFeSSL> ssl_;
  TZORiDudi* mail_ = nullptr;
  TDFeComponenteVinculado* mailVinculo_ = nullptr;  // mail_ as its base
  TRUViIntegrador* integrador_ = nullptr;
  TDFeComponenteVinculado* integradorVinculo_ = nullptr;
  std::vector<TDFeComponenteVinculado*> vigiados_;

  TRUViDFeOnTransmit onTransmit_;
  TRUViDFeOnTransmitError onTransmitError_;
  TRUViDFeOnTransmitted onTransmitted_;
  TRUViDFeAntesDeTransmitir onAntesDeTransmitir_;
  TRUViNotifyEvent onStatusChange_;
  TRUViGravarLog onGerarLog_;

  std::unique_ptr<rtl::TMemIniFile> iniServicos_;
  bool iniServicosCarregado_ = false;
  rtl::TStringList schemas_;
  std::string pastaSchemas_;
  std::string separadorVersaoSchema_ = "_v";
};

}  // namespace dfe
