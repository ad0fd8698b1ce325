// ParseError: an error answered the way Parse answers it ({"code","error"} with its HTTP status).
#pragma once

#include <stdexcept>
#include <string>

namespace rw {

class ParseError : public std::runtime_error {
public:
  // Parse's own error codes; the client passes them through to its logs unchanged.
  enum Code {
    kObjectNotFound = 101,
    kInvalidQuery = 102,
    kInvalidClassName = 103,
    kInvalidKeyName = 105,
    kInvalidJson = 107,
    kInvalidFileName = 122,
    kFileSaveError = 130,
    kScriptFailed = 141,
    kTimeout = 124,
    kOperationForbidden = 119,
    kValidationError = 142,
    kRequestLimitExceeded = 155,
    kUsernameMissing = 200,
    kPasswordMissing = 201,
    kUsernameTaken = 202,
    kSessionMissing = 206,
    kInvalidSessionToken = 209,
    kInternalServerError = 1,
  };

  // `httpStatus` 0 takes the status Parse gives the code.
  ParseError(int code, const std::string& message, int httpStatus = 0)
      : std::runtime_error(message), _code(code), _httpStatus(httpStatus) {}

  int Code() const { return _code; }

  int HttpStatus() const {
    if (_httpStatus != 0) return _httpStatus;
    if (_code == kObjectNotFound) return 404;
    if (_code == kRequestLimitExceeded) return 429;
    if (_code == kInternalServerError) return 500;
    return 400;
  }

private:
  int _code;
  int _httpStatus;
};

}  // namespace rw
