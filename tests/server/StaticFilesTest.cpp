// The web build served by the real ringwash-server beside the ranking: types, precompressed copies,
// cache headers and revalidation, paths that try to leave the folder, methods, start-up checks.
#include "StaticFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "RawHttp.h"
#include "ServerProcess.h"

namespace rw::test {
namespace {

namespace fs = std::filesystem;

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run. Varied
// bytes let a comparison notice chunks that arrive swapped or repeated.
std::string Bytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Written to the dotfiles and to the file outside the web folder. It contains the word "secret",
// which the path test searches for in every reply.
constexpr const char* kSecret = "top secret, outside the web folder";
// 31536000 seconds is 365 days.
constexpr const char* kImmutable = "public, max-age=31536000, immutable";

// SetUp only lays out the files. Each test adds its own and then calls Start, which launches a
// server on the folder; later writes change files under a running server.
class WebBuild : public ::testing::Test {
protected:
  void SetUp() override {
    _dir = ServerProcess::TempDir();
    // The served folder sits one level below _dir, so "../secret.txt" names a real file and a
    // traversal that worked would find something.
    _web = _dir + "/web";
    Write("index.html", "<!doctype html><title>Ringwash</title>");
    Write("sw.js", "self.addEventListener('fetch', () => {});");
    Write("ringwash.3fa9c01b.wasm", _wasm);
    // The copies are plain text, not real compressed data. Each says which file was served, and
    // shows that the server sends the stored bytes as they are.
    Write("ringwash.3fa9c01b.wasm.br", "wasm as brotli");
    Write("app.js", "plain javascript");
    Write("app.js.br", "javascript as brotli");
    Write("app.js.gz", "javascript as gzip");
    Write("sub/index.html", "the sub folder");
    Write(".env", kSecret);
    Write(".hidden/file.txt", kSecret);
    std::ofstream(_dir + "/secret.txt") << kSecret;
    // A relative link resolves from the folder that holds it: this one reaches _dir/secret.txt and
    // "up" reaches _dir itself. The next two stay inside the web folder, but one of them points at
    // a dotfile.
    fs::create_symlink("../secret.txt", _web + "/leak.txt");
    fs::create_symlink("..", _web + "/up");
    fs::create_symlink("index.html", _web + "/inside.html");
    fs::create_symlink(".env", _web + "/env.txt");
  }
  void TearDown() override {
    // The server's database lies in _dir, so the server must stop before the directory is removed.
    _server.reset();
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
  }
  // Creates missing parent folders and truncates an existing file. The stream closes within the
  // statement, so the content is on disk when Write returns.
  void Write(const std::string& relative, const std::string& content) {
    const fs::path path = fs::path(_web) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  int Start() {
    _server = std::make_unique<ServerProcess>("sqlite:" + _dir + "/ranking.db", ServerProcess::TestSettings(),
                                              std::vector<std::string>{"--web", _web});
    return _server->Port();
  }

  std::string _dir;
  std::string _web;
  // 3 << 20 is 3145728 bytes.
  const std::string _wasm = Bytes(3 << 20, 7);  // many stream chunks
  std::unique_ptr<ServerProcess> _server;
};

// The extension decides the type whatever its case, as ICON-512.PNG shows. An unknown extension
// and a name without one both fall back to application/octet-stream.
TEST_F(WebBuild, ContentTypesFollowTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"page.html", "text/html; charset=utf-8"},
      {"ringwash.js", "text/javascript"},
      {"ringwash.wasm", "application/wasm"},
      {"ringwash.data", "application/octet-stream"},
      {"strings.json", "application/json"},
      {"ringwash.webmanifest", "application/manifest+json"},
      {"icon-192.png", "image/png"},
      {"ICON-512.PNG", "image/png"},
      {"logo.svg", "image/svg+xml"},
      {"favicon.ico", "image/x-icon"},
      {"style.css", "text/css"},
      {"MPLUS1-Regular.ttf", "font/ttf"},
      {"face.otf", "font/otf"},
      {"face.woff2", "font/woff2"},
      {"LICENSE.txt", "text/plain; charset=utf-8"},
      {"notes.unknown", "application/octet-stream"},
      {"README", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) Write(name, std::string("content of ") + name);
  const int port = Start();
  for (const auto& [name, type] : cases) {
    const RawReply reply = Send(port, "GET", std::string("/") + name);
    EXPECT_EQ(reply.status, 200) << name;
    EXPECT_EQ(reply.Header("content-type"), type) << name;
    EXPECT_EQ(reply.Header("x-content-type-options"), "nosniff") << name;
    EXPECT_EQ(reply.body, std::string("content of ") + name);
  }
  EXPECT_EQ(Send(port, "GET", "/").Header("content-type"), "text/html; charset=utf-8");
}

// Expects the acceptable coding with the highest weight that also exists as a copy beside the
// file, with brotli winning ties and the plain file as the last resort.
TEST_F(WebBuild, PrecompressedCopiesFollowAcceptEncoding) {
  Write("only-gzip.js", "plain");
  Write("only-gzip.js.gz", "as gzip");
  Write("bare.js", "bare");
  const int port = Start();
  struct Case {
    const char* acceptEncoding;  // nullptr sends none
    const char* coding;          // "" for the plain file
  };
  // "*" stands for codings not named, so "br;q=0, *" refuses brotli and still allows gzip. A
  // weight of 0.001 is low but accepts, while 0.000 refuses. With "gzip;q=1.0, br;q=0.5" the
  // weight beats the usual preference for brotli.
  const Case cases[] = {
      {nullptr, ""},
      {"", ""},
      {"gzip, deflate, br", "br"},
      {"gzip", "gzip"},
      {"x-gzip", "gzip"},
      {"BR", "br"},
      {"br;q=0, gzip", "gzip"},
      {"br; q=0.000, gzip;q=0.001", "gzip"},
      {"gzip;q=0, br;q=0", ""},
      {"gzip;q=1.0, br;q=0.5", "gzip"},
      {"br;q=0.5, gzip;q=0.5", "br"},
      {"*", "br"},
      {"*;q=0", ""},
      {"br;q=0, *", "gzip"},
      {"br;q=2, gzip", "gzip"},  // a weight out of range refuses
      {"deflate, identity", ""},
  };
  const std::map<std::string, std::string> bodies = {
      {"", "plain javascript"}, {"br", "javascript as brotli"}, {"gzip", "javascript as gzip"}};
  std::map<std::string, std::string> tags;
  for (const Case& c : cases) {
    std::vector<std::string> headers;
    // A null entry sends no header and "" sends an empty one; both must give the plain file.
    if (c.acceptEncoding) headers.push_back(std::string("Accept-Encoding: ") + c.acceptEncoding);
    const RawReply reply = Send(port, "GET", "/app.js", headers);
    const std::string what = c.acceptEncoding ? c.acceptEncoding : "(none)";
    ASSERT_EQ(reply.status, 200) << what;
    EXPECT_EQ(reply.Header("content-encoding"), c.coding) << what;
    EXPECT_EQ(reply.body, bodies.at(c.coding)) << what;
    EXPECT_EQ(reply.Header("content-type"), "text/javascript") << what;
    // Needed on the plain reply too: without it, a shared cache could hand one client's variant to
    // a client that accepts something else.
    EXPECT_EQ(reply.Header("vary"), "Accept-Encoding") << what;
    tags[c.coding] = reply.Header("etag");
  }
  // Three keys prove that the loop saw the plain, brotli and gzip variants. Their tags must
  // differ, or a client could revalidate one variant with the tag of another.
  EXPECT_EQ(tags.size(), 3u);
  EXPECT_NE(tags[""], tags["br"]);
  EXPECT_NE(tags["br"], tags["gzip"]);
  EXPECT_NE(tags[""], tags["gzip"]);

  // Brotli would be preferred, but only a .gz copy exists, so gzip is served. A file with no
  // copies has nothing to negotiate and therefore sends no Vary.
  const RawReply onlyGzip = Send(port, "GET", "/only-gzip.js", {"Accept-Encoding: br, gzip"});
  EXPECT_EQ(onlyGzip.Header("content-encoding"), "gzip");
  EXPECT_EQ(onlyGzip.body, "as gzip");
  const RawReply bare = Send(port, "GET", "/bare.js", {"Accept-Encoding: br, gzip"});
  EXPECT_EQ(bare.body, "bare");
  EXPECT_FALSE(bare.Has("content-encoding"));
  EXPECT_FALSE(bare.Has("vary"));

  // Asked for by name, a compressed copy is just a file.
  const RawReply direct = Send(port, "GET", "/app.js.br", {"Accept-Encoding: br"});
  EXPECT_EQ(direct.body, "javascript as brotli");
  EXPECT_FALSE(direct.Has("content-encoding"));
  EXPECT_EQ(direct.Header("content-type"), "application/octet-stream");
  EXPECT_EQ(Send(port, "GET", "/app.js.gz").Header("content-type"), "application/gzip");

  // The length is that of the brotli copy, 14 bytes, not the 3 MiB original, while the type still
  // follows the name that was requested.
  const RawReply wasm = Send(port, "HEAD", "/ringwash.3fa9c01b.wasm", {"Accept-Encoding: gzip, br"});
  EXPECT_EQ(wasm.Header("content-encoding"), "br");
  EXPECT_EQ(wasm.Header("content-type"), "application/wasm");
  EXPECT_EQ(wasm.Header("content-length"), std::to_string(std::string("wasm as brotli").size()));
}

// A name counts as hashed when a part between the stem and the extension is a run of hex digits in
// either case. Runs of 8 and 16 qualify here, 7 do not.
TEST_F(WebBuild, HashedNamesAreImmutableTheRestRevalidates) {
  for (const char* name : {"ringwash.3FA9C01B.js", "assets/ringwash.0123456789abcdef.data", "ringwash.3fa9c01.wasm",
                           "ringwash.3fa9c01x.wasm", "ringwash.wasm", "notes.deadbeef", "3fa9c01b", "ringwash.webmanifest"}) {
    Write(name, "x");
  }
  const int port = Start();
  const std::pair<const char*, const char*> cases[] = {
      {"/ringwash.3fa9c01b.wasm", kImmutable},
      {"/ringwash.3FA9C01B.js", kImmutable},
      {"/assets/ringwash.0123456789abcdef.data", kImmutable},
      {"/", "no-cache"},
      {"/index.html", "no-cache"},
      {"/sw.js", "no-cache"},
      {"/ringwash.webmanifest", "no-cache"},
      {"/ringwash.3fa9c01.wasm", "no-cache"},   // seven digits
      {"/ringwash.3fa9c01x.wasm", "no-cache"},  // not hex
      {"/ringwash.wasm", "no-cache"},
      {"/notes.deadbeef", "no-cache"},  // an extension is no hash
      {"/3fa9c01b", "no-cache"},
  };
  for (const auto& [path, cacheControl] : cases) {
    const RawReply reply = Send(port, "GET", path);
    EXPECT_EQ(reply.status, 200) << path;
    EXPECT_EQ(reply.Header("cache-control"), cacheControl) << path;
    // A tag that begins with a quote is a strong one; a weak tag would begin with W/.
    EXPECT_TRUE(reply.Header("etag").starts_with("\"")) << path;
    EXPECT_TRUE(reply.Has("last-modified")) << path;
  }
  // The compressed copy takes its cache policy from the requested name, so it is immutable as
  // well.
  const RawReply compressed = Send(port, "GET", "/ringwash.3fa9c01b.wasm", {"Accept-Encoding: br"});
  EXPECT_EQ(compressed.Header("content-encoding"), "br");
  EXPECT_EQ(compressed.Header("cache-control"), kImmutable);
}

TEST_F(WebBuild, RevalidationAnswers304UntilTheFileChanges) {
  // 2026-01-02T03:04:05Z
  const timespec stamp[2] = {{1767323045, 0}, {1767323045, 0}};
  // A fixed time makes the Last-Modified value predictable. It has no fraction because HTTP dates
  // carry whole seconds only.
  ASSERT_EQ(utimensat(AT_FDCWD, (_web + "/sw.js").c_str(), stamp, 0), 0);
  const int port = Start();
  const RawReply first = Send(port, "GET", "/sw.js");
  ASSERT_EQ(first.status, 200);
  const std::string etag = first.Header("etag");
  const std::string lastModified = first.Header("last-modified");
  EXPECT_EQ(lastModified, "Fri, 02 Jan 2026 03:04:05 GMT");
  EXPECT_EQ(first.Header("cache-control"), "no-cache");

  struct Case {
    std::vector<std::string> headers;
    int status;
  };
  // The tag may be weak, part of a list, or "*". Dates are accepted in all three HTTP formats:
  // 03:04:06 is a second after the file's time and gives 304, 03:04:04 is a second before and
  // gives 200. A date that cannot be parsed is ignored.
  const Case cases[] = {
      {{"If-None-Match: " + etag}, 304},
      {{"If-None-Match: W/" + etag}, 304},
      {{"If-None-Match: \"other\", " + etag}, 304},
      {{"If-None-Match: *"}, 304},
      {{"If-None-Match: \"other\""}, 200},
      {{"If-Modified-Since: " + lastModified}, 304},
      {{"If-Modified-Since: Friday, 02-Jan-26 03:04:05 GMT"}, 304},
      {{"If-Modified-Since: Fri Jan  2 03:04:06 2026"}, 304},
      {{"If-Modified-Since: Fri, 02 Jan 2026 03:04:04 GMT"}, 200},
      {{"If-Modified-Since: yesterday"}, 200},
      {{"If-None-Match: \"other\"", "If-Modified-Since: " + lastModified}, 200},  // the tag decides
  };
  for (const Case& c : cases) {
    const RawReply reply = Send(port, "GET", "/sw.js", c.headers);
    EXPECT_EQ(reply.status, c.status) << c.headers[0];
    EXPECT_EQ(reply.Header("etag"), etag) << c.headers[0];
    EXPECT_EQ(reply.Header("cache-control"), "no-cache") << c.headers[0];
    if (c.status == 304) {
      EXPECT_EQ(reply.body, "") << c.headers[0];
      EXPECT_FALSE(reply.Has("content-length")) << c.headers[0];  // it would claim an empty file
      EXPECT_EQ(reply.Header("last-modified"), lastModified);
    }
  }
  EXPECT_EQ(Send(port, "HEAD", "/sw.js", {"If-None-Match: " + etag}).status, 304);

  // Each compressed copy has its own tag, and the tag only holds for the copy it names.
  const RawReply brotli = Send(port, "GET", "/app.js", {"Accept-Encoding: br"});
  const RawReply again = Send(port, "GET", "/app.js", {"Accept-Encoding: br", "If-None-Match: " + brotli.Header("etag")});
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.Header("vary"), "Accept-Encoding");
  // Without Accept-Encoding the plain file is chosen, and the brotli tag does not match it, so the
  // whole file is sent.
  EXPECT_EQ(Send(port, "GET", "/app.js", {"If-None-Match: " + brotli.Header("etag")}).status, 200);

