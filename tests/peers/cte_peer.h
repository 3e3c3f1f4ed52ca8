// TCTePeer: a local CT-e tax authority on a TTlsPeer that requires a client certificate of
// the test PKI. Layout 4.00: service status (107); reception of the four models (CT-e, CT-e
// OS, GTV-e, simplified CT-e), each one document gzipped and Base64-encoded, unpacked,
// checked against the official schema with xmllint and its infCte signature with xmlsec1,
// answered 100 with the document's key and digest, 204 for a key already authorised (naming
// the CT-e it holds, "[nProt:...][dhAut:...]"), or the rejection a test asks for; query by
// key (100 with the protocol and the events, 101 once cancelled, 217 unknown); events,
// schema- and signature-checked, 135, 631 for a type and sequence registered already;
// distribution 138 with the documents it authorised; the taxpayer registry (the NF-e
// registry message, schema-checked): 111 for the test PKI's company, CNPJ 12345678000195 or
// IE 111222333444, 259 for anyone else.
// Layout 3.00 answers from the recorded replies of tests/fixtures/cte/peer/: batch 103, the
// receipt 105 while in processing then 104 with the protocols, voiding 102.
// Started on construction, stopped on destruction; the switches and records may be used
// from any thread. Needs xmllint and xmlsec1 on PATH. Linked only into test programs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct TCTePeerOptions {
  // The official schemas folder (holding cte/); empty: $QUORVANTIX_SCHEMAS, else
  // ../shared/schemas beside the checkout. A missing folder makes the constructor throw.
  std::string SchemasDir;
  // Folder for the files handed to the tools; empty: a temporary folder of its own.
  std::string WorkDir;
};

struct TCTeRequest {
  std::string Service;  // the path's last part: "CTeStatusServicoV4", "CTeRecepcaoSincV4"...
  int CStat = 0;        // of the reply; 0 for a refusal before reading the message
  std::string Message;  // the request's message, unpacked
  std::string Body;     // the HTTP body as received
  std::string Reply;    // the HTTP body answered
  std::string Detail;   // why a message was refused: the validator's or xmlsec1's report
};

class TCTePeer {
public:
  explicit TCTePeer(TCTePeerOptions options = {});
  ~TCTePeer();
  TCTePeer(const TCTePeer&) = delete;
  TCTePeer& operator=(const TCTePeer&) = delete;

  std::string Url(const std::string& path = "/") const;
  // A services INI whose sections of every model, state, SVRS, SVC-RS, SVC-SP and AN, in
  // both environments, point every CT-e service of layouts 3.00 and 4.00 at this peer.
  std::string ServicosIni() const;

  // The next document received gets a protocol with this cStat and reason; once.
  void RejectNextDocument(int cStat, const std::string& xMotivo);
  // Receipt queries of a 3.00 batch answer 105 this many times before 104; default 0.
  void SetReceiptQueriesInProcessing(int n);

  // The next request to `service` (as TCTeRequest::Service) is processed as usual (a CT-e
  // authorised, an event registered) but the connection closes in the middle of its reply,
  // so the client sees no answer; once.
  void DropNextReply(const std::string& service);
  // The same, but the reply waits `ms` milliseconds or until the client hangs up: a client
  // whose time-out is shorter gets no answer at all; once.
  void DelayNextReply(const std::string& service, int ms);
  // Called on the peer's thread when a CT-e is authorised, an event registered or a key
  // queried, before that reply goes out: where a test injects a fault between the
  // authority's answer and the client's recording of it. The hook must not call the peer
  // (which answers nobody meanwhile). Empty: none.
  void SetOnAuthorised(std::function<void(const std::string& chCTe)> hook);
  void SetOnEventRegistered(
      std::function<void(const std::string& chCTe, const std::string& tpEvento)> hook);
  void SetOnQueried(std::function<void(const std::string& chCTe)> hook);

  // What the authority holds, in the order it took it: each CT-e authorised with its
  // protocol, digest and signed document (the element as received), and each event
  // registered.
  struct TAuthorisation {
    std::string chCTe, nProt, digVal, Document;
  };
  struct TEventRecord {
    std::string chCTe, tpEvento;
    int nSeqEvento = 0;
    std::string nProt, Id;
  };
  std::vector<TAuthorisation> Authorised() const;
  std::vector<TEventRecord> Registered() const;

  std::vector<TCTeRequest> Requests() const;
  std::vector<TCTeRequest> RequestsTo(const std::string& service) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
