// TGnrePeer: a local GNRE portal on a TTlsPeer that requires a client certificate of the
// test PKI. It checks the SOAP 1.2 envelope (gnreCabecMsg with cUF and versaoDados,
// gnreDadosMsg, the action namespace + "/webservice/" + service), validates the message with
// xmllint against its official schema (batch lote_gnre_v1.00/v2.00, result query
// lote_gnre_consulta_v1.00, state configuration consulta_config_uf_v1.00) and answers the
// recorded replies of tests/fixtures/gnre/: reception 100 with a receipt, the result 401
// (in processing) as often as asked and then 402 with two guides and their PDF (after a
// layout-1.00 batch, 402 with version-1 result lines), the state configuration 450. A message
// that fails its schema gets a SOAP fault (HTTP 500). Like the portal, it issues every guide
// of every batch it received, also one it received before: it knows no duplicate. Started on
// construction, stopped on destruction; switches and records may be used from any thread.
// Needs xmllint on PATH. Linked only into test programs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct TGnrePeerOptions {
  // The official schemas folder (holding gnre/2.00); empty: $QUORVANTIX_SCHEMAS, else
  // ../shared/schemas beside the checkout.
  std::string SchemasDir;
  // The recorded replies; empty: tests/fixtures/gnre of the checkout.
  std::string FixturesDir;
  // The receipt the reception issues (ten digits).
  std::string Recibo = "1234567890";
  // Each batch gets a receipt of its own, as the portal issues them: Recibo, then the numbers
  // after it. Default false: every batch gets Recibo.
  bool ReciboPorLote = false;
  // The result of a layout-2.00 batch carries the guides that batch sent, each with a number,
  // a bar code and its digitable line of the portal's (an arrecadação code of segment 5 whose
  // check digits are right), and no PDF. Default false: the recorded result's two guides.
  bool GuiasDoLote = false;
};

// A guide the portal issued.
struct TGnreGuide {
  std::string Recibo;         // the receipt of the batch that carried it
  std::string Identificador;  // its identificadorGuia (c42_identificadorGuia) in the batch
  std::string Lote;           // that batch's message as received
};

struct TGnreRequest {
  std::string Service;   // "GnreLoteRecepcao", "GnreResultadoLote", "GnreConfigUF"; "" unknown
  std::string Action;    // the SOAP action as received
  std::string Header;    // the content of gnreCabecMsg
  std::string Message;   // the content of gnreDadosMsg
  std::string Reply;     // the message answered (inside the response element), "" for a fault
  bool Valid = false;    // the message passed its schema (and the envelope checks)
  std::string Detail;    // xmllint's report or why the envelope was refused
};

class TGnrePeer {
public:
  explicit TGnrePeer(TGnrePeerOptions options = {});
  ~TGnrePeer();
  TGnrePeer(const TGnrePeer&) = delete;
  TGnrePeer& operator=(const TGnrePeer&) = delete;

  std::string Url(const std::string& path = "/") const;
  // A services INI whose GNRE_PE_P and GNRE_PE_H sections point every GNRE service, in both
  // layouts, at this peer.
  std::string ServicosIni() const;

  // Result queries answer 401 this many times before 402; default 0.
  void SetResultsInProcessing(int n);
  // The next reception answers 100 without a receipt number; once.
  void OmitNextReceipt();
  // The next reception refuses the batch with this code (not 100) and description, without
  // a receipt: nothing is issued. Once.
  void RefuseNextBatch(int codigo, const std::string& descricao);
  // The next batch is received (receipt 100) and refused in its processing: every result
  // query under its receipt answers this code and description, and none of its guides is
  // issued (without ReciboPorLote, every later batch shares that receipt and its fate). Once.
  void RejectNextBatch(int codigo, const std::string& descricao);
  // The next batch (layout 2.00, one guide) is received and processed, but its guide is
  // rejected: every result query under its receipt answers 402 with the guide in situation
  // 1, no bar code and this reason; nothing is issued. Once.
  void RejectGuideOfNextBatch(int codigo, const std::string& descricao);
  // The next answer of `service` ("GnreLoteRecepcao", "GnreResultadoLote") is cut off
  // halfway, after the portal processed and recorded its request. Once.
  void DropNextReply(const std::string& service);
  // Called on the peer's thread once a request of a GNRE service was processed and
  // recorded, before its answer goes out, with the service and the receipt (issued by the
  // reception, asked by the result query). Empty removes it.
  void SetBeforeReply(
      std::function<void(const std::string& service, const std::string& recibo)> hook);
  std::vector<TGnreRequest> Requests() const;
  // The guides issued, oldest first: those of the batches received and not refused in
  // their processing.
  std::vector<TGnreGuide> Issued() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
