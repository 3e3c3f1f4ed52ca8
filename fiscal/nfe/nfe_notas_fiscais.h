// The NF-e component's list of notes (TNotasFiscais) and its entries (NotaFiscal): a note's
// model with its XML texts, file name and the results of the last generation, validation
// and rule check. Every caller works on notes through these two classes: the send routines
// fill NotaFiscal::NFe() and generate, sign and validate it; the incoming-document and
// printing code loads notes from files, streams or texts; the web-service layer reads the
// signed text and stores the protocol in NFe().procNFe. The list talks to no network: it
// reaches the certificate facade, the file saver, the mail, the DANFE and the interchange
// through its owner (notas_fiscais_owner.h).
//
// XML texts of a note are UTF-8 and start with <?xml version="1.0" encoding="UTF-8"?>.
// Everything runs on the caller's thread; nothing is locked. The owner must outlive the
// list; a note lives until the list is cleared or destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/notas_fiscais_owner.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace dfe {
class TRUViXmlDocument;
}  // namespace dfe

namespace nfe {

class TConfiguracoesNFe;
class TNFeXmlWriter;
class TNotasFiscais;

class NotaFiscal {
public:
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  // Full name of the file the note was last loaded from or saved to.
  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& valor) { nomeArq_ = valor; }
  TNFe& NFe() { return *nfe_; }
  const TNFe& NFe() const { return *nfe_; }

  // XMLOriginal; setting it reads the text into the model (LerXML).
  const std::string& XML() const { return xmlOriginal_; }
  void SetXML(const std::string& valor) { LerXML(valor); }
  // The last generated, loaded or signed text. Setting it keeps a text that declares UTF-8
  // in its first 50 characters as it is; any other text loses its declaration, has invalid
  // UTF-8 read as Windows-1252 and gets the UTF-8 declaration. XMLAssinado then becomes the
  // same text when it holds "<signature" (any case), "" otherwise.
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  void SetXMLOriginal(const std::string& valor);
  // The signed text; reading it signs the note first (Assinar) when it is empty.
  const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& valor) {
    xmlAssinado_ = valor;
    assinadoNoOriginal_ = false;
  }

  // From the protocol: cStat 100, 120 or 150 (authorised, also "processed"); 101, 135, 151
  // or 155 (cancelled).
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return nfe_->procNFe.cStat; }
  const std::string& Msg() const { return nfe_->procNFe.xMotivo; }
  // infNFe.ID from its first pair of consecutive digits on (the 44-digit key); "" when the
  // Id has none.
  std::string NumID() const;
  // The writer's alerts of the last generation, each followed by CR LF.
  const std::string& Alertas() const { return Resultados().alertas; }
  // Of the last Validar or VerificarAssinatura: the short text, and (Validar) that text, a
  // line break and the validator's message.
  const std::string& ErroValidacao() const { return Resultados().erroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return Resultados().erroValidacaoCompleto; }
  // The failed-rule lines of the last ValidarRegrasdeNegocios.
  const std::string& ErroRegrasdeNegocios() const { return Resultados().erroRegrasdeNegocios; }

  // Copies the configuration into the writer, writes the model and keeps the text as
  // XMLOriginal (the writer sets infNFe.ID, Ide.cNF and Ide.cDV); when the Id changed and
  // NomeArq was set, NomeArq becomes the default name in the same folder. Returns the text.
  std::string GerarXML();
  // Checks the issuer's CNPJ against the certificate (unless the facade has a before-signing
  // handler), generates and signs infNFe; the signature values go back into NFe().signature.
  // An NFC-e (or a model-55 note printed as tiSimplificadoTipo2) then gets its QR code and,
  // from layout 4.00, its consultation address, and is generated again: infNFeSupl follows
  // the signed infNFe, outside it. With Arquivos().Salvar() and not
  // SalvarApenasNFeProcessadas() the signed text is saved (under NomeArq, else the default
  // name). XMLOriginal and XMLAssinado hold the signed text. Errors of the certificate
  // check, the signer and the saver pass out.
  void Assinar();
  // Clears the error texts, then checks the NFe element of XMLAssinado (or XMLOriginal)
  // against its schema; on failure sets them and raises ERUViNFeException with the short
  // text, or the complete one when Geral().ExibirErroSchema().
  void Validar();
  // Whether the NFe element's signature holds; on failure ErroValidacao tells why. Never
  // raises for a bad signature.
  bool VerificarAssinatura();
  // Runs the local rejection rules on the model; ErroRegrasdeNegocios gets the failed rules.
  bool ValidarRegrasdeNegocios();

  // Keeps the text as XMLOriginal and reads it into the model; true. Reader errors pass out.
  bool LerXML(const std::string& xml);
  // The interchange reads the text (with the configured layout version, environment and
  // emission type), then GerarXML; true.
  bool LerArqIni(const std::string& ini);
  std::string GerarNFeIni();
  bool LerJSON(const std::string& json);
  std::string GerarJSON();

  // Generates first when XMLOriginal is empty; NomeArq becomes
  // CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo) and XMLOriginal is saved there
  // through the component's Gravar, whose result is returned.
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  // The TXT layout is not produced: always "".
  std::string GerarTXT() const { return ""; }
  // NomeArq as in GravarXML; the (empty) GerarTXT text goes to NomeArq with ".txt".
  bool GravarTXT(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  // Generates first when XMLOriginal is empty; the stream is emptied and gets its bytes.
  bool GravarStream(rtl::TStream& stream);
  // The folder followed by the name. An empty name is NumID + "-nfe.xml" (ERUViNFeException
  // "ID Inválido. Impossível Salvar XML" when NumID is empty or not letters and digits); a
  // name with a folder is returned as it is; an empty folder is
  // Arquivos().GetPathNFe() for the issuer (dated Ide.dEmi with EmissaoPathNFe, else today);
  // the folder is trimmed and given a trailing '/'. '\' is read as '/'.
  std::string CalcularNomeArquivoCompleto(const std::string& nomeArquivo = "",
                                          const std::string& pathArquivo = "");

  // Without a linked DANFE: ERUViNFeException "Componente DANFe não associado." (or
  // "Componente DANFCe não associado." for the NFC-e model).
  void Imprimir();
  // Sets the report's individual-print index to the note's position first.
  void ImprimirPDF();
  // The stream is emptied and gets the PDF; true.
  bool ImprimirPDF(rtl::TStream& stream);
  // Mails the note's XML (as NumID + "-nfe.xml"), the files of `anexos` and, with enviaPDF
  // and a linked DANFE, its PDF, which is deleted afterwards unless manterPDFSalvo. No mail
  // component: ERUViNFeException "Componente ZORiDudi não associado".
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* sReplyTo = nullptr, bool manterPDFSalvo = true,
                   const rtl::TStringList* sBCC = nullptr);

