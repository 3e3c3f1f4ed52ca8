#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using net::ENetError;
using net::TNetErrorKind;
using qvtest::PkiFile;
using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TPeerTls;
using qvtest::TTlsPeer;

// From `openssl x509 -in client.pem -noout -subject -nameopt RFC2253`.
constexpr const char* kClientSubject =
    "CN=EMPRESA TESTE LTDA:12345678000195,OU=Certificado PJ A1,O=ICP-Brasil,C=BR";

TPeerResponse Reply(int status, std::string body = "ok") {
  TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "text/plain"}};
  r.Body = std::move(body);
  return r;
}

// Trusts the test CA and presents the company certificate.
net::THttpOptions Trusted() {
  net::THttpOptions o;
  o.CaFile = PkiFile("ca.pem");
  o.ClientPfx = qvtest::ReadFile(PkiFile("client.pfx"));
  o.ClientPassword = qvtest::kPkiPassword;
  o.TotalTimeoutMs = 10000;
  return o;
}

TNetErrorKind KindOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const ENetError& e) {
    return e.Kind;
  }
  ADD_FAILURE() << "no ENetError";
  return TNetErrorKind::neOther;
}

TEST(HttpClient, PostCarriesHeadersInOrderAndReadsTheAnswer) {
  TTlsPeer peer([](const TPeerRequest&) {
    TPeerResponse r = Reply(201, "<r>criado</r>");
    r.Headers = {{"X-B", "2"}, {"X-A", "1"}, {"X-Folded", "a"}};
    return r;
  });
  peer.Start();
  net::THttpClient http;
  net::THttpRequest req;
  req.Method = "POST";
  req.Url = peer.Url("/ws/servico?x=1");
  req.Headers = {{"SOAPAction", "\"urn:acao\""}, {"Content-Type", "application/soap+xml"},
                 {"X-Empty", ""}, {"Authorization", "Bearer t"}};
  req.Body = "<a>ação</a>";
  net::THttpOptions o = Trusted();
  o.UserAgent = "Teste/1.0";
  net::THttpResponse resp = http.Send(req, o);

  EXPECT_EQ(resp.Status, 201);
  EXPECT_EQ(resp.StatusLine, "HTTP/1.1 201 Created");
  EXPECT_EQ(resp.Body, "<r>criado</r>");
  ASSERT_GE(resp.Headers.size(), 3u);
  EXPECT_EQ(resp.Headers[0], (std::pair<std::string, std::string>{"X-B", "2"}));
  EXPECT_EQ(resp.Headers[1], (std::pair<std::string, std::string>{"X-A", "1"}));
  EXPECT_EQ(resp.Header("content-length"), "13");
  EXPECT_EQ(resp.RawHeaders.rfind("HTTP/1.1 201 Created\r\nX-B: 2\r\nX-A: 1\r\n", 0), 0u);
  EXPECT_EQ(resp.RawHeaders.substr(resp.RawHeaders.size() - 4), "\r\n\r\n");
  EXPECT_EQ(resp.Redirects, 0);

  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest got = peer.Requests()[0];
  EXPECT_EQ(got.Method, "POST");
  EXPECT_EQ(got.Target, "/ws/servico?x=1");
  EXPECT_EQ(got.Body, "<a>ação</a>");
  EXPECT_EQ(got.ClientSubject, kClientSubject);
  // Only Host, the user agent, the caller's headers in their order and the body's length.
  std::vector<std::string> names;
  for (const auto& h : got.Headers) names.push_back(h.first);
  EXPECT_EQ(names, (std::vector<std::string>{"Host", "User-Agent", "SOAPAction", "Content-Type",
                                             "X-Empty", "Authorization", "Content-Length"}));
  EXPECT_EQ(got.Header("Host"), "127.0.0.1:" + std::to_string(peer.Port()));
  EXPECT_EQ(got.Header("User-Agent"), "Teste/1.0");
  EXPECT_EQ(got.Header("Content-Length"), "13");  // bytes, not characters
}

