// RankingServer: routes of the Parse REST subset, the checks on every write, the "Date" keeper, and
// the web build handed to StaticFiles.
#include "RankingServer.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include <nlohmann/json.hpp>

#include "AccessLog.h"
#include "ClassQuery.h"
#include "CorsPolicy.h"
#include "HttpMessage.h"
#include "HttpServer.h"
#include "Credentials.h"
#include "names/NameRules.h"
#include "ParseBatch.h"
#include "ParseEnvelope.h"
#include "ParseFiles.h"
#include "ParseError.h"
#include "RankingStore.h"
#include "RateLimiter.h"
#include "ResultCache.h"
#include "ServerDate.h"
#include "StaticFiles.h"
#include "VerifiedRuns.h"

namespace rw {

namespace {

using nlohmann::json;

// Dispatch applies this after the body has arrived, to every API path but the files. The HTTP
// layer's own cap is larger, as Start sizes it for uploads.
constexpr size_t kMaxBodyBytes = 16 * 1024;
// Counted in bytes, not characters: 256 ASCII letters fit, or 64 characters of four bytes each.
constexpr size_t kMaxPasswordBytes = 256;
// CheckedUserFields spells this number out in its error text, so both change together.
constexpr size_t kMaxFieldBytes = 256;
// Both bounds are inclusive, and CreateObject repeats them in its error text.
constexpr std::int64_t kMinScore = 1;
constexpr std::int64_t kMaxScore = 1'000'000'000;
constexpr const char* kAclKey = "ACL";  // sent by some Parse SDKs; this server has fixed permissions

void SendJson(HttpResponse& res, int status, const json& body) {
  res.status = status;
  // Invalid UTF-8 is replaced rather than thrown on: answers can echo names taken from the
  // request, and a throw here would lose the answer being built.
  res.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// The ParseError carries both numbers: the HTTP status for the response line and Parse's own code
// for the body.
void SendError(HttpResponse& res, const ParseError& error) {
  SendJson(res, error.HttpStatus(), {{"code", error.Code()}, {"error", error.what()}});
}

// With exceptions off, a syntax error yields a discarded value. An empty body fails too, so a
// handler that allows none must test for it first. Arrays and plain values are refused, so callers
// can use the result as an object at once.
json ParseBody(const HttpRequest& req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) throw ParseError(ParseError::kInvalidJson, "invalid JSON");
  return body;
}

// Only for the age of cached answers. This clock does not jump when the system time is corrected,
// ignores fakeTime, and must not be compared with NowMs.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// While runs are verified, the boards' finds see only scores with a run.
ClassQuery ParsedQuery(const HttpRequest& req, const ClassSchema& schema, bool runsVerified) {
  // AnswerOnLoop and FindObjects both build their query here, so one request gives the same cache
  // key on the event loop and in a worker.
  ClassQuery query = ClassQuery::Parse(schema, req.Param("where"), req.Param("order"), req.Param("limit"),
                                       req.Param("skip"), req.Param("count"));
  // Set by the server after parsing and not read from a parameter, so a client cannot ask for the
  // scores without a run.
  query.withRunOnly = runsVerified && &schema == &ClassSchema::Score();
  return query;
}

// The slash matters: "/parse" and "/parse/users" are API paths, while "/parser.js" is left to the
// web build.
bool IsApiPath(const std::string& path) { return path == "/parse" || path.starts_with("/parse/"); }

constexpr std::string_view kFilesPath = "/parse/files/";

// Fields a row leaves empty (no run, no ticket) are left out, as Parse leaves out unset fields.
json RowJson(const StoredRow& row, const ClassSchema& schema, const ParseFiles& files) {
  json object = {{"objectId", row.objectId}};
  const auto fields = schema.DataFields();
  // values[i] belongs to fields[i]: a row's values must come in the order of DataFields.
  for (size_t i = 0; i < fields.size(); ++i) {
    // Null when the value is not text, so numbers skip the emptiness test below.
    const auto* text = std::get_if<std::string>(&row.values[i]);
    // Other empty texts stay in the answer; only files and the ticket use an empty text to mean
    // unset.
    if (text && text->empty() && (fields[i]->type == ClassField::Type::File || fields[i]->name == "ticket")) continue;
    if (fields[i]->type == ClassField::Type::File) {
      // A File field must hold its name as text, as the pointer is used here without a test.
      object[fields[i]->name] = files.FileJson(*text);
      continue;
    }
    // visit hands over the value in its own type, so a number stays a JSON number instead of
    // becoming a string.
    std::visit([&](const auto& value) { object[fields[i]->name] = value; }, row.values[i]);
  }
  object["createdAt"] = ServerDate::IsoTime(row.createdAt);
  object["updatedAt"] = ServerDate::IsoTime(row.updatedAt);
  return object;
}

}  // namespace

// The server's state and handlers. Start builds the parts in order of need and opens the port
// last. A request then enters through AnswerOnLoop or Answer; Answer passes API calls to Dispatch,
// which unwraps envelopes, and on to Route, which checks the application id and picks a handler
// wrapped by Guarded. Handlers report failure by throwing, and Guarded turns that into an answer.
// Requests run on several threads, so what they share is either fixed before Listen or guarded.
class RankingServer::Impl {
public:
  // _cors reads the member _config, as the parameter has been moved from by then. This needs
  // _config to be declared before _cors.
  explicit Impl(ServerConfig config)
      : _config(std::move(config)), _cors(_config.allowOrigins) {}

  int Start();
  void Stop();

private:
  void StartVerification();
  // The token is the text the client sent: LogOut hashes it again to find the session, and Me
  // returns it. The store is given only its hash.
  struct Caller {
    UserRecord user;
    std::string token;
  };