  // Rewriting the file under the running server replaces the stamped time as well as the content,
  // so the old tag and the old date must both stop matching.
  Write("sw.js", "self.skipWaiting(); // a new service worker");
  const RawReply changed = Send(port, "GET", "/sw.js", {"If-None-Match: " + etag});
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "self.skipWaiting(); // a new service worker");
  EXPECT_NE(changed.Header("etag"), etag);
  EXPECT_EQ(Send(port, "GET", "/sw.js", {"If-Modified-Since: " + lastModified}).status, 200);
}

// A target that is malformed or tries to climb is refused with 400. One that is well formed but
// leads to nothing that may be served gets 404, so a dotfile or an outward link looks just like a
// missing file.
TEST_F(WebBuild, PathsCannotLeaveTheWebFolder) {
  const int port = Start();
  struct Case {
    const char* target;
    int status;
  };
  // Decoding happens once: "%2e%2e" turns into ".." and gives 400, while "%252e%252e" turns into
  // the literal name "%2e%2e", which does not exist, and gives 404.
  const Case cases[] = {
      {"/../secret.txt", 400},
      {"/sub/../../secret.txt", 400},
      {"/%2e%2e/secret.txt", 400},
      {"/%2E%2E/secret.txt", 400},
      {"/.%2e/secret.txt", 400},
      {"/sub/%2e%2e/%2e%2e/secret.txt", 400},
      {"/..%2fsecret.txt", 400},
      {"/sub%2f..%2f..%2fsecret.txt", 400},
      {"/..%5csecret.txt", 400},
      {"/sub\\..\\..\\secret.txt", 400},
      {"/./index.html", 400},
      {"/index.html%00.png", 400},
      {"/%00", 400},
      {"/%", 400},
      {"/%2", 400},
      {"/%zz", 400},
      {"/caf\xc3\xa9.html", 400},
      {"http://127.0.0.1/index.html", 400},
      {"/leak.txt", 404},       // a link that leads out
      {"/up/secret.txt", 404},  // a linked folder that leads out
      {"/env.txt", 404},        // a link to a dotfile
      {"/.env", 404},
      {"/%2eenv", 404},
      {"/.hidden/file.txt", 404},
      {"/%252e%252e/secret.txt", 404},  // decoded once only
      {"//secret.txt", 404},
      {"/index.html/", 404},
      {"/missing.js", 404},
  };
  for (const Case& c : cases) {
    const RawReply reply = Send(port, "GET", c.target);
    EXPECT_EQ(reply.status, c.status) << c.target;
    // Catches leaked content as well as an error body that repeats the requested path, since many
    // of the targets contain the word.
    EXPECT_EQ(reply.body.find("secret"), std::string::npos) << c.target;
  }
  const RawReply missing = Send(port, "GET", "/missing.js");
  EXPECT_EQ(missing.Header("content-type"), "text/plain; charset=utf-8");
  EXPECT_EQ(missing.Header("x-content-type-options"), "nosniff");

  // What may be reached still is.
  EXPECT_EQ(Send(port, "GET", "/inside.html").body, "<!doctype html><title>Ringwash</title>");
  // Repeated slashes collapse, so "//secret.txt" above failed only because the web folder has no
  // such file.
  EXPECT_EQ(Send(port, "GET", "//sub//index.html").body, "the sub folder");
  EXPECT_EQ(Send(port, "GET", "/sub/").body, "the sub folder");
  // "%73" decodes to "s", and the query takes no part in finding the file.
  EXPECT_EQ(Send(port, "GET", "/%73ub/index.html?v=1").body, "the sub folder");
  // The redirect adds the slash so that relative links in the folder's index resolve inside it.
  // The expected location does not carry the query over.
  const RawReply folder = Send(port, "GET", "/sub?v=1");
  EXPECT_EQ(folder.status, 301);
  EXPECT_EQ(folder.Header("location"), "/sub/");
}