TEST(HttpClient, RecordedRepliesAndChunkedBodies) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("retorno.xml"), "<retCons>104</retCons>");
  qvtest::TRecordedReplies replies;
  replies.OnBody([](const std::string& body) { return body.find("<consulta") != std::string::npos; },
                 qvtest::ReplyFromFile(200, "application/soap+xml", dir.File("retorno.xml")))
      .OnPath("/status", Reply(200, "<retStatus>107</retStatus>"));
  TTlsPeer peer(replies);
  peer.Start();
  struct Case {
    const char* name;
    std::string path, body, header;
    int status;
    std::string answer;
  };
  const Case cases[] = {
      {"body rule, chunked upload", "/ws", "<consulta>1</consulta>", "Transfer-Encoding", 200,
       "<retCons>104</retCons>"},
      {"path rule", "/status", "<x/>", "X-Nada", 200, "<retStatus>107</retStatus>"},
      {"no rule", "/outro", "<x/>", "X-Nada", 404, ""},
  };
  net::THttpClient http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = peer.Url(c.path);
    req.Headers = {{c.header, c.header == "Transfer-Encoding" ? "chunked" : "1"}};
    req.Body = c.body;
    net::THttpResponse resp = http.Send(req, Trusted());
    EXPECT_EQ(resp.Status, c.status);
    if (!c.answer.empty()) {
      EXPECT_EQ(resp.Body, c.answer);
    }
    EXPECT_EQ(peer.Requests().back().Body, c.body);
  }
  EXPECT_EQ(peer.Requests()[0].Header("Transfer-Encoding"), "chunked");
}

TEST(HttpClient, ErrorStatusesAreAnswers) {
  TTlsPeer peer([](const TPeerRequest& r) { return Reply(std::stoi(r.Path.substr(1)), "falhou"); });
  peer.Start();
  net::THttpClient http;
  for (int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    net::THttpResponse resp = http.Get(peer.Url("/").append(std::to_string(status)), Trusted());
    EXPECT_EQ(resp.Status, status);
    EXPECT_EQ(resp.Body, "falhou");
  }
}

TEST(HttpClient, ClientCertificates) {
  TTlsPeer peer([](const TPeerRequest&) { return Reply(200); });
  peer.Start();
  const std::string pem = qvtest::ReadFile(PkiFile("client.pem"));
  const std::string key = qvtest::ReadFile(PkiFile("client.key"));
  struct Case {
    const char* name;
    std::string pfx, certPem, keyPem, password;
    bool accepted;
  };
  const Case cases[] = {
      {"pfx", qvtest::ReadFile(PkiFile("client.pfx")), "", "", "senha123", true},
      // right after an accepted one: its TLS session must not stand in for a certificate
      {"none", "", "", "", "", false},
      {"legacy rc2 pfx", qvtest::ReadFile(PkiFile("client-legacy.pfx")), "", "", "senha123",
       true},
      {"pem pair", "", pem, key, "", true},
      {"wrong password", qvtest::ReadFile(PkiFile("client.pfx")), "", "", "errada", false},
      {"signed by another ca", qvtest::ReadFile(PkiFile("other-client.pfx")), "", "", "senha123",
       false},
  };
  net::THttpClient http;
  size_t accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpOptions o;
    o.CaFile = PkiFile("ca.pem");
    o.ClientPfx = c.pfx;
    o.ClientCertPem = c.certPem;
    o.ClientKeyPem = c.keyPem;
    o.ClientPassword = c.password;
    if (c.accepted) {
      EXPECT_EQ(http.Get(peer.Url(), o).Status, 200);
      EXPECT_EQ(peer.Requests().back().ClientSubject, kClientSubject);
      ++accepted;
      continue;
    }
    try {
      http.Get(peer.Url(), o);
      ADD_FAILURE() << "accepted";
    } catch (const ENetError& e) {
      EXPECT_EQ(e.Kind, TNetErrorKind::neTls) << e.Message;
      EXPECT_NE(e.Code, 0);
      if (!c.password.empty()) {
        EXPECT_EQ(e.Message.find(c.password), std::string::npos);
      }
    }
  }
  EXPECT_EQ(peer.Requests().size(), accepted);  // nothing got through without a good certificate
}

