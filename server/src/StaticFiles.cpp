// StaticFiles: request paths checked and mapped below the root, precompressed variants chosen by
// Accept-Encoding, cache headers and revalidation.
#include "StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ServerDate.h"

namespace rw {

namespace {

// Turns one GET or HEAD request into a status, headers and an open file, without sending anything
// itself. Resolve has ReadPath decode and check the path, then OpenBelow follows symbolic links
// and opens the result only if it still lies below the root. A directory leads to its index.html,
// and a .br or .gz copy beside the file may take its place. The validators are built from the copy
// chosen, so the 304 decision comes last. The root is fixed at construction and requests change no
// shared state.
constexpr const char* kPlainText = "text/plain; charset=utf-8";
// 31536000 seconds is 365 days. A cached copy is not asked about again in that time, so this fits
// only names that change with their content.
constexpr const char* kHashedCache = "public, max-age=31536000, immutable";

struct Encoding {
  const char* coding;
  const char* suffix;
};
// The order matters on equal weights: Resolve replaces its choice only for a strictly higher one,
// so br wins a tie.
constexpr Encoding kEncodings[] = {{"br", ".br"}, {"gzip", ".gz"}};  // in order of preference

std::string_view Trim(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// ASCII letters only, whatever the locale; header tokens and file extensions need no more.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Needs a character that IsHex accepted. Setting bit 0x20 folds the case: 'A' (0x41) becomes 'a'
// (0x61), which gives 10.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

StaticReply TextReply(int status, const std::string& text) {
  StaticReply reply;
  reply.status = status;
  reply.contentType = kPlainText;
  // The newline is added before the length is taken, so the length counts it.
  reply.text = text + "\n";
  reply.length = reply.text.size();
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return reply;
}

StaticReply NotFound() { return TextReply(404, "not found"); }

// A request path split into decoded segments. Anything that could name a place outside the
// root, or that a file system reads differently from us, is refused rather than cleaned up.
struct RequestPath {
  std::string raw;       // as sent, without the query
  std::string relative;  // decoded segments joined by '/', empty for the root
  int refusal = 0;       // the status to answer with when the path is refused
};

// Splits on '/' first and decodes each segment afterwards, so an encoded slash can never act as a
// separator. The caller must look at refusal before using relative, which may be half built when a
// later segment is refused.
RequestPath ReadPath(std::string_view target) {
  RequestPath path;
  path.raw = std::string(target.substr(0, target.find_first_of("?#")));
  const auto refuse = [&path](int status) {
    path.refusal = status;
    return path;
  };
  if (path.raw.empty() || path.raw.front() != '/') return refuse(400);
  // Browsers percent-encode everything else, so a raw byte outside printable ASCII is a forgery.
  for (const unsigned char c : path.raw) {
    if (c <= ' ' || c >= 0x7f) return refuse(400);
  }
  size_t start = 1;
  while (start < path.raw.size()) {
    // Without another '/', find gives npos and min turns that into the end of the path.
    const size_t end = std::min(path.raw.find('/', start), path.raw.size());
    const std::string_view encoded = std::string_view(path.raw).substr(start, end - start);
    start = end + 1;
    // Doubled and trailing slashes vanish here: "/a//b/" gives "a/b". Only raw still shows the
    // trailing slash, which Resolve needs later.
    if (encoded.empty()) continue;
    std::string segment;
    for (size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] != '%') {
        segment += encoded[i];
        continue;
      }
      if (i + 2 >= encoded.size() || !IsHex(encoded[i + 1]) || !IsHex(encoded[i + 2])) return refuse(400);
      // "%2e" gives 2 * 16 + 14 = 46, a dot. Decoding happens once, so "%252e" becomes the literal
      // text "%2e".
      segment += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    }
    // Checked after decoding, since "%2F" or "%00" looks harmless before it. A zero byte would cut
    // the path short in the C calls. Bytes from 0x80 up pass, so percent-encoded UTF-8 names work.
    for (const unsigned char c : segment) {
      if (c < ' ' || c == 0x7f || c == '/' || c == '\\') return refuse(400);
    }
    if (segment == "." || segment == "..") return refuse(400);
    // The segment has at least one character here, because empty ones were skipped and each escape
    // yields a byte.
    if (segment.front() == '.') return refuse(404);  // dotfiles are never part of the build
    if (!path.relative.empty()) path.relative += '/';
    path.relative += segment;
  }
  return path;
}

// Opens root/relative when its real path, every symbolic link followed, is still below root and
// names no hidden file there.
std::shared_ptr<StaticFile> OpenBelow(const std::string& root, const std::string& relative) {
  const std::string candidate = relative.empty() ? root : root + "/" + relative;
  // Gives null when any part of the path does not exist, so a missing file ends here.
  char* resolved = ::realpath(candidate.c_str(), nullptr);
  if (!resolved) return nullptr;
  const std::string real(resolved);
  std::free(resolved);
  // The character after the prefix must be a slash, or the root "/srv/web" would also match
  // "/srv/website". The root "/" already ends in its slash and needs its own case.
  const bool below = real.compare(0, root.size(), root) == 0 &&
                     (real.size() == root.size() || real[root.size()] == '/' || root == "/");
  // The search starts at the root's last character, so hidden folders above the root do not count,
  // while for the root "/" its own slash is still covered.
  if (!below || real.find("/.", root.size() - 1) != std::string::npos) return nullptr;
  return StaticFile::Open(real);
}

// The coding is part of the tag because each variant has different bytes. Size 255, time 4096 ns
// and br give "ff-1000-br", quotes included.
std::string ETag(const StaticFile& file, const std::string& coding) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(file.Size()),
                static_cast<unsigned long long>(file.ModifiedNs()), coding.empty() ? "" : "-", coding.c_str());
  return text;
}

