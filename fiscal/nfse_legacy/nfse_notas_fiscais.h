// The notes list of the older NFS-e component (TNotasFiscais) and its entries (NotaFiscal):
// one RPS or NFS-e each, the model with the XML texts made from it or read into it, its
// file names and flags. The list generates every RPS through the layout writers, signs the
// RPS (first computing the RPS signature text of the SP and Blumenau layouts), signs and
// validates lote and request XML for the web-service operations, splits texts of several
// documents into notes, saves and loads XML files and hands notes to the printed form and
// to the mail component, all through its owner, the component (nfse.h).
//
// RPS texts are kept UTF-8 with their UTF-8 declaration; loaded bytes that are not UTF-8
// are read as Windows-1252. Files named after a note keep only the letters, digits and "-"
// of its identifier and are written under the configured RPS folder. Everything runs on the
// caller's thread; the owner must outlive the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_w.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace nfse_legacy {

struct TNFSe;
class TConfiguracoesNFSe;
class TNotasFiscais;
class TRUViNFSe;

// `texto` with each secret (trimmed, of 3 characters or more), as it stands and XML-escaped,
// replaced by "********": what a saved or logged copy keeps of a credential.
std::string MascararSegredos(std::string texto, const std::vector<std::string>& segredos);

class NotaFiscal {
public:
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFSe& NFSe() { return *nfse_; }
  const TNFSe& NFSe() const { return *nfse_; }

  // The RPS generated or the text read. Writing it also sets XMLAssinado to the same text
  // when it holds "<signature" (any case), and clears XMLAssinado otherwise.
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  void SetXMLOriginal(const std::string& valor);
  // XMLOriginal; writing it reads the text into the note (LerXML).
  const std::string& XML() const { return xmlOriginal_; }
  void SetXML(const std::string& valor) { LerXML(valor); }
  // The signed RPS (or the unsigned one when signing was not asked).
  const std::string& XMLAssinado() const { return xmlAssinado_; }
  // The NFS-e received for this note from a web service.
  const std::string& XMLNFSe() const { return xmlNFSe_; }
  void SetXMLNFSe(const std::string& valor) { xmlNFSe_ = valor; }
  // The file the note was loaded from when that is not an RPS file.
  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& valor) { nomeArq_ = valor; }
  // The RPS file: where the note was saved or loaded from.
  const std::string& NomeArqRps() const { return nomeArqRps_; }
  void SetNomeArqRps(const std::string& valor) { nomeArqRps_ = valor; }
  // Set by the web-service operations when the note comes back authorised.
  bool Confirmada() const { return confirmada_; }
  void SetConfirmada(bool valor) { confirmada_ = valor; }
  bool Processada() const { return true; }
  std::string Msg() const { return ""; }
  // The writer's alerts of the last GerarXML, one per line (CR LF).
  const std::string& Alertas() const { return alertas_; }
  const std::string& ErroRegrasdeNegocios() const { return erroRegrasdeNegocios_; }

  // Hands the configuration to the writer of the provider's family and generates; the text
  // becomes XMLOriginal, XMLAssinado is cleared and Alertas filled. Returns the text. The
  // writer's errors pass out (a family without a writer refuses).
  std::string GerarXML();
  // Reads the text into the model with the configured provider and keeps it as
  // XMLOriginal; true. The reader's errors pass out; a text it read nothing from (no
  // provider configured, a layout without a reader) raises ERUViNFSeException
  // "Nenhuma NFS-e ou RPS lida do XML: " and why.
  bool LerXML(const std::string& xml);
  // Generates first when XMLOriginal is empty, then saves it under
  // CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo), which becomes NomeArqRps, with
  // the prestador's password and access key masked; the result is the component's Gravar.
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  // Generates first when XMLOriginal is empty; the stream is emptied and gets XMLOriginal's
  // UTF-8 bytes. True.
  bool GravarStream(rtl::TStream& stream);
  // Through the linked printed form, with the provider the note was last read with.
  // Without one: ERUViNFSeException "Componente DANFSE não associado.".
  void Imprimir();
  void ImprimirPDF();
  // Mails the note's XML as GetNumID + "-nfse.xml" with the files of `anexos` and, with
  // enviaPDF and a linked form, its PDF (deleted afterwards, also after a failure, unless
  // manterPDFSalvo). No mail component: ERUViNFSeException "Componente ZORiDudi não
  // associado"; the mail layer's errors pass.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* sReplyTo = nullptr, bool manterPDFSalvo = true);
  bool VerificarAssinatura() const { return true; }
  // No rule is checked: clears ErroRegrasdeNegocios, true.
  bool ValidarRegrasdeNegocios();

  // --- Steps of TNotasFiscais::Assinar, public for the web-service operations ---
  // In production with a certificate chosen by serial number (and no before-signing hook)
  // the certificate's CNPJ must be the prestador's (the core's error otherwise). Then the
  // RPS is generated and converted to UTF-8 into XMLOriginal and, with `assina`, signed
  // (element InfRps, or InfDeclaracaoPrestacaoServico for layouts 1.10 and 2.00, with the
  // provider's exceptions); XMLAssinado is the signed text, or XMLOriginal without
  // `assina`, after CompactarTagsAssinatura. With Arquivos.Salvar and not
  // SalvarApenasNFSeProcessadas it is saved under NomeArqRps (computed when empty), masked
  // as GravarXML saves.
  void Assinar(bool assina);
  // The RPS signature text of the SP and Blumenau layouts (prestador's registration, series,
  // number, date, taxation, status, ISS retained, values, item, taker and intermediary).
  std::string TextoAssinaturaRPS() const;
  // NFSe.Assinatura := Base64 of the RSA-SHA1 signature of TextoAssinaturaRPS as
  // Windows-1252 bytes, made with the certificate's key.
  void GerarAssinaturaRPS();
  // With ConfigRemover.TagTransform, the empty signature elements written with an end tag
  // (C14N and enveloped transforms, RSA-SHA1, SHA-1) in their self-closing form; otherwise
  // the text unchanged.
  std::string CompactarTagsAssinatura(const std::string& xml) const;
  // The folder followed by the name. An empty name is the note's identifier (GetNumID, its
  // letters, digits and "-" only) + "-rps.xml", ERUViNFSeException "ID Inválido.
  // Impossível Salvar XML" when nothing of it is left; an empty folder is GetPathRPS for the
  // prestador (dated by DataEmissaoRps with EmissaoPathNFSe, else now). The folder gets a
  // trailing '/'.
  std::string CalcularNomeArquivoCompleto(const std::string& nomeArquivo = "",
                                          const std::string& pathArquivo = "");