TEST_F(WebBuild, HeadAnswersLikeGetWithoutABody) {
  const int port = Start();
  const RawReply get = Send(port, "GET", "/ringwash.3fa9c01b.wasm");
  const RawReply head = Send(port, "HEAD", "/ringwash.3fa9c01b.wasm");
  ASSERT_EQ(get.status, 200);
  // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of binary
  // data.
  EXPECT_TRUE(get.body == _wasm) << "a streamed file arrived changed: " << get.body.size() << " bytes";
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  // HEAD must still announce the full 3145728 bytes that GET would send.
  EXPECT_EQ(head.Header("content-length"), std::to_string(_wasm.size()));
  for (const char* name : {"content-type", "etag", "last-modified", "cache-control", "x-content-type-options"}) {
    EXPECT_EQ(head.Header(name), get.Header(name)) << name;
  }
  const RawReply missing = Send(port, "HEAD", "/missing.wasm");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "");
}

// Covers a plain range, one starting past the end of the 3145728 bytes, a multiple range and a
// suffix. None may produce a 206 or 416; each gets the whole file with 200.
TEST_F(WebBuild, RangesAreIgnoredAndFilesSentWhole) {
  const int port = Start();
  for (const char* range : {"bytes=0-9", "bytes=100000000-", "bytes=0-1,5-6", "bytes=-3"}) {
    const RawReply reply = Send(port, "GET", "/ringwash.3fa9c01b.wasm", {std::string("Range: ") + range});
    EXPECT_EQ(reply.status, 200) << range;
    EXPECT_FALSE(reply.Has("content-range")) << range;
    EXPECT_EQ(reply.Header("accept-ranges"), "none") << range;
    EXPECT_TRUE(reply.body == _wasm) << range << ": " << reply.body.size() << " bytes";
  }
  EXPECT_EQ(Send(port, "GET", "/missing", {"Range: bytes=0-1"}).body, "not found\n");
}

