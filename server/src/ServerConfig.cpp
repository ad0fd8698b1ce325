// ServerConfig: TOML keys, RINGWASH_* variables and options mapped onto the settings.
#include "ServerConfig.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <iostream>
#include <limits>
#include <regex>

#include "ServerDate.h"

namespace rw {

namespace {

// Builds the server's settings from defaults, a TOML file, environment variables and command-line
// options, with later sources overriding earlier ones. FromArgs drives this: it parses the
// arguments first, then loads the file and the environment, replays the options and finally checks
// the combined result. The reading helpers leave their target alone when a key is absent, which is
// what lets the sources stack. Bad values are reported as ConfigError, with text that points to
// the setting concerned.
int ToInt(const std::string& text, const std::string& what) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // stoll stops at the first character it cannot use, so "16x" parses as 16 with used at 2 of 3
    // and is refused here. The ceiling keeps the cast to int exact. This throw and stoll's own end
    // in the same handler.
    if (used != text.size() || value < 0 || value > 1'000'000'000) throw std::invalid_argument(text);
    return static_cast<int>(value);
  } catch (const std::exception&) {
    throw ConfigError(what + ": \"" + text + "\" is not a whole number from 0");
  }
}

Credentials::HashCost ToHashCost(const std::string& text) {
  if (text == "interactive") return Credentials::HashCost::Interactive;
  if (text == "minimal") return Credentials::HashCost::Minimal;
  throw ConfigError("password_hash: \"" + text + "\" is neither \"interactive\" nor \"minimal\"");
}

// Unix seconds, or "YYYY-MM-DDTHH:MM:SSZ".
std::int64_t ToUnixSeconds(const std::string& text) {
  static const std::regex kIso(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z)");
  std::smatch m;
  // The whole text must match, including the final Z, so times with another offset or fractions of
  // a second are not read as ISO times.
  if (std::regex_match(text, m, kIso)) {
    const CivilDate date{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    // A day count of 1 with the time 02:03:04 gives 86400 + 7200 + 180 + 4 = 93784.
    return ServerDate::ToDays(date) * 86400 + std::stoi(m[4]) * 3600 + std::stoi(m[5]) * 60 + std::stoi(m[6]);
  }
  return ToInt(text, "fake_time");
}

void CheckZone(const std::string& zone) {
  try {
    // The object is built only for its constructor's check, so that a bad zone is reported while
    // settings are read and not when the date is first needed.
    ServerDate check(zone);
  } catch (const std::invalid_argument& error) {
    throw ConfigError(std::string("timezone: ") + error.what());
  }
}

// A whole number from 0 (up to `most`) into `target`, when the setting is there.
template <typename Node, typename T>
void ReadNumber(Node node, const std::string& path, const std::string& key, T& target,
                std::int64_t most = std::numeric_limits<std::int64_t>::max()) {
  // A missing key is not an error: the target keeps the value it already had.
  if (!node) return;
  const auto value = node.template value<std::int64_t>();
  // An empty value means the node holds something that cannot be read as an integer, such as a
  // string; it is reported in the same words as a number out of range.
  if (!value || *value < 0 || *value > most) throw ConfigError(path + ": " + key + " must be a whole number from 0");
  target = static_cast<T>(*value);
}

// A string or a list of strings into `target`, when the setting is there.
template <typename Node>
void ReadStrings(Node node, const std::string& path, const std::string& key, std::vector<std::string>& target) {
  // A single string becomes a list of one, so callers handle just one form.
  if (const auto* one = node.as_string()) {
    target = {one->get()};
  } else if (const auto* list = node.as_array()) {
    // The list replaces the earlier value instead of adding to it, and an empty list leaves the
    // target empty.
    target.clear();
    for (const auto& item : *list) {
      const auto value = item.template value<std::string>();
      if (!value) throw ConfigError(path + ": " + key + " must be a string or a list of strings");
      target.push_back(*value);
    }
  } else if (node) {
    throw ConfigError(path + ": " + key + " must be a string or a list of strings");
  }
}

// The settings of verified runs, kept apart from the rest.
void LoadVerification(ServerConfig& config, const toml::table& table, const std::string& path) {
  auto& verification = config.verification;
  auto& files = config.files;
  if (const auto node = table["build_id"]) {
    const auto value = node.value<std::string>();
    if (!value) throw ConfigError(path + ": build_id must be a string");
    config.buildId = *value;
  }
  // These targets are all int, and the ceiling of 1,000,000,000 fits one, so the cast in
  // ReadNumber keeps the value.
  const auto number = [&](toml::node_view<const toml::node> node, const std::string& key, int& target) {
    ReadNumber(node, path, key, target, 1'000'000'000);
  };
  // Indexing a table that is absent yields an empty view, so the reads below then change nothing
  // and need no check of their own.
  const auto runs = table["verification"];
  if (const auto node = runs["enabled"]) {
    const auto value = node.value<bool>();
    if (!value) throw ConfigError(path + ": verification.enabled must be true or false");
    verification.enabled = *value;
  }
  ReadStrings(runs["command"], path, "verification.command", verification.command);
  number(runs["workers"], "verification.workers", verification.workers);
  number(runs["queue_size"], "verification.queue_size", verification.queueSize);
  number(runs["cpu_seconds"], "verification.cpu_seconds", verification.cpuSeconds);
  number(runs["memory_mb"], "verification.memory_mb", verification.memoryMb);
  const auto uploads = table["files"];
  number(uploads["max_bytes"], "files.max_bytes", files.maxBytes);
  if (const auto node = uploads["public_url"]) {
    const auto value = node.value<std::string>();
    if (!value) throw ConfigError(path + ": files.public_url must be a string");
    files.publicUrl = *value;
  }
}

}  // namespace

void ServerConfig::SetListen(const std::string& hostPort) {
  const size_t colon = hostPort.rfind(':');
  // The last colon separates the port, because an IPv6 host has colons of its own. ":8642" is
  // refused for having no host.
  if (colon == std::string::npos || colon == 0) throw ConfigError("listen: expected HOST:PORT, got \"" + hostPort + "\"");
  std::string newHost = hostPort.substr(0, colon);
  // Brackets belong to the address notation and not to the host: "[::1]:8642" gives host "::1" and
  // port 8642.
  if (newHost.size() > 2 && newHost.front() == '[' && newHost.back() == ']') newHost = newHost.substr(1, newHost.size() - 2);
  const int newPort = ToInt(hostPort.substr(colon + 1), "listen port");
  if (newPort > 65535) throw ConfigError("listen: port out of range");
  // Both members are assigned only after every check has passed, so a bad address leaves the
  // earlier host and port in place.
  host = newHost;
  port = newPort;
}

void ServerConfig::LoadFile(const std::string& path) {
  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& error) {
    const auto& where = error.source().begin;
    throw ConfigError(path + ":" + std::to_string(where.line) + ": " + std::string(error.description()));
  }
  const auto text = [&](const char* key, std::string& target) {
    // The node is tested apart from its value, so an absent key keeps the default while a key of
    // the wrong type is an error.
    if (const auto node = table[key]) {
      const auto value = node.value<std::string>();
      if (!value) throw ConfigError(path + ": " + key + " must be a string");
      target = *value;
    }
  };
  const auto number = [&](toml::node_view<toml::node> node, const std::string& key, auto& target) {
    ReadNumber(node, path, key, target);
  };
  std::string listen;
  text("listen", listen);
  // An empty text is treated like a missing key; SetListen would refuse it.
  if (!listen.empty()) SetListen(listen);
  text("db", db);
  text("app_id", appId);
  text("timezone", timezone);
  text("access_log", accessLog);
  text("web", webDir);
  text("tls_cert", tlsCert);
  text("tls_key", tlsKey);
  std::string hash;
  text("password_hash", hash);
  if (!hash.empty()) hashCost = ToHashCost(hash);
  number(table["threads"], "threads", threads);
  // The lifetime is held in seconds, so the current value is turned into days to serve as the
  // default for the key. The seconds key is read afterwards and wins when both are set: 2 days
  // give 172800, and a seconds value of 60 then replaces that.
  std::int64_t days = sessionLifetimeSeconds / 86400;
  number(table["session_lifetime_days"], "session_lifetime_days", days);
  sessionLifetimeSeconds = days * 86400;
  number(table["session_lifetime_seconds"], "session_lifetime_seconds", sessionLifetimeSeconds);
  number(table["date_grace_seconds"], "date_grace_seconds", dateGraceSeconds);
  if (const auto node = table["trust_forwarded_for"]) {
    const auto value = node.value<bool>();
    if (!value) throw ConfigError(path + ": trust_forwarded_for must be true or false");
    trustForwardedFor = *value;
  }
  if (const auto node = table["fake_time"]) {
    // The integer form is tried before the string form, so an unquoted number is taken directly as
    // unix seconds.
    if (const auto seconds = node.value<std::int64_t>()) {
      fakeTime = *seconds;
    } else if (const auto iso = node.value<std::string>()) {
      fakeTime = ToUnixSeconds(*iso);
    } else {
      throw ConfigError(path + ": fake_time must be unix seconds or an ISO time");
    }
  }
  if (const auto* list = table["user_fields"].as_array()) {
    userFields.clear();
    for (const auto& item : *list) {
      const auto value = item.value<std::string>();
      if (!value) throw ConfigError(path + ": user_fields must be a list of strings");
      userFields.push_back(*value);
    }
  }
  ReadStrings(table["allow_origin"], path, "allow_origin", allowOrigins);
  // An empty list gets through ReadStrings, so it is caught here; the test for the key keeps a
  // file without the setting from failing.
  if (table.contains("allow_origin") && allowOrigins.empty())
    throw ConfigError(path + ": allow_origin must name at least one origin");
  number(table["query_timeout_ms"], "query_timeout_ms", queryTimeoutMs);
  // A limit of 0 is accepted here and means no limit to RateLimiter.
  const auto limits = table["rate_limits"];
  number(limits["signup_per_ip"], "rate_limits.signup_per_ip", rateLimits.signupPerIp);
  number(limits["login_per_ip"], "rate_limits.login_per_ip", rateLimits.loginPerIp);
  number(limits["login_per_user"], "rate_limits.login_per_user", rateLimits.loginPerUser);
  number(limits["score_per_ip"], "rate_limits.score_per_ip", rateLimits.scorePerIp);
  number(limits["score_per_user"], "rate_limits.score_per_user", rateLimits.scorePerUser);
  const auto bounds = table["http"];
  number(bounds["header_timeout_ms"], "http.header_timeout_ms", http.headerTimeoutMs);
  number(bounds["body_timeout_ms"], "http.body_timeout_ms", http.bodyTimeoutMs);
  number(bounds["keep_alive_timeout_ms"], "http.keep_alive_timeout_ms", http.keepAliveTimeoutMs);
  number(bounds["max_requests_per_connection"], "http.max_requests_per_connection", http.maxRequestsPerConnection);
  number(bounds["max_connections"], "http.max_connections", http.maxConnections);
  number(bounds["max_connections_per_ip"], "http.max_connections_per_ip", http.maxConnectionsPerIp);
  number(bounds["event_threads"], "http.event_threads", http.eventThreads);
  number(bounds["drain_timeout_ms"], "http.drain_timeout_ms", http.drainTimeoutMs);
  LoadVerification(*this, table, path);
  // The zone is checked even when the file does not set it, since the member then still holds its
  // earlier value.
  CheckZone(timezone);
}

void ServerConfig::CheckVerification() const {
  // With verification off its numbers are not used as limits, so zero workers or zero seconds are
  // let through.
  if (!verification.enabled) return;
  if (verification.workers < 1) throw ConfigError("verification.workers must be at least 1");
  if (verification.cpuSeconds < 1) throw ConfigError("verification.cpu_seconds must be at least 1");
  // ReadStrings turns command = "" into a list holding one empty string, which is the case refused
  // here.
  if (verification.command.size() == 1 && verification.command[0].empty()) {
    throw ConfigError("verification.command must name a program");
  }
}

void ServerConfig::LoadEnvironment() {
  const auto env = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so RINGWASH_DB= leaves the file's database
    // in force instead of clearing it.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
  };
  if (auto v = env("RINGWASH_LISTEN")) SetListen(*v);
  if (auto v = env("RINGWASH_DB")) db = *v;
  if (auto v = env("RINGWASH_APP_ID")) appId = *v;
  if (auto v = env("RINGWASH_THREADS")) threads = ToInt(*v, "RINGWASH_THREADS");
  if (auto v = env("RINGWASH_TIMEZONE")) {
    // The check comes before the assignment, so the member never takes a zone that was refused.
    CheckZone(*v);
    timezone = *v;
  }
  if (auto v = env("RINGWASH_ACCESS_LOG")) accessLog = *v;
  if (auto v = env("RINGWASH_WEB")) webDir = *v;
}

