// What one client may hold of the real ringwash-server: idle and slow connections beside working
// ones, absolute deadlines, early refusals of oversized requests, connection and keep-alive caps,
// and the drain on SIGTERM.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "RawHttp.h"
#include "ServerProcess.h"

namespace rw::test {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kHealth = "GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

bool SendAll(int fd, const std::string& text) {
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

bool AnswerWaiting(int fd, int waitMs) {
  pollfd waiting{fd, POLLIN, 0};
  return poll(&waiting, 1, waitMs) > 0;
}

// Sends `head`, then `piece` again and again (waiting `gapMs` for an answer before each) until the
// server answers, stops taking bytes, or `limit` bytes went out. Returns the bytes sent.
size_t FeedUntilAnswered(int fd, const std::string& head, const std::string& piece, int gapMs, size_t limit) {
  size_t sent = SendAll(fd, head) ? head.size() : 0;
  while (sent < limit && !AnswerWaiting(fd, gapMs) && SendAll(fd, piece)) sent += piece.size();
  return sent;
}

class HttpLimits : public ::testing::Test {
protected:
  void TearDown() override {
    _server.reset();
    std::filesystem::remove_all(_dir);
  }
  int Start(const std::string& http, const std::string& base = ServerProcess::TestSettings()) {
    _server = std::make_unique<ServerProcess>("sqlite:" + _dir + "/ranking.db", base + "\n[http]\n" + http);
    return _server->Port();
  }
  // A connection that has had one answer, so the server has surely taken it.
  int Served(int port, const char* from = nullptr) {
    const int fd = Connect(port, 0, from);
    if (fd < 0 || !SendAll(fd, kHealth) || ReadOneReply(fd).status != 200) {
      if (fd >= 0) close(fd);
      return -1;
    }
    return fd;
  }

  std::string _dir = ServerProcess::TempDir();
  std::unique_ptr<ServerProcess> _server;
};

TEST_F(HttpLimits, IdleAndSlowClientsDoNotHoldOthersUp) {
  // Long deadlines, so every held connection is still held while the others are served.
  const int port = Start("header_timeout_ms = 60000\nbody_timeout_ms = 60000\nkeep_alive_timeout_ms = 60000\n");
  std::vector<int> held;
  for (int i = 0; i < 200; ++i) held.push_back(Connect(port));  // connected, silent
  for (int i = 0; i < 100; ++i) {
    const int fd = Connect(port);
    SendAll(fd, "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{");
    held.push_back(fd);
  }
  for (int i = 0; i < 50; ++i) held.push_back(Served(port));  // keep-alive, idle after an answer
  ASSERT_EQ(std::count(held.begin(), held.end(), -1), 0);

  ParseApi api = _server->Api();
  const std::string token = api.SignUp("Busy");
  EXPECT_EQ(api.Post("/parse/classes/Score", {{"score", 5}, {"name", "Busy"}, {"date", api.Today()}}, token).status, 201);
  EXPECT_EQ(api.Get("/parse/classes/Score").body["results"].size(), 1u);
  for (const int fd : held) close(fd);
}

TEST_F(HttpLimits, TricklingClientsMeetAnAbsoluteDeadline) {
  const int port = Start("header_timeout_ms = 300\nbody_timeout_ms = 300\n");
  struct Case {
    const char* what;
    std::string head;
  } cases[] = {
      {"header", "GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "},
      {"body", "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n"
               "Content-Length: 10000\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const int fd = Connect(port);
    const auto began = Clock::now();
    // A byte every 20 ms would take minutes to finish; each byte must not buy more time.
    const size_t sent = FeedUntilAnswered(fd, c.head, "a", 20, 1'000'000);
    const RawReply reply = ReadReply(fd);
    EXPECT_EQ(reply.status, 408) << c.what;
    EXPECT_LT(sent, c.head.size() + 2000) << c.what;
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(10)) << c.what;
  }
}

TEST_F(HttpLimits, OversizedRequestsAreRefusedBeforeTheyArrive) {
  const int port = Start("");
  const std::string post = "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n";
  const std::string block(65536, 'a');
  struct Case {
    const char* what;
    std::string head;
    std::string piece;
    int status;
  } cases[] = {
      {"chunked body", post + "Transfer-Encoding: chunked\r\n\r\n", "10000\r\n" + block + "\r\n", 413},
      {"declared length", post + "Content-Length: 200000000\r\n\r\n", block, 413},
      {"header lines", "GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Filler: " + block.substr(0, 1000) + "\r\n", 431},
  };
  constexpr size_t kOffered = 200u * 1024 * 1024;
  for (const Case& c : cases) {
    const int fd = Connect(port);
    const size_t sent = FeedUntilAnswered(fd, c.head, c.piece, 0, kOffered);
    const RawReply reply = ReadReply(fd);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.Header("connection"), "close") << c.what;
    // The answer came after the limit's worth plus what the sockets buffer, far from the whole.
    EXPECT_LT(sent, kOffered / 8) << c.what;
  }
  EXPECT_EQ(_server->Api().Get("/parse/health").status, 200);
}

TEST_F(HttpLimits, BodiesOfUnclearLengthAreRefused) {
  const int port = Start("");
  const std::string post = "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n";
  struct Case {
    const char* what;
    std::string request;
  } cases[] = {
      {"a transfer coding other than chunked", post + "Transfer-Encoding: gzip\r\n\r\nabc"},
      {"two different lengths", post + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"},
      {"a chunk size that is no number", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"},
      {"a negative length", post + "Content-Length: -1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const int fd = Connect(port);
    ASSERT_TRUE(SendAll(fd, c.request)) << c.what;
    EXPECT_EQ(ReadReply(fd).status, 400) << c.what;
  }
  EXPECT_EQ(_server->Api().Get("/parse/health").status, 200);
}

TEST_F(HttpLimits, ConnectionsAreCappedPerAddressAndOverall) {
  const int port = Start("max_connections_per_ip = 3\nmax_connections = 5\n");
  std::vector<int> first;
  for (int i = 0; i < 3; ++i) first.push_back(Served(port, "127.0.0.1"));
  ASSERT_EQ(std::count(first.begin(), first.end(), -1), 0);
  const auto refused = [&](const char* from) {
    const int fd = Connect(port, 0, from);
    SendAll(fd, kHealth);
    return ReadReply(fd).status;
  };
  EXPECT_EQ(refused("127.0.0.1"), 503);
  const int second = Served(port, "127.0.0.2");
  const int third = Served(port, "127.0.0.3");
  EXPECT_GE(second, 0);
  EXPECT_GE(third, 0);
  EXPECT_EQ(refused("127.0.0.4"), 503);  // five open in all

  // A closed connection frees its place once the server has seen it go.
  close(first.back());
  first.pop_back();
  int again = -1;
  for (int attempt = 0; attempt < 200 && again < 0; ++attempt) again = Served(port, "127.0.0.1");
  EXPECT_GE(again, 0);
  for (const int fd : {second, third, again}) close(fd);
  for (const int fd : first) close(fd);
}

TEST_F(HttpLimits, KeepAliveEndsAfterItsRequestsOrItsIdleTime) {
  const int port = Start("max_requests_per_connection = 3\nkeep_alive_timeout_ms = 200\n");
  const int fd = Connect(port);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(SendAll(fd, kHealth));
    const RawReply reply = ReadOneReply(fd);
    EXPECT_EQ(reply.status, 200) << i;
    EXPECT_EQ(reply.Header("connection"), i == 3 ? "close" : "") << i;
  }
  char byte = 0;
  EXPECT_EQ(read(fd, &byte, 1), 0);
  close(fd);

  const int idle = Served(port);
  ASSERT_GE(idle, 0);
  EXPECT_EQ(read(idle, &byte, 1), 0) << "closed by the server, not by the client's 30 s read time-out";
  close(idle);
}

TEST_F(HttpLimits, APostWithoutALengthHasNoBody) {
  const int port = Start("");
  const int fd = Connect(port);
  timeval quick{3, 0};  // the answer is due at once; a server waiting for a body would run past this
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &quick, sizeof quick);
  ASSERT_TRUE(SendAll(fd, "POST /parse/logout HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n\r\n"));
  const RawReply reply = ReadOneReply(fd);
  EXPECT_EQ(reply.status, 400);
  EXPECT_NE(reply.body.find("209"), std::string::npos) << reply.body;
  close(fd);
}

TEST_F(HttpLimits, DrainAnswersWhatItTookAndClosesIdleConnectionsAtOnce) {
  // Full-cost hashing keeps the sign-up busy while the signal arrives; idle time-outs are long, so
  // only the drain can close the idle connection in time.
  const int port = Start("keep_alive_timeout_ms = 60000\n", "password_hash = \"interactive\"\n");
  const int idle = Served(port);
  ASSERT_GE(idle, 0);
  const int busy = Connect(port);
  const std::string signUp = R"({"username":"Late","password":"abcdefghijkl"})";
  ASSERT_TRUE(SendAll(busy, "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Parse-Application-Id: ringwash\r\n"
                            "Content-Length: " + std::to_string(signUp.size()) + "\r\n\r\n" + signUp));
  const auto began = Clock::now();
  EXPECT_EQ(_server->Terminate(), 0);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(10));
  const RawReply answer = ReadOneReply(busy);
  EXPECT_EQ(answer.status, 201) << answer.body;
  EXPECT_EQ(answer.Header("connection"), "close");
  char byte = 0;
  EXPECT_EQ(read(idle, &byte, 1), 0);
  close(idle);
  close(busy);
}

}  // namespace
}  // namespace rw::test
