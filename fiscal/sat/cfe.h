// TCFe: one CF-e, the SAT receipt: first the sale that the point of sale hands to the device
// (application part), then the complete document that the device returns. A plain container:
// it numbers no items, computes no totals and validates nothing. Its XML goes through TCFeW
// (cfe_w.h) and TCFeR (cfe_r.h), its INI through cfe_ini.h. Texts are UTF-8; XMLOriginal keeps
// the bytes last generated or given unchanged. Not thread-safe: one model, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/sat/signature.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace sat {

using rtl::Currency;
using rtl::TDateTime;

// One stored moment seen as a date (whole days) and a time (the fraction). Setting one view
// keeps the other.
class TMomentoEmissao {
public:
  TDateTime dEmi() const;
  TDateTime hEmi() const;
  void SetdEmi(TDateTime data);
  void SethEmi(TDateTime hora);
  TDateTime Momento() const { return momento_; }
  void SetMomento(TDateTime m) { momento_ = m; }

private:
  TDateTime momento_ = 0;
};

struct TInfCFe {
  Currency versao;          // layout written by the device (0.08)
  Currency versaoDadosEnt;  // layout of the entry data
  int versaoSB = 0;
  std::string ID;  // the 44-digit key; the reader drops the "CFe" prefix
  void Clear() { *this = TInfCFe(); }
};

class Tide : public TMomentoEmissao {
public:
  int cUF = 0;
  int cNF = 0;
  int modelo = 0;
  int nserieSAT = 0;
  int nCFe = 0;
  int cDV = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string CNPJ;  // of the point-of-sale software house
  std::string signAC;
  std::string assinaturaQRCODE;
  int numeroCaixa = 0;
  void Clear();
  // cNF, nCFe, cDV, the emission moment and assinaturaQRCODE.
  void ClearSessao();
};

struct TenderEmit {
  std::string xLgr, nro, xCpl, xBairro, xMun;
  int CEP = 0;
  void Clear() { *this = TenderEmit(); }
};

struct TEmit {
  std::string CNPJ, xNome, xFant;
  TenderEmit EnderEmit;
  std::string IE, IM;
  dfe::TRegTrib cRegTrib = dfe::RTSimplesNacional;
  dfe::TRegTribISSQN cRegTribISSQN = dfe::RTISSNenhum;
  dfe::TindRatISSQN indRatISSQN = dfe::irSim;
  void Clear() { *this = TEmit(); }
};

struct TDest {
  std::string CNPJCPF, xNome;
  void Clear() { *this = TDest(); }
};

struct TEntrega {
  std::string xLgr, nro, xCpl, xBairro, xMun, UF;
  void Clear() { *this = TEntrega(); }
};

struct TobsFiscoDetCollectionItem {
  std::string xCampoDet, xTextoDet;
};
using TobsFiscoDetCollection = rtl::TOwnedCollection<TobsFiscoDetCollectionItem>;

struct TProd {
  std::string cProd, cEAN, xProd, NCM, CEST, CFOP, uCom;
  bool EhCombustivel = false;
  double qCom = 0;
  double vUnCom = 0;
  Currency vProd;
  dfe::TindRegra indRegra = dfe::irArredondamento;
  Currency vDesc, vOutro, vItem, vRatDesc, vRatAcr;
  TobsFiscoDetCollection obsFiscoDet;
  int cANP = 0;
  void Clear() { *this = TProd(); }
};

struct TICMS {
  dfe::TOrigemMercadoria orig = dfe::oeNacional;
  dfe::TCSTIcms CST = dfe::cst00;
  dfe::TCSOSNIcms CSOSN = dfe::csosnVazio;
  Currency pICMS, vICMS;
};

struct TPIS {
  dfe::TCSTPis CST = dfe::pis01;
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
};

struct TPISST {
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
};

struct TCOFINS {
  dfe::TCSTCofins CST = dfe::cof01;
  Currency vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
};

struct TCOFINSST {
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
};

struct TISSQN {
  Currency vDeducISSQN, vBC, vAliq, vISSQN;
  int cMunFG = 0;
  std::string cListServ, cServTribMun;
  int cNatOp = 0;
  dfe::TindIncentivo indIncFisc = dfe::iiNao;
};

struct TImposto {
  Currency vItem12741;
  TICMS ICMS;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  void Clear() { *this = TImposto(); }
};

struct TDetCollectionItem {
  int nItem = 0;  // the caller's number; nothing numbers items
  TProd Prod;
  TImposto Imposto;
  std::string infAdProd;
};
using TDetCollection = rtl::TOwnedCollection<TDetCollectionItem>;

struct TICMSTot {
  Currency vICMS, vProd, vDesc, vPIS, vCOFINS, vPISST, vCOFINSST, vOutro;
};
struct TISSQNtot {
  Currency vBC, vISS, vPIS, vCOFINS, vPISST, vCOFINSST;
};
struct TDescAcrEntr {
  Currency vDescSubtot, vAcresSubtot;
};

struct TTotal {
  TICMSTot ICMSTot;
  Currency vCFe;
  TISSQNtot ISSQNtot;
  TDescAcrEntr DescAcrEntr;
  Currency vCFeLei12741;
  void Clear() { *this = TTotal(); }
};