private:
  friend class TNotasFiscais;
  explicit NotaFiscal(TNotasFiscais& lista);

  INotasFiscaisOwner& Owner() const;
  TConfiguracoesNFe& Configuracoes() const;
  // GerarXML; with manterArvore the writer's tree is left built, for Assinar to sign it
  // where it stands.
  std::string GerarXML(bool manterArvore);
  // The text SetXMLOriginal keeps for `valor` (`utf8`: known to be UTF-8, not checked again).
  static std::string TextoOriginal(std::string_view valor, bool utf8);
  // Keeps a text made by TextoOriginal as XMLOriginal.
  void DefinirXMLOriginal(std::string texto);
  // Reads into the model XMLOriginal (as LerXML does after setting it), or the document
  // parsed from it.
  void LerXMLOriginal();
  void LerDocumento(const dfe::TRUViXmlDocument& documento);
  const std::string& Assinado() const { return assinadoNoOriginal_ ? xmlOriginal_ : xmlAssinado_; }
  // The text of XMLAssinado, else XMLOriginal, with the NFe element alone.
  std::string ElementoNFe() const;
  // Made on first use, as Resultados: a list loads thousands of notes that never use them.
  INFeIntercambio& Intercambio() const;
  // The linked report, else "Componente DA<NFe|NFCe> não associado.".
  INFeDANFEReport& ExigirDANFE() const;

  // The texts of the last generation and checks.
  struct TResultados {
    std::string alertas;
    std::string erroValidacao;
    std::string erroValidacaoCompleto;
    std::string erroRegrasdeNegocios;
  };
  // The note's own, made when written; while it has none, empty ones shared by every note.
  const TResultados& Resultados() const;
  TResultados& EditarResultados();

  TNotasFiscais& lista_;
  // Declared first so that it is freed last: the writer and the interchange are bound to it.
  std::unique_ptr<TNFe> nfe_;
  // Made by the first GerarXML.
  std::unique_ptr<TNFeXmlWriter> writer_;
  mutable std::unique_ptr<INFeIntercambio> intercambio_;
  std::unique_ptr<TResultados> resultados_;
  std::string nomeArq_;
  std::string xmlOriginal_;
  // The signed text; when assinadoNoOriginal_ it is xmlOriginal_ itself, kept once.
  std::string xmlAssinado_;
  bool assinadoNoOriginal_ = false;
};

