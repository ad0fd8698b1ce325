// ServerProcess: the server started through ServerChildProcess with its own settings file, the
// Parse client, and the PostgreSQL cluster run as the "postgres" user when the tests run as root.
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rw::test {

namespace {

using nlohmann::json;

// RINGWASH_BIN names the directory that holds the binary, not the binary itself. Without it the
// path is relative, so the tests must run from the directory that contains build/bin.
std::string BinaryPath() {
  const char* dir = std::getenv("RINGWASH_BIN");
  return std::string(dir ? dir : "build/bin") + "/ringwash-server";
}

// Binding to port 0 lets the kernel pick an unused port, and getsockname reads the choice back.
// The socket is closed before returning, so the number is not reserved for the caller.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Returns the raw status of std::system, so callers only compare it with 0. The command passes
// through a shell, which the redirections in the callers' strings rely on.
int Run(const std::string& command) { return std::system(command.c_str()); }

// A file that is missing or cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

ParseApi::ParseApi(int port, std::string appId) : _client("127.0.0.1", port), _appId(std::move(appId)) {
  _client.set_tcp_nodelay(true);
  _client.set_keep_alive(true);
  _client.set_read_timeout(30, 0);
}

// An empty token sends no session header at all. Use Raw to leave out the application id or to
// choose other headers.
Reply ParseApi::Send(const std::string& method, const std::string& path, const std::string& body,
                     const std::string& token) {
  httplib::Headers headers = {{"X-Parse-Application-Id", _appId}};
  if (!token.empty()) headers.emplace("X-Parse-Session-Token", token);
  return Raw(method, path, headers, body);
}

Reply ParseApi::Raw(const std::string& method, const std::string& path, const httplib::Headers& headers,
                    const std::string& body, const std::string& contentType) {
  httplib::Result result = method == "GET"    ? _client.Get(path, headers)
                           : method == "POST" ? _client.Post(path, headers, body, contentType.c_str())
                                              : _client.Put(path, headers, body, contentType.c_str());
  if (!result) return Reply{-1, json(httplib::to_string(result.error())), {}, ""};
  return Reply{result->status, json::parse(result->body, nullptr, false), result->headers, result->body};
}

Reply ParseApi::Upload(const std::string& name, const std::string& bytes, const std::string& token) {
  return Raw("POST", "/parse/files/" + name, {{"X-Parse-Application-Id", _appId}, {"X-Parse-Session-Token", token}},
             bytes, "application/octet-stream");
}

Reply ParseApi::Get(const std::string& path, const httplib::Params& params, const std::string& token) {
  return Send("GET", params.empty() ? path : path + "?" + httplib::detail::params_to_query_str(params), "", token);
}

Reply ParseApi::Post(const std::string& path, const json& body, const std::string& token) {
  return Send("POST", path, body.dump(), token);
}

Reply ParseApi::Put(const std::string& path, const json& body, const std::string& token) {
  return Send("PUT", path, body.dump(), token);
}

std::string ParseApi::SignUp(const std::string& username, const std::string& password) {
  const Reply reply = Post("/parse/users", {{"username", username}, {"password", password}});
  if (reply.status != 201) throw std::runtime_error("sign-up of " + username + " failed: " + reply.body.dump());
  return reply.body["sessionToken"];
}

// The credentials travel as query parameters of a GET, and success is 200, where a sign-up answers
// 201.
std::string ParseApi::LogIn(const std::string& username, const std::string& password) {
  const Reply reply = Get("/parse/login", {{"username", username}, {"password", password}});
  if (reply.status != 200) throw std::runtime_error("login of " + username + " failed: " + reply.body.dump());
  return reply.body["sessionToken"];
}

// Sorting by descending "today" with a limit of 1 yields the newest Date row. The status is tested
// before "results" because an error reply need not have that key.
std::string ParseApi::Today() {
  const Reply reply = Get("/parse/classes/Date", {{"order", "-today"}, {"limit", "1"}});
  if (reply.status != 200 || reply.body["results"].empty()) throw std::runtime_error("no Date: " + reply.body.dump());
  return reply.body["results"][0]["today"];
}

// mkdtemp overwrites the six X characters in place, so the pattern string itself becomes the
// result. The caller has to remove the directory.
std::string ServerProcess::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rw-server-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string ServerProcess::TestSettings(const std::string& topLevel, const std::string& rateLimits,
                                        const std::string& tables) {
  return "password_hash = \"minimal\"\n" + topLevel + "\n[rate_limits]\n" +
         (rateLimits.empty() ? "signup_per_ip = 0\nlogin_per_ip = 0\nlogin_per_user = 0\nscore_per_ip = 0\nscore_per_user = 0\n"
                             : rateLimits) +
         tables;
}

ServerProcess::ServerProcess(const std::string& db, const std::string& settings, const std::vector<std::string>& options)
    : _dir(TempDir()) {
  const std::string config = _dir + "/server.toml";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // child reads it. The two fixed keys precede `settings`, which may open a table.
  std::ofstream(config) << "access_log = \"" << _dir << "/access.log\"\nthreads = 32\n" << settings;
  // Port 0 lets the system choose; the real number comes from the child process once it listens.
  std::vector<std::string> args = {"--config", config, "--db", db, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), options.begin(), options.end());
  if (!_process.Start(BinaryPath(), args, _dir + "/stderr.log", false)) {
    // Log() reads a file inside _dir, so the message has to be built before the directory is
    // removed.
    const std::string reason = "the server did not start: " + _process.FirstLine() + "\n" + Log();
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);  // no destructor runs after a throwing constructor
    throw std::runtime_error(reason);
  }
  _port = _process.Port();
}