struct TMPCollectionItem {
  dfe::TCodigoMP cMP = dfe::mpDinheiro;
  Currency vMP;
  int cAdmC = 0;
  std::string cAut;
};

// The payments and the change of the whole sale.
class TMPCollection : public rtl::TOwnedCollection<TMPCollectionItem> {
public:
  Currency vTroco;
  // Empties the list and zeroes vTroco.
  void Clear() {
    rtl::TOwnedCollection<TMPCollectionItem>::Clear();
    vTroco = Currency();
  }
};

struct TobsFiscoCollectionItem {
  std::string xCampo, xTexto;
};
using TobsFiscoCollection = rtl::TOwnedCollection<TobsFiscoCollectionItem>;

struct TInfAdic {
  std::string infCpl;
  TobsFiscoCollection obsFisco;  // the observations of layouts up to 0.07
  void Clear() { *this = TInfAdic(); }
};

class TCFe {
public:
  TCFe();
  ~TCFe();
  TCFe(const TCFe&) = delete;
  TCFe& operator=(const TCFe&) = delete;

  std::string NomeArquivo;
  TInfCFe infCFe;
  Tide ide;
  TEmit Emit;
  TDest Dest;
  TEntrega Entrega;
  TDetCollection Det;
  TTotal Total;
  TMPCollection Pagto;
  TInfAdic InfAdic;
  TobsFiscoCollection obsFisco;  // document-level observations of layouts from 0.08
  TSignature signature;

  // Writer options, kept by Clear.
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;
  bool AjustarTagNro = true;

  // The text last generated or given; only Clear, ClearSessao, GerarXML and SetXMLString
  // change it.
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  // XMLOriginal, or the complete document generated now when it is empty.
  std::string AsXMLString();
  // Reads the text (TCFeR) and keeps it unchanged in XMLOriginal. Text that is not a
  // well-formed CF-e (too large, a DOCTYPE, cut short, nested past the parser's depth, not
  // UTF-8 under a UTF-8 declaration, another root) raises dfe::ERUViXmlException before
  // anything is read; an impossible date raises rtl::EConvertError. XMLOriginal is then
  // unchanged.
  void SetXMLString(const std::string& valor);

  // Everything but the options.
  void Clear();
  // What belongs to one sale; keeps infCFe, the fixed ide fields, Emit and the options.
  void ClearSessao();

  // The document as UTF-8 text starting with <?xml version="1.0" encoding="UTF-8"?>: the
  // application part when apenasTagsAplicacao, the complete CF-e otherwise. Alerts of the
  // writer are not looked at (TCFeW gives them). Stored in XMLOriginal.
  std::string GerarXML(bool apenasTagsAplicacao);

  // The file's text (a byte-order mark selects its encoding, otherwise UTF-8 or, when not
  // valid, Windows-1252) read by SetXMLString; true. A missing file raises rtl::EFOpenError
  // and a refused one (as SetXMLString) dfe::ERUViXmlException before the model is touched;
  // reader errors propagate (rtl::EConvertError).
  bool LoadFromFile(const std::string& arquivo);
  // AsXMLString's bytes into the file; true. Raises rtl::EFCreateError.
  bool SaveToFile(const std::string& arquivo);

  // Fills the model from CF-e INI text or the name of an INI file (cfe_ini.cpp). An argument
  // that is neither raises dfe::ERUViDFeException("String INI informada não é válida."), a
  // missing file "Arquivo: <name> não encontrado.", the model untouched. A failure while
  // reading clears the model and gives false.
  bool LoadFromIni(const std::string& iniArquivoOuString);

private:
  std::string xmlOriginal_;
};

using TLoteCFeCollection = rtl::TOwnedCollection<TCFe>;

// `texto` as valid UTF-8: its UTF-8 sequences kept, every other byte read as Windows-1252.
std::string TextoUTF8(const std::string& texto);
// Whether the first 50 characters of `xml` declare the UTF-8 encoding.
bool DeclaraUTF8(const std::string& xml);
// `xml` without its leading XML declaration.
std::string RemoverDeclaracaoXML(const std::string& xml);
// The text of an XML file or answer as the readers take it: valid UTF-8 unchanged, anything
// else read as Windows-1252, without a UTF-8 declaration.
std::string TextoParaLeitura(const std::string& xml);
// TextoParaLeitura for an outside CF-e or cancellation, checked before anything walks it:
// more than dfe::kTamanhoMaximoXml bytes, or bytes that are not UTF-8 under a UTF-8
// declaration, raise dfe::ERUViXmlException.
std::string TextoDeDocumento(const std::string& xml);
// A file's lines joined by CR LF (no break after the last), as UTF-8.
std::string LerArquivoTexto(const std::string& arquivo);
// LerArquivoTexto for an outside CF-e or cancellation: the file's size is checked before it
// is read, and its bytes as TextoDeDocumento checks them (dfe::ERUViXmlException). A missing
// file raises rtl::EFOpenError.
std::string LerArquivoDocumento(const std::string& arquivo);
// The five XML-reserved characters of an attribute value escaped.
std::string EscaparAtributo(const std::string& valor);

}  // namespace sat