  // A fakeTime stands still, in seconds, and sets the clock for days and rate limits alike.
  // Request durations and cache ages use the steady clock instead.
  std::int64_t NowSeconds() const {
    if (_config.fakeTime) return *_config.fakeTime;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  std::int64_t NowMs() const {
    // Scaled from the same setting as NowSeconds, so both clocks agree: a fakeTime of 1700 gives
    // 1700000 here.
    if (_config.fakeTime) return *_config.fakeTime * 1000;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  std::string ClientIp(const HttpRequest& req) const;
  void Limit(const char* action, const std::string& who, int perMinute);
  void EnsureToday();
  std::optional<Caller> OptionalCaller(const HttpRequest& req);
  Caller RequireCaller(const HttpRequest& req, int missingCode, const std::string& missingMessage);
  std::string OpenSession(const UserRecord& user);
  json UserJson(const UserRecord& user, bool withPrivateFields) const;
  json CheckedUserFields(const json& body, json fields, bool isSignUp) const;

  void Routes(HttpRouter& server);
  void Answer(HttpRequest& req, HttpResponse& res);
  bool AnswerOnLoop(const HttpRequest& req, HttpResponse& res);
  void Complete(const HttpRequest& req, HttpResponse& res);
  void Refuse(int status, const std::string& ip, HttpResponse& res);
  HttpHandler Guarded(HttpHandler handler);
  void Dispatch(HttpRequest& req, HttpResponse& res);
  void Route(HttpRequest& req, HttpResponse& res);
  void Batch(const HttpRequest& req, HttpResponse& res);
  void SignUp(const HttpRequest& req, HttpResponse& res);
  void LogIn(const HttpRequest& req, HttpResponse& res);
  void LogOut(const HttpRequest& req, HttpResponse& res);
  void Me(const HttpRequest& req, HttpResponse& res);
  void GetUser(const HttpRequest& req, HttpResponse& res);
  void UpdateUser(const HttpRequest& req, HttpResponse& res);
  void FindObjects(const HttpRequest& req, HttpResponse& res);
  void GetObject(const HttpRequest& req, HttpResponse& res);
  void CreateObject(const HttpRequest& req, HttpResponse& res);
  void CallFunction(const HttpRequest& req, HttpResponse& res);
  void UploadFile(const HttpRequest& req, HttpResponse& res);
  void DownloadFile(const HttpRequest& req, HttpResponse& res);
  void ServeStatic(const HttpRequest& req, HttpResponse& res) const;
  void AccessLine(const HttpRequest& req, HttpResponse& res);

  // Not changed after construction, so all threads read it without a lock.
  ServerConfig _config;
  CorsPolicy _cors;
  std::optional<ServerDate> _date;   // made by Start, which reports bad settings
  std::unique_ptr<AccessLog> _log;
  RateLimiter _limiter;
  std::unique_ptr<RankingStore> _store;
  std::unique_ptr<ResultCache> _cache;
  std::unique_ptr<StaticFiles> _web;  // null unless a web build is served
  std::unique_ptr<ParseFiles> _files;
  std::unique_ptr<VerifiedRuns> _runs;  // null while runs are not verified
  // Filled by Routes before the port opens; requests then only look routes up.
  HttpRouter _routes;
  // Null until Start has built everything the callbacks use, and null again after Stop.
  std::unique_ptr<HttpServer> _http;

  // Guards _lastToday, and is held during the store's writes: a second caller on a new day waits
  // until the day's object exists.
  std::mutex _todayLock;
  std::string _lastToday;
  std::thread _dateKeeper;
  // Guards _stopping, and is what the date keeper sleeps on.
  std::mutex _stopLock;
  std::condition_variable _stopSignal;
  // Never set back to false, so a stopped server is not to be started again.
  bool _stopping = false;
};

int RankingServer::Impl::Start() {
  try {
    // A bad time zone surfaces as invalid_argument and is passed on as runtime_error, the type
    // StartVerification throws as well.
    _date.emplace(_config.timezone);
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(error.what());
  }
  if (!_config.webDir.empty()) _web = std::make_unique<StaticFiles>(_config.webDir);
  _log = std::make_unique<AccessLog>(_config.accessLog);
  // Comes before the port opens, so no handler can hash a password or make a token first.
  Credentials::Init();
  _store = RankingStore::Open(_config.db, _config.queryTimeoutMs);
  // Where marks can miss a write committed out of order, an answer is trusted for a second only.
  _cache = std::make_unique<ResultCache>(_store->MarksFollowCommitOrder() ? 0 : 1000);
  // Needs _date and _store. A store that fails here stops the start, while the same failure later
  // is only logged by the date keeper.
  EnsureToday();
  _files = std::make_unique<ParseFiles>(*_store, _config.appId, static_cast<size_t>(_config.files.maxBytes),
                                        _config.files.publicUrl);
  // Decided before the port opens: handlers read _runs without a lock and take null to mean that
  // runs are not verified.
  if (_config.verification.enabled) StartVerification();

  Routes(_routes);
  // The body cap must hold the largest file after base64 has made 4 bytes of every 3, plus the
  // envelope around it. With maxBytes at 300000 that is 300000 / 3 * 4 + 16384 = 416384 bytes.
  HttpLimits limits;
  // Uploads, raw or as base64 in an envelope; JSON stays small.
  limits.maxBodyBytes = std::max(kMaxBodyBytes, static_cast<size_t>(_config.files.maxBytes) / 3 * 4 + kMaxBodyBytes);
  limits.headerTimeout = std::chrono::milliseconds(_config.http.headerTimeoutMs);
  limits.bodyTimeout = std::chrono::milliseconds(_config.http.bodyTimeoutMs);
  limits.keepAliveTimeout = std::chrono::milliseconds(_config.http.keepAliveTimeoutMs);
  limits.maxRequestsPerConnection = _config.http.maxRequestsPerConnection;
  limits.maxConnections = _config.http.maxConnections;
  limits.maxConnectionsPerAddress = _config.http.maxConnectionsPerIp;
  limits.eventThreads = _config.http.eventThreads;
  limits.workerThreads = _config.threads;
  // The callbacks hold a bare this, so the HttpServer must be gone before the rest of Impl; Stop
  // sees to that.
  _http = std::make_unique<HttpServer>(
      limits, [this](HttpRequest& req, HttpResponse& res) { Answer(req, res); },
      [this](int status, const std::string& ip, HttpResponse& res) { Refuse(status, ip, res); }, _config.tlsCert,
      _config.tlsKey);
  // Both hooks are set before Listen, so the first connection already finds them.
  _http->AnswerOnLoop([this](const HttpRequest& req, HttpResponse& res) { return AnswerOnLoop(req, res); });
  _http->ReportCaps([this](const HttpCapReport& report) {
    _log->Write({{"event", "connection cap"},
                 {"refused", report.refused},
                 {"closed_idle", report.closedIdle},
                 {"open", report.open}});
  });
  // Last of the set-up, as requests may arrive from here on. The port logged and returned is the
  // one Listen reports, not the configured one.
  const int port = _http->Listen(_config.host, _config.port);

  // Looks once a second for a new day, so that the day's object is written even when no request
  // comes. EnsureToday returns early on all other rounds.
  _dateKeeper = std::thread([this] {
    std::unique_lock lock(_stopLock);
    // wait_for tests the flag before it sleeps, so a stop signalled while the lock was open below
    // is still seen. It returns false on a timeout, which runs the loop body, and true on a stop,
    // which ends the thread.
    while (!_stopSignal.wait_for(lock, std::chrono::seconds(1), [this] { return _stopping; })) {
      // Released during the store's work, so that Stop can set its flag without waiting for the
      // store.
      lock.unlock();
      try {
        EnsureToday();
      } catch (const std::exception& error) {
        // An exception leaving the thread would end the whole process. The day stays unmarked
        // after a failure, so the next round tries again.
        _log->Write({{"event", "date"}, {"error", error.what()}});
      }
      lock.lock();
    }
  });
  json started = {{"event", "started"},
                  {"listen", _config.host + ":" + std::to_string(port)},
                  {"db", ServerConfig::RedactedDb(_config.db)},
                  {"tls", !_config.tlsCert.empty()},
                  {"web", _config.webDir},
                  {"threads", _config.threads},
                  {"max_connections", _http->MaxConnections()},
                  {"descriptor_limit", HttpServer::DescriptorLimit()},
                  {"verification", _config.verification.enabled},
                  {"build_id", _config.buildId}};
  // A cap the descriptors cannot hold is lowered; the operator sees by how much.
  if (_http->MaxConnections() < _config.http.maxConnections) started["max_connections_asked"] = _config.http.maxConnections;
  _log->Write(std::move(started));
  return port;
}

// Turns the settings into a budget for one replay and a number of places for waiting submissions.
// An exception here ends Start before the port opens.
void RankingServer::Impl::StartVerification() {
  const auto& settings = _config.verification;
  VerifyBudget budget;
  budget.command = settings.command;
  if (budget.command.empty()) {
    // This very program re-plays, whatever becomes of its file while it runs.
    char self[4096];
    // readlink adds no end mark and returns the length, from which the string is built below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) throw std::runtime_error("cannot find this program for --verify; set verification.command");
    budget.command = {std::string(self, static_cast<size_t>(length)), "--verify"};
  }
  // The wall clock set below follows from this: 10 CPU seconds allow (10 * 2 + 1) * 1000 = 21000
  // ms.
  budget.cpuSeconds = settings.cpuSeconds;
  // Widened before the multiplication: 4096 MB make 4294967296 bytes, more than a 32-bit int
  // holds.
  budget.memoryBytes = static_cast<std::int64_t>(settings.memoryMb) * 1024 * 1024;
  // A busy machine shares its cores: the wall clock allows for that beyond the CPU budget.
  budget.wallMs = (settings.cpuSeconds * 2 + 1) * 1000;
  // Each submission holds a request worker until its verdict: half of them stay free for the boards.
  const int places = std::min(settings.workers + settings.queueSize, std::max(1, _config.threads / 2));
  // Workers take places first and the queue gets the rest. With 16 threads, 2 workers and a queue
  // of 16, places are min(18, 8) = 8: 2 workers and 6 waiting. With 8 threads and 4 workers there
  // are 4 places, and the queue gets none. A single thread still leaves one place.
  const int workers = std::min(settings.workers, places);
  _runs = std::make_unique<VerifiedRuns>(*_store, *_log, _config.buildId, std::move(budget), workers, places - workers);
}

// May be called more than once, and after a Start that failed. A second call returns at once, even
// while the first is still draining.
void RankingServer::Impl::Stop() {
  {
    std::lock_guard lock(_stopLock);
    if (_stopping) return;
    // Set under the lock, so the change cannot fall between the date keeper's test of the flag and
    // its sleep, which would lose the wake-up.
    _stopping = true;
  }
  _stopSignal.notify_all();
  // The thread uses the store and the log, so it must end before they do. It is not joinable if
  // Start failed before creating it.
  if (_dateKeeper.joinable()) _dateKeeper.join();
  if (!_http) return;  // never started serving
  // Requests under way get up to drainTimeoutMs to finish. The server is then destroyed while the
  // store, the cache and the log its callbacks use still exist.
  _http->Drain(std::chrono::milliseconds(_config.http.drainTimeoutMs));
  _http.reset();
  _log->Write({{"event", "stopped"}});
}

// The address that the rate limits count and the access log shows.
std::string RankingServer::Impl::ClientIp(const HttpRequest& req) const {
  // Without the setting the header is ignored, as any client could write an address of its choice
  // there and so pick its own rate limit.
  if (_config.trustForwardedFor && req.HasHeader("X-Forwarded-For")) {
    // The proxy appends the address it saw; earlier entries are the client's own claims.
    std::string chain = req.Header("X-Forwarded-For");
    // From "a, b, c" this takes " c", and the space goes below. Without a comma the whole header
    // is the entry.
    const size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    // An entry of spaces only gives npos, which erases all of it; the connection's own address is
    // then used.
    last.erase(0, last.find_first_not_of(' '));
    if (!last.empty()) return last;
  }
  return req.remoteAddress;
}

void RankingServer::Impl::Limit(const char* action, const std::string& who, int perMinute) {
  // The action is part of the key, so one address has separate counts for "signup" and "score-ip".
  // Handlers call this before the work it limits, as it throws instead of returning a verdict.
  if (!_limiter.Allow(std::string(action) + '|' + who, perMinute, NowSeconds())) {
    throw ParseError(ParseError::kRequestLimitExceeded, "Too many requests; try again later.");
  }
}

// Writes a "Date" object for the server's current day the first time that day is seen, and
// closes the days that can take no more scores.
void RankingServer::Impl::EnsureToday() {
  const auto moment = _date->At(NowSeconds());
  std::lock_guard lock(_todayLock);
  // The usual way out: the store is asked only when the day has changed.
  if (moment.today == _lastToday) return;
  _store->EnsureDate(moment.today, NowMs());
  // Yesterday is still open, as CreateObject takes its scores during the grace time; earlier days
  // can gain none. Only the first eight characters of the day are passed on.
  _store->SetFirstOpenDay(moment.yesterday.substr(0, 8));
  // Set last: if either store call throws, the day still counts as unseen and the next caller
  // repeats both.
  _lastToday = moment.today;
}

// Has three outcomes: nothing without a token, the caller with a good one, and an exception for an
// unknown or expired one. A stale token thus fails even where a session is optional, as in
// GetUser.
std::optional<RankingServer::Impl::Caller> RankingServer::Impl::OptionalCaller(const HttpRequest& req) {
  if (!req.HasHeader("X-Parse-Session-Token")) return std::nullopt;
  const std::string token = req.Header("X-Parse-Session-Token");
  const auto session = _store->FindSession(Credentials::HashToken(token));
  // A session is over at the very millisecond of expiresAt.
  if (!session || session->expiresAt <= NowMs()) {
    throw ParseError(ParseError::kInvalidSessionToken, "Invalid session token");
  }
  auto user = _store->FindUserById(session->userId);
  // A session whose user is not found is answered like a bad token.
  if (!user) throw ParseError(ParseError::kInvalidSessionToken, "Invalid session token");
  return Caller{std::move(*user), token};
}

RankingServer::Impl::Caller RankingServer::Impl::RequireCaller(const HttpRequest& req, int missingCode,
                                                               const std::string& missingMessage) {
  // missingCode covers only a request without a token; a bad token throws kInvalidSessionToken
  // from OptionalCaller, whatever the route asked for.
  auto caller = OptionalCaller(req);
  if (!caller) throw ParseError(missingCode, missingMessage);
  return std::move(*caller);
}

// Returns the token itself but stores only its hash, so this is the one moment at which it can be
// given to the client.
std::string RankingServer::Impl::OpenSession(const UserRecord& user) {
  const std::string token = Credentials::NewSessionToken();
  const std::int64_t now = NowMs();
  // The lifetime is set in seconds and stored in milliseconds: 3600 becomes 3600000.
  _store->CreateSession(Credentials::HashToken(token), user.objectId, now, now + _config.sessionLifetimeSeconds * 1000);
  return token;
}

json RankingServer::Impl::UserJson(const UserRecord& user, bool withPrivateFields) const {
  json object = {{"objectId", user.objectId},
                 {"username", user.username},
                 {"createdAt", ServerDate::IsoTime(user.createdAt)}};
  // updatedAt moves with every log-in count, so only the owner may see when they last played.
  if (withPrivateFields) {
    object["updatedAt"] = ServerDate::IsoTime(user.updatedAt);
    // Stored text that does not parse gives a discarded value, which is no object, so the user is
    // still answered without the custom fields.
    const json fields = json::parse(user.fieldsJson, nullptr, false);
    if (fields.is_object()) object.update(fields);
  }
  return object;
}

// The custom string fields of a sign-up or an update, merged into the stored ones.
json RankingServer::Impl::CheckedUserFields(const json& body, json fields, bool isSignUp) const {
  // Begins with the fields passed in, so those the body leaves out keep their values. The first
  // bad key throws, before the caller has stored anything.
  for (const auto& [key, value] : body.items()) {
    if (key == kAclKey || (isSignUp && (key == "username" || key == "password"))) continue;
    // Only names listed in the configuration may be written, so a new custom field needs a setting
    // and no code.
    if (std::find(_config.userFields.begin(), _config.userFields.end(), key) == _config.userFields.end()) {
      throw ParseError(ParseError::kOperationForbidden, "Permission denied for writing field " + key + " of users.");
    }
    // The type is tested first, as get_ref throws on a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxFieldBytes) {
      throw ParseError(ParseError::kValidationError, key + " must be a string of at most 256 bytes.");
    }
    fields[key] = value;
  }
  return fields;
}

// Wraps a handler so that its exceptions become answers. The handler is moved into the returned
// function, which Routes registers and which may run on several threads.
HttpHandler RankingServer::Impl::Guarded(HttpHandler handler) {
  return [this, handler = std::move(handler)](const HttpRequest& req, HttpResponse& res) {
    try {
      handler(req, res);
    } catch (const VerificationBusy& error) {
      // This catch must come before ParseError's: the busy error is itself passed on as a
      // ParseError, and the first catch that fits wins.
      res.SetHeader("Retry-After", std::to_string(VerificationBusy::kRetryAfterSeconds));
      SendError(res, error);
    } catch (const ParseError& error) {
      SendError(res, error);
    } catch (const QueryTimeout&) {
      SendError(res, ParseError(ParseError::kTimeout,
                                "The query took too long; order by -score within days, or by objectId."));
    } catch (const std::exception& error) {
      // The details go to the log only; the client gets a general text.
      _log->Write({{"event", "error"}, {"path", req.path}, {"error", error.what()}});
      SendError(res, ParseError(ParseError::kInternalServerError, "Internal server error."));
    }
  };
}

// Every request comes here: the web build, then the API with its CORS headers.
void RankingServer::Impl::Answer(HttpRequest& req, HttpResponse& res) {
  if (_web && !IsApiPath(req.path)) {
    ServeStatic(req, res);
  } else if (!IsApiPath(req.path)) {
    SendJson(res, 403, {{"error", "unauthorized"}});
  } else {
    // A preflight carries no application id, so Route would refuse it; it must be answered before
    // Dispatch.
    if (req.method == "OPTIONS") {
      res.status = 200;  // a browser's preflight: the CORS headers say it all
    } else {
      Dispatch(req, res);
    }
    // Runs after failures too: without the CORS headers a browser would hide the error from the
    // page's script.
    Complete(req, res);
    // Complete has set up the access line already, so the one below must not follow.
    return;
  }
  if (_log->Enabled()) AccessLine(req, res);
}

// The ranking's reads repeat: an answer still in the cache, and the health check, go out from the
// event loop without waiting for a worker. Anything that would ask the store, or fail, goes on.
bool RankingServer::Impl::AnswerOnLoop(const HttpRequest& req, HttpResponse& res) {
  constexpr std::string_view kClasses = "/parse/classes/";
  // Every return of false leaves the response untouched, as Answer then fills it from the start.
  if (req.method != "GET") return false;
  if (req.path == "/parse/health") {
    SendJson(res, 200, {{"status", "ok"}});
  } else {
    // Requests answered here never reach Route, so its application id check is repeated. A wrong
    // id goes on to a worker, which sends the 403.
    if (!req.path.starts_with(kClasses) || !Credentials::SameText(req.Header("X-Parse-Application-Id"), _config.appId)) {
      return false;
    }
    const ClassSchema* schema = ClassSchema::Find(std::string_view(req.path).substr(kClasses.size()));
    // The Date class may have to write today's object first.
    if (!schema || schema == &ClassSchema::Date()) return false;
    // Empty when the store has no mark without asking the database; the event loop must not wait
    // for that, as its other connections would wait too.
    const auto mark = _store->ChangeMarkAtHand(*schema);
    if (!mark) return false;
    std::optional<std::string> cached;
    try {
      // Uses the key and kind of mark that FindObjects stores answers under, but only looks:
      // nothing is made on a miss.
      cached = _cache->Get(ParsedQuery(req, *schema, _runs != nullptr).CacheKey(), *mark, SteadyMs());
    } catch (const std::exception&) {
      return false;  // the worker answers it, with the error
    }
    if (!cached) return false;
    res.SetContent(std::move(*cached), "application/json");
  }
  Complete(req, res);
  return true;
}

// What every API answer carries, and its access line.
void RankingServer::Impl::Complete(const HttpRequest& req, HttpResponse& res) {
  for (const auto& [name, value] : _cors.For(req.Header("Origin"))) res.SetHeader(name, value);
  // Tested first so that no line is built when nothing would be written.
  if (_log->Enabled()) AccessLine(req, res);
}

// What the HTTP layer answers by itself, in the handlers' form.
void RankingServer::Impl::Refuse(int status, const std::string& ip, HttpResponse& res) {
  const char* message = status == 413   ? "Request body too large."
                        : status == 431 ? "Request header too large."
                        : status == 408 ? "Request timed out."
                        : status == 503 ? "Too many connections; try again later."
                        : status == 500 ? "Internal server error."
                                        : "Bad request.";
  // Only the two size limits count as the client's invalid data; timeouts, full servers and other
  // statuses share the internal error code.
  const int code = status == 413 || status == 431 ? ParseError::kValidationError : ParseError::kInternalServerError;
  SendJson(res, status, {{"code", code}, {"error", message}});
  // A cap's refusals come in floods: they are summed up once a second instead (ReportCaps).
  if (status != 503) _log->Write({{"event", "refused"}, {"ip", ip}, {"status", status}});
}

void RankingServer::Impl::Routes(HttpRouter& server) {
  // Makes a guarded handler from a member function, so every handler bound this way can throw.
  const auto bind = [this](auto method) { return Guarded([this, method](auto& req, auto& res) { (this->*method)(req, res); }); };
  server.Add("GET", "/parse/health", [](const HttpRequest&, HttpResponse& res) { SendJson(res, 200, {{"status", "ok"}}); });
  server.Add("POST", "/parse/users", bind(&Impl::SignUp));
  // "me" also fits the id pattern of the next route, so the exact path is added before it.
  server.Add("GET", "/parse/users/me", bind(&Impl::Me));
  server.Add("GET", R"(/parse/users/([A-Za-z0-9]+))", bind(&Impl::GetUser));
  server.Add("PUT", R"(/parse/users/([A-Za-z0-9]+))", bind(&Impl::UpdateUser));
  // The SDKs save and fetch a user through its class, as Parse allows.
  server.Add("POST", "/parse/classes/_User", bind(&Impl::SignUp));
  // The general class patterns further down also match "_User", so these routes are added ahead of
  // them.
  server.Add("GET", R"(/parse/classes/_User/([A-Za-z0-9]+))", bind(&Impl::GetUser));
  server.Add("PUT", R"(/parse/classes/_User/([A-Za-z0-9]+))", bind(&Impl::UpdateUser));
  server.Add("GET", "/parse/login", bind(&Impl::LogIn));
  server.Add("POST", "/parse/login", bind(&Impl::LogIn));
  server.Add("POST", "/parse/logout", bind(&Impl::LogOut));
  server.Add("POST", "/parse/batch", bind(&Impl::Batch));
  server.Add("POST", R"(/parse/functions/([^/]+))", bind(&Impl::CallFunction));
  server.Add("POST", R"(/parse/files/([^/]+))", bind(&Impl::UploadFile));
  server.Add("GET", R"(/parse/files/([^/]+)/([^/]+))", bind(&Impl::DownloadFile));
  server.Add("GET", R"(/parse/classes/([A-Za-z_][A-Za-z0-9_]*))", bind(&Impl::FindObjects));
  server.Add("POST", R"(/parse/classes/([A-Za-z_][A-Za-z0-9_]*))", bind(&Impl::CreateObject));
  server.Add("GET", R"(/parse/classes/([A-Za-z_][A-Za-z0-9_]*)/([A-Za-z0-9]+))", bind(&Impl::GetObject));
  // Gives changes and deletions Parse's permission error; without these routes they would end as
  // 404. The PUT pattern also matches a "_User" object, whose own route is added above.
  const auto forbidden = Guarded([](const HttpRequest&, HttpResponse&) {
    throw ParseError(ParseError::kOperationForbidden, "Permission denied: objects cannot be changed or deleted.");
  });
  server.Add("PUT", R"(/parse/classes/.*)", forbidden);
  server.Add("DELETE", R"(/parse/classes/.*)", forbidden);
  server.Add("DELETE", R"(/parse/users/.*)", forbidden);
}

// A Parse JavaScript SDK call arrives as a POST envelope; it is routed as the request it stands for.
void RankingServer::Impl::Dispatch(HttpRequest& req, HttpResponse& res) {
  // A file's body is its bytes: never an envelope, and the only body that may be large.
  const bool isFile = req.path.starts_with(kFilesPath);
  // The HTTP layer lets through bodies as large as an upload, so the small limit for JSON is
  // enforced here.
  if (!isFile && req.body.size() > kMaxBodyBytes) {
    SendJson(res, 413, {{"code", ParseError::kValidationError}, {"error", "Request body too large."}});
    return;
  }
  // A raw upload is never read as an envelope (whatever its bytes): the JavaScript SDKs send a
  // file as base64 in one, without the id header.
  const bool hasAppId = req.HasHeader("X-Parse-Application-Id");
  std::optional<ParseCall> call;
  // Guarded only wraps the handlers further on, so a bad envelope must be caught here.
  try {
    // Other paths are always offered to the decoder; a file path only when the id header is
    // absent.
    if (!isFile || !hasAppId) call = ParseEnvelope::Decode(req.method, hasAppId, req.body);
    // The envelope of a file still holds base64 inside JSON; from here on the body is the same as
    // in a raw upload.
    if (isFile && call) call->body = ParseFiles::FromEnvelope(call->body);
  } catch (const ParseError& error) {
    SendError(res, error);
    return;
  }
  if (call) {
    // An envelope sent as POST can stand for a GET or PUT, and the routes are chosen by this
    // method.
    req.method = call->method;
    req.body = std::move(call->body);
    for (const auto& [name, value] : call->headers) {
      // emplace alone would leave a header of the same name in place, and the envelope's value has
      // to win. The parameters below follow the same rule.
      req.headers.erase(name);
      req.headers.emplace(name, value);
    }
    for (const auto& [name, value] : call->params) {
      req.params.erase(name);
      req.params.emplace(name, value);
    }
  }
  Route(req, res);
}

void RankingServer::Impl::Route(HttpRequest& req, HttpResponse& res) {
  // Downloads are public: a file's URL is all a player's browser needs.
  const bool isPublic = req.path == "/parse/health" || (req.method == "GET" && req.path.starts_with(kFilesPath));
  // Batch enters here too, so each of its requests passes this check with the headers of the outer
  // one.
  if (!isPublic && !Credentials::SameText(req.Header("X-Parse-Application-Id"), _config.appId)) {
    SendJson(res, 403, {{"error", "unauthorized"}});
  } else if (!_routes.Dispatch(req, res)) {
    SendJson(res, 404, {{"code", ParseError::kInvalidClassName}, {"error", "Not found."}});
  }
}

// Each request of the batch is routed like one of its own, with the batch's headers and address.
void RankingServer::Impl::Batch(const HttpRequest& req, HttpResponse& res) {
  // A handler's failure becomes its own reply through Guarded, so it does not stop the requests
  // after it. Only status and body are kept; headers such as Location are dropped.
  const json results = ParseBatch::Run(req.body, [&](const ParseBatch::Request& request) {
    HttpRequest one;
    one.method = request.method;
    one.target = request.path;
    one.path = request.path;
    one.body = request.body;
    // The session token comes along in these, and together with the address below makes each inner
    // request count against the same rate limits as a single one.
    one.headers = req.headers;
    one.remoteAddress = req.remoteAddress;
    for (const auto& [name, value] : request.params) one.params.emplace(name, value);
    HttpResponse answer;
    // Goes to Route and not Dispatch, so an inner body is not read as an envelope, and the batch
    // gets one access line as a whole.
    Route(one, answer);
    return ParseBatch::Reply{answer.status, answer.body};
  });
  SendJson(res, 200, results);
}

// StaticFiles decides, this copies its answer out.
void RankingServer::Impl::ServeStatic(const HttpRequest& req, HttpResponse& res) const {
  const std::string acceptEncoding = req.Header("Accept-Encoding");
  const std::string ifNoneMatch = req.Header("If-None-Match");
  const std::string ifModifiedSince = req.Header("If-Modified-Since");
  const StaticReply reply = _web->Resolve({req.method, req.target, acceptEncoding, ifNoneMatch, ifModifiedSince});
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.SetHeader(name, value);
  if (reply.file) {
    // The body is read piece by piece after this method has returned, so the callback holds its
    // own handle to the file instead of the local reply.
    res.SetSource(reply.length, reply.contentType, [file = reply.file](std::uint64_t offset, char* buffer, size_t size) {
      return file->Read(offset, buffer, size);
    });
  } else if (reply.status != 304) {
    // A 304 has no body: the browser keeps using its copy.
    res.SetContent(reply.text, reply.contentType);
  }
}

// Written once the answer is out, with what of its body was sent: a download cut part-way says so.
void RankingServer::Impl::AccessLine(const HttpRequest& req, HttpResponse& res) {
  // Copies what it needs now, as the request may be gone when the callback runs. The status must
  // be final by this point.
  json line = {{"event", "request"}, {"ip", ClientIp(req)}, {"method", req.method}, {"path", req.path}, {"status", res.status}};
  // Meant to run once, as it moves the line into the log; mutable is what lets it fill in and move
  // its copy.
  res.sent = [this, line = std::move(line), startedAt = req.startedAt](std::uint64_t bytes, bool complete) mutable {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startedAt).count();
    line["bytes"] = bytes;
    line["complete"] = complete;
    // Keeps the fractions: 1234 microseconds are logged as 1.234.
    line["ms"] = static_cast<double>(micros) / 1000.0;
    _log->Write(std::move(line));
  };
}

void RankingServer::Impl::SignUp(const HttpRequest& req, HttpResponse& res) {
  // Counted before the body is read, so malformed sign-ups use up the limit as well.
  Limit("signup", ClientIp(req), _config.rateLimits.signupPerIp);
  const json body = ParseBody(req);
  // contains comes first because [] on a const object has undefined behaviour for a missing key;
  // is_string comes before get_ref, which throws on other types.
  if (!body.contains("username") || !body["username"].is_string() || body["username"].get_ref<const std::string&>().empty()) {
    throw ParseError(ParseError::kUsernameMissing, "bad or missing username");
  }
  if (!body.contains("password") || !body["password"].is_string() || body["password"].get_ref<const std::string&>().empty()) {
    throw ParseError(ParseError::kPasswordMissing, "password is required");
  }
  // Both names are references into body, which must outlive them.
  const std::string& username = body["username"].get_ref<const std::string&>();
  const std::string& password = body["password"].get_ref<const std::string&>();
  // A character outside the basic plane, such as most emoji, counts as two here.
  const int length = NameRules::Utf16Length(username);
  if (length < 1 || length > NameRules::kMaxNameLength) {
    throw ParseError(ParseError::kValidationError, "username must be 1 to 10 characters");
  }
  if (NameRules::HasBadCharacters(username)) {
    throw ParseError(ParseError::kValidationError,
                     "username must not contain control or format characters, nor be only spaces");
  }
  if (NameRules::HasUndrawableCharacters(username)) {
    throw ParseError(ParseError::kValidationError, "username holds a character the game cannot draw");
  }
  if (password.size() > kMaxPasswordBytes) throw ParseError(ParseError::kValidationError, "password is too long");
  // All checks that need no store come before the look-up and the costly hash.
  const json fields = CheckedUserFields(body, json::object(), true);

  // A forbidden name is answered like a taken one, as the game shows both the same way.
  const ParseError taken(ParseError::kUsernameTaken, "Account already exists for this username.");
  UserRecord user;
  // LogIn looks users up by the same NameKey, so this key, and not the spelling shown, decides
  // whether two names are one account.
  user.usernameKey = NameRules::NameKey(username);
  // Looking first spares the hash for a name already in use. It does not settle the matter, as
  // another sign-up may take the name before CreateUser runs.
  if (NameRules::CheckNGName(username) || _store->FindUserByKey(user.usernameKey)) throw taken;
  user.objectId = Credentials::NewObjectId();
  user.username = username;
  user.passwordHash = Credentials::HashPassword(password, _config.hashCost);
  user.fieldsJson = fields.dump();
  user.createdAt = user.updatedAt = NowMs();
  // The store's answer is final: of two sign-ups racing for one name, the later gets false here
  // and the same error as above.
  if (!_store->CreateUser(user)) throw taken;

  res.SetHeader("Location", "/parse/users/" + user.objectId);
  // Signing up also logs in: the answer carries the token of a new session.
  SendJson(res, 201,
           {{"objectId", user.objectId}, {"createdAt", ServerDate::IsoTime(user.createdAt)}, {"sessionToken", OpenSession(user)}});
}

void RankingServer::Impl::LogIn(const HttpRequest& req, HttpResponse& res) {
  std::string username;
  std::string password;
  if (req.method == "POST") {
    const json body = ParseBody(req);
    // A value of another type is passed over and then reported below as missing.
    if (body.contains("username") && body["username"].is_string()) username = body["username"];
    if (body.contains("password") && body["password"].is_string()) password = body["password"];
  } else {
    username = req.Param("username");
    password = req.Param("password");
  }
  if (username.empty()) throw ParseError(ParseError::kUsernameMissing, "username is required.");
  if (password.empty()) throw ParseError(ParseError::kPasswordMissing, "password is required.");
  const std::string key = NameRules::NameKey(username);
  const std::string ip = ClientIp(req);
  Limit("login-ip", ip, _config.rateLimits.loginPerIp);
  // Only wrong passwords count against a name, and once a name has had too many, only the
  // addresses that guessed wrong are refused: its owner still gets in while others guess.
  const std::string nameFailures = "login-fail|" + key;
  // Two counts are kept: one for the name over all addresses, and one for the name from this
  // address.
  const std::string guesserFailures = nameFailures + '|' + ip;
  const int perName = _config.rateLimits.loginPerUser;
  // With a limit of 5, five wrong guesses from one address shut that address out of the name,
  // while an address without a failure may still try. Seen only reads the counts, and a limit of 0
  // turns the rule off.
  if (perName > 0 && _limiter.Seen(nameFailures, NowSeconds()) >= perName && _limiter.Seen(guesserFailures, NowSeconds()) > 0) {
    throw ParseError(ParseError::kRequestLimitExceeded, "Too many requests; try again later.");
  }

  const ParseError wrong(ParseError::kObjectNotFound, "Invalid username/password.");
  const auto user = _store->FindUserByKey(key);
  // Does password work at the same hash cost for an unknown name, so that a quick answer does not
  // tell which names exist. The error is the same for both cases too.
  if (!user) Credentials::VerifyNothing(password, _config.hashCost);
  // The test for a missing user comes first, as the second half reads the user's hash.
  if (!user || !Credentials::VerifyPassword(user->passwordHash, password)) {
    if (perName > 0) {
      _limiter.Count(nameFailures, NowSeconds());
      _limiter.Count(guesserFailures, NowSeconds());
    }
    throw wrong;
  }
  // Old sessions are cleared on each successful log-in, so no timer is needed for them.
  _store->DeleteExpiredSessions(NowMs());
  json answer = UserJson(*user, true);
  answer["sessionToken"] = OpenSession(*user);
  SendJson(res, 200, answer);
}

void RankingServer::Impl::LogOut(const HttpRequest& req, HttpResponse& res) {
  const Caller caller = RequireCaller(req, ParseError::kInvalidSessionToken, "Invalid session token");
  // Ends only the session of this token; the user's other sessions go on.
  _store->DeleteSession(Credentials::HashToken(caller.token));
  SendJson(res, 200, json::object());
}

void RankingServer::Impl::Me(const HttpRequest& req, HttpResponse& res) {
  const Caller caller = RequireCaller(req, ParseError::kInvalidSessionToken, "Invalid session token");
  json answer = UserJson(caller.user, true);
  // Returns the token that was sent; no new session is opened.
  answer["sessionToken"] = caller.token;
  SendJson(res, 200, answer);
}

void RankingServer::Impl::GetUser(const HttpRequest& req, HttpResponse& res) {
  const std::string id = req.matches[1];
  const auto caller = OptionalCaller(req);
  const auto user = _store->FindUserById(id);
  if (!user) throw ParseError(ParseError::kObjectNotFound, "Object not found.");
  // Anyone may read a user, but the private fields are added only when the session belongs to that
  // user.
  SendJson(res, 200, UserJson(*user, caller && caller->user.objectId == id));
}

void RankingServer::Impl::UpdateUser(const HttpRequest& req, HttpResponse& res) {
  const std::string id = req.matches[1];
  const Caller caller = RequireCaller(req, ParseError::kSessionMissing, "Cannot modify user " + id + ".");
  // Someone else's session gets the same error as no session at all.
  if (caller.user.objectId != id) throw ParseError(ParseError::kSessionMissing, "Cannot modify user " + id + ".");
  const json body = ParseBody(req);
  // Named one by one to give a clear message, ahead of the general check for fields that may not
  // be written.
  for (const char* fixed : {"username", "password"}) {
    if (body.contains(fixed)) throw ParseError(ParseError::kOperationForbidden, std::string(fixed) + " cannot be changed.");
  }
  // The stored fields are the base for the merge: with {"a":"1"} stored and {"b":"2"} sent, both
  // are kept. Text that does not parse counts as no fields.
  json stored = json::parse(caller.user.fieldsJson, nullptr, false);
  if (!stored.is_object()) stored = json::object();
  const json fields = CheckedUserFields(body, std::move(stored), false);
  // Read once, so the time answered is the time stored.
  const std::int64_t now = NowMs();
  _store->UpdateUserFields(id, fields.dump(), now);
  SendJson(res, 200, {{"updatedAt", ServerDate::IsoTime(now)}});
}

void RankingServer::Impl::FindObjects(const HttpRequest& req, HttpResponse& res) {
  const std::string className = req.matches[1];
  const ClassSchema* schema = ClassSchema::Find(className);
  if (!schema) throw ParseError(ParseError::kOperationForbidden, "Permission denied for action find on class " + className + ".");
  // Today's object must exist before the mark and the rows are read, or the first answer of a day
  // would lack it.
  if (schema == &ClassSchema::Date()) EnsureToday();
  const ClassQuery query = ParsedQuery(req, *schema, _runs != nullptr);
  // Runs only when the cache has no usable answer; it returns finished text, so a hit costs
  // neither a query nor a conversion.
  const auto make = [&] {
    json results = json::array();
    for (const auto& row : _store->Find(query)) results.push_back(RowJson(row, *schema, *_files));
    json answer = {{"results", std::move(results)}};
    // A second query, made only when the request asks for the count.
    if (query.count) answer["count"] = _store->Count(query);
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  // The mark is read before make runs. A write that lands during the query then belongs to a later
  // mark, so an answer that missed it is not taken as current.
  res.SetContent(_cache->GetOrMake(query.CacheKey(), _store->ChangeMark(*schema), SteadyMs(), make), "application/json");
}

void RankingServer::Impl::GetObject(const HttpRequest& req, HttpResponse& res) {
  const std::string className = req.matches[1];
  const ClassSchema* schema = ClassSchema::Find(className);
  if (!schema) throw ParseError(ParseError::kOperationForbidden, "Permission denied for action get on class " + className + ".");
  // Starts from the defaults with a limit of one row. As ParsedQuery is not used, the run-only
  // filter is not set, and a score without a run can still be fetched by its id.
  ClassQuery query = ClassQuery::Parse(*schema, "", "", "1", "", "");
  ClassQuery::Constraint byId;
  byId.field = schema->Field("objectId");
  byId.value.emplace<std::string>(req.matches[2]);
  // Added as a ready constraint, so the id from the path needs no quoting into a where text.
  query.where.push_back(std::move(byId));
  const auto rows = _store->Find(query);
  if (rows.empty()) throw ParseError(ParseError::kObjectNotFound, "Object not found.");
  SendJson(res, 200, RowJson(rows.front(), *schema, *_files));
}

// Only "Score" takes new objects, and only a valid player's own score of today.
void RankingServer::Impl::CreateObject(const HttpRequest& req, HttpResponse& res) {
  const std::string className = req.matches[1];
  const ClassSchema* schema = ClassSchema::Find(className);
  // An unknown class and one closed to clients get the same answer.
  if (!schema || !schema->clientCreates) {
    throw ParseError(ParseError::kOperationForbidden, "Permission denied for action create on class " + className + ".");
  }
  // The checks go from cheap to costly: session, limits, fields, then the replay of the run. The
  // row is written only after all have passed.
  const Caller caller = RequireCaller(req, ParseError::kOperationForbidden, "A session is required to submit a score.");
  Limit("score-ip", ClientIp(req), _config.rateLimits.scorePerIp);
  // Both limits apply: one address cannot get round its own with many accounts, nor one account
  // with many addresses.
  Limit("score-user", caller.user.objectId, _config.rateLimits.scorePerUser);
  const json body = ParseBody(req);
  for (const auto& [key, value] : body.items()) {
    const ClassField* field = schema->Field(key);
    // A field the class lacks, or one that clients do not supply, fails the whole request instead
    // of being dropped in silence.
    if (key != kAclKey && (!field || !field->isDataField)) {
      throw ParseError(ParseError::kOperationForbidden, "Permission denied for writing field " + key + " of Score.");
    }
  }
  const auto score = body.find("score");
  // Even 10.0 is refused, as it parses as a floating-point number.
  if (score == body.end() || !score->is_number_integer()) throw ParseError(ParseError::kValidationError, "score must be an integer.");
  const std::int64_t value = score->get<std::int64_t>();
  // A number above the signed 64-bit range is held as unsigned and turns negative in the
  // conversion above, so it is compared in its own type first.
  if ((score->is_number_unsigned() && score->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxScore)) ||
      value < kMinScore || value > kMaxScore) {
    throw ParseError(ParseError::kValidationError, "score must be from 1 to 1000000000.");
  }
  const auto name = body.find("name");
  if (name == body.end() || !name->is_string()) throw ParseError(ParseError::kValidationError, "name must be a string.");
  // Compared exactly, not by NameKey: the spelling must be that of the account.
  if (*name != caller.user.username) throw ParseError(ParseError::kOperationForbidden, "name must be your own user name.");
  const auto date = body.find("date");
  if (date == body.end() || !date->is_string()) throw ParseError(ParseError::kValidationError, "date must be a string.");
  // One reading of the clock serves both tests, so midnight cannot fall between them.
  const auto moment = _date->At(NowSeconds());
  const bool isToday = *date == moment.today;
  // With a grace of 60 seconds, yesterday's date is accepted through second 59 after midnight and
  // refused from second 60.
  const bool isLateYesterday = *date == moment.yesterday && moment.secondsSinceMidnight < _config.dateGraceSeconds;
  if (!isToday && !isLateYesterday) throw ParseError(ParseError::kValidationError, "date must be the server's today.");

  // The name comes from the account and not from the body. Run and ticket start empty, which
  // RowJson later treats as unset.
  NewScore newScore{caller.user.username, value, *date, "", ""};
  const auto run = body.find("run");
  if (run != body.end()) newScore.runName = ParseFiles::NameOf(*run);
  const auto ticket = body.find("ticket");
  if (ticket != body.end()) {
    if (!ticket->is_string()) throw ParseError(ParseError::kValidationError, "ticket must be a string.");
    newScore.ticket = *ticket;
  }
  // Without verification both stay optional and are stored as sent.
  if (_runs) {
    if (newScore.runName.empty() || newScore.ticket.empty()) {
      throw ParseError(ParseError::kValidationError, "A score needs its run record (run) and its run ticket (ticket).");
    }
    // Reports a refusal by throwing, so it must stand before CreateScore: a refused run then
    // leaves no row.
    _runs->Check(caller.user.objectId, newScore.runName, newScore.ticket, value, NowMs());
  }

  const StoredRow row = _store->CreateScore(newScore, NowMs());
  res.SetHeader("Location", "/parse/classes/Score/" + row.objectId);
  SendJson(res, 201, {{"objectId", row.objectId}, {"createdAt", ServerDate::IsoTime(row.createdAt)}});
}

// Parse's cloud-function route; runTicket is the only function, and only while runs are verified
// (a server without it answers as Parse Server does, and the game keeps its own seed).
void RankingServer::Impl::CallFunction(const HttpRequest& req, HttpResponse& res) {
  const std::string name = req.matches[1];
  // While runs are not verified, runTicket gets the same error as a function that does not exist.
  if (name != "runTicket" || !_runs) {
    throw ParseError(ParseError::kScriptFailed, "Invalid function: \"" + name + "\"");
  }
  const Caller caller = RequireCaller(req, ParseError::kSessionMissing, "A session is required for a run ticket.");
  // Uses the score limit's number under its own key, so fetching tickets does not use up the
  // submissions.
  Limit("ticket-user", caller.user.objectId, _config.rateLimits.scorePerUser);
  // A call without parameters may have an empty body, which ParseBody would refuse.
  const json params = req.body.empty() ? json::object() : ParseBody(req);
  SendJson(res, 200, {{"result", _runs->IssueTicket(caller.user.objectId, params, NowMs())}});
}

void RankingServer::Impl::UploadFile(const HttpRequest& req, HttpResponse& res) {
  const Caller caller = RequireCaller(req, ParseError::kSessionMissing, "A session is required to upload a file.");
  // Counted per user and before the upload is handled, again with the score limit's number under a
  // separate key.
  Limit("file-user", caller.user.objectId, _config.rateLimits.scorePerUser);
  const json answer = _files->Upload(req.matches[1], req.body, caller.user.objectId, NowMs());
  res.SetHeader("Location", answer["url"].get<std::string>());
  SendJson(res, 201, answer);
}

void RankingServer::Impl::DownloadFile(const HttpRequest& req, HttpResponse& res) {
  // Looks up no session, as downloads are public. The response is passed in for Download to fill,
  // with the browser's ETag for comparison.
  _files->Download(req.matches[1], req.matches[2], req.Header("If-None-Match"), res);
}

RankingServer::RankingServer(ServerConfig config) : _impl(std::make_unique<Impl>(std::move(config))) {}

// The date keeper must be joined before its std::thread is destroyed, or the process would end.
// After an explicit Stop this call does nothing.
RankingServer::~RankingServer() { Stop(); }

int RankingServer::Start() { return _impl->Start(); }

void RankingServer::Stop() { _impl->Stop(); }

}  // namespace rw