// The method is judged before the path: even a missing file answers 405, not 404.
TEST_F(WebBuild, OtherMethodsAreNotAllowed) {
  const int port = Start();
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE"}) {
    for (const char* path : {"/", "/index.html", "/missing.js"}) {
      const RawReply reply = Send(port, method, path, {}, "a=1");
      EXPECT_EQ(reply.status, 405) << method << " " << path;
      EXPECT_EQ(reply.Header("allow"), "GET, HEAD") << method << " " << path;
    }
  }
}

// With a web folder configured, paths under /parse/ must still reach the ranking and keep its JSON
// errors, including the 403 for a request without the application id.
TEST_F(WebBuild, TheRankingStaysUnderParse) {
  const int port = Start();
  ParseApi api = _server->Api();
  EXPECT_EQ(api.Get("/parse/health").body["status"], "ok");
  const std::string token = api.SignUp("WebPlayer");
  EXPECT_EQ(api.Get("/parse/users/me", {}, token).body["username"], "WebPlayer");
  EXPECT_EQ(api.Raw("GET", "/parse/classes/Score", {}).status, 403);
  EXPECT_EQ(api.Get("/parse/nothing-here").body["code"], 103);
  EXPECT_EQ(api.Get("/parse").status, 404);
  // "/parsed.html" merely begins with the same letters. The plain-text 404 shows that the static
  // files answered it, not the ranking.
  const RawReply lookalike = Send(port, "GET", "/parsed.html");
  EXPECT_EQ(lookalike.status, 404);
  EXPECT_EQ(lookalike.Header("content-type"), "text/plain; charset=utf-8");
}

