// The answer readers of the older NFS-e component's web services: one class per kind of
// answer (lote send TretEnvLote, lote situation TretSitLote, cancellation TretCancNFSe,
// session TretAbrirSessao, viewing address TretURL) and
// the reader of returned NFS-e lists (TRetornoNFSe), which cuts out each NFS-e and reads it
// with the layouts' TNFSeR. Every reader works on its Leitor's Arquivo (the message part the
// web-service base cut out of the SOAP answer), first cleaned of namespace prefixes,
// xml:lang and default-namespace declarations, and dispatches on Provedor; the ABRASF forms
// serve every provider without a form of its own here. A provider whose own answer form
// this build does not read refuses with ERUViNFSeException "Leitura da resposta ... do
// provedor ... não disponível" instead of reading it wrongly.
//
// Codes, messages and corrections are the server's own texts. A reader returns false when a
// step of the reading raised (a malformed date); what it read until then stays. One reader
// per answer and per thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/owned_collection.h"

namespace dfe {
class TLeitor;
}

namespace nfse_legacy {

// One message of an answer.
struct TMsgRetornoItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
  TMsgRetornoIdentificacaoRps IdentificacaoRps;
  TChaveNFeRPS ChaveNFeRPS;
  // Situation answers: the access key of the note the message belongs to and the
  // situation it was read under.
  std::string chvAcessoNFSe;
  std::string sit;
};
using TMsgRetornoCollection = rtl::TOwnedCollection<TMsgRetornoItem>;

struct TChaveNFeRPSCollectionItem {
  TChaveNFeRPS ChaveNFeRPS;
};
using TChaveNFeRPSCollection = rtl::TOwnedCollection<TChaveNFeRPSCollectionItem>;

// --- Lote send -----------------------------------------------------------------------------

struct TInfRec {
  std::string NumeroLote;
  rtl::TDateTime DataRecebimento = 0;
  std::string Protocolo;
  std::string Sucesso;
  TMsgRetornoCollection MsgRetorno;
  TInformacoesLote InformacoesLote;
  TChaveNFeRPSCollection ListaChaveNFeRPS;
};

class TretEnvLote {
public:
  TretEnvLote();
  ~TretEnvLote();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TInfRec& InfRec() { return infRec_; }
  TnfseProvedor Provedor = proNenhum;
  // The provider's reader (ABRASF for most), then each SOAP Fault of the answer.
  bool LerXml();

private:
  bool LerXml_ABRASF();
  // The providers of an answer form of their own (proGiap raises a reading failure).
  bool LerXml_Provedor();
  std::unique_ptr<dfe::TLeitor> leitor_;
  TInfRec infRec_;
};

// --- Lote situation ------------------------------------------------------------------------

struct TInfSit {
  std::string NumeroLote;
  // "1" not received, "2" not yet processed, "3" processed with errors, "4" processed;
  // "Erro" after a message with a code other than "E92" or a SOAP fault.
  std::string Situacao;
  std::string Sucesso;
  TMsgRetornoCollection MsgRetorno;
  TInformacoesLote InformacoesLote;
};

class TretSitLote {
public:
  TretSitLote();
  ~TretSitLote();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TInfSit& InfSit() { return infSit_; }
  TnfseProvedor Provedor = proNenhum;
  bool LerXml();

private:
  bool LerXml_ABRASF();
  bool LerXml_Provedor();
  std::unique_ptr<dfe::TLeitor> leitor_;
  TInfSit infSit_;
};

// --- Cancellation --------------------------------------------------------------------------

struct TNotasCanceladasItem {
  std::string NumeroNota;
  std::string CodigoVerficacao;
  std::string InscricaoMunicipalPrestador;
};

struct TInfCanc {
  TPedidoCancelamento Pedido;
  rtl::TDateTime DataHora = 0;
  std::string Confirmacao;
  std::string Sucesso;
  std::string Protocolo;
  std::string MsgCanc;
  TMsgRetornoCollection MsgRetorno;
  rtl::TOwnedCollection<TNotasCanceladasItem> NotasCanceladas;
  TInformacoesLote InformacoesLote;
};

class TretCancNFSe {
public:
  TretCancNFSe();
  ~TretCancNFSe();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TInfCanc& InfCanc() { return infCanc_; }
  TnfseProvedor Provedor = proNenhum;
  std::string VersaoXML;
  bool LerXml();

private:
  bool LerXml_ABRASF();
  // The ABRASF variants of ISSNet, GINFES/SpeedGov, Elotech, DSFSJC and Adm; false when the
  // provider has none.
  bool LerVarianteABRASF();
  // The providers of a cancellation form of their own.
  bool LerXml_Provedor();
  std::unique_ptr<dfe::TLeitor> leitor_;
  TInfCanc infCanc_;
};

// --- Session and viewing address ----------------------------------------------------------

struct TInfAbrirSessao {
  std::string HashIdent;
  TMsgRetornoCollection MsgRetorno;
};

// The answer to the opening of a session (proEL only): its identifier and messages.
class TretAbrirSessao {
public:
  TretAbrirSessao();
  ~TretAbrirSessao();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TInfAbrirSessao& InfAbrirSessao() { return inf_; }
  TnfseProvedor Provedor = proNenhum;
  // False, reading nothing, for any provider but proEL.
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  TInfAbrirSessao inf_;
};

struct TInfURL {
  std::string URL;
};

// The answer to the query of an NFS-e's viewing address (the ABRASF form for every
// provider); URL stays empty without its root.
class TretURL {
public:
  TretURL();
  ~TretURL();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TInfURL& InfURL() { return inf_; }
  TnfseProvedor Provedor = proNenhum;
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  TInfURL inf_;
};

// --- Returned NFS-e ------------------------------------------------------------------------

struct TLerListaNFSeCollectionItem {
  TNFSe NFSe;
  TConfirmacaoCancelamento NFSeCancelamento;
  TSubstituicaoNfse NFSeSubstituicao;
};

struct TListaNFSe {
  rtl::TOwnedCollection<TLerListaNFSeCollectionItem> CompNFSe;
  TMsgRetornoCollection MsgRetorno;
  std::string Sucesso;
  TChaveNFeRPS ChaveNFeRPS;
};

class TRetornoNFSe {
public:
  TRetornoNFSe();
  ~TRetornoNFSe();
  dfe::TLeitor& Leitor() { return *leitor_; }
  TListaNFSe& ListaNFSe() { return lista_; }
  TnfseProvedor Provedor = proNenhum;
  bool TabServicosExt = false;
  std::string PathIniCidades;
  // Answer-level protocol ("0" when absent) and situation ("4" when absent).
  std::string Protocolo;
  std::string Situacao;
  // Appends the NFS-e of the answer (each read by TNFSeR) and its messages to ListaNFSe;
  // true unless the last NFS-e found could not be read.
  bool LerXml();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  TListaNFSe lista_;
};

// The cleaning every reader applies first (prefixes, xml:lang, default namespaces).
std::string NormalizarResposta(const std::string& xml, TnfseProvedor provedor);

}  // namespace nfse_legacy