TEST(HttpClient, ServerTrust) {
  TTlsPeer peer([](const TPeerRequest&) { return Reply(200); }, TPeerTls::OptionalClientCert);
  peer.Start();
  TTlsPeer plain([](const TPeerRequest&) { return Reply(200); }, TPeerTls::Plain);
  plain.Start();
  const std::string plainAsHttps = "https://127.0.0.1:" + std::to_string(plain.Port()) + "/";
  struct Case {
    const char* name;
    std::string url, caFile, caPem;
    bool verify;
    int status;  // 0: refused with neTls
  };
  const Case cases[] = {
      {"test ca file", peer.Url(), PkiFile("ca.pem"), "", true, 200},
      {"test ca in memory", peer.Url(), "", qvtest::ReadFile(PkiFile("ca.pem")), true, 200},
      {"both", peer.Url(), PkiFile("other-ca.pem"), qvtest::ReadFile(PkiFile("ca.pem")), true, 200},
      {"system store", peer.Url(), "", "", true, 0},
      {"another ca", peer.Url(), PkiFile("other-ca.pem"), "", true, 0},
      {"another ca, not verified", peer.Url(), PkiFile("other-ca.pem"), "", false, 200},
      {"plain server", plainAsHttps, PkiFile("ca.pem"), "", true, 0},
  };
  net::THttpClient http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpOptions o;
    o.CaFile = c.caFile;
    o.CaPem = c.caPem;
    o.VerifyPeer = o.VerifyHost = c.verify;
    if (c.status) {
      EXPECT_EQ(http.Get(c.url, o).Status, c.status);
    } else {
      EXPECT_EQ(KindOf([&] { http.Get(c.url, o); }), TNetErrorKind::neTls);
    }
  }
  EXPECT_TRUE(plain.Requests().empty());
}

TEST(HttpClient, NothingCameBack) {
  int closedPort;
  {
    TTlsPeer gone([](const TPeerRequest&) { return Reply(200); });
    gone.Start();
    closedPort = gone.Port();
  }
  TTlsPeer peer([](const TPeerRequest& r) {
    TPeerResponse resp = Reply(200, "parcial");
    if (r.Path == "/slow") resp.DelayMs = 5000;
    if (r.Path == "/cut") resp.ContentLength = 1000;
    if (r.Path == "/garbage") resp.Raw = "isto nao e HTTP\r\n\r\n";
    return resp;
  });
  peer.Start();
  struct Case {
    const char* name;
    std::string url;
    TNetErrorKind kind;
  };
  const Case cases[] = {
      {"connection refused", "https://127.0.0.1:" + std::to_string(closedPort) + "/",
       TNetErrorKind::neConnect},
      {"time-out", peer.Url("/slow"), TNetErrorKind::neTimeout},
      {"cut mid-body", peer.Url("/cut"), TNetErrorKind::neReceive},
      {"not http", peer.Url("/garbage"), TNetErrorKind::neReceive},
      {"unsupported scheme", "ftp://127.0.0.1/x", TNetErrorKind::neOther},
      {"malformed url", "https://[::1/x", TNetErrorKind::neOther},
  };
  net::THttpClient http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpOptions o = Trusted();
    o.TotalTimeoutMs = 800;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(KindOf([&] { http.Get(c.url, o); }), c.kind);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  }
}

TEST(HttpClient, BadRequestInputIsRefusedBeforeSending) {
  TTlsPeer peer([](const TPeerRequest&) { return Reply(200); });
  peer.Start();
  struct Case {
    const char* name;
    std::string method, headerName, headerValue;
  };
  const Case cases[] = {
      {"line break in a value", "GET", "X-A", "a\r\nX-Injected: 1"},
      {"colon in a name", "GET", "X:A", "1"},
      {"blank in the method", "GET /x", "X-A", "1"},
      {"empty method", "", "X-A", "1"},
  };
  net::THttpClient http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpRequest req;
    req.Method = c.method;
    req.Url = peer.Url();
    req.Headers = {{c.headerName, c.headerValue}};
    EXPECT_EQ(KindOf([&] { http.Send(req, Trusted()); }), TNetErrorKind::neOther);
  }
  EXPECT_TRUE(peer.Requests().empty());
}

