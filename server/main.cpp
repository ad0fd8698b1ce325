// ringwash-server: the ranking backend program — settings, signals, and the RankingServer it wraps;
// `--verify FILE` re-plays one run record instead.
#include <malloc.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string_view>

#include "RankingServer.h"
#include "app/RunVerifier.h"
#include "replay/BuildId.h"

int main(int argc, char** argv) {
  // One record re-played by the game's own simulation, for the verification queue's child processes.
  if (argc >= 2 && std::string_view(argv[1]) == "--verify") return rw::VerifyCommand(argc, argv);
  // Signals are taken by sigwait below, so every server thread starts with them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // Every connection is a descriptor, and the default soft limit (1024) is far below what the
  // connection caps allow.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  std::optional<rw::ServerConfig> config;
  try {
    config = rw::ServerConfig::FromArgs(argc, argv);
  } catch (const rw::ConfigError& error) {
    std::cerr << "ringwash-server: " << error.what() << "\n";
    return 2;
  }
  if (!config) return 0;
  // Tickets and verdicts are for the simulation linked here unless the settings name another build.
  if (config->buildId.empty()) config->buildId = rw::SimulationBuildId();

  const std::string host = config->host;
  rw::RankingServer server(std::move(*config));
  int port = 0;
  try {
    port = server.Start();
  } catch (const std::exception& error) {
    std::cerr << "ringwash-server: " << error.what() << "\n";
    return 1;
  }
  std::cout << "ringwash-server listening on " << host << ":" << port << std::endl;

  // Each worker thread frees into its own malloc arena, which keeps what it freed; handed back
  // once a second, a burst of big answers leaves no lasting growth.
  const timespec second{1, 0};
  while (sigtimedwait(&signals, nullptr, &second) < 0) malloc_trim(0);
  server.Stop();
  return 0;
}