// If-None-Match compares weakly: W/"x" matches "x".
bool TagListMatches(std::string_view list, std::string_view etag) {
  if (Trim(list) == "*") return true;
  // Only the quoted parts are compared, so a W/ prefix is passed over by itself. A quote that is
  // never closed ends the search without a match.
  size_t open = list.find('"');
  while (open != std::string_view::npos) {
    const size_t close = list.find('"', open + 1);
    if (close == std::string_view::npos) return false;
    if (list.substr(open, close - open + 1) == etag) return true;
    open = list.find('"', close + 1);
  }
  return false;
}

bool NotModified(const StaticRequest& request, const std::string& etag, std::int64_t modifiedSeconds) {
  // If-None-Match decides alone when present; the date is then not looked at, even if no tag
  // matches.
  if (!Trim(request.ifNoneMatch).empty()) return TagListMatches(request.ifNoneMatch, etag);
  if (Trim(request.ifModifiedSince).empty()) return false;
  const auto since = ServerDate::ParseHttpDate(Trim(request.ifModifiedSince));
  // HTTP dates carry whole seconds, so the file time must be cut to seconds too, or a fraction
  // would make the file look newer than its own Last-Modified.
  return since && modifiedSeconds <= *since;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::shared_ptr<StaticFile> StaticFile::Open(const std::string& path) {
  // O_NONBLOCK: a named pipe in the folder must not hold a worker; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info {};
  // The type is read from the open descriptor, not from the path, so it describes the very file
  // that will be read.
  if (::fstat(fd, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
    ::close(fd);
    return nullptr;
  }
  const std::int64_t modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return std::shared_ptr<StaticFile>(
      new StaticFile(fd, static_cast<std::uint64_t>(info.st_size), modifiedNs, S_ISDIR(info.st_mode)));
}

StaticFile::~StaticFile() { ::close(_fd); }

size_t StaticFile::Read(std::uint64_t offset, char* buffer, size_t size) const {
  // pread leaves the descriptor's position alone, which is what lets answers share the file. An
  // interrupted call is repeated; any other error returns 0, just like the end of the file.
  while (true) {
    const ssize_t got = ::pread(_fd, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
}

StaticFiles::StaticFiles(const std::string& dir) {
  char* resolved = ::realpath(dir.c_str(), nullptr);
  if (!resolved) throw std::runtime_error("web directory \"" + dir + "\": " + std::strerror(errno));
  // OpenBelow compares resolved paths with this prefix, so the root must be resolved as well; a
  // root given through a link would otherwise match nothing.
  _root = resolved;
  std::free(resolved);
  struct stat info {};
  if (::stat(_root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw std::runtime_error("web directory \"" + dir + "\" is not a directory");
  }
  if (::access(_root.c_str(), R_OK | X_OK) != 0) {
    throw std::runtime_error("web directory \"" + dir + "\" cannot be read: " + std::strerror(errno));
  }
}

StaticReply StaticFiles::Resolve(const StaticRequest& request) const {
  // HEAD gets the same reply as GET, file and length included; leaving out the body is up to the
  // sender.
  if (request.method != "GET" && request.method != "HEAD") {
    StaticReply reply = TextReply(405, "method not allowed");
    reply.headers.emplace_back("Allow", "GET, HEAD");
    return reply;
  }
  const RequestPath path = ReadPath(request.target);
  if (path.refusal == 400) return TextReply(400, "bad path");
  // The other refusal is for hidden names, and it reads exactly like a missing file.
  if (path.refusal) return NotFound();

  std::string relative = path.relative;
  std::shared_ptr<StaticFile> file = OpenBelow(_root, relative);
  if (!file) return NotFound();
  if (file->IsDirectory()) {
    // Relative links in a folder's page need the slash, so the address gets one first.
    if (!path.raw.ends_with('/')) {
      StaticReply reply = TextReply(301, "moved to " + path.raw + "/");
      reply.headers.emplace_back("Location", path.raw + "/");
      return reply;
    }
    // The root has an empty relative path and takes no slash in front, as "/index.html" would only
    // double it.
    relative = relative.empty() ? "index.html" : relative + "/index.html";
    file = OpenBelow(_root, relative);
    if (!file || file->IsDirectory()) return NotFound();
  } else if (path.raw.ends_with('/')) {
    // ReadPath dropped the slash, so "/app.js/" has found app.js. Serving it there would make its
    // relative links resolve one level too deep.
    return NotFound();
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
  const std::string name = relative.substr(relative.rfind('/') + 1);

  // A precompressed copy beside the file is sent instead when the client takes its coding.
  std::shared_ptr<StaticFile> chosen = file;
  // Stays empty while the plain file is the choice; the tag and Content-Encoding depend on that.
  std::string coding;
  bool hasEncodedCopy = false;
  // A compressed file asked for by its own name is sent as it is, with no search for
  // "app.js.gz.gz".
  if (!EndsWith(name, ".br") && !EndsWith(name, ".gz")) {
    double best = 0;
    for (const Encoding& encoding : kEncodings) {
      std::shared_ptr<StaticFile> encoded = OpenBelow(_root, relative + encoding.suffix);
      if (!encoded || encoded->IsDirectory()) continue;
      // Set even if the client refuses the coding: another client could get different bytes from
      // this address, and caches must learn that through Vary.
      hasEncodedCopy = true;
      const double quality = CodingQuality(request.acceptEncoding, encoding.coding);
      // Starting from 0, a refused coding never wins. "gzip, br" picks br, while "gzip, br;q=0.5"
      // picks gzip.
      if (quality > best) {
        best = quality;
        chosen = std::move(encoded);
        coding = encoding.coding;
      }
    }
  }

  StaticReply reply;
  // Taken from the requested name, not the copy's: app.js.br is still JavaScript, and
  // Content-Encoding tells of the wrapping.
  reply.contentType = ContentType(name);
  const std::string etag = ETag(*chosen, coding);
  const std::int64_t modifiedSeconds = chosen->ModifiedNs() / 1'000'000'000;
  reply.headers = {{"X-Content-Type-Options", "nosniff"},
                   {"Accept-Ranges", "none"},
                   {"Cache-Control", IsHashedName(name) ? kHashedCache : "no-cache"},
                   {"ETag", etag},
                   {"Last-Modified", ServerDate::HttpDate(modifiedSeconds)}};
  if (hasEncodedCopy) reply.headers.emplace_back("Vary", "Accept-Encoding");
  if (!coding.empty()) reply.headers.emplace_back("Content-Encoding", coding);
  // The headers are already in place, so a 304 carries the same tag and cache rules. It keeps
  // length 0 and no file.
  if (NotModified(request, etag, modifiedSeconds)) {
    reply.status = 304;
  } else {
    reply.length = chosen->Size();
    reply.file = std::move(chosen);
  }
  return reply;
}

std::string_view StaticFiles::ContentType(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"wasm", "application/wasm"},
      {"data", "application/octet-stream"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"css", "text/css"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"txt", "text/plain; charset=utf-8"},
      {"gz", "application/gzip"},
  };
  // Only the last extension counts, in any case: "app.min.JS" is looked up as "js".
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string extension = Lower(name.substr(dot + 1));
    for (const auto& [known, type] : kTypes) {
      if (extension == known) return type;
    }
  }
  return "application/octet-stream";
}

// Looks only at parts followed by a dot. "app.3f9a1c2b.js" passes, "app-3f9a1c2b.js" does not, and
// plain digits such as "12345678.js" pass too.
bool StaticFiles::IsHashedName(std::string_view name) {
  size_t start = 0;
  for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
    const std::string_view part = name.substr(start, dot - start);
    if (part.size() >= 8 && std::all_of(part.begin(), part.end(), IsHex)) return true;
    start = dot + 1;
  }
  return false;
}

double StaticFiles::CodingQuality(std::string_view acceptEncoding, std::string_view coding) {
  // -1 means not seen, which must differ from an explicit 0.
  double named = -1;
  double anyOther = -1;
  size_t start = 0;
  // The last item ends at size(), which moves start past it and stops the loop. An empty header
  // yields one empty item and so 0.
  while (start <= acceptEncoding.size()) {
    const size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
    const std::string_view item = acceptEncoding.substr(start, end - start);
    start = end + 1;
    const size_t semicolon = item.find(';');
    const std::string name = Lower(Trim(item.substr(0, semicolon)));
    if (name.empty()) continue;
    double quality = 1;
    for (size_t at = semicolon; at != std::string_view::npos;) {
      const size_t next = item.find(';', at + 1);
      const std::string_view parameter = Trim(item.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
      at = next;
      if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') || parameter[1] != '=') continue;
      const std::string_view value = Trim(parameter.substr(2));
      // A failed parse leaves quality at 1, so the check below must reset it. Comparing rest with
      // the end rejects trailing text such as "0.5x".
      const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), quality);
      // An unreadable weight is taken as a refusal.
      if (error != std::errc() || rest != value.data() + value.size() || quality < 0 || quality > 1) quality = 0;
    }
    if (name == coding || (coding == "gzip" && name == "x-gzip")) {
      named = quality;
    } else if (name == "*") {
      anyOther = quality;
    }
  }
  // A named coding beats the wildcard wherever it stands: "gzip;q=0, *" refuses gzip but gives br
  // 1.
  if (named >= 0) return named;
  return anyOther > 0 ? anyOther : 0;
}

}  // namespace rw
