// TMDFePeer: a local MDF-e authority (layout 3.00) on a TTlsPeer that requires a client
// certificate of the test PKI. It checks what the real services check (SOAP 1.2 envelope
// with mdfeCabecMsg/versaoDados 3.00 and mdfeDadosMsg in the service's namespace; the
// reception's gzip + Base64 with a fixed header and no declaration inside; every message
// against its official schema with xmllint; the signatures of manifests and events with
// xmlsec1) and answers from the recorded replies of tests/fixtures/mdfe/sefaz/, filled from
// the request. It remembers what it authorised, cancelled and closed while it lives.
//
// Answers: status 107; reception 100 with the manifest's protocol (a rejected protocol on
// request; 215 for a message failing its schema or 297 for a bad signature); protocol query
// 100, 101 once cancelled, 132 once closed, with the events filed, 217 unknown; events 135
// (or a batch status on request, 128...), 217 for an unknown key; open manifests 111 with the
// authorised ones not closed, or 112; distribution 137 (nothing) or, once documents are
// queued, 138 with them. Needs xmllint and xmlsec1 on PATH. Linked only into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct TMDFePeerOptions {
  // The official schemas folder (holding mdfe/); empty: $QUORVANTIX_SCHEMAS, else
  // ../shared/schemas beside the checkout. A missing folder makes the constructor throw.
  std::string SchemasDir;
};

struct TMDFeRequest {
  std::string Service;  // "MDFeStatusServico", "MDFeRecepcaoSinc"...; "" when refused before
  int CStat = 0;        // of the reply; 0 for a fault
  std::string Message;  // the body's message (unzipped for the reception)
  std::string Header;   // mdfeCabecMsg as received
  std::string Detail;   // why a message was refused: xmllint's or xmlsec1's report
};

class TMDFePeer {
public:
  // Starts serving; std::runtime_error when the schemas or the socket are not available.
  explicit TMDFePeer(TMDFePeerOptions options = {});
  ~TMDFePeer();
  TMDFePeer(const TMDFePeer&) = delete;
  TMDFePeer& operator=(const TMDFePeer&) = delete;

  std::string Url(const std::string& path = "/") const;
  // A services INI whose MDFe sections of every state, in both environments, lead to this
  // peer for every service of layouts 1.00 and 3.00, with the QR-code and query addresses.
  std::string ServicosIni() const;

  // The next manifest received gets a protocol with this status instead of 100; once.
  void RejectNextManifest(int cStat, const std::string& xMotivo);
  // The next event batch is answered with this status and no registered event; once.
  void AnswerNextEventBatch(int cStat, const std::string& xMotivo);
  // A document (its XML, with its schema name, "procMDFe_v3.00.xsd" or
  // "procEventoMDFe_v3.00.xsd") for the next distribution requests.
  void QueueDistribution(const std::string& xml, const std::string& schema);

  std::vector<TMDFeRequest> Requests() const;

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
