// RawHttp: requests written byte for byte on a plain socket and answers read back, for tests that
// need what a library client would tidy up (odd paths, framing, slow or partial sends).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rw::test {

struct RawReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
  bool Has(const std::string& name) const { return headers.count(name) > 0; }
};

// A loopback connection (-1 when refused); `from` picks the client's own 127.x address.
// receiveBuffer > 0 shrinks the client's socket buffer, so that a big answer stalls in the server.
int Connect(int port, int receiveBuffer = 0, const char* from = nullptr);
std::string RequestText(const std::string& method, const std::string& target, const std::vector<std::string>& headers,
                        const std::string& body = "");
// Reads the whole answer of a connection that the server closes after it, and closes it.
RawReply ReadReply(int fd);
// Reads one answer from a connection that stays open (by its Content-Length); status 0 when the
// connection closed or timed out first.
RawReply ReadOneReply(int fd);
// Parses one answer's head and body from `text` (empty status when it is incomplete).
RawReply ParseReply(const std::string& text);
// The request goes out byte for byte as given, so paths are not cleaned up on the way.
RawReply Send(int port, const std::string& method, const std::string& target,
              const std::vector<std::string>& headers = {}, const std::string& body = "");

}  // namespace rw::test