TEST(HttpClient, Redirects) {
  TTlsPeer plain([](const TPeerRequest&) { return Reply(200, "inseguro"); }, TPeerTls::Plain);
  plain.Start();
  std::string self;
  TTlsPeer peer([&](const TPeerRequest& r) {
    auto to = [](int status, std::string where) {
      TPeerResponse resp = Reply(status, "movido");
      resp.Headers.emplace_back("Location", std::move(where));
      return resp;
    };
    if (r.Path == "/post302") return to(302, "/destino");
    if (r.Path == "/post307") return to(307, self + "/destino");
    if (r.Path == "/to-http") return to(302, plain.Url("/destino"));
    if (r.Path == "/loop") return to(302, "/loop");
    return Reply(200, r.Method + ":" + r.Body);
  });
  peer.Start();
  self = peer.Url("");

  struct Case {
    const char* name;
    std::string path;
    bool follow;
    int status, redirects;
    std::string body, lastPath;
    size_t requests;
  };
  const Case cases[] = {
      {"not followed by default", "/post302", false, 302, 0, "movido", "/post302", 1},
      {"302 to a POST becomes a GET", "/post302", true, 200, 1, "GET:", "/destino", 2},
      {"307 keeps the method and body", "/post307", true, 200, 1, "POST:corpo", "/destino", 2},
      {"never down to http", "/to-http", true, 302, 0, "movido", "/to-http", 1},
      {"at most MaxRedirects", "/loop", true, 302, 3, "movido", "/loop", 4},
  };
  net::THttpClient http;
  size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::THttpOptions o = Trusted();
    o.FollowRedirects = c.follow;
    o.MaxRedirects = 3;
    net::THttpRequest req;
    req.Method = "POST";
    req.Url = peer.Url(c.path);
    req.Headers = {{"Content-Type", "text/plain"}};
    req.Body = "corpo";
    net::THttpResponse resp = http.Send(req, o);
    EXPECT_EQ(resp.Status, c.status);
    EXPECT_EQ(resp.Redirects, c.redirects);
    EXPECT_EQ(resp.Body, c.body);
    EXPECT_EQ(resp.EffectiveUrl, peer.Url(c.lastPath));
    auto log = peer.Requests();
    EXPECT_EQ(log.size() - before, c.requests);
    before = log.size();
  }
  EXPECT_TRUE(plain.Requests().empty());
}

TEST(HttpClient, DownloadReplacesTheFileOnlyWhenComplete) {
  const std::string content(200000, 'x');
  TTlsPeer peer([&](const TPeerRequest& r) {
    TPeerResponse resp = Reply(200, content);
    if (r.Path == "/cut") resp.ContentLength = int64_t(content.size()) + 10;
    if (r.Path == "/missing") resp = Reply(404, "nao ha");
    return resp;
  });
  peer.Start();
  qvtest::TTempDir dir;
  const std::string target = dir.File("monitor.bin");
  net::THttpClient http;

  struct Case {
    const char* name;
    std::string path;
    bool replaced;
  };
  const Case cases[] = {
      {"cut mid-body", "/cut", false},
      {"not found", "/missing", false},
      {"complete", "/ok", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::WriteFile(target, "antigo");
    std::vector<std::pair<int64_t, int64_t>> progress;
    net::THttpOptions o = Trusted();
    o.OnProgress = [&](int64_t done, int64_t total) { progress.emplace_back(done, total); };
    try {
      net::THttpResponse resp = http.Download(peer.Url(c.path), target, o);
      EXPECT_EQ(resp.Status, c.replaced ? 200 : 404);
      EXPECT_TRUE(resp.Body.empty());
    } catch (const ENetError& e) {
      EXPECT_FALSE(c.replaced) << e.Message;
      EXPECT_EQ(e.Kind, TNetErrorKind::neReceive);
    }
    EXPECT_EQ(qvtest::ReadFile(target), c.replaced ? content : "antigo");
    namespace fs = std::filesystem;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1)
        << "a temporary file was left behind";
    if (c.replaced) {
      ASSERT_GT(progress.size(), 1u);  // 200 kB arrive in several blocks
      EXPECT_EQ(progress.back(), std::make_pair(int64_t(content.size()), int64_t(content.size())));
    }
  }
}

