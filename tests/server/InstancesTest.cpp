// Several ringwash-server instances on one PostgreSQL database, as behind a load balancer: one is
// drained under load while clients move to the other, and no request is lost on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "ServerProcess.h"

namespace rw::test {
namespace {

using nlohmann::json;

// scripts/install-deps.sh installs PostgreSQL; without it there is no database to share.
#define SKIP_WITHOUT_POSTGRES()                                                                 \
  if (!std::filesystem::exists("/usr/lib/postgresql/15/bin/initdb")) {                          \
    GTEST_SKIP() << "PostgreSQL 15 is not installed (scripts/install-deps.sh installs it)"; \
  }

TEST(PostgresInstances, DrainUnderLoadLosesNoRequest) {
  SKIP_WITHOUT_POSTGRES();
  const std::string db = PostgresCluster::Shared().NewDatabase();
  ServerProcess draining(db, ServerProcess::TestSettings());
  ServerProcess staying(db, ServerProcess::TestSettings());
  const std::string token = draining.Api().SignUp("Steady");
  const std::string today = draining.Api().Today();

  constexpr int kClients = 6;
  constexpr int kPostsEach = 120;
  std::mutex lock;
  std::set<std::string> acknowledged;
  std::vector<std::string> lost;
  std::atomic<int> answeredBeforeStop{0};
  std::atomic<int> moved{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      ParseApi first = draining.Api();
      ParseApi second = staying.Api();
      ParseApi* target = &first;
      for (int i = 0; i < kPostsEach; ++i) {
        const json score = {{"score", c * 1000 + i + 1}, {"name", "Steady"}, {"date", today}};
        Reply reply = target->Post("/parse/classes/Score", score, token);
        // Refused before anything was sent: the instance is gone, so the balancer moves on.
        if (reply.status == -1 && reply.body == "Connection" && target == &first) {
          target = &second;
          ++moved;
          reply = target->Post("/parse/classes/Score", score, token);
        }
        std::lock_guard guard(lock);
        if (reply.status == 201) {
          acknowledged.insert(reply.body["objectId"].get<std::string>());
          if (target == &first) ++answeredBeforeStop;
        } else {
          lost.push_back(std::to_string(reply.status) + " " + reply.body.dump());
        }
      }
    });
  }
  // Stop the first instance while every client is still sending to it.
  while (answeredBeforeStop < kClients * 10) std::this_thread::yield();
  EXPECT_EQ(draining.Terminate(), 0);
  for (auto& client : clients) client.join();

  EXPECT_TRUE(lost.empty()) << lost.size() << " lost, first: " << lost.front();
  EXPECT_EQ(moved, kClients);
  EXPECT_EQ(acknowledged.size(), static_cast<size_t>(kClients * kPostsEach));
  const Reply counted = staying.Api().Get("/parse/classes/Score", {{"count", "1"}, {"limit", "0"}});
  EXPECT_EQ(counted.body["count"], kClients * kPostsEach);
}

// Every start after the first finds the schema in place; the log on stderr stays JSON lines only.
TEST(PostgresInstances, StderrHoldsOnlyJsonLines) {
  SKIP_WITHOUT_POSTGRES();
  const std::string db = PostgresCluster::Shared().NewDatabase();
  ServerProcess first(db, ServerProcess::TestSettings());
  // The environment outranks the settings file, which names a log file.
  setenv("RINGWASH_ACCESS_LOG", "-", 1);
  ServerProcess second(db, ServerProcess::TestSettings());
  unsetenv("RINGWASH_ACCESS_LOG");
  ParseApi api = second.Api();
  EXPECT_EQ(api.Get("/parse/health").status, 200);
  second.Terminate();
  std::istringstream lines(second.Log());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(json::accept(line)) << line;
  }
  EXPECT_GE(count, 3);  // started, the request, stopped
}

}  // namespace
}  // namespace rw::test
