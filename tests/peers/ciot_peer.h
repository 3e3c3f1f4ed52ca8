// TCiotPeer: the freight-payment operators on one local TLS peer that demands the test
// client certificate: eFrete's SOAP 1.1 services under "/efrete/...", Pamcard's one service
// "/sistemapamcard/services/WSTransacional" and the agency's JSON service under "/antt/".
// Answers are the recorded replies of tests/fixtures/ciot/: eFrete by the SOAPAction's last
// segment ("efrete/<Method>.xml"), Pamcard by the request's context ("pamcard/<context>.xml"),
// the agency by the path's last segment ("antt/<path>.json"); a test may replace any answer.
// Every request is recorded (method, path, SOAPAction, content type, body). Started on
// construction, stopped on destruction; linked only into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/peers/tls_peer.h"

namespace qvtest {

class TCiotPeer {
public:
  TCiotPeer();
  ~TCiotPeer();
  TCiotPeer(const TCiotPeer&) = delete;
  TCiotPeer& operator=(const TCiotPeer&) = delete;

  // The namespace roots the services INI below declares.
  static constexpr const char* kRaizEFrete = "http://schemas.efrete.test";
  static constexpr const char* kNamespacePamcard = "http://webservice.pamcard.test";

  // A services INI (sections CIOT_XX_P and CIOT_XX_H) whose every key, the agency's
  // "ANTT_5.00" included, points at this peer.
  std::string ServicosIni() const;

  // Replaces the answer to every later request whose key (eFrete method, Pamcard context,
  // agency path) is `chave`.
  void Reply(const std::string& chave, TPeerResponse reply);

  std::vector<TPeerRequest> Requests() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