TEST(HttpClient, SizeLimit) {
  TTlsPeer peer([](const TPeerRequest& r) {
    TPeerResponse resp = Reply(200, std::string(5000, 'y'));
    if (r.Path == "/chunked")  // no length announced: the limit must hold while reading
      resp.Raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                 "1388\r\n" + std::string(5000, 'y') + "\r\n0\r\n\r\n";
    return resp;
  });
  peer.Start();
  net::THttpClient http;
  for (const char* path : {"/announced", "/chunked"}) {
    SCOPED_TRACE(path);
    net::THttpOptions o = Trusted();
    o.MaxResponseBytes = 4999;
    EXPECT_EQ(KindOf([&] { http.Get(peer.Url(path), o); }), TNetErrorKind::neTooLarge);
    o.MaxResponseBytes = 5000;
    EXPECT_EQ(http.Get(peer.Url(path), o).Body.size(), 5000u);
  }
}

TEST(HttpClient, AbortFlag) {
  // The flag is raised once the peer holds the request, while the client waits for its reply.
  std::promise<void> received;
  std::atomic<bool> first{true};
  TTlsPeer peer([&](const TPeerRequest&) {
    if (first.exchange(false)) received.set_value();
    TPeerResponse r = Reply(200);
    r.DelayMs = 8000;
    return r;
  });
  peer.Start();
  net::THttpClient http;
  std::atomic<bool> abort{true};
  net::THttpOptions o = Trusted();
  o.Abort = &abort;
  EXPECT_EQ(KindOf([&] { http.Get(peer.Url(), o); }), TNetErrorKind::neAborted);
  EXPECT_TRUE(peer.Requests().empty());

  abort = false;
  std::thread setter([&] {
    received.get_future().wait_for(std::chrono::seconds(30));
    abort = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(KindOf([&] { http.Get(peer.Url(), o); }), TNetErrorKind::neAborted);
  setter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(HttpClient, ProxyCredentialsGoToTheProxyAndNeverIntoMessages) {
  const std::string password = "segredo-proxy-123";
  TTlsPeer proxy([](const TPeerRequest&) {
    TPeerResponse r = Reply(407, "");
    r.Headers.emplace_back("Proxy-Authenticate", "Basic realm=\"teste\"");
    return r;
  }, TPeerTls::Plain);
  proxy.Start();
  int closedPort;
  {
    TTlsPeer gone([](const TPeerRequest&) { return Reply(200); }, TPeerTls::Plain);
    gone.Start();
    closedPort = gone.Port();
  }
  net::THttpClient http;
  for (int port : {proxy.Port(), closedPort}) {
    SCOPED_TRACE(port);
    net::THttpOptions o = Trusted();
    o.ProxyHost = "127.0.0.1";
    o.ProxyPort = port;
    o.ProxyUser = "usuario";
    o.ProxyPassword = password;
    try {
      http.Get("https://127.0.0.1:9/ws", o);
      ADD_FAILURE() << "no error";
    } catch (const ENetError& e) {
      EXPECT_EQ(e.Kind, TNetErrorKind::neProxy) << e.Message;
      EXPECT_EQ(e.Message.find(password), std::string::npos) << e.Message;
    }
  }
  auto log = proxy.Requests();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].Method, "CONNECT");
  EXPECT_EQ(log[0].Target, "127.0.0.1:9");
  // base64("usuario:segredo-proxy-123"), from the base64 command.
  EXPECT_EQ(log.back().Header("Proxy-Authorization"), "Basic dXN1YXJpbzpzZWdyZWRvLXByb3h5LTEyMw==");
}

}  // namespace
