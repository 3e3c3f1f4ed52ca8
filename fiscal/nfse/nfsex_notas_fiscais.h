// The NFS-e component's list of notes (TNotasFiscais) and its entries (TNotaFiscal): a note's
// model with the three XML texts it can have (the RPS or DPS the system sends, the NFS-e the
// municipality returns, the mirror of an NFS-e). The list builds, loads, splits, finds,
// saves, prints and mails notes; writing and reading XML and INI go through the component's
// provider, printing through the linked printed form, mail through the core's mail link.
// The providers build their batches from it and find the note an answer belongs to with the
// three searches.
//
// XML texts are UTF-8 and kept byte for byte (input that is not valid UTF-8 is read as
// Windows-1252). A search sorts the list by its key, so it must not run while someone walks
// the list by index. Everything runs on the component's thread; the component must outlive
// the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace dfe {
class TRUViDFe;
}

namespace nfse {

class TRUViNFSeX;
class TConfiguracoesNFSe;

class TNotaFiscal {
public:
  // `owner` must be the NFS-e component; any other raises ERUViNFSeException "AOwner deve
  // ser do tipo TRUViNFSeX".
  explicit TNotaFiscal(dfe::TRUViDFe* owner);
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  TNFSe& NFSe() { return nfse_; }
  const TNFSe& NFSe() const { return nfse_; }
  TRUViNFSeX& RUViNFSe() const { return owner_; }

  // Alerts of the last XML generation.
  const std::string& Alertas() const { return alertas_; }
  // File name of the NFS-e XML and full name of the RPS XML (set on saving or loading).
  std::string NomeArq;
  std::string NomeArqRps;
  // The municipality confirmed the note (set by the providers); only confirmed notes are
  // printed after an emission.
  bool Confirmada = false;
  std::string XmlRps;
  std::string XmlEspelho;

  // The stored NFS-e text, with <?xml version="1.0" encoding="UTF-8"?> in front when it is
  // not empty and its first 50 characters do not declare UTF-8 (the stored value is kept).
  std::string XmlNfse() const;
  // Reads the text into the model (LerXML, which stores the reader's text by its kind) and
  // then stores the text itself as the NFS-e.
  void SetXmlNfse(const std::string& valor);
  // Lets a provider keep an NFS-e text without reading it again.
  void SetXmlNfseSemLer(const std::string& valor) { xmlNfse_ = valor; }

  // The provider's writer fills XmlRps and Alertas; returns XmlRps. Without a provider:
  // ERUViNFSeException "Nenhum provedor selecionado" (so for every provider use below).
  std::string GerarXML();
  // The provider's reader fills the model; the text it kept goes to the NFS-e text, the
  // mirror or the RPS by the kind it reports. Returns the reader's answer.
  bool LerXML(const std::string& aXML);
  bool LerArqIni(const std::string& aIniString);
  std::string GerarNFSeIni();

  // Saves the NFS-e (aTipo txmlNFSe) or the RPS (any other kind) through the component's
  // saving routine, building the RPS first when there is none. The NFS-e takes nomeArquivo
  // (".xml" added when it has no extension) or GetNumID + "-nfse.xml", in pathArquivo; the
  // RPS takes CalcularNomeArquivoCompleto. Returns the saving routine's answer.
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "",
                 TtpXML aTipo = txmlNFSe);
  // The stream is emptied and receives the NFS-e text (the RPS, built first when needed,
  // when there is no NFS-e; the note then keeps it as its NFS-e). Always true.
  bool GravarStream(rtl::TStream& aStream);
  // The RPS file's full name: the name (GetNumID + "-rps.xml" when empty; an empty
  // identifier raises "ID Inválido. Impossível Salvar XML") in the folder (the
  // configuration's RPS folder when empty).
  std::string CalcularNomeArquivoCompleto(std::string nomeArquivo = "",
                                          std::string pathArquivo = "");

  // Through the linked printed form (ERUViNFSeException "Componente DANFSE não associado."
  // without one), after giving it the provider and, for the first two, the environment.
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& aStream);

  // Mails the note's NFS-e (as GetNumID + "-nfse.xml") and, with enviaPDF and a printed form,
  // its PDF, which is deleted afterwards unless manterPDFSalvo. Without a mail component:
  // "Componente ZORiDudi não associado".
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* sReplyTo = nullptr, bool manterPDFSalvo = true,
                   const rtl::TStringList* sBCC = nullptr);