// Does not use the fixture, whose Start passes --web each time. Without that option "/" falls to
// the ranking, which rejects a request that lacks the application id.
TEST(WebBuildOff, WithoutAWebFolderOnlyTheRankingAnswers) {
  const std::string dir = ServerProcess::TempDir();
  {
    // The inner block ends the server before its directory is removed.
    ServerProcess server("sqlite:" + dir + "/ranking.db", ServerProcess::TestSettings());
    const RawReply root = Send(server.Port(), "GET", "/");
    EXPECT_EQ(root.status, 403);
    EXPECT_EQ(root.body, R"({"error":"unauthorized"})");
  }
  fs::remove_all(dir);
}

// Tries a path that does not exist and one that is a regular file.
TEST_F(WebBuild, StartUpRefusesAMissingOrFalseWebFolder) {
  const std::string notAFolder = _web + "/index.html";
  for (const std::string& path : {_dir + "/no-such-folder", notAFolder}) {
    const FailedStart result = ServerProcess::StartExpectingFailure({"--web", path});
    EXPECT_FALSE(result.started) << path;
    EXPECT_NE(result.exitStatus, 0) << path;
    // The message must quote the path, which shows that the start failed because of the folder and
    // not for another reason.
    EXPECT_NE(result.errors.find("web directory \"" + path + "\""), std::string::npos) << result.errors;
  }
}