// A server already ended by Kill or Terminate is not signalled again. It has to be down before its
// directory goes, and the error_code overload keeps the removal from throwing here.
ServerProcess::~ServerProcess() {
  if (_process.Running()) Terminate();
  std::error_code ignored;
  std::filesystem::remove_all(_dir, ignored);
}

void ServerProcess::Kill() { _process.Stop(SIGKILL); }

int ServerProcess::Terminate() { return _process.Stop(SIGTERM); }

std::string ServerProcess::Log() const { return ReadText(_dir + "/stderr.log"); }

std::string ServerProcess::AccessLog() const { return ReadText(_dir + "/access.log"); }

// Passes no settings file. If the server starts after all, it is stopped so that it does not
// outlive the call, and the exit status is the one read after that stop.
FailedStart ServerProcess::StartExpectingFailure(const std::vector<std::string>& options) {
  const std::string dir = TempDir();
  std::vector<std::string> args = {"--db", "sqlite:" + dir + "/ranking.db", "--listen", "127.0.0.1:0"};
  args.insert(args.end(), options.begin(), options.end());
  ServerChildProcess process;
  FailedStart result;
  result.started = process.Start(BinaryPath(), args, dir + "/stderr.log", false);
  if (result.started) process.Stop(SIGTERM);
  result.exitStatus = process.ExitStatus();
  result.errors = ReadText(dir + "/stderr.log");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}

namespace {

// Stops the shared cluster when the test program ends.
class ClusterEnvironment : public ::testing::Environment {
public:
  void TearDown() override { PostgresCluster::Shared().Stop(); }
};

// The initialiser registers the environment before main runs, and GoogleTest takes ownership of
// the object. The variable itself is not read.
const auto* s_clusterEnvironment = ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

}  // namespace

PostgresCluster& PostgresCluster::Shared() {
  static PostgresCluster s_cluster;
  return s_cluster;
}

PostgresCluster::PostgresCluster() = default;

