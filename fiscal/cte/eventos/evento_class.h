// The model of one CT-e event as the issuer sends it (TInfEvento with its detail TDetEvento)
// and of its result as the authority returns it (TRetInfEvento), with the texts that name
// event types. TDetEvento is one flat record whose fields each event group uses in part.
// Plain data: every group and list is owned by value and present from construction; lists
// are rtl::TOwnedCollection (Items(i) outside 0..Count()-1 raises
// rtl::EArgumentOutOfRangeException, the model's only error; assigning a list replaces its
// items). Money has four decimals (rtl::Currency), a date-time of 0 is no date. Copying
// copies everything. The NF-e and MDF-e have classes of the same names that are others.
// Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/xml_base.h"  // TSignature
#include "fiscal/cte/conversao_cte.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace cte {

// The errors of the event units (file names, the INI and XML loaders).
class EventoException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// The conditions of use that a correction letter must carry, word for word and without
// accents (572 characters).
extern const char* const kCondicaoUsoCCe;

struct TInfCorrecaoCollectionItem {
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int nroItemAlterado = 0;
};
using TInfCorrecaoCollection = rtl::TOwnedCollection<TInfCorrecaoCollectionItem>;

struct TInfEspecieCollectionItem {
  TEspecie tpEspecie = teNumerario;
  rtl::Currency vEspecie;
};
using TInfEspecieCollection = rtl::TOwnedCollection<TInfEspecieCollectionItem>;

// A sender, recipient or issuer named in an event.
struct TInfRemDest {
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
};

// A GTV document of the GTV information event.
struct TInfGTVCollectionItem {
  std::string nDoc;
  std::string id;
  std::string serie;
  std::string subserie;
  rtl::TDateTime dEmi = 0;
  int nDV = 0;
  rtl::Currency qCarga;
  TInfEspecieCollection infEspecie;
  TInfRemDest rem;
  TInfRemDest dest;
  std::string placa;
  std::string UF;
  std::string RNTRC;
};
using TInfGTVCollection = rtl::TOwnedCollection<TInfGTVCollectionItem>;

// An NF-e delivered (or not delivered) in a delivery event.
struct TInfEntregaCollectionItem {
  std::string chNFe;
};
using TInfEntregaCollection = rtl::TOwnedCollection<TInfEntregaCollectionItem>;

// The MDF-e named by an authority event.
struct TMDFe {
  std::string chMDFe;
  dfe::TModal modal = dfe::mdRodoviario;
  rtl::TDateTime dhEmi = 0;
  std::string nProt;
  rtl::TDateTime dhRecbto = 0;
};

// The payment of a payment-link event.
struct Tpgto {
  std::string tpMeioPgto;  // two-character payment means
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
};

class TDetEvento {
public:
  std::string descEvento;  // as read; the writer writes TInfEvento::DescEvento()
  std::string nProt;       // of the CT-e, or of the event cancelled
  std::string xJust;
  std::string xOBS;
  // EPEC.
  rtl::Currency vICMS;
  rtl::Currency vICMSST;
  rtl::Currency vTPrest;
  rtl::Currency vCarga;
  TpcteTomador toma = tmRemetente;
  // The EPEC taker's state; also the state whose offset the EPEC and delivery date-times
  // carry.
  std::string UF;
  std::string CNPJCPF;
  std::string IE;
  dfe::TModal modal = dfe::mdRodoviario;
  std::string UFIni;
  std::string UFFim;
  TpcteTipoCTe tpCTe = tcNormal;  // carried only: the writer writes "0"
  rtl::TDateTime dhEmi = 0;
  // Multimodal register, delivery proof.
  std::string xRegistro;
  std::string nDoc;
  TInfCorrecaoCollection infCorrecao;
  TInfGTVCollection infGTV;
  rtl::TDateTime dhEntrega = 0;
  std::string xNome;
  double latitude = 0;
  double longitude = 0;
  std::string hashEntrega;
  rtl::TDateTime dhHashEntrega = 0;
  TInfEntregaCollection infEntrega;
  std::string nProtCE;
  // Delivery failure.
  rtl::TDateTime dhTentativaEntrega = 0;
  int nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  rtl::TDateTime dhHashTentativaEntrega = 0;
  std::string nProtIE;
  // The UTC offsets the date-times above were read with, written back with them.
  dfe::TFusoLido dhEmiFuso;
  dfe::TFusoLido dhEntregaFuso;
  dfe::TFusoLido dhHashEntregaFuso;
  dfe::TFusoLido dhTentativaEntregaFuso;
  dfe::TFusoLido dhHashTentativaEntregaFuso;
  // Read from the authority's events.
  TMDFe MDFe;
  TInfRemDest emit;
  int cUFTransito = 0;
  int cUnidFiscal = 0;
  std::string xUnidFiscal;
  rtl::TDateTime dhPass = 0;
  std::string CPFFunc;
  std::string xFunc;
  std::string tpTransm;
  std::string tpSentido;
  std::string placa;
  std::string chMDFe;
  std::string SegCodBarras;
  // Payment link.
  Tpgto pgto;
  std::string nProtVincPgto;

  // The correction letter's conditions of use: empty until assigned; any value assigned,
  // an empty one too, stores kCondicaoUsoCCe.
  const std::string& xCondUso() const { return xCondUso_; }
  void SetxCondUso(const std::string& valor);

private:
  std::string xCondUso_;
};

class TInfEvento {
public:
  std::string Id;  // computed by the request writer
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ;  // of the author, CNPJ or CPF
  std::string chCTe;
  rtl::TDateTime dhEvento = 0;
  dfe::TFusoLido dhEventoFuso;  // the offset dhEvento was read with, written back with it
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;  // as read; the writer writes the request's version
  TDetEvento detEvento;

  // The stored code, or, when it is 0, the first two digits of chCTe (0 when they are no
  // number): an event without organ code goes to the state of its key.
  int cOrgao() const;
  void SetcOrgao(int v) { cOrgao_ = v; }
  // The short text of the event type the request's descEvento carries; "" for a type
  // without one.
  std::string DescEvento() const;
  // The six-digit code of the event type ("110111").
  std::string TipoEvento() const;
  // The long name of an event type; "Não Definido" for a type without one.
  static std::string DescricaoTipoEvento(dfe::RODAdUzodOrurov tipo);

private:
  int cOrgao_ = 0;
};

// The result of one event as the authority returns it.
struct TRetInfEvento {
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chCTe;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  rtl::TDateTime dhRegEvento = 0;
  std::string nProt;
  std::string XML;          // the infEvento returned, or a processed event built by the caller
  std::string NomeArquivo;  // where the caller saved it
};

struct TRetInfeventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = rtl::TOwnedCollection<TRetInfeventoCollectionItem>;

// One event of a request: the event, its signature, the authority's answer when known and
// the XML it was read from.
struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = rtl::TOwnedCollection<TInfEventoCollectionItem>;

}  // namespace cte
