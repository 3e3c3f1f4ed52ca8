// TTlsPeer: a local HTTP/1.1 server for tests, standing in for the tax authorities', the
// maker's and the banks' services. It listens on 127.0.0.1 at a port the kernel picks, speaks
// TLS with the test PKI's server certificate (requiring, merely accepting, or not using a
// client certificate), serves one connection after another on its own thread, records each
// request and answers it with the test's handler. Linked only into test programs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using TPeerHeaders = std::vector<std::pair<std::string, std::string>>;

struct TPeerRequest {
  std::string Method;         // "POST", or "CONNECT" when the peer stands in for a proxy
  std::string Target;         // the request target as sent, query included
  std::string Path;           // Target up to the first '?'
  std::string Version;        // "HTTP/1.1"
  TPeerHeaders Headers;       // in the order received
  std::string Body;           // after Content-Length or chunked framing
  std::string ClientSubject;  // RFC 2253 subject of the verified client certificate, or empty

  // Value of the first header of that name (case-insensitive); empty when absent.
  std::string Header(const std::string& name) const;
};

struct TPeerResponse {
  int Status = 200;
  std::string Reason;    // empty: the usual phrase of the status
  TPeerHeaders Headers;  // sent in this order, before Content-Length and Connection: close
  std::string Body;
  // Milliseconds to wait before answering (Stop cuts the wait short).
  int DelayMs = 0;
  // Content-Length to announce; -1 announces the size of Body. A larger value makes the
  // peer close the connection mid-body.
  int64_t ContentLength = -1;
  // When not empty, these bytes are written as they are in place of a composed answer.
  std::string Raw;
};

using TPeerHandler = std::function<TPeerResponse(const TPeerRequest&)>;

enum class TPeerTls { RequireClientCert, OptionalClientCert, Plain };

struct TPeerOptions {
  TPeerTls Tls = TPeerTls::RequireClientCert;
  // PEM files; empty means the test PKI's server.pem, server.key and ca.pem.
  std::string CertFile, KeyFile, ClientCaFile;
  // Offer TLS 1.1 and nothing newer, as an outdated server does (its security level lowered
  // so that OpenSSL allows it); default false.
  bool OnlyTls11 = false;
};

class TTlsPeer {
public:
  // A handler that throws answers 500 with the exception's text.
  explicit TTlsPeer(TPeerHandler handler, TPeerOptions options = {});
  TTlsPeer(TPeerHandler handler, TPeerTls tls);
  ~TTlsPeer();  // stops
  TTlsPeer(const TTlsPeer&) = delete;
  TTlsPeer& operator=(const TTlsPeer&) = delete;

  // Listens and starts serving; std::runtime_error when the socket or the TLS set-up fails.
  void Start();
  // Stops serving and joins the thread; a connection in progress is dropped.
  void Stop();

  int Port() const;
  // "https://127.0.0.1:<port>" + path ("http://..." for a plain peer).
  std::string Url(const std::string& path = "/") const;
  // Copies of the requests answered so far, oldest first. A request is recorded before its
  // answer is written, so it is there once the client has the answer.
  std::vector<TPeerRequest> Requests() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Recorded replies as a handler: rules are tried in the order added and the first that
// matches answers; nothing matching answers 404.
class TRecordedReplies {
public:
  // Matches the request's Path exactly.
  TRecordedReplies& OnPath(std::string path, TPeerResponse reply);
  // Matches when the predicate holds for the request body.
  TRecordedReplies& OnBody(std::function<bool(const std::string&)> match, TPeerResponse reply);
  TPeerResponse operator()(const TPeerRequest& request) const;

private:
  struct TRule {
    std::function<bool(const TPeerRequest&)> Match;
    TPeerResponse Reply;
  };
  std::vector<TRule> rules_;
};

// An answer whose body is the file's bytes (a fixture), with that Content-Type.
TPeerResponse ReplyFromFile(int status, const std::string& contentType, const std::string& path);

}  // namespace qvtest