class TNotasFiscais {
public:
  // A null owner: ERUViNFeException "AOwner deve ser do tipo TRUViNFe".
  explicit TNotasFiscais(INotasFiscaisOwner* owner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  INotasFiscaisOwner& RUViNFe() const { return owner_; }
  TConfiguracoesNFe& Configuracoes() const { return configuracoes_; }

  int Count() const { return static_cast<int>(notas_.size()); }
  // A new note with the configured defaults (exit note, cash, verProc "RUViNFe", issuer
  // number "SEM NUMERO", Brazil in both addresses, the configured model, layout version,
  // environment and emission type, and the DANFE's print format when one is linked).
  NotaFiscal& Add();
  // index 0..Count(); otherwise rtl::EArgumentOutOfRangeException.
  NotaFiscal& Insert(int index);
  // index 0..Count()-1; otherwise rtl::EArgumentOutOfRangeException "Argument out of range".
  NotaFiscal& Items(int index) const;
  void Clear();

  // The note operation on every note in order; the first exception ends the loop.
  void GerarNFe();
  void Assinar();
  void Validar();
  // Check every note; `erros` gets the ErroValidacao of each failing one (with CR LF), or
  // "Nenhuma NFe carregada" ("Nenhuma NFCe carregada" for the NFC-e model) for an empty list.
  bool VerificarAssinatura(std::string& erros);
  // Check every note; `erros` gets each distinct ErroRegrasdeNegocios once (with CR LF).
  // True for an empty list.
  bool ValidarRegrasdeNegocios(std::string& erros);

  // The report prints every note of the list. Without a linked DANFE: ERUViNFeException
  // "Componente DANFE não associado.".
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& stream);
  void ImprimirResumidoPDF();
  void ImprimirResumidoPDF(rtl::TStream& stream);

  // Appends one note per NFe, nfeProc or procNFe element of the text, in document order
  // (an nfeProc with its protocol); true when this call appended a note. The bytes are
  // decoded by the XML rule: a UTF-8 byte-order mark, or a declared single-byte Latin
  // encoding (ISO-8859-1, Windows-1252...), else UTF-8 with invalid bytes read as
  // Windows-1252. With gerarNFe each note is generated after it is read, so its XMLOriginal
  // is the writer's text. A note whose reading raises is removed and the exception passes
  // out; the notes read before it stay.
  // A note begun but not ended (a truncated text) is not appended: MotivoCarga() says so.
  bool LoadFromString(const std::string& xml, bool gerarNFe = false);
  // Why the last LoadFromString (Stream, File) appended no note, or left out a note it
  // found begun but not ended; "" when every note of the text was appended.
  const std::string& MotivoCarga() const { return motivoCarga_; }
  // As LoadFromString on the stream's bytes from its start.
  bool LoadFromStream(rtl::TStream& stream, bool gerarNFe = false);
  // As LoadFromString on the file's bytes; the notes appended get NomeArq = caminhoArquivo.
  // A missing file: rtl::EFOpenError "Arquivo: <name> não encontrado.".
  bool LoadFromFile(const std::string& caminhoArquivo, bool gerarNFe = false);
  // Appends a note that reads the text (LerArqIni / LerJSON); true when the list holds a
  // note. A note whose reading raises is removed and the exception passes out.
  bool LoadFromIni(const std::string& ini);
  bool LoadFromJSON(const std::string& json);
  // The first note's GerarNFeIni / GerarJSON; "" for an empty list.
  std::string GerarIni();
  std::string GerarJSON();

  // Each note's GravarXML, in order, until one fails (false then; true for an empty list).
  // One note is saved under the name and folder of `pathNomeArquivo`; several notes each
  // under its own default name in that folder.
  bool GravarXML(const std::string& pathNomeArquivo = "");
  // "NOTA FISCAL|<count>" followed by each note's non-empty GerarTXT line, saved to
  // pathNomeArquivo, else to Arquivos().PathSalvar() + "NFe.TXT"; false for an empty list
  // (nothing written).
  bool GravarTXT(const std::string& pathNomeArquivo = "");

private:
  friend class NotaFiscal;
  int IndexOf(const NotaFiscal& nota) const;
  INFeDANFEReport& ExigirDANFE() const;
  // Appends a note and runs `ler` on it; removes it again when `ler` raises.
  template <class F>
  NotaFiscal& AdicionarLendo(F&& ler);

  INotasFiscaisOwner& owner_;
  TConfiguracoesNFe& configuracoes_;
  std::vector<std::unique_ptr<NotaFiscal>> notas_;
  std::string motivoCarga_;
};

}  // namespace nfe
