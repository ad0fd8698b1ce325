// A small in-memory Parse-style server on 127.0.0.1 for client tests: classes with where/order/limit,
// users with sign-up, log-in and updates, one cloud function's answer, file uploads, the application
// id check, and switches that make it fail or stall. Header-only so the game tests can use it too.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace rw::test {

// Answers Parse-style HTTP requests from memory, on threads of its own, while the test prepares
// and inspects the data from another. Each route passes through Handle, which counts the request,
// applies the stall, takes the lock, records the request, checks the application id and the
// failure switches, and only then runs the route's handler. Handlers therefore always work under
// the lock. The test's accessors take the same lock and hand out copies, so a result stays valid
// while further requests come in.
class FakeParseServer {
 public:
  using json = nlohmann::json;

  // Port 0 takes any free port; a given port lets a test bring a "restarted" server back on it.
  explicit FakeParseServer(int port = 0) {
    // Sends small answers at once instead of letting TCP hold them back to gather more data.
    _server.set_tcp_nodelay(true);
    // The captured part of each path reaches the handler as matches[1]: the class, user id,
    // function or file name.
    _server.Get(R"(/parse/classes/(\w+))", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::Find); });
    _server.Post(R"(/parse/classes/(\w+))", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::Create); });
    _server.Post("/parse/users", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::SignUp); });
    _server.Post("/parse/login", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::LogIn); });
    _server.Put(R"(/parse/users/(\w+))", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::UpdateUser); });
    _server.Post(R"(/parse/functions/(\w+))", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::Call); });
    _server.Post(R"(/parse/files/([\w.]+))", [this](const auto& req, auto& res) { Handle(req, res, &FakeParseServer::Upload); });
    if (port == 0) {
      // Binding happens before the thread starts, so the port is already fixed when the
      // constructor returns and Url is first used.
      _port = _server.bind_to_any_port("127.0.0.1");
    } else if (_server.bind_to_port("127.0.0.1", port)) {
      _port = port;
    }
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeParseServer() {
    // Stopping makes the listening call return. Joining first would wait for a thread that never
    // ends.
    _server.stop();
    _thread.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/parse"; }
  int Port() const { return _port; }

  void AddObject(const std::string& className, json fields) {
    std::lock_guard lock(_mutex);
    // One counter numbers objects, users and files alike, and the prefixes o, u and f tell them
    // apart; the first object of a new server is "o1".
    fields["objectId"] = "o" + std::to_string(++_nextId);
    _classes[className].push_back(std::move(fields));
  }
  std::vector<json> Objects(const std::string& className) {
    std::lock_guard lock(_mutex);
    // Asking for a class that was never stored creates it empty, so the result is an empty list
    // and not an error.
    return _classes[className];
  }
  // The name must match exactly here, unlike at sign-up. The result is the stored record with
  // password and session token, or null if there is no such user.
  json User(const std::string& name) {
    std::lock_guard lock(_mutex);
    for (const json& user : _users)
      if (user["username"] == name) return user;
    return nullptr;
  }
  // Every later request answers with this status and Parse error code (0 status: answer normally).
  void FailWith(int status, int code) {
    // The code is written before the status because Handle reads them the other way round: a
    // request that sees the new status also sees the code that belongs to it.
    _failCode = code;
    _failStatus = status;
  }
  // Only POST requests (saves, uploads, calls) whose path starts with `prefix` answer with this
  // failure from now on.
  void FailPosts(const std::string& prefix, int status, int code, const std::string& message) {
    std::lock_guard lock(_mutex);
    // The prefix is matched against the full path, "/parse" included: "/parse/files" covers an
    // upload to "/parse/files/run.rwr". An empty prefix turns this failure off.
    _failPrefix = prefix;
    _failPathStatus = status;
    _failPathCode = code;
    _failPathMessage = message;
  }
  // Applies to requests that arrive later; one already asleep keeps its delay. Zero ends the
  // stalling.
  void StallFor(std::chrono::milliseconds delay) { _stall = delay; }
  // The result the named cloud function answers; every other name answers code 141, as Parse does.
  void DefineFunction(const std::string& name, json result) {
    std::lock_guard lock(_mutex);
    _functions[name] = std::move(result);
  }
  struct StoredFile {
    std::string name;
    std::string contentType;
    std::string bytes;
  };
  std::vector<StoredFile> Files() {
    std::lock_guard lock(_mutex);
    return _files;
  }
  std::string LastBody() {
    std::lock_guard lock(_mutex);
    return _lastBody;
  }
  // Refused and failed requests count too.
  int RequestCount() const { return _requests; }
  // The query parameters and headers of the latest request.
  httplib::Params LastParams() {
    std::lock_guard lock(_mutex);
    return _lastParams;
  }
  httplib::Headers LastHeaders() {
    std::lock_guard lock(_mutex);
    return _lastHeaders;
  }

  static constexpr const char* kAppId = "test-app";

 private:
  using Handler = void (FakeParseServer::*)(const httplib::Request&, httplib::Response&);

  static void Error(httplib::Response& res, int status, int code, const std::string& message) {
    res.status = status;
    res.set_content(json{{"code", code}, {"error", message}}.dump(), "application/json");
  }

  void Handle(const httplib::Request& req, httplib::Response& res, Handler handler) {
    // Counted before the stall, so a test can tell that a request has arrived while it is still
    // being held.
    ++_requests;
    // The sleep comes before the lock; otherwise a stalled request would block the test's
    // accessors and every other request.
    if (_stall.load().count() > 0) std::this_thread::sleep_for(_stall.load());
    std::lock_guard lock(_mutex);
    // Recorded ahead of the checks, so a test can also inspect requests that were turned away.
    _lastParams = req.params;
    _lastHeaders = req.headers;
    _lastBody = req.body;
    // The id check precedes the failure switches: a client with the wrong id gets 403 without a
    // code even while failures are set.
    if (req.get_header_value("X-Parse-Application-Id") != kAppId) {
      res.status = 403;
      res.set_content(R"({"error":"unauthorized"})", "application/json");
      return;
    }
    // The general failure wins over the one limited to certain paths.
    if (_failStatus != 0) return Error(res, _failStatus, _failCode, "failing on purpose");
    if (!_failPrefix.empty() && req.method == "POST" && req.path.rfind(_failPrefix, 0) == 0)
      return Error(res, _failPathStatus, _failPathCode, _failPathMessage);
    (this->*handler)(req, res);
  }

  // All conditions must hold, and an object lacking a named field never matches. A bare value asks
  // for equality, an object for its operators: with {"$gte": 100, "$lt": 300} a score of 100
  // passes and 300 does not.
  static bool Matches(const json& object, const json& where) {
    for (const auto& [key, condition] : where.items()) {
      if (!object.contains(key)) return false;
      const json& value = object[key];
      if (!condition.is_object()) {
        if (value != condition) return false;
        continue;
      }
      for (const auto& [op, bound] : condition.items()) {
        if ((op == "$gt" && !(value > bound)) || (op == "$gte" && !(value >= bound)) ||
            (op == "$lt" && !(value < bound)) || (op == "$lte" && !(value <= bound)))
          return false;
      }
    }
    return true;
  }

  void Find(const httplib::Request& req, httplib::Response& res) {
    json where = json::object();
    if (req.has_param("where")) {
      where = json::parse(req.get_param_value("where"), nullptr, false);
      // Parsing runs without exceptions, so malformed text gives a discarded value, which is no
      // object and ends here as well.
      if (!where.is_object()) return Error(res, 400, 107, "invalid where");
    }
    std::vector<json> found;
    for (const json& object : _classes[req.matches[1]])
      if (Matches(object, where)) found.push_back(object);
    if (req.has_param("order")) {
      std::string key = req.get_param_value("order");
      const bool descending = !key.empty() && key[0] == '-';
      if (descending) key.erase(0, 1);
      // The stable sort keeps objects with equal keys in the order they were added. A missing
      // field counts as null, which sorts before numbers and text.
      std::stable_sort(found.begin(), found.end(), [&](const json& a, const json& b) {
        return descending ? a.value(key, json()) > b.value(key, json()) : a.value(key, json()) < b.value(key, json());
      });
    }
    // Without a limit at most 100 results are returned, the default of Parse.
    const size_t limit = req.has_param("limit") ? std::stoul(req.get_param_value("limit")) : 100;
    if (found.size() > limit) found.resize(limit);
    res.set_content(json{{"results", found}}.dump(), "application/json");
  }

  void Create(const httplib::Request& req, httplib::Response& res) {
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) return Error(res, 400, 107, "invalid json");
    // The server's id replaces any objectId the client may have sent.
    body["objectId"] = "o" + std::to_string(++_nextId);
    _classes[req.matches[1]].push_back(body);
    res.status = 201;
    // The creation time is a constant, which keeps answers the same from run to run.
    res.set_content(json{{"objectId", body["objectId"]}, {"createdAt", "2026-12-23T00:00:00.000Z"}}.dump(),
                    "application/json");
  }

  static std::string Lower(std::string text) {
    // Going through unsigned char matters, since tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  }

  void SignUp(const httplib::Request& req, httplib::Response& res) {
    json body = json::parse(req.body, nullptr, false);
    // The object test must come first, as looking up a key in a JSON value of another kind throws.
    // In an object a missing key reads as null, which then fails the string test.
    if (!body.is_object() || !body["username"].is_string() || !body["password"].is_string())
      return Error(res, 400, 142, "username and password needed");
    for (const json& user : _users)
      if (Lower(user["username"]) == Lower(body["username"])) return Error(res, 400, 202, "Account already exists");
    body["objectId"] = "u" + std::to_string(++_nextId);
    // The token is derived from the id and is thus unique to the user: "u1" gets "r:u1".
    body["sessionToken"] = "r:" + body["objectId"].get<std::string>();
    _users.push_back(body);
    res.status = 201;
    res.set_content(json{{"objectId", body["objectId"]}, {"sessionToken", body["sessionToken"]}}.dump(),
                    "application/json");
  }

  void LogIn(const httplib::Request& req, httplib::Response& res) {
    const json body = json::parse(req.body, nullptr, false);
    for (const json& user : _users) {
      // The object test guards the lookups after it, which throw on a body that is not an object.
      if (body.is_object() && user["username"] == body.value("username", "") &&
          user["password"] == body.value("password", "")) {
        // A copy is edited, so the stored user keeps the password for later log-ins. Session token
        // and all other fields go back to the client.
        json answer = user;
        answer.erase("password");
        res.set_content(answer.dump(), "application/json");
        return;
      }
    }
    // An unknown name, a wrong password and an unreadable body all get this same answer.
    Error(res, 404, 101, "Invalid username/password.");
  }

  void Call(const httplib::Request& req, httplib::Response& res) {
    const auto function = _functions.find(req.matches[1]);
    if (function == _functions.end()) return Error(res, 400, 141, "Invalid function: \"" + req.matches[1].str() + "\"");
    res.set_content(json{{"result", function->second}}.dump(), "application/json");
  }

  // Stored under a new name, as Parse Server prefixes one.
  void Upload(const httplib::Request& req, httplib::Response& res) {
    // The counter keeps equal names apart: two uploads of "run.rwr" to a new server become
    // "f1_run.rwr" and "f2_run.rwr".
    const std::string name = "f" + std::to_string(++_nextId) + "_" + req.matches[1].str();
    _files.push_back({name, req.get_header_value("Content-Type"), req.body});
    res.status = 201;
    // Url takes no lock, so it can be called here while the lock is held.
    res.set_content(json{{"name", name}, {"url", Url() + "/files/" + kAppId + "/" + name}}.dump(), "application/json");
  }

  void UpdateUser(const httplib::Request& req, httplib::Response& res) {
    for (json& user : _users) {
      if (user["objectId"] != req.matches[1].str()) continue;
      // A request without the header reads as an empty text, which matches no stored token.
      if (req.get_header_value("X-Parse-Session-Token") != user["sessionToken"])
        return Error(res, 400, 206, "cannot modify user");
      const json body = json::parse(req.body, nullptr, false);
      if (!body.is_object()) return Error(res, 400, 107, "invalid json");
      // Only the fields sent are replaced; the user's other fields stay.
      for (const auto& [key, value] : body.items()) user[key] = value;
      res.set_content(R"({"updatedAt":"2026-12-23T00:00:00.000Z"})", "application/json");
      return;
    }
    Error(res, 404, 101, "no such user");
  }

  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
  // Guards the stored data, the record of the latest request and the path failure. It is not
  // recursive, so a handler must use the members directly: calling AddObject or another locking
  // method from one would deadlock.
  std::mutex _mutex;
  std::map<std::string, std::vector<json>> _classes;
  std::vector<json> _users;
  int _nextId = 0;
  // These four are read or written outside the lock, by the test and by server threads at once,
  // and so are atomic.
  std::atomic<int> _failStatus{0};
  std::atomic<int> _failCode{0};
  std::atomic<std::chrono::milliseconds> _stall{std::chrono::milliseconds(0)};
  std::atomic<int> _requests{0};
  httplib::Params _lastParams;
  httplib::Headers _lastHeaders;
  std::string _lastBody;
  std::string _failPrefix;
  int _failPathStatus = 0;
  int _failPathCode = 0;
  std::string _failPathMessage;
  std::map<std::string, json> _functions;
  std::vector<StoredFile> _files;
};

}  // namespace rw::test
