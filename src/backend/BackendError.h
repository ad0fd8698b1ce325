// A backend failure: Parse's error code and message. Network failures and time-outs come as
// kConnectionFailed, so every caller treats them like any other error.
#pragma once

#include <string>

namespace rw {

struct BackendError {
  static constexpr int kOtherCause = -1;
  static constexpr int kConnectionFailed = 100;
  static constexpr int kObjectNotFound = 101;
  static constexpr int kInvalidJson = 107;
  static constexpr int kOperationForbidden = 119;
  static constexpr int kDuplicateValue = 137;
  static constexpr int kScriptFailed = 141;  // also: no such cloud function
  static constexpr int kValidationError = 142;
  static constexpr int kRequestLimitExceeded = 155;  // also: every verifier busy (503, try again later)
  static constexpr int kUsernameTaken = 202;
  static constexpr int kSessionMissing = 206;
  static constexpr int kInvalidSessionToken = 209;

  int code = kOtherCause;
  std::string message;

  // The name is already someone's (Parse answers 202; some servers a plain duplicate, 137).
  bool IsDuplicateName() const { return code == kUsernameTaken || code == kDuplicateValue; }
};

}  // namespace rw
