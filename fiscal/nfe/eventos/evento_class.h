// The model of one NF-e event (the infEvento group with its detEvento) and of the authority's
// answer to one event, with the texts that name event types. Plain data: every group and
// list is owned by value and present from construction, lists are rtl::TOwnedCollection
// (Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException). Copying copies
// everything and shares nothing. Nothing here is validated when it is filled: the event lot
// (env_evento.h) checks what it writes. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/nfe_participantes.h"   // TautXMLCollectionItem (CNPJCPF)
#include "fiscal/nfe/model/reforma_tributaria.h"  // TDFeReferenciado
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// The errors of the event units (the lot's file name, the INI and JSON loaders).
class EventoException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// The conditions of use that a correction letter must carry, word for word and without
// accents, as the authority compares them.
extern const char* const kCondicaoUsoCCe;

// EPEC: the recipient of the note.
struct TDestinatario {
  std::string UF;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string IE;
};

// Request of extended term: one item.
struct TitemPedidoCollectionItem {
  rtl::Currency qtdeItem;
  int numItem = 0;
};
using TitemPedidoCollection = rtl::TOwnedCollection<TitemPedidoCollectionItem>;

// Financial reconciliation: one payment. indPag starts at ipNenhum and tBand at
// bcNaoInformado (nothing informed; 0 would be ipVista and bcVisa).
struct TdetPagCollectionItem {
  TpcnIndicadorPagamento indPag = ipNenhum;
  TpcnFormaPagamento tPag = fpDinheiro;
  std::string xPag;
  rtl::Currency vPag;
  rtl::TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJIF;
  TpcnBandeiraCartao tBand = bcNaoInformado;
  std::string cAut;
  std::string CNPJReceb;
  std::string UFReceb;
};
using TdetPagCollection = rtl::TOwnedCollection<TdetPagCollectionItem>;

// ---- Tax-reform groups (IBS/CBS) -------------------------------------------------------------

struct TgIBSgCBS_CredPres {
  double pCredPres = 0;
  double vCredPres = 0;
};

// Request of presumed-credit appropriation: one item.
struct TgCredPresCollectionItem {
  int nItem = 0;
  double vBCCredPres = 0;
  TgIBSgCBS_CredPres gIBSCredPres;
  TgIBSgCBS_CredPres gCBSCredPres;
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
};
using TgCredPresCollection = rtl::TOwnedCollection<TgCredPresCollectionItem>;

// Destination of items for personal consumption.
struct TgControleEstoque {
  double qConsumo = 0;
  std::string uConsumo;
};
struct TgConsumoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoque gControleEstoque;
  TDFeReferenciado DFeReferenciado;
};
using TgConsumoCollection = rtl::TOwnedCollection<TgConsumoCollectionItem>;

// Import into ALC/ZFM not converted into exemption.
struct TgControleEstoqueZFM {
  double qtde = 0;
  std::string unidade;
};
struct TgConsumoZFMCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueZFM gControleEstoque;
};
using TgConsumoZFMCollection = rtl::TOwnedCollection<TgConsumoZFMCollectionItem>;

// Loss during transport contracted by the acquirer.
struct TgControleEstoquePerecimento {
  double qPerecimento = 0;
  std::string uPerecimento;
};
struct TgPerecimentoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoquePerecimento gControleEstoque;
};
using TgPerecimentoCollection = rtl::TOwnedCollection<TgPerecimentoCollectionItem>;

// Loss during transport contracted by the supplier.
struct TgControleEstoquePerecimentoForn {
  double qPerecimento = 0;
  std::string uPerecimento;
  double vCBS = 0;
  double vIBS = 0;
};
struct TgPerecimentoFornCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoquePerecimentoForn gControleEstoque;
};
using TgPerecimentoFornCollection = rtl::TOwnedCollection<TgPerecimentoFornCollectionItem>;

// Supply not made with advance payment.
struct TgControleEstoqueItemNaoFornecido {
  double qNaoFornecida = 0;
  std::string uNaoFornecida;
};
struct TgItemNaoFornecidoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueItemNaoFornecido gControleEstoque;
};
using TgItemNaoFornecidoCollection = rtl::TOwnedCollection<TgItemNaoFornecidoCollectionItem>;

// Immobilisation of items.
struct TgControleEstoqueImobilizacao {
  double qImobilizado = 0;
  std::string uImobilizado;
};
struct TgImobilizacaoCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueImobilizacao gControleEstoque;
};
using TgImobilizacaoCollection = rtl::TOwnedCollection<TgImobilizacaoCollectionItem>;

// Fuel-credit appropriation.
struct TgControleEstoqueComb {
  double qComb = 0;
  std::string uComb;
};
struct TgConsumoCombCollectionItem {
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  TgControleEstoqueComb gControleEstoque;
};
using TgConsumoCombCollection = rtl::TOwnedCollection<TgConsumoCombCollectionItem>;

