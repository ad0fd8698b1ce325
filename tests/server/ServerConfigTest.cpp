// ServerConfig: settings from files, the environment and options, and what is kept out of logs.
#include "ServerConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServerProcess.h"

namespace rw {
namespace {

std::optional<ServerConfig> FromArgs(std::vector<const char*> args) {
  args.insert(args.begin(), "ringwash-server");
  return ServerConfig::FromArgs(static_cast<int>(args.size()), args.data());
}

TEST(ServerConfig, DefaultsNeedNoConfiguration) {
  const auto config = FromArgs({});
  ASSERT_TRUE(config);
  EXPECT_EQ(config->host, "127.0.0.1");
  EXPECT_EQ(config->port, 8642);
  EXPECT_EQ(config->db, "sqlite:./ringwash-ranking.db");
  EXPECT_EQ(config->appId, "ringwash");
  EXPECT_EQ(config->timezone, "UTC");
  EXPECT_EQ(config->hashCost, Credentials::HashCost::Interactive);
  EXPECT_EQ(config->webDir, "");
  EXPECT_EQ(config->allowOrigins, std::vector<std::string>{"*"});
}

TEST(ServerConfig, AllowedOriginsAreAStringOrAList) {
  const std::string dir = test::ServerProcess::TempDir();
  const auto path = std::filesystem::path(dir) / "config.toml";
  const std::pair<const char*, std::vector<std::string>> good[] = {
      {"allow_origin = \"https://a.example\"\n", {"https://a.example"}},
      {"allow_origin = [\"https://a.example\", \"https://b.example\"]\n", {"https://a.example", "https://b.example"}},
  };
  for (const auto& [text, origins] : good) {
    std::ofstream(path) << text;
    const auto config = FromArgs({"--config", path.c_str()});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->allowOrigins, origins) << text;
  }
  for (const char* bad : {"allow_origin = []\n", "allow_origin = 5\n", "allow_origin = [\"a\", 5]\n"}) {
    std::ofstream(path) << bad;
    EXPECT_THROW(FromArgs({"--config", path.c_str()}), ConfigError) << bad;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerConfig, OptionsWinOverEnvironmentOverFile) {
  const std::string dir = test::ServerProcess::TempDir();
  const auto path = std::filesystem::path(dir) / "config.toml";
  std::ofstream(path) << "app_id = \"from-file\"\nthreads = 8\ntimezone = \"Asia/Tokyo\"\nweb = \"file/web\"\n"
                         "[rate_limits]\nlogin_per_user = 3\n";
  setenv("RINGWASH_APP_ID", "from-env", 1);
  const auto config = FromArgs({"--config", path.c_str(), "--threads=4", "--listen", "[::1]:0", "--web", "build/web"});
  unsetenv("RINGWASH_APP_ID");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->appId, "from-env");
  EXPECT_EQ(config->threads, 4);
  EXPECT_EQ(config->timezone, "Asia/Tokyo");
  EXPECT_EQ(config->rateLimits.loginPerUser, 3);
  EXPECT_EQ(config->host, "::1");
  EXPECT_EQ(config->port, 0);
  EXPECT_EQ(config->webDir, "build/web");
}

TEST(ServerConfig, BadSettingsAreNamed) {
  const std::vector<std::vector<const char*>> cases = {
      {"--listen", "nohost"},  {"--listen", "127.0.0.1:99999"}, {"--threads", "0"}, {"--threads", "many"},
      {"--timezone", "Nowhere/Land"}, {"--app-id", ""},         {"--frobnicate", "1"}, {"--db"},
  };
  for (const auto& args : cases) EXPECT_THROW(FromArgs(args), ConfigError) << args[0];

  const std::string dir = test::ServerProcess::TempDir();
  const auto path = std::filesystem::path(dir) / "broken.toml";
  std::ofstream(path) << "threads = \"eight\"\n";
  EXPECT_THROW(FromArgs({"--config", path.c_str()}), ConfigError);
  std::ofstream(path) << "app_id = \n";
  try {
    FromArgs({"--config", path.c_str()});
    ADD_FAILURE() << "a broken file was accepted";
  } catch (const ConfigError& error) {
    EXPECT_NE(std::string(error.what()).find(":1:"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerConfig, RunsAreVerifiedUnlessTurnedOff) {
  const auto defaults = FromArgs({});
  ASSERT_TRUE(defaults);
  EXPECT_TRUE(defaults->verification.enabled);
  EXPECT_TRUE(defaults->verification.command.empty());  // this program, with --verify
  EXPECT_FALSE(ServerConfig{}.verification.enabled);     // a server made in code has no verifier

  const std::string dir = test::ServerProcess::TempDir();
  const auto path = std::filesystem::path(dir) / "config.toml";
  std::ofstream(path) << "build_id = \"00ff\"\n[verification]\nenabled = false\ncommand = [\"/opt/v\", \"--verify\"]\n"
                         "workers = 3\nqueue_size = 5\ncpu_seconds = 2\nmemory_mb = 0\n"
                         "[files]\nmax_bytes = 1000\npublic_url = \"https://r.example/parse\"\n";
  const auto config = FromArgs({"--config", path.c_str()});
  ASSERT_TRUE(config);
  EXPECT_EQ(config->buildId, "00ff");
  EXPECT_FALSE(config->verification.enabled);
  EXPECT_EQ(config->verification.command, (std::vector<std::string>{"/opt/v", "--verify"}));
  EXPECT_EQ(config->verification.workers, 3);
  EXPECT_EQ(config->verification.queueSize, 5);
  EXPECT_EQ(config->verification.cpuSeconds, 2);
  EXPECT_EQ(config->verification.memoryMb, 0);
  EXPECT_EQ(config->files.maxBytes, 1000);
  EXPECT_EQ(config->files.publicUrl, "https://r.example/parse");

  for (const char* bad : {"build_id = 5\n", "[verification]\nenabled = \"yes\"\n", "[verification]\ncommand = 5\n",
                          "[verification]\ncommand = [\"a\", 5]\n", "[verification]\nworkers = 0\n",
                          "[verification]\ncpu_seconds = 0\n", "[verification]\nqueue_size = -1\n",
                          "[verification]\ncommand = \"\"\n", "[files]\nmax_bytes = \"big\"\n"}) {
    std::ofstream(path) << bad;
    EXPECT_THROW(FromArgs({"--config", path.c_str()}), ConfigError) << bad;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerConfig, DatabasePasswordsAreMaskedForLogs) {
  EXPECT_EQ(ServerConfig::RedactedDb("postgresql://rank:s3cret@db.example:5432/ranking"),
            "postgresql://rank:***@db.example:5432/ranking");
  EXPECT_EQ(ServerConfig::RedactedDb("postgresql://db/ranking?user=a&password=s3cret"),
            "postgresql://db/ranking?user=a&password=***");
  EXPECT_EQ(ServerConfig::RedactedDb("sqlite:./ringwash-ranking.db"), "sqlite:./ringwash-ranking.db");
}

}  // namespace
}  // namespace rw
