#include "platform/db/connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/db/dataset.h"

namespace {

// A loopback port that takes connections and never says a word, as a hung server does.
class TSilentServer {
public:
  TSilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(fd_, 4) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
    }
    port_ = ntohs(a.sin_port);
  }
  ~TSilentServer() {
    if (fd_ >= 0) close(fd_);
  }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;
  unsigned Port() const { return port_; }

private:
  int fd_;
  unsigned port_ = 0;
};

TEST(Connection, TimeoutPropertyBoundsAConnectToAHungServer) {
  TSilentServer server;
  db::TConnection c;
  c.HostName = "127.0.0.1";
  c.Port = server.Port();
  c.User = "quem";
  c.Password = "segredo-123";
  c.ConnectTimeoutSeconds = 30;
  c.Properties.Add("outra=1");
  c.Properties.Add("timeout=1");  // wins over ConnectTimeoutSeconds
  const auto start = std::chrono::steady_clock::now();
  try {
    c.Connect();
    ADD_FAILURE() << "connected";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 2013) << e.Message;  // lost connection during the handshake
    EXPECT_EQ(e.Message.find("segredo-123"), std::string::npos);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(c.Connected());
}

}  // namespace
