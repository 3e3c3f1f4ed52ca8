// The reader of the DF-e distribution reply (retDistDFeInt): every docZip item is decoded
// (Base64, then gzip), read into the record that fits it (note summary, event summary, full
// document, processed event) and given the folder and file name under which it is saved.
// Shared by NF-e, CT-e and MDF-e through the document type ("NFe", "CTe", "MDFe"). The owner
// component (not owned, may be null) gives the download folders and the saving switch; with
// none, items get a file name without folder and nothing is saved. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace dfe {
class TRUViDFe;
class TRUViXmlNode;
}  // namespace dfe

namespace nfe {

// Summary (resNFe) or full processed document.
struct TresDFe {
  std::string chDFe;
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  rtl::TDateTime dhEmi = 0;
  dfe::TTipoNFe tpNF = dfe::tnEntrada;
  rtl::Currency vNF;
  std::string digVal;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  dfe::TSituacaoDFe cSitDFe = dfe::snAutorizado;
};

// Event summary (resEvento).
struct TresEvento {
  int cOrgao = 0;
  std::string CNPJCPF;
  std::string chDFe;
  rtl::TDateTime dhEvento = 0;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string xEvento;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
};

struct TDetEventoCTe {
  std::string chCTe;
  dfe::TModal modal = dfe::mdRodoviario;
  rtl::TDateTime dhEmi = 0;
  std::string nProt;
  rtl::TDateTime dhRecbto = 0;
};

struct TDetEventoEmit {
  std::string CNPJ;
  std::string IE;
  std::string xNome;
};

struct TitensAverbadosCollectionItem {
  rtl::TDateTime dhEmbarque = 0;
  rtl::TDateTime dhAverbacao = 0;
  std::string nDue;
  int nItem = 0;
  int nItemDue = 0;
  double qItem = 0;
  int motAlteracao = 0;
};

struct TprocEvento_DetEvento {
  std::string versao;
  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xCorrecao;
  int tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  rtl::TOwnedCollection<TitensAverbadosCollectionItem> itensAverbados;
};

struct TprocEvento_RetInfEvento {
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chDFe;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  int cOrgaoAutor = 0;
  rtl::TDateTime dhRegEvento = 0;
  std::string nProt;
};

// Processed event (procEventoNFe...).
struct TprocEvento {
  std::string Id;
  int cOrgao = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ;
  std::string chDFe;
  rtl::TDateTime dhEvento = 0;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

// One distributed item; only the record that fits its document is filled.
struct TdocZipCollectionItem {
  int64_t NSU = 0;
  dfe::TSchemaDFe schema = dfe::schresNFe;
  std::string InfZip;  // the Base64 content as received
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the item's document with an XML declaration; "" when unrecognised
  std::string NomeArq;  // folder and file name for saving; "" when the item has no name
};

// Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TdocZipCollection = rtl::TOwnedCollection<TdocZipCollectionItem>;

class TRetDistDFeInt {
public:
  TRetDistDFeInt(dfe::TRUViDFe* AOwner, std::string AtpDFe);

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  rtl::TDateTime dhResp = 0;
  int64_t ultNSU = 0;
  int64_t maxNSU = 0;
  TdocZipCollection docZip;
  // A copy of the reply, then the text of each decoded item in turn: after reading, the last
  // item's text, or the reply when there was none.
  std::string XML;
  std::string XmlRetorno;

  const std::string& tpDFe() const { return FptpDFe; }

  // The reply fields (ultNSU and maxNSU must be 1 to 15 digits), then, when there is a
  // loteDistDFeInt, docZip emptied and one item per docZip in document order. False, with
  // the reason in MsgErro, for an empty or ill-formed text, a root that is not
  // retDistDFeInt, a tpAmb other than "1"/"2", a missing or non-numeric cStat, an NSU that is
  // not 1 to 15 digits, a schema outside TSchemaDFe, content that does not decode, a
  // decoded document that is not well-formed, a summary without a valid tpNF or cSit, or an
  // event without a valid tpAmb: the items after the failing one are not created.
  bool LerXml();
  // The document type becomes AtpDFe, the file's text is read by LerXml, and then every item
  // with a document and a name is saved through the owner when its Arquivos().Salvar() is
  // on. The result is LerXml's; a file that cannot be read raises rtl::EFOpenError.
  bool LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe);
  // The file's text (a UTF-8 byte-order mark skipped; not UTF-8: read as Windows-1252)
  // becomes XmlRetorno; rtl::EFOpenError when it cannot be read.
  void CarregarArquivo(const std::string& CaminhoArquivo);

  // The download folder of the item by its schema (the owner's GetPathDownload for
  // documents, GetPathDownloadEvento for events, both of which create it), "" for other
  // schemas or without an owner.
  std::string GerarPathDistribuicao(const TdocZipCollectionItem& item) const;
  // The file name by schema: key + "-resNFe.xml", the digits of event code, key and
  // two-digit sequence + "-resEventoNFe.xml", key + "-nfe.xml" / "-cte.xml" / "-mdfe.xml",
  // the event Id without prefix + "-procEventoNFe.xml" / "-procEventoCTe.xml" /
  // "-procEventoMDFe.xml"; the part taken from the reply is reduced to letters and digits,
  // and "" is given when it is left empty or the schema has no name.
  std::string GerarNomeArquivo(const TdocZipCollectionItem& item) const;

  std::string MsgErro;  // why the last reading returned false; "" after a successful one

private:
  void LerLoteDistDFeInt(const dfe::TRUViXmlNode& lote);
  void LerDocumentoDecodificado(const std::string& documento, TdocZipCollectionItem& item);
  void LerResumo(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const;
  void LerResumoEvento(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const;
  void LerDocumento(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const;
  void LerEvento(const dfe::TRUViXmlNode& raiz, TdocZipCollectionItem& item) const;
  void LerGrupo_detEvento(const dfe::TRUViXmlNode& det, TprocEvento_DetEvento& detEvento) const;
  void LerGrupo_retEvento(const dfe::TRUViXmlNode& ret, TprocEvento_RetInfEvento& retInf) const;

  dfe::TRUViDFe* FOwner;
  std::string FptpDFe;
};

}  // namespace nfe