private:
  friend class TNotasFiscais;
  explicit NotaFiscal(TNotasFiscais& lista);

  TRUViNFSe& Componente() const;
  TConfiguracoesNFSe& Configuracoes() const;
  // The text as a file keeps it: without the prestador's password and access key.
  std::string CopiaGravada(const std::string& xml) const;

  TNotasFiscais& lista_;
  // First so that it is freed last: the writer and the reader are bound to it.
  std::unique_ptr<TNFSe> nfse_;
  std::unique_ptr<TNFSeW> escritor_;
  std::unique_ptr<TNFSeR> leitor_;
  std::string xmlOriginal_;
  std::string xmlAssinado_;
  std::string xmlNFSe_;
  std::string nomeArq_;
  std::string nomeArqRps_;
  bool confirmada_ = false;
  std::string alertas_;
  std::string erroRegrasdeNegocios_;
};

class TNotasFiscais {
public:
  // A null owner: ERUViNFSeException "AOwner deve ser do tipo TRUViNFSe".
  explicit TNotasFiscais(TRUViNFSe* owner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TRUViNFSe& RUViNFSe() const { return owner_; }

  // The makers of each new note's writer and reader; empty means the component's own
  // (CriarEscritorLayout, TNFSeR). Notes added before keep theirs.
  void SetLayouts(TCriarEscritorNFSe escritor, TCriarLeitorNFSe leitor);

  // The lote number the requests carry; set by the caller.
  const std::string& NumeroLote() const { return numeroLote_; }
  void SetNumeroLote(const std::string& v) { numeroLote_ = v; }
  // The lote's "transaction" flag of some providers; false at first.
  bool Transacao() const { return transacao_; }
  void SetTransacao(bool v) { transacao_ = v; }
  // The last lote given to AssinarLote, in UTF-8, and the same signed.
  const std::string& XMLLoteOriginal() const { return xmlLoteOriginal_; }
  void SetXMLLoteOriginal(const std::string& v) { xmlLoteOriginal_ = v; }
  const std::string& XMLLoteAssinado() const { return xmlLoteAssinado_; }
  void SetXMLLoteAssinado(const std::string& v) { xmlLoteAssinado_ = v; }
  // Of the last failed ValidarLote: the short message, and it with the validator's.
  const std::string& ErroValidacao() const { return erroValidacao_; }
  const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
  // Nothing fills it.
  const std::string& Alertas() const { return alertas_; }

  int Count() const { return static_cast<int>(notas_.size()); }
  // index 0..Count()-1; otherwise rtl::EArgumentOutOfRangeException.
  NotaFiscal& Items(int index) const;
  NotaFiscal& Add();
  // index 0..Count(); otherwise rtl::EArgumentOutOfRangeException.
  NotaFiscal& Insert(int index);
  void Clear() { notas_.clear(); }
  std::string GetNamePath() const { return "NotaFiscal"; }

  // GerarXML of every note in order; the first error ends the loop.
  void GerarNFSe();
  // For every note in order: for proSP and proNotaBlu GerarAssinaturaRPS first, then
  // NotaFiscal::Assinar(assina).
  void Assinar(bool assina);
  // The lote (or request) in UTF-8, signed with `assina` (the identifier attribute is
  // ConfigGeral.Identificador with Assinar URI, else "ID") and passed through the tag
  // compaction. AssinarLote keeps both texts in XMLLoteOriginal and XMLLoteAssinado;
  // AssinarXML of an empty text gives "". The signer's errors pass out.
  std::string AssinarLote(const std::string& xmlLote, const std::string& docElemento,
                          const std::string& infElemento, bool assina,
                          const std::string& signatureNode = "",
                          const std::string& selectionNamespaces = "",
                          const std::string& idSignature = "");
  std::string AssinarXML(const std::string& xml, const std::string& docElemento,
                         const std::string& infElemento, bool assina,
                         const std::string& signatureNode = "",
                         const std::string& selectionNamespaces = "",
                         const std::string& idSignature = "");
  // Against the XSD file. Invalid: ErroValidacao "Falha na validação dos dados do lote: " +
  // NumeroLote + CR LF + Alertas, ErroValidacaoCompleto that + CR LF + the validator's
  // message, and ERUViNFSeException with the complete one when Geral.ExibirErroSchema, the
  // short one otherwise. The facade's errors (no schema, missing file) pass out.
  void ValidarLote(const std::string& xmlLote, const std::string& nomeArqSchema);
  bool VerificarAssinatura(std::string& erros) const {
    erros.clear();
    return true;
  }
  // Every note's check; `erros` gets each failing note's message with CR LF.
  bool ValidarRegrasdeNegocios(std::string& erros);
  // All notes through the linked printed form ("Componente DANFSE não associado." without).
  void Imprimir();
  void ImprimirPDF();

  // Adds one note per NFS-e or RPS of the text: "&lt;" and "&gt;" are unescaped, prefixes
  // removed (not for proIssCuritiba); the text is cut after each NFS-e end tag ("</CompNfse>",
  // "</Nfse>", "</Nota>"... the first kind present; a following cancellation joins its note
  // for proSimplISS, proFISSLex and ProTecnos), or else after each RPS end tag (the second
  // "</Rps>" for layouts 2.00 and proAgili, "</LoteRps>" first for proGoverna); each piece is
  // read into a new note (and, for RPS with gerarNFSe, generated again). True when the list
  // holds at least one note. A piece that fails to read raises, and its note is not kept.
  bool LoadFromString(const std::string& xml, bool gerarNFSe = false);
  // The file's text; the notes it added get the path in NomeArqRps when it contains
  // "-rps.xml", else in NomeArq. A file that cannot be read raises rtl::EFOpenError.
  bool LoadFromFile(const std::string& caminhoArquivo, bool gerarNFSe = false);
  // The whole stream from its start.
  bool LoadFromStream(rtl::TStream& stream, bool gerarNFSe = false);
  // Each note's GravarXML with the name and folder parts of the argument (both empty when
  // it is: every note its own name), while every save succeeds.
  bool GravarXML(const std::string& pathNomeArquivo = "");

private:
  friend class NotaFiscal;
  TConfiguracoesNFSe& Configuracoes() const;
  // The text in UTF-8 with its UTF-8 declaration (one that already declares UTF-8 in its
  // first 50 characters is kept as it is).
  static std::string ParaUTF8(const std::string& xml);
  std::string Assinado(const std::string& xml, const std::string& docElemento,
                       const std::string& infElemento, const std::string& signatureNode,
                       const std::string& selectionNamespaces, const std::string& idSignature);
  NotaFiscal& Nova();
  NotaFiscal& AdicionarLendo(const std::string& peca, bool gerarNFSe);

  TRUViNFSe& owner_;
  TCriarEscritorNFSe criarEscritor_;
  TCriarLeitorNFSe criarLeitor_;
  std::vector<std::unique_ptr<NotaFiscal>> notas_;
  std::string numeroLote_;
  bool transacao_ = false;
  std::string xmlLoteOriginal_, xmlLoteAssinado_;
  std::string erroValidacao_, erroValidacaoCompleto_;
  std::string alertas_;
};

}  // namespace nfse_legacy
