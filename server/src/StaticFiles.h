// StaticFiles: the game's web build served from one directory. A request is resolved to a status,
// headers and an open file (or a short text), with no HTTP library involved, so any server
// front end can send the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

// A file opened for one answer. Reads go by offset, so several answers can share it, and it
// stays readable when its name is removed or replaced while it is being sent.
class StaticFile {
public:
  // nullptr when `path` cannot be opened or is neither a regular file nor a directory.
  static std::shared_ptr<StaticFile> Open(const std::string& path);
  ~StaticFile();
  StaticFile(const StaticFile&) = delete;
  StaticFile& operator=(const StaticFile&) = delete;

  std::uint64_t Size() const { return _size; }
  std::int64_t ModifiedNs() const { return _modifiedNs; }
  bool IsDirectory() const { return _isDirectory; }
  // Copies up to `size` bytes from `offset`; 0 at the end or when the file shrank under us.
  size_t Read(std::uint64_t offset, char* buffer, size_t size) const;

private:
  StaticFile(int fd, std::uint64_t size, std::int64_t modifiedNs, bool isDirectory)
      : _fd(fd), _size(size), _modifiedNs(modifiedNs), _isDirectory(isDirectory) {}
  int _fd;
  std::uint64_t _size;
  std::int64_t _modifiedNs;
  bool _isDirectory;
};

struct StaticRequest {
  std::string_view method;
  std::string_view target;  // as sent: percent-encoded, query and all
  std::string_view acceptEncoding;
  std::string_view ifNoneMatch;
  std::string_view ifModifiedSince;
};

struct StaticReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // neither Content-Type nor Content-Length
  std::string contentType;
  std::shared_ptr<const StaticFile> file;  // the body of a 200; null for every other status
  std::string text;                        // the body of an error or a redirect
  std::uint64_t length = 0;  // octets of the body: the chosen file's, or the text's
};

class StaticFiles {
public:
  // Throws std::runtime_error when `dir` does not exist or is not a directory.
  explicit StaticFiles(const std::string& dir);

  StaticReply Resolve(const StaticRequest& request) const;

  // By the file name's extension; application/octet-stream when unknown.
  static std::string_view ContentType(std::string_view name);
  // True when a dot-separated part of the name before its extension is 8 or more hex digits.
  static bool IsHashedName(std::string_view name);
  // The q-value Accept-Encoding gives `coding` (lower case); 0 when it is refused or not named.
  static double CodingQuality(std::string_view acceptEncoding, std::string_view coding);

private:
  std::string _root;  // absolute, without symbolic links
};

}  // namespace rw