private:
  TRUViNFSeX& owner_;
  TNFSe nfse_;
  std::string alertas_;
  std::string xmlNfse_;
};

class TNotasFiscais {
public:
  // `owner` must be the NFS-e component ("AOwner deve ser do tipo TRUViNFSeX").
  explicit TNotasFiscais(dfe::TRUViDFe* owner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TRUViNFSeX& RUViNFSe() const { return owner_; }
  TConfiguracoesNFSe& Configuracoes() const;

  // Held for callers.
  std::string NumeroLote;
  bool Transacao = false;
  std::string XMLLoteOriginal;
  std::string XMLLoteAssinado;
  const std::string& Alertas() const { return alertas_; }

  // ---- Items ----
  int Count() const { return static_cast<int>(itens_.size()); }
  // An index outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
  TNotaFiscal& Items(int index) const;
  TNotaFiscal& operator[](int index) const { return Items(index); }
  void SetItem(int index, std::unique_ptr<TNotaFiscal> nota);
  // New, Add and Insert make the list forget the order of its last search.
  TNotaFiscal& New();
  int Add(std::unique_ptr<TNotaFiscal> nota);
  void Insert(int index, std::unique_ptr<TNotaFiscal> nota);
  void Delete(int index);
  void Clear();
  std::string GetNamePath() const { return "NotaFiscal"; }

  // Builds the XML of every note, in list order.
  void GerarNFSe();
  // The INI text of the first note; "" for an empty list.
  std::string GerarIni();
  // Through the linked printed form, for every note of the component ("Componente DANFSE não
  // associado." without one).
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& aStream);

  // Each search sorts the list by its key (unless it is sorted by it already) and returns
  // the first entry with the key, or null: by RPS number (a 32-bit integer, 0 when not a
  // number), by NFS-e number (64-bit), by CNPJ/CPF, series and RPS number (zero-filled to
  // 14, 5 and 15 characters, cut to those widths).
  TNotaFiscal* FindByRps(const std::string& aNumRPS);
  TNotaFiscal* FindByNFSe(const std::string& aNumNFSe);
  TNotaFiscal* FindByCnpjCpfSerieRps(const std::string& cnpjCpf, const std::string& serie,
                                     const std::string& aNumRPS);

  // Appends one note read from the text (a UTF-8 byte-order mark dropped), building its RPS
  // when aGerarNFSe; the note stays even when the reader fails. True when the list is not
  // empty afterwards.
  bool LoadFromString(const std::string& aXMLString, bool aGerarNFSe = true);
  bool LoadFromStream(rtl::TStream& aStream, bool aGerarNFSe = true);
  // As LoadFromString; each note appended gets the path in NomeArqRps (a "-rps.xml" name) or
  // NomeArq. A missing file raises rtl::EFOpenError "Arquivo: <path> não encontrado.".
  bool LoadFromFile(const std::string& caminhoArquivo, bool aGerarNFSe = true);
  bool LoadFromIni(const std::string& aIniString);
  // The whole file as one note, with its RPS built.
  bool LoadFromLoteNfse(const std::string& caminhoArquivo);
  bool LoadFromLoteNfseStream(rtl::TStream& aStream);
  // Splits a batch of NFS-e into notes, one per note element ("<CompNfse>", "<Nfse>"... in a
  // fixed order of priority); false when no piece was found.
  bool LoadFromLoteNfseString(const std::string& aXMLString);

  // Saves the NFS-e of every note while each save succeeds: a path with a file name gives
  // every note that name, a folder alone each note its own default name. True for an empty
  // list, otherwise the last save's answer.
  bool GravarXML(const std::string& pathNomeArquivo = "");

private:
  enum class TChave { Nenhuma, Rps, NFSe, CnpjCpfSerieRps };
  TNotaFiscal* Procurar(TChave chave, const TNotaFiscal& procurada);

  TRUViNFSeX& owner_;
  std::vector<std::unique_ptr<TNotaFiscal>> itens_;
  TChave ordenadaPor_ = TChave::Nenhuma;
  std::string alertas_;
};

}  // namespace nfse
