// TSefazPeer: a local NF-e/NFC-e tax authority (layout 4.00) on a TTlsPeer that requires a
// client certificate of the test PKI. It checks what a real service checks (SOAP 1.2
// envelope, nfeDadosMsg or gzip + Base64 nfeDadosMsgZip, the official schema with xmllint,
// signatures with xmlsec1) and answers from the recorded replies of tests/fixtures/nfe/sefaz/
// filled from the request; it remembers what it authorised while it lives. Started on
// construction, stopped on destruction; switches and records may be used from any thread.
// Needs xmllint and xmlsec1 on PATH. Linked only into test programs.
//
// Answers: status 107; lot 103 (receipt then 105 while in processing, then 104) or,
// synchronous, 104 (452 for several notes; 106 for an unknown receipt); protocol 100 with the
// note's chNFe and digVal, 204 (same key again), 539 (same number, other key), 297 (bad signature),
// 225 for any message failing its schema; protocol query 100, 101/151 once cancelled, a denial's
// code once denied, 217 unknown;
// events 128 with 135 or 155 each (217, 222, 297, 573 refused), listed by the protocol query of
// their note; voiding 102; registry 111;
// distribution 138 with four zipped documents of another company addressed to the requester (137
// when none is left), or the documents a test sets, page by page; manifestation events 135
// (573 again), or the answers a test queues.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

struct TSefazPeerOptions {
  // PEM files of the server certificate and key, and of the CA that client certificates
  // and message signatures must chain to; empty: the test PKI's server.pem, server.key and
  // ca.pem.
  std::string CertFile, KeyFile, CaFile;
  // PEM key and certificate of the other company whose documents distribution delivers;
  // empty: the test PKI's other-client.key and other-client.pem.
  std::string OtherCompanyKeyFile, OtherCompanyCertFile;
  // The official schemas folder (holding nfe/); empty: $QUORVANTIX_SCHEMAS, else
  // ../shared/schemas beside the checkout. A missing folder makes the constructor throw.
  std::string SchemasDir;
  // The package folder under nfe/ of the layout-4.00 schemas.
  std::string NFePackage = "4.00-PL_010d";
  // Folder for the files handed to xmllint and xmlsec1; empty: a temporary folder of the
  // peer's own, removed on destruction.
  std::string WorkDir;
};

// One message the peer answered (or refused before reading it as a message).
struct TSefazRequest {
  std::string Service;  // WSDL name: "NFeStatusServico4", "NFeAutorizacao4"...; "" when none
  int CStat = 0;        // cStat of the reply (the lot's, the event lot's); 0 for a fault
  std::string Message;  // the request's message, unzipped
  std::string Body;     // the HTTP body as received
  std::string Reply;    // the HTTP body answered
  std::string Detail;   // why a message was refused: the validator's or xmlsec1's report
};

class TSefazPeer {
public:
  // Starts serving; std::runtime_error when the schemas, the work folder or the socket are
  // not available.
  explicit TSefazPeer(TSefazPeerOptions options = {});
  ~TSefazPeer();
  TSefazPeer(const TSefazPeer&) = delete;
  TSefazPeer& operator=(const TSefazPeer&) = delete;

  int Port() const;
  // "https://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const;
  // A services INI whose NFe_ and NFCe_ sections of every state, of SVRS, SVAN, SVC-AN,
  // SVC-RS and AN, in both environments, point every service at this peer, with the
  // namespace and action sections of layout 4.00 and the QR-code and consultation keys.
  std::string ServicosIni() const;