// Credit appropriation for goods and services that depend on the acquirer's activity.
struct TgCreditoCollectionItem {
  int nItem = 0;
  double vCredIBS = 0;
  double vCredCBS = 0;
};
using TgCreditoCollection = rtl::TOwnedCollection<TgCreditoCollectionItem>;

// ---- The event --------------------------------------------------------------------------------

// The detEvento group: every field is the element of the same name; which ones an event
// carries depends on its type (env_evento.h writes them).
struct TDetEvento {
  std::string versao;      // version attribute of detEvento
  std::string descEvento;
  std::string xCorrecao;   // correction letter
  // Correction letter and interested actor. Reads the fixed text kCondicaoUsoCCe while
  // nothing but an empty text was stored, so it is never empty.
  const std::string& xCondUso() const;
  void SetxCondUso(const std::string& valor) { xCondUso_ = valor; }
  std::string nProt;
  std::string xJust;
  int cOrgaoAutor = 0;
  TpcnTipoAutor tpAutor = taEmpresaEmitente;
  std::string verAplic;
  // EPEC.
  rtl::TDateTime dhEmi = 0;
  dfe::TTipoNFe tpNF = dfe::tnEntrada;
  std::string IE;
  TDestinatario dest;
  rtl::Currency vNF;
  rtl::Currency vICMS;
  rtl::Currency vST;
  // Requests of extended term and their cancellation.
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  // Cancellation by substitution: the key of the substituting note.
  std::string chNFeRef;
  // Delivery proof (latGPS and longGPS also for a failed delivery).
  rtl::TDateTime dhEntrega = 0;
  std::string nDoc;
  std::string xNome;
  double latGPS = 0;
  double longGPS = 0;
  std::string hashComprovante;
  rtl::TDateTime dhHashComprovante = 0;
  // Cancellations of events: the protocol of the event cancelled.
  std::string nProtEvento;
  // Interested actor: the parties allowed to download the XML (the note model's list of
  // CNPJ or CPF texts). taNaoInformar writes no tpAutorizacao.
  TautXMLCollection autXML;
  TAutorizacao tpAutorizacao = taNaoInformar;
  // Failed delivery.
  rtl::TDateTime dhTentativaEntrega = 0;
  int nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  rtl::TDateTime dhHashTentativaEntrega = 0;
  std::string UF;  // the state whose offset the failed delivery's times carry
  // Financial reconciliation.
  TdetPagCollection detPag;
  // Generic cancellation: the type of the event cancelled.
  std::string tpEventoAut;
  // Tax-reform events.
  TgCredPresCollection gCredPres;
  TgConsumoCollection gConsumo;
  TgPerecimentoCollection gPerecimento;
  TgImobilizacaoCollection gImobilizacao;
  TgConsumoCombCollection gConsumoComb;
  TgCreditoCollection gCredito;
  dfe::TIndAceitacao indAceitacao = dfe::iaNaoAceite;
  TgConsumoZFMCollection gConsumoZFM;
  TgPerecimentoFornCollection gPerecimentoForn;
  TgItemNaoFornecidoCollection gItemNaoFornecido;
  rtl::TDateTime dPrevEntrega = 0;  // a date

private:
  std::string xCondUso_;
};

// One event (infEvento).
struct TInfEvento {
  std::string id;  // the event Id; GerarXml of the lot rewrites it
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ;  // CNPJ or CPF of the author
  // The stored code of the receiving authority when it is not 0; otherwise the state code
  // in the first two characters of chNFe, 0 when they are not two digits.
  int cOrgao() const;
  void SetcOrgao(int codigo) { cOrgao_ = codigo; }
  std::string chNFe;
  rtl::TDateTime dhEvento = 0;  // local time
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // The descEvento text the request carries for tpEvento ("Carta de Correcao"); "" for a
  // type that has none.
  std::string DescEvento() const;
  // The six-digit code of tpEvento ("110111"); "" for a value outside the enumeration.
  std::string TipoEvento() const;
  // The printed name of a type ("CARTA DE CORREÇÃO ELETRÔNICA"); "Não Definido" for a type
  // that has none. Independent of the event's own type.
  static std::string DescricaoTipoEvento(dfe::RODAdUzodOrurov tipoEvento);

private:
  int cOrgao_ = 0;
};

struct TRetchNFePendCollectionItem {
  std::string ChavePend;
};
using TRetchNFePendCollection = rtl::TOwnedCollection<TRetchNFePendCollectionItem>;

// The authority's answer to one event (the infEvento of a retEvento).
struct TRetInfEvento {
  std::string Id;
  std::string NomeArquivo;  // where the event service saved the processed event
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;  // CNPJ or CPF of the recipient
  std::string emailDest;
  int cOrgaoAutor = 0;
  rtl::TDateTime dhRegEvento = 0;
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  // The answer's infEvento element as XML (a processed event once the service built it).
  std::string XML;
};

}  // namespace nfe