std::optional<ServerConfig> ServerConfig::FromArgs(int argc, const char* const* argv) {
  ServerConfig config;
  // Switched on before the file is read, so that verification.enabled = false in the file can
  // still turn it off.
  config.verification.enabled = true;
  // Options are collected first and applied later, because --config may stand after them on the
  // command line and the file must not override them.
  std::vector<std::pair<std::string, std::string>> options;
  std::string configFile;
  if (const char* fromEnv = std::getenv("RINGWASH_CONFIG")) configFile = fromEnv;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Asking for help ends the parse at once, before any file is opened; the empty result tells
    // the caller that there are no settings to run with.
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage();
      return std::nullopt;
    }
    std::string value;
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      throw ConfigError(arg + ": missing value (see --help)");
    }
    if (arg == "--config") {
      // This replaces the path from RINGWASH_CONFIG, and an empty value means that no file is
      // loaded.
      configFile = value;
    } else if (arg == "--listen" || arg == "--db" || arg == "--app-id" || arg == "--threads" ||
               arg == "--timezone" || arg == "--web") {
      options.emplace_back(arg, value);
    } else {
      throw ConfigError("unknown option " + arg + " (see --help)");
    }
  }
  if (!configFile.empty()) config.LoadFile(configFile);
  config.LoadEnvironment();
  // Replayed in the order given, so the last of several equal options wins.
  for (const auto& [name, value] : options) {
    if (name == "--listen") config.SetListen(value);
    if (name == "--db") config.db = value;
    if (name == "--app-id") config.appId = value;
    if (name == "--web") config.webDir = value;
    if (name == "--threads") config.threads = ToInt(value, "--threads");
    if (name == "--timezone") {
      CheckZone(value);
      config.timezone = value;
    }
  }
  // The checks run on the merged result, since a value from the file may have been replaced by the
  // environment or an option.
  if (config.appId.empty()) throw ConfigError("the application id must not be empty");
  if (config.threads < 1) throw ConfigError("threads must be at least 1");
  if (config.http.eventThreads < 1) throw ConfigError("http.event_threads must be at least 1");
  // Unlike the rate limits, zero does not mean unlimited for these bounds and is refused.
  if (config.http.maxConnections < 1 || config.http.maxConnectionsPerIp < 1 || config.http.maxRequestsPerConnection < 1) {
    throw ConfigError("http.max_connections, max_connections_per_ip and max_requests_per_connection must be at least 1");
  }
  // The two differ only when exactly one path is set; both empty is accepted, as is both set.
  if (config.tlsCert.empty() != config.tlsKey.empty()) throw ConfigError("TLS needs both tls_cert and tls_key");
  config.CheckVerification();
  return config;
}