TEST_F(WebBuild, ASlowDownloadHoldsUpNoOne) {
  const int port = Start();
  const int slow = Connect(port, 4096);
  ASSERT_GE(slow, 0);
  const std::string request = RequestText("GET", "/ringwash.3fa9c01b.wasm", {});
  // Written straight to the socket, because Send would go on to collect the reply and the client
  // would no longer be slow.
  ASSERT_EQ(write(slow, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  // The slow client reads nothing yet, so the server is stuck writing the rest of it.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Send(port, "GET", "/index.html").status, 200) << i;
  // Reading at last must deliver every byte, so the stalled download was paused and not cut off.
  const RawReply late = ReadReply(slow);
  EXPECT_EQ(late.status, 200);
  EXPECT_TRUE(late.body == _wasm);
}

TEST_F(WebBuild, StaticRequestsAreLoggedWithoutQueries) {
  const int port = Start();
  Send(port, "GET", "/index.html?session=r:0123456789abcdef");
  Send(port, "HEAD", "/missing.js");
  // Stopping the server first ensures that it writes no more lines while the log is read. The
  // fixture's later reset then finds it ended and sends no second signal.
  _server->Terminate();
  const std::string log = _server->AccessLog();
  std::vector<nlohmann::json> requests;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto entry = nlohmann::json::parse(line);
    // The log holds one JSON object per line, and events other than requests are skipped so that
    // the count below stays exact.
    if (entry["event"] == "request") requests.push_back(entry);
  }
  ASSERT_EQ(requests.size(), 2u) << log;
  EXPECT_EQ(requests[0]["path"], "/index.html");
  EXPECT_EQ(requests[0]["status"], 200);
  // Counts the bytes of the body, 38 here.
  EXPECT_EQ(requests[0]["bytes"], std::string("<!doctype html><title>Ringwash</title>").size());
  EXPECT_EQ(requests[1]["method"], "HEAD");
  EXPECT_EQ(requests[1]["status"], 404);
  // Searches the whole log, so the session value may not turn up in any field or event.
  EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos);
}