  // --- Behaviour (each takes effect from the next request) ---
  // Receipt queries of an asynchronous lot answer 105 this many times before the result;
  // default 0.
  void SetReceiptQueriesInProcessing(int n);
  // The next note received gets a protocol with this cStat and xMotivo instead of being
  // checked and authorised; once.
  void RejectNextNote(int cStat, const std::string& xMotivo);
  // The next lot is processed as usual (its notes are authorised here) but the connection
  // closes in the middle of the reply, so the client sees no answer; once.
  void DropNextLotReply();
  // The next lot is processed as usual (its notes are authorised here) but its reply waits
  // `ms` milliseconds, or until the client hangs up: a client whose time-out is shorter gets
  // no answer at all; once.
  void DelayNextLotReply(int ms);
  // The next note received is denied (a protocol with nProt and this cStat, 110, 205, 301,
  // 302, 303...) and kept as denied: its number is used and a query of its key answers the
  // denial; once.
  void DenyNextNote(int cStat, const std::string& xMotivo);
  // The next protocol query answers this cStat and xMotivo, without a protocol, whatever it
  // asks (526: a key too old; 539...); once.
  void AnswerNextQuery(int cStat, const std::string& xMotivo);
  // The next voiding answers this cStat and xMotivo instead of 102 (256: a number voided
  // already; 563: the same range asked before); once.
  void AnswerNextVoiding(int cStat, const std::string& xMotivo);
  // Cancellations are homologated out of time: 155 instead of 135; default false.
  void SetLateCancellation(bool late);
  // Called on the peer's thread each time a note is authorised, before its lot's reply goes
  // out: where a test injects a fault between the authority's acceptance and the client's
  // recording of it. The hook must not call the peer. Empty: none.
  void SetOnAuthorised(std::function<void(const std::string& chNFe)> hook);

  // The next event lot is processed as usual (its events are registered here) but the
  // connection closes in the middle of the reply, so the client sees no answer; once.
  void DropNextEventReply();
  // Called on the peer's thread each time an event is registered, before its lot's reply goes
  // out. The hook must not call the peer. Empty: none.
  void SetOnEventRegistered(std::function<void(const std::string& chNFe,
                                               const std::string& tpEvento, int nSeqEvento)>
                                hook);
  // The next protocol query is answered as usual but the connection closes in the middle of
  // the reply; once.
  void DropNextQueryReply();
  // The next protocol query's reply waits `ms` milliseconds, or until the client hangs up;
  // once.
  void DelayNextQueryReply(int ms);
  // Called on the peer's thread before each protocol query's reply goes out. The hook must
  // not call the peer. Empty: none.
  void SetOnQueried(std::function<void(const std::string& chNFe)> hook);

  // --- Distribution and recipient events (each takes effect from the next request) ---
  // One document the distribution delivers to a requester: its NSU and kind ("resNFe",
  // "procNFe", "resEvento" or "procEventoNFe") of the requester's note number `Note` (each
  // number a note of another company, with a key of its own); `Recipient`, on the first
  // document of a number, replaces the requester as the recipient written in that note
  // (another CNPJ, or a CPF).
  struct TDistributionDoc {
    uint64_t NSU = 0;
    std::string Kind;
    int Note = 0;
    std::string Recipient;
  };
  // Replaces what the distribution delivers to `requester` (CNPJ or CPF digits), in NSU
  // order, built and signed now for homologation; maxNSU is the highest NSU given (0 for an
  // empty list). Returns the access key of each note number, from 0.
  std::vector<std::string> SetDistribution(const std::string& requester,
                                           const std::vector<TDistributionDoc>& docs);
  // At most `n` documents per answer by last NSU, ultNSU being the last one delivered;
  // 0 (default): all.
  void SetDistributionPageSize(int n);
  // The next distribution request answers this cStat and xMotivo without documents (656,
  // or 653 for a note cancelled at the authority); once.
  void AnswerNextDistribution(int cStat, const std::string& xMotivo);
  // The next events whose signature verifies get these answers, one each in order (135,
  // 573, 596, 650...), instead of the registration's own.
  void AnswerNextEvents(std::vector<std::pair<int, std::string>> answers);

  // The notes authorised so far, in order, with their protocol and digest.
  struct TAuthorisation {
    std::string chNFe, nProt, digVal;
  };
  std::vector<TAuthorisation> Authorised() const;
  // The events registered so far (135 or 155), in order: of notes authorised here and of
  // any other key (the recipient's manifestations), with the processed event kept.
  struct TRegisteredEvent {
    std::string chNFe, tpEvento, nProt, procEventoNFe;
    int nSeqEvento = 0;
    int cStat = 0;
  };
  std::vector<TRegisteredEvent> RegisteredEvents() const;

  // Oldest first.
  std::vector<TSefazRequest> Requests() const;
  std::vector<TSefazRequest> RequestsTo(const std::string& service) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
