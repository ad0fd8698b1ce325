// Parse REST requests and answers: headers, paths, error bodies, the current user.
#include "backend/ParseClient.h"

namespace rw {

namespace {
// Index 0 is the account name and index 1 the password, as used in the sign-up and log-in bodies.
constexpr const char* kUserFields[] = {"username", "password"};
}

ParseClient::ParseClient(Config config) : _config(std::move(config)) {
  // A refused URL leaves _worker null, which is the mark Send, DeliverFinished and PendingCount
  // test for. The parser's reason is then wrapped with the URL, so each refused request can report
  // both.
  if (auto endpoint = HttpWorker::Endpoint::Parse(_config.serverUrl, &_badUrlReason))
    _worker = std::make_unique<HttpWorker>(std::move(*endpoint), _config.timeoutSeconds);
  else
    _badUrlReason = "server_url \"" + _config.serverUrl + "\": " + _badUrlReason;
}

ParseClient::~ParseClient() = default;

void ParseClient::Send(HttpWorker::Request request, Answer answer) {
  if (!_worker) {
    // Queued rather than answered here, so a callback never runs inside the call that made the
    // request, whether or not the URL is usable.
    _refused.push_back([this, answer = std::move(answer)] {
      answer(BackendError{BackendError::kConnectionFailed, _badUrlReason}, nlohmann::json());
    });
    return;
  }
  request.headers.emplace_back("X-Parse-Application-Id", _config.appId);
  // The token is read at the moment of sending, so a log-in or log-out affects later requests but
  // not those already submitted.
  if (!_sessionToken.empty()) request.headers.emplace_back("X-Parse-Session-Token", _sessionToken);
  // Capturing this is sound because the client owns the worker, and destroying the worker drops
  // completions not yet delivered. On an invalid session LogOut runs before the answer, so the
  // callback already sees no current user and may log in again; pointers from CurrentUser() are
  // dangling by then.
  _worker->Submit(std::move(request), [this, answer = std::move(answer)](const HttpWorker::Response& response) {
    nlohmann::json body;
    const std::optional<BackendError> error = ToError(response, body);
    // A session the server no longer knows would fail every later request too; the next log-in
    // makes a new one.
    if (error && error->code == BackendError::kInvalidSessionToken) LogOut();
    answer(error, body);
  });
}

// Fills body as a side effect for the callers' success paths. With status 0 nothing is parsed and
// body stays null.
std::optional<BackendError> ParseClient::ToError(const HttpWorker::Response& response, nlohmann::json& body) {
  if (response.status == 0) return BackendError{BackendError::kConnectionFailed, response.transportError};
  // The false argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so falls into the error paths below.
  body = nlohmann::json::parse(response.body, nullptr, false);
  const bool isObject = body.is_object();
  if (response.status >= 200 && response.status < 300) {
    if (isObject) return std::nullopt;
    return BackendError{BackendError::kOtherCause, "the server's answer is not a JSON object"};
  }
  // Code and message start as fallbacks and are replaced independently. A 502 with an HTML page
  // gives kOtherCause and "HTTP 502"; a 404 with {"code":101,"error":"gone"} gives 101 and "gone".
  BackendError error{BackendError::kOtherCause, "HTTP " + std::to_string(response.status)};
  if (isObject) {
    const auto code = body.find("code");
    if (code != body.end() && code->is_number_integer()) error.code = code->get<int>();
    const auto text = body.find("error");
    if (text != body.end() && text->is_string()) error.message = text->get<std::string>();
  }
  return error;
}

void ParseClient::FindAsync(const ParseQuery& query, FindCallback callback) {
  HttpWorker::Request request;
  request.path = "/classes/" + HttpWorker::PercentEncode(query.ClassName());
  request.query = query.ToParameters();
  // The class name is copied into the callback because the query may no longer exist when the
  // answer arrives.
  Send(std::move(request), [className = query.ClassName(), callback = std::move(callback)](
                               const std::optional<BackendError>& error, const nlohmann::json& body) {
    std::vector<ParseObject> objects;
    if (error) {
      callback(error, objects);
      return;
    }
    const auto results = body.find("results");
    // An empty array is a success with no objects; only a missing or non-array "results" is an
    // error.
    if (results == body.end() || !results->is_array()) {
      callback(BackendError{BackendError::kOtherCause, "the answer has no results"}, objects);
      return;
    }
    objects.reserve(results->size());
    for (const nlohmann::json& object : *results) objects.push_back(ParseObject::FromJson(className, object));
    callback(std::nullopt, objects);
  });
}

void ParseClient::SaveAsync(const ParseObject& object, SaveCallback callback) {
  HttpWorker::Request request;
  const std::string classPath = "/classes/" + HttpWorker::PercentEncode(object.ClassName());
  // The id decides between creating and updating: without one all fields are posted to the class
  // path, with one only the changed fields are put to the object's own path. The caller's object
  // is const and stays untouched, so the id of a newly created object is not written back.
  if (object.ObjectId().empty()) {
    request.method = HttpWorker::Request::Method::Post;
    request.path = classPath;
    request.body = object.Fields().dump();
  } else {
    request.method = HttpWorker::Request::Method::Put;
    request.path = classPath + "/" + HttpWorker::PercentEncode(object.ObjectId());
    request.body = object.DirtyFields().dump();
  }
  Send(std::move(request), [callback = std::move(callback)](const std::optional<BackendError>& error,
                                                            const nlohmann::json&) { callback(error); });
}

void ParseClient::SignUpAsync(const std::string& username, const std::string& password, const nlohmann::json& fields,
                              SaveCallback callback) {
  // Anything but a JSON object counts as no fields. Name and password are set afterwards, so they
  // win over entries with the same keys.
  nlohmann::json body = fields.is_object() ? fields : nlohmann::json::object();
  body[kUserFields[0]] = username;
  body[kUserFields[1]] = password;
  HttpWorker::Request request;
  request.method = HttpWorker::Request::Method::Post;
  request.path = "/users";
  request.body = body.dump();
  // Copied from the caller's fields and not from body, so the password argument does not end up in
  // the current user.
  nlohmann::json kept = fields.is_object() ? fields : nlohmann::json::object();
  Send(std::move(request), [this, username, kept = std::move(kept), callback = std::move(callback)](
                               const std::optional<BackendError>& error, const nlohmann::json& answer) {
    if (!error) BecomeCurrentUser(username, answer, kept);
    callback(error);
  });
}

void ParseClient::LogInAsync(const std::string& username, const std::string& password, SaveCallback callback) {
  HttpWorker::Request request;
  request.method = HttpWorker::Request::Method::Post;
  request.path = "/login";
  // The body is complete before the token is cleared. Until the answer arrives the previous user
  // object remains, but with an empty token, so SaveCurrentUserAsync refuses in that time.
  request.body = nlohmann::json{{kUserFields[0], username}, {kUserFields[1], password}}.dump();
  // The old session must not travel with a log-in as someone else.
  _sessionToken.clear();
  Send(std::move(request), [this, username, callback = std::move(callback)](const std::optional<BackendError>& error,
                                                                             const nlohmann::json& answer) {
    if (!error) BecomeCurrentUser(username, answer, nlohmann::json::object());
    callback(error);
  });
}

void ParseClient::SaveCurrentUserAsync(SaveCallback callback) {
  // Both are needed: the user supplies the id and the changes, the token the right to save them.
  // The refusal is queued and so arrives in DeliverFinished like other answers.
  if (!_currentUser || _sessionToken.empty()) {
    _refused.push_back([callback = std::move(callback)] {
      callback(BackendError{BackendError::kSessionMissing, "no user is logged in"});
    });
    return;
  }
  HttpWorker::Request request;
  request.method = HttpWorker::Request::Method::Put;
  request.path = "/users/" + HttpWorker::PercentEncode(_currentUser->ObjectId());
  // Taken before MarkSaved, while the changes are still recorded as such. The name is removed, so
  // this request never renames the account.
  nlohmann::json changes = _currentUser->DirtyFields();
  changes.erase(kUserFields[0]);
  request.body = changes.dump();
  _currentUser->MarkSaved();
  Send(std::move(request), [callback = std::move(callback)](const std::optional<BackendError>& error,
                                                            const nlohmann::json&) { callback(error); });
}

void ParseClient::CallFunctionAsync(const std::string& name, const nlohmann::json& params, FunctionCallback callback) {
  HttpWorker::Request request;
  request.method = HttpWorker::Request::Method::Post;
  request.path = "/functions/" + HttpWorker::PercentEncode(name);
  // Parameters that are not an object, null included, are sent as an empty object.
  request.body = params.is_object() ? params.dump() : "{}";
  Send(std::move(request), [callback = std::move(callback)](const std::optional<BackendError>& error,
                                                            const nlohmann::json& answer) {
    if (error) {
      callback(error, nullptr);
      return;
    }
    const auto result = answer.find("result");
    // Only an absent key is an error. A function that returns null has the key, so its callback
    // gets no error and a null result.
    if (result == answer.end()) {
      callback(BackendError{BackendError::kOtherCause, "the answer has no result"}, nullptr);
      return;
    }
    callback(std::nullopt, *result);
  });
}

void ParseClient::UploadFileAsync(const std::string& name, std::string bytes, FileCallback callback) {
  HttpWorker::Request request;
  request.method = HttpWorker::Request::Method::Post;
  request.path = "/files/" + HttpWorker::PercentEncode(name);
  request.body = std::move(bytes);
  request.contentType = "application/octet-stream";
  Send(std::move(request), [callback = std::move(callback)](const std::optional<BackendError>& error,
                                                            const nlohmann::json& answer) {
    if (error) {
      callback(error, nullptr);
      return;
    }
    const auto stored = answer.find("name");
    const auto url = answer.find("url");
    // Both strings are required, since a file field without its name or url could not refer to the
    // stored file.
    if (stored == answer.end() || !stored->is_string() || url == answer.end() || !url->is_string()) {
      callback(BackendError{BackendError::kOtherCause, "the answer names no stored file"}, nullptr);
      return;
    }
    // Uses the name from the answer, not the one requested, because the server may store the file
    // under a different one.
    callback(std::nullopt, nlohmann::json{{"__type", "File"}, {"name", *stored}, {"url", *url}});
  });
}

// Purely local: no request goes out, and the session on the server is not ended here.
void ParseClient::LogOut() {
  _currentUser.reset();
  _sessionToken.clear();
}

// Builds the new user completely before replacing the old one. The fields sent at sign-up are laid
// over the answer, which need not repeat them, and the name is added if still absent. MarkSaved
// follows these Set calls so they do not count as changes to send.
void ParseClient::BecomeCurrentUser(const std::string& username, const nlohmann::json& user,
                                    const nlohmann::json& fields) {
  auto current = std::make_unique<ParseObject>(ParseObject::FromJson("_User", user));
  for (const auto& [key, value] : fields.items()) current->Set(key, value);
  if (!current->Has(kUserFields[0])) current->Set(kUserFields[0], username);
  current->MarkSaved();
  // Cleared first, so an answer without a token cannot leave the previous account's session in
  // use.
  _sessionToken.clear();
  const auto token = user.find("sessionToken");
  if (token != user.end() && token->is_string()) _sessionToken = token->get<std::string>();
  _currentUser = std::move(current);
}

void ParseClient::DeliverFinished() {
  if (!_refused.empty()) {
    std::vector<std::function<void()>> refused;
    // Swapped out because an answer may make another request that is refused and appended to
    // _refused, which would invalidate the loop's iterators. Such a request is answered at the
    // next call.
    refused.swap(_refused);
    for (auto& answer : refused) answer();
  }
  if (_worker) _worker->DeliverFinished();
}

// Refused requests count as pending until their answers are delivered, although AllAnswered does
// not wait for them.
size_t ParseClient::PendingCount() const { return _refused.size() + (_worker ? _worker->PendingCount() : 0); }

}  // namespace rw