std::string PostgresCluster::NewDatabase() {
  if (!_running) {
    const std::string bin = "/usr/lib/postgresql/15/bin";
    _dir = ServerProcess::TempDir();
    std::string asUser;
    if (geteuid() == 0) {
      // PostgreSQL refuses to run as root.
      const passwd* postgres = getpwnam("postgres");
      if (!postgres) throw std::runtime_error("no postgres user: is the postgresql package installed?");
      if (chown(_dir.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) throw std::runtime_error("chown failed");
      asUser = "runuser -u postgres -- ";
    }
    const std::string data = _dir + "/data";
    if (Run(asUser + bin + "/initdb -D " + data + " -A trust -U rw -E UTF8 --no-sync >" + _dir + "/initdb.log 2>&1") != 0) {
      // The log goes into the message: the folder goes (as root, the postgres user must reach TMPDIR).
      const std::string log = ReadText(_dir + "/initdb.log");
      std::error_code ignored;
      std::filesystem::remove_all(_dir, ignored);
      throw std::runtime_error("initdb failed in " + _dir + ":\n" + log);
    }
    // Another program may take the free port before PostgreSQL binds it; then try another.
    for (int attempt = 0; attempt < 3 && !_running; ++attempt) {
      _port = FreePort();
      const std::string options = "-p " + std::to_string(_port) + " -k " + _dir + " -c listen_addresses=127.0.0.1";
      _running = Run(asUser + bin + "/pg_ctl -D " + data + " -o '" + options + "' -l " + _dir +
                     "/server.log -w start >/dev/null") == 0;
    }
    if (!_running) throw std::runtime_error("pg_ctl start failed; see " + _dir + "/server.log");
  }
  const std::string base = "postgresql://rw@127.0.0.1:" + std::to_string(_port) + "/";
  const std::string name = "t" + std::to_string(++_databases);
  PGconn* conn = PQconnectdb((base + "postgres").c_str());
  PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + message);
  return base + name;
}

// The SQL may hold several statements. For PostgreSQL, PQexec reports the result of the last one
// it ran, which is the failing one if any fails.
void ExecSql(const std::string& db, const std::string& sql) {
  if (db.starts_with("sqlite:")) {
    sqlite3* handle = nullptr;
    const bool opened = sqlite3_open(db.substr(7).c_str(), &handle) == SQLITE_OK;
    char* error = nullptr;
    const bool ran = opened && sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    // Copied into a string before the buffer is freed and the handle closed. The handle is null
    // only when SQLite could not allocate it; other failed opens still return one that must be
    // closed.
    const std::string message = error ? error : (handle ? sqlite3_errmsg(handle) : "out of memory");
    sqlite3_free(error);
    sqlite3_close(handle);
    if (!ran) throw std::runtime_error("SQLite: " + message);
    return;
  }
  PGconn* conn = PQconnectdb(db.c_str());
  PGresult* result = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("PostgreSQL: " + message);
}

// Needs a cluster that NewDatabase has started. pg_ctl reuses the options of the previous start,
// so the port and the addresses already handed out stay valid.
void PostgresCluster::Restart() {
  const std::string asUser = geteuid() == 0 ? "runuser -u postgres -- " : "";
  if (Run(asUser + "/usr/lib/postgresql/15/bin/pg_ctl -D " + _dir + "/data -m fast -w restart >/dev/null 2>&1") != 0) {
    throw std::runtime_error("pg_ctl restart failed; see " + _dir + "/server.log");
  }
}

// Does nothing if no cluster runs, so repeated calls are harmless. Waiting for the shutdown keeps
// the data directory from being removed under a live server.
void PostgresCluster::Stop() {
  if (!_running) return;
  const std::string asUser = geteuid() == 0 ? "runuser -u postgres -- " : "";
  Run(asUser + "/usr/lib/postgresql/15/bin/pg_ctl -D " + _dir + "/data -m fast -w stop >/dev/null 2>&1");
  std::error_code ignored;
  std::filesystem::remove_all(_dir, ignored);
  _running = false;
}

}  // namespace rw::test
