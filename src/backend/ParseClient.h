// The client of a Parse-compatible backend: find and save objects of a class, sign up, log in and
// keep the current user with its custom fields, call a cloud function, upload a file. Every operation is asynchronous; its callback runs
// inside DeliverFinished, which the game calls on the main thread at the start of each frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/HttpWorker.h"
#include "backend/BackendError.h"
#include "backend/ParseObject.h"
#include "backend/ParseQuery.h"

namespace rw {

class ParseClient {
 public:
  struct Config {
    std::string serverUrl;  // up to and including the mount path, e.g. "http://127.0.0.1:8642/parse"
    std::string appId;
    int timeoutSeconds = 15;
  };

  // With a URL that cannot be used every request fails at once with kConnectionFailed.
  explicit ParseClient(Config config);
  ~ParseClient();
  ParseClient(const ParseClient&) = delete;
  ParseClient& operator=(const ParseClient&) = delete;

  using FindCallback = std::function<void(const std::optional<BackendError>&, std::vector<ParseObject>&)>;
  using SaveCallback = std::function<void(const std::optional<BackendError>&)>;
  // A cloud function's "result" (null on error).
  using FunctionCallback = std::function<void(const std::optional<BackendError>&, const nlohmann::json& result)>;
  // A stored file as a field holds it: {"__type":"File","name":...,"url":...} (null on error).
  using FileCallback = std::function<void(const std::optional<BackendError>&, const nlohmann::json& file)>;

  void FindAsync(const ParseQuery& query, FindCallback callback);
  // Creates the object, or updates its changed fields when it has an id.
  void SaveAsync(const ParseObject& object, SaveCallback callback);

  // Both make the answered account the current user on success.
  void SignUpAsync(const std::string& username, const std::string& password, const nlohmann::json& fields,
                   SaveCallback callback);
  void LogInAsync(const std::string& username, const std::string& password, SaveCallback callback);
  // Sends the current user's changed fields with its session.
  void SaveCurrentUserAsync(SaveCallback callback);
  // POST /functions/<name> with the session. A server without that function answers code 141.
  void CallFunctionAsync(const std::string& name, const nlohmann::json& params, FunctionCallback callback);
  // POST /files/<name> with the raw bytes; the server names the stored file (its answer's name and url).
  void UploadFileAsync(const std::string& name, std::string bytes, FileCallback callback);
  void LogOut();

  // The logged-in account ("username" is one of its fields), or null.
  ParseObject* CurrentUser() { return _currentUser.get(); }
  const std::string& SessionToken() const { return _sessionToken; }

  void DeliverFinished();
  // Blocks until every request sent so far has its answer, ready for the next DeliverFinished.
  void WaitForAnswers() {
    if (_worker) _worker->WaitForAnswers();
  }
  bool AllAnswered() const { return !_worker || _worker->AllAnswered(); }
  size_t PendingCount() const;
  const Config& Settings() const { return _config; }

 private:
  using Answer = std::function<void(const std::optional<BackendError>&, const nlohmann::json&)>;
  void Send(HttpWorker::Request request, Answer answer);
  void BecomeCurrentUser(const std::string& username, const nlohmann::json& user, const nlohmann::json& fields);
  // The error an answer carries, or nullopt for a 2xx answer whose body is a JSON object.
  static std::optional<BackendError> ToError(const HttpWorker::Response& response, nlohmann::json& body);

  Config _config;
  std::unique_ptr<HttpWorker> _worker;
  std::string _badUrlReason;
  std::vector<std::function<void()>> _refused;  // answers of requests that could not be sent
  std::unique_ptr<ParseObject> _currentUser;
  std::string _sessionToken;
};

}  // namespace rw