// A download's line is written once it is over, with what of the file went out: one cut part-way
// is not logged as a whole 200.
TEST_F(WebBuild, ACutDownloadIsLoggedAsCut) {
  const std::string big = Bytes(32 << 20, 3);  // more than the sockets on both sides can buffer
  Write("big.bin", big);
  const int port = Start();
  const std::string request = RequestText("GET", "/big.bin", {});
  const int cut = Connect(port, 4096);
  ASSERT_EQ(write(cut, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  char piece[65536];
  for (size_t got = 0; got < sizeof piece;) {
    const ssize_t n = read(cut, piece, sizeof piece);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  close(cut);  // with unread bytes: the server's next write meets a reset
  EXPECT_EQ(Send(port, "GET", "/big.bin").body.size(), big.size());
  _server->Terminate();
  std::vector<nlohmann::json> lines;
  std::istringstream log(_server->AccessLog());
  for (std::string line; std::getline(log, line);) {
    const auto entry = nlohmann::json::parse(line);
    if (entry["event"] == "request") lines.push_back(entry);
  }
  ASSERT_EQ(lines.size(), 2u);
  // In the order they ended; the cut one may end after the whole one.
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a["complete"] < b["complete"]; });
  EXPECT_EQ(lines[0]["status"], 200);
  EXPECT_EQ(lines[0]["complete"], false);
  EXPECT_LT(lines[0]["bytes"].get<std::uint64_t>(), big.size());
  EXPECT_EQ(lines[1]["complete"], true);
  EXPECT_EQ(lines[1]["bytes"], big.size());
}

// An answer keeps its file open: a deploy that replaces the file mid-download changes nothing.
TEST_F(WebBuild, AFileRemovedWhileItIsSentStaysReadable) {
  // Uses StaticFiles directly, without a server, so that the removal falls exactly between
  // resolving and reading.
  const StaticFiles files(_web);
  const StaticReply reply = files.Resolve({"GET", "/app.js", "", "", ""});
  ASSERT_TRUE(reply.file);
  // On POSIX this removes only the name; the data stays until the last open descriptor closes, and
  // the reply still holds one.
  fs::remove(_web + "/app.js");
  std::string body(reply.length, '\0');
  EXPECT_EQ(reply.file->Read(0, body.data(), body.size()), body.size());
  EXPECT_EQ(body, "plain javascript");
  // A new Resolve looks at the folder again and no longer finds the name, while the earlier reply
  // could still be read in full.
  EXPECT_EQ(files.Resolve({"GET", "/app.js", "", "", ""}).status, 404);
}

}  // namespace
}  // namespace rw::test
