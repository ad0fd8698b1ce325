// What one client may hold of the real ringwash-server: idle and slow connections beside working
// ones, absolute deadlines, early refusals of oversized requests, connection and keep-alive caps,
// and the drain on SIGTERM.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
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

// The access log's lines of one kind.
std::vector<nlohmann::json> LogEvents(const std::string& log, const std::string& event) {
  std::vector<nlohmann::json> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    auto entry = nlohmann::json::parse(line);
    if (entry["event"] == event) found.push_back(std::move(entry));
  }
  return found;
}

// The first of `fds` that the server closes (its read ends), or -1 when none does within 30 s.
int FirstClosed(const std::vector<int>& fds) {
  std::vector<pollfd> waiting;
  for (const int fd : fds) waiting.push_back({fd, POLLIN, 0});
  if (poll(waiting.data(), waiting.size(), 30'000) <= 0) return -1;
  for (const pollfd& p : waiting) {
    char byte = 0;
    if (p.revents != 0 && read(p.fd, &byte, 1) == 0) return p.fd;
  }
  return -1;
}

TEST_F(HttpLimits, ConnectionsAreCappedPerAddressAndIdleOnesMakeRoom) {
  const int port = Start("max_connections_per_ip = 3\nmax_connections = 5\nkeep_alive_timeout_ms = 60000\n");
  std::vector<int> idle;
  for (int i = 0; i < 3; ++i) idle.push_back(Served(port, "127.0.0.1"));
  ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  const auto refused = [&](const char* from) {
    const int fd = Connect(port, 0, from);
    SendAll(fd, kHealth);
    return ReadReply(fd).status;
  };
  EXPECT_EQ(refused("127.0.0.1"), 503);  // one address cannot take the others' places
  idle.push_back(Served(port, "127.0.0.2"));
  // Each newcomer near the cap closes one of those idle longest, and is itself served.
  for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
    // The place of the one closed last is free once the server has seen it go.
    int fd = -1;
    for (int attempt = 0; attempt < 200 && fd < 0; ++attempt) fd = Served(port, from);
    ASSERT_GE(fd, 0) << from;
    const int closed = FirstClosed(idle);
    ASSERT_GE(closed, 0) << from;
    close(closed);
    idle.erase(std::find(idle.begin(), idle.end(), closed));
    idle.push_back(fd);
  }
  ASSERT_TRUE(SendAll(idle.back(), kHealth));
  EXPECT_EQ(ReadOneReply(idle.back()).status, 200) << "the newest kept its place";
  for (const int fd : idle) close(fd);
  _server->Terminate();
  // Refusals and closings are summed up, not logged one by one.
  const std::string log = _server->AccessLog();
  int refusals = 0;
  int closings = 0;
  for (const auto& summary : LogEvents(log, "connection cap")) {
    refusals += summary["refused"].get<int>();
    closings += summary["closed_idle"].get<int>();
  }
  EXPECT_GE(refusals, 1) << log;
  EXPECT_GE(closings, 3) << log;
  EXPECT_TRUE(LogEvents(log, "refused").empty()) << log;
}

TEST_F(HttpLimits, AtTheCapOnlyConnectionsWithoutIdleRoomAreRefused) {
  const int port = Start("max_connections = 3\n");
  std::vector<int> busy;
  for (int i = 0; i < 3; ++i) {
    const int fd = Served(port);
    ASSERT_GE(fd, 0);
    // Half a request: it has begun, so it is no longer idle and keeps its place.
    ASSERT_TRUE(SendAll(fd, "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{"));
    busy.push_back(fd);
  }
  const int late = Connect(port);
  SendAll(late, kHealth);
  EXPECT_EQ(ReadReply(late).status, 503);
  for (const int fd : busy) close(fd);
}

TEST_F(HttpLimits, TheCapStaysBelowTheDescriptorLimit) {
  const int port = Start("max_connections = 2147483647\n");
  ASSERT_GT(port, 0);
  _server->Terminate();
  const auto started = LogEvents(_server->AccessLog(), "started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_GT(started[0]["max_connections"].get<int>(), 0);
  EXPECT_LT(started[0]["max_connections"].get<int>(), started[0]["descriptor_limit"].get<int>());
  EXPECT_EQ(started[0]["max_connections_asked"], 2147483647);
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

// Runs `start` with this thread on one core, so the server it starts inherits that.
template <class Start>
int OnOneCore(Start start) {
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  sched_setaffinity(0, sizeof one, &one);
  const int port = start();
  sched_setaffinity(0, sizeof all, &all);
  return port;
}

// Connections come and go and requests are half-way through while the signal arrives: the drain
// must not wait on a connection that ends just then, and the server is gone within its grace.
TEST_F(HttpLimits, DrainEndsWithinItsGraceWhateverTheClientsAreDoing) {
  constexpr int kRounds = 10;
  constexpr int kGraceMs = 200;
  for (int round = 0; round < kRounds; ++round) {
    // On one core, a loop woken by the drain takes the core from it at once: what a busy machine
    // does now and then, here every time.
    const int port = OnOneCore([&] { return Start("drain_timeout_ms = " + std::to_string(kGraceMs) + "\nkeep_alive_timeout_ms = 60000\n"); });
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    const auto keepAsking = [&] {
      while (!stop) {
        const int fd = Connect(port);
        if (fd < 0) continue;
        while (!stop && SendAll(fd, kHealth) && ReadOneReply(fd).status == 200) ++done;
        close(fd);
      }
    };
    const auto comeAndGo = [&] {
      while (!stop) {
        const int fd = Connect(port);
        if (fd < 0) continue;
        SendAll(fd, "GET /parse/health HTTP/1.1\r\nHo");  // some close half-way through a header
        close(fd);
        ++done;
      }
    };
    const auto halfSend = [&] {
      while (!stop) {
        const int fd = Connect(port);
        if (fd < 0) continue;
        SendAll(fd, "POST /parse/users HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{");
        ++done;
        char byte = 0;
        read(fd, &byte, 1);  // until the server lets go
        close(fd);
      }
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < 3; ++i) {
      clients.emplace_back(keepAsking);
      clients.emplace_back(comeAndGo);
      clients.emplace_back(halfSend);
    }
    // Idle connections that their clients close while the drain goes through them.
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) idle.push_back(Connect(port));
    while (done < 200) std::this_thread::yield();
    std::thread closer([&] {
      for (const int fd : idle) close(fd);
    });
    const auto began = Clock::now();
    EXPECT_EQ(_server->Terminate(), 0) << round;
    EXPECT_LT(Clock::now() - began, std::chrono::milliseconds(kGraceMs) + std::chrono::seconds(10)) << round;
    stop = true;
    closer.join();
    for (auto& client : clients) client.join();
    _server.reset();
  }
}

}  // namespace
}  // namespace rw::test