std::string ServerConfig::Usage() {
  return "usage: ringwash-server [options]\n"
         "  --listen HOST:PORT   address to serve (default 127.0.0.1:8642; port 0 = any free port)\n"
         "  --db URL             sqlite:PATH (default sqlite:./ringwash-ranking.db) or postgresql://...\n"
         "  --app-id ID          the application id clients must send (default \"ringwash\")\n"
         "  --threads N          worker threads that run requests (default 16)\n"
         "  --timezone ZONE      zone of the server's date: UTC, +09:00 or Asia/Tokyo (default UTC)\n"
         "  --web DIR            also serve the game's web build from DIR at / (the API stays at /parse)\n"
         "  --config FILE        TOML settings file (see docs/server.md)\n"
         "Environment: RINGWASH_CONFIG, RINGWASH_LISTEN, RINGWASH_DB, RINGWASH_APP_ID, RINGWASH_THREADS,\n"
         "RINGWASH_TIMEZONE, RINGWASH_ACCESS_LOG, RINGWASH_WEB. PostgreSQL also reads PGPASSWORD and ~/.pgpass.\n";
}

std::string ServerConfig::RedactedDb(const std::string& db) {
  static const std::regex kUserInfo(R"(^(postgres(?:ql)?://[^:/@]*):[^@]*@)");
  // Covers a password given as a parameter; the match ends at a space or an ampersand, so
  // password=pw&sslmode=require becomes password=***&sslmode=require.
  static const std::regex kPasswordKey(R"((password=)[^ &]*)");
  return std::regex_replace(std::regex_replace(db, kUserInfo, "$1:***@"), kPasswordKey, "$1***");
}

}  // namespace rw
