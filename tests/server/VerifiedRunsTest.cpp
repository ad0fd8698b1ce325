// Verified runs over HTTP against the real binary, on both stores: run tickets, run records as
// Parse files, and every rule a Score with a run must pass. The verifier is a fake made here: a
// shell script that prints the record it is given as its verdict line, so each record chooses its
// verdict; "hold" before a line waits until the test lets it go, "spin" spins, "quiet" says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "RankingStore.h"
#include "ServerProcess.h"

namespace rw::test {
namespace {

using nlohmann::json;

// The tests drive a real server process through sign-up, run ticket, record upload and score post,
// then read back the board, the stored row or the access log to see what was kept. A ticket
// carries a seed, the record is a JSON line built from that seed, and the score post ties the two
// together by stored file name and ticket text. The fixture gives a test its own directory,
// database and fake verifier script, while the test body starts the server, because queue size and
// verification differ between tests. The same tests run on SQLite and on PostgreSQL, and one more
// test puts two servers on one database.
enum class StoreKind { Sqlite, Postgres };

// The build the server is configured with, the one tickets are asked for and the one the fake's
// verdict names. The three must agree for a run to pass, so refusal tests use "0ther" instead.
constexpr const char* kBuild = "b1d";

// Only for the schema an earlier server made.
struct EarlierServer : RankingStore {
  using RankingStore::SchemaVersion1;
};

// The server is a local of the test body, so it is gone before TearDown removes the directory that
// holds its script and its SQLite file.
class VerifiedRuns : public ::testing::TestWithParam<StoreKind> {
protected:
  // A skip returns before _dir is set. GoogleTest still calls TearDown after it, which is why
  // TearDown checks for an empty _dir.
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres && !std::filesystem::exists("/usr/lib/postgresql/15/bin/initdb")) {
      GTEST_SKIP() << "PostgreSQL 15 is not installed (scripts/install-deps.sh installs it)";
    }
    _dir = ServerProcess::TempDir();
    // The SQLite file lies in _dir and is removed with it. PostgreSQL tests share one cluster but
    // take a new database each, so rows of one test are not on the board of another.
    _db = GetParam() == StoreKind::Sqlite ? "sqlite:" + _dir + "/ranking.db" : PostgresCluster::Shared().NewDatabase();
    // The stream is a temporary, so the script is written and closed before a server can run it. A
    // held line makes 'started', sleeps in short steps until 'release' exists, then drops its
    // "hold" prefix and goes on as an ordinary line. Sleeping, unlike "spin", hardly uses the CPU
    // second the settings allow. The exit status is 0 only for a line containing "verified":true
    // without spaces, the way json::dump() writes it.
    std::ofstream(_dir + "/fake-verifier.sh") << "line=$(cat)\n"
                                                 "case \"$line\" in hold*)\n"
                                                 "  touch '" << _dir << "/started'\n"
                                                 "  while [ ! -e '" << _dir << "/release' ]; do sleep 0.01; done\n"
                                                 "  line=${line#hold};;\n"
                                                 "esac\n"
                                                 "case \"$line\" in spin) while :; do :; done;; quiet) exit 1;; esac\n"
                                                 "printf '%s\\n' \"$line\"\n"
                                                 "case \"$line\" in *'\"verified\":true'*) exit 0;; esac\n"
                                                 "exit 1\n";
  }
  void TearDown() override {
    std::error_code ignored;
    // With an error_code, a directory that cannot be removed does not throw out of the teardown.
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
  }

  // `queue`: the [verification] lines that size the queue.
  std::string Settings(const std::string& queue, bool enabled) const {
    // The pieces are joined in TOML order: a key belongs to the table header above it. `queue`
    // therefore has to stand between cpu_seconds and [files], and a non-empty one must end in a
    // newline or the [files] header would join its last line. The upload test relies on max_bytes
    // = 2048, and the "spin" test on cpu_seconds = 1.
    return ServerProcess::TestSettings(std::string("build_id = \"") + kBuild + "\"\n", "",
                                       "[verification]\nenabled = " + std::string(enabled ? "true" : "false") +
                                           "\ncommand = [\"/bin/sh\", \"" + _dir +
                                           "/fake-verifier.sh\"]\ncpu_seconds = 1\n" + queue +
                                           "[files]\nmax_bytes = 2048\n");
  }
  // The defaults take four submissions at once, two running and two waiting, which the test of
  // simultaneous posts counts on. An empty `queue` leaves both sizes to the server's own defaults.
  std::unique_ptr<ServerProcess> Start(const std::string& queue = "workers = 2\nqueue_size = 2\n", bool enabled = true) {
    return std::make_unique<ServerProcess>(_db, Settings(queue, enabled));
  }

  // A run ticket's result, {"ticket","seed"}.
  static json Ticket(ParseApi& api, const std::string& token, const std::string& build = kBuild) {
    // EXPECT and not ASSERT, here and in Upload, because ASSERT can only be used in a function
    // returning void. A failure is recorded and the test goes on.
    const Reply reply = api.Post("/parse/functions/runTicket", {{"build", build}}, token);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body["result"];
  }
  // The fake's line for a verified run.
  static std::string Verified(std::int64_t score, std::int64_t seed, std::int64_t frames = 1,
                              const std::string& build = kBuild) {
    // dump() without an indent gives one line with sorted keys and no spaces: Verified(500, 7) is
    // {"build":"b1d","frames":1,"score":500,"seed":7,"verified":true}. The script's pattern
    // depends on that spacing.
    return json{{"verified", true}, {"score", score}, {"frames", frames}, {"seed", seed}, {"build", build}}.dump();
  }
  // Uploads `record` and returns the stored name.
  static std::string Upload(ParseApi& api, const std::string& token, const std::string& record) {
    // The name must come from the answer, since the server does not store the file under the plain
    // name sent. An answer object without a name gives "", which PostScore takes to mean no run.
    const Reply reply = api.Upload("run.rwr", record, token);
    EXPECT_EQ(reply.status, 201) << reply.text;
    return reply.body.value("name", "");
  }
  // An empty runName or ticket leaves its key out of the body altogether, which is how tests post
  // a score with either or both missing. The date is today's, the same one Board filters on.
  static Reply PostScore(ParseApi& api, const std::string& token, const std::string& name, std::int64_t score,
                         const std::string& runName, const std::string& ticket) {
    json body = {{"score", score}, {"name", name}, {"date", api.Today()}};
    if (!runName.empty()) body["run"] = {{"__type", "File"}, {"name", runName}};
    if (!ticket.empty()) body["ticket"] = ticket;
    return api.Post("/parse/classes/Score", body, token);
  }
  // Today's board, as the game asks for it.
  static std::vector<std::int64_t> Board(ParseApi& api) {
    // The server does the sorting, so tests compare the returned list in order, highest score
    // first.
    const Reply reply = api.Get("/parse/classes/Score", {{"where", json{{"date", api.Today()}}.dump()},
                                                         {"order", "-score"}, {"limit", "100"}});
    std::vector<std::int64_t> scores;
    for (const auto& row : reply.body["results"]) scores.push_back(row["score"]);
    return scores;
  }
  // A run's ticket must be older than the run: the fake's runs last a frame or two.
  static void LetTicketAge() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

  // Besides the script and the SQLite file it holds the 'started' and 'release' markers through
  // which a test and a held verifier signal each other. It stays empty when the test is skipped.
  std::string _dir;
  std::string _db;
};

TEST_P(VerifiedRuns, AVerifiedRunReachesTheBoardWithItsRecord) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Runner");
  const json ticket = Ticket(api, token);
  ASSERT_TRUE(ticket["ticket"].is_string());
  ASSERT_TRUE(ticket["seed"].is_number_unsigned());
  // The seed goes from JSON to std::int64_t by implicit conversion. Score 4200 and this seed have
  // to match the post below, or the run would be refused.
  const std::string record = Verified(4200, ticket["seed"]);
  const Reply upload = api.Upload("run.rwr", record, token);
  ASSERT_EQ(upload.status, 201) << upload.text;
  const std::string name = upload.body["name"];
  // The server puts a part of its own before the uploaded name, so a test can foresee only the
  // ending.
  EXPECT_TRUE(name.ends_with("_run.rwr")) << name;
  EXPECT_EQ(upload.body["url"], "/parse/files/ringwash/" + name);
  EXPECT_EQ(upload.headers.find("Location")->second, upload.body["url"]);

  // Downloads are public, never change, and are cached.
  const Reply download = api.Raw("GET", upload.body["url"], {});
  EXPECT_EQ(download.status, 200);
  EXPECT_EQ(download.text, record);
  EXPECT_EQ(download.headers.find("Cache-Control")->second, "public, max-age=31536000, immutable");
  EXPECT_EQ(download.headers.find("Content-Type")->second, "application/octet-stream");
  const std::string etag = download.headers.find("ETag")->second;
  // (A 304 has no length, and this client reads one until the connection ends.)
  EXPECT_EQ(api.Raw("GET", upload.body["url"], {{"If-None-Match", etag}, {"Connection", "close"}}).status, 304);
  // One more leading character makes a name that was never stored, and the next line keeps the
  // right name under another application id. Both must answer 404.
  EXPECT_EQ(api.Raw("GET", "/parse/files/ringwash/0" + name, {}).status, 404);
  EXPECT_EQ(api.Raw("GET", "/parse/files/otherapp/" + name, {}).status, 404);

  // Without the wait the one-frame run could be longer than the life of its ticket and be refused
  // for that.
  LetTicketAge();
  const Reply created = PostScore(api, token, "Runner", 4200, name, ticket["ticket"]);
  ASSERT_EQ(created.status, 201) << created.body.dump();
  EXPECT_EQ(Board(api), std::vector<std::int64_t>{4200});
  const Reply row = api.Get("/parse/classes/Score/" + created.body["objectId"].get<std::string>());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments,
  // as in other comparisons with braced values.
  EXPECT_EQ(row.body["run"], (json{{"__type", "File"}, {"name", name}, {"url", "/parse/files/ringwash/" + name}}));
  EXPECT_EQ(row.body["ticket"], ticket["ticket"]);
  EXPECT_NE(server->AccessLog().find("\"run-verified\""), std::string::npos);
}

// Each case: what the fake says of the record, against the claimed score, and the reason named.
TEST_P(VerifiedRuns, RunsThatBreakARuleAreRefusedWithTheirReason) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Cheater");
  struct Case {
    const char* what;
    // A function and not a string, because the seed is known only once the loop has taken a ticket
    // for the case.
    std::function<std::string(std::int64_t seed)> record;
    std::int64_t claimed;
    const char* reason;
  };
  // In the first case the fake reports 500 while the post claims 501. The long run reports 60 *
  // 3600 = 216000 frames against a ticket some 40 ms old. The other cases claim the 500 that a
  // good run would report, so the score is not what gets them refused. A record that is no JSON,
  // lacks its numbers or prints nothing ends as verifier-failed.
  const Case cases[] = {
      {"score + 1", [](std::int64_t seed) { return Verified(500, seed); }, 501, "score-mismatch"},
      {"another seed", [](std::int64_t seed) { return Verified(500, seed + 1); }, 500, "seed-mismatch"},
      {"another build", [](std::int64_t seed) { return Verified(500, seed, 1, "0ther"); }, 500, "wrong-build"},
      {"longer than its ticket", [](std::int64_t seed) { return Verified(500, seed, 60 * 3600); }, 500,
       "run-longer-than-ticket"},
      {"refused by the verifier", [](std::int64_t) { return R"({"verified":false,"reason":"malformed-record"})"; },
       500, "malformed-record"},
      {"garbage", [](std::int64_t) { return std::string("\x01\x02garbage"); }, 500, "verifier-failed"},
      {"a verified line without its numbers", [](std::int64_t) { return R"({"verified":true,"score":500})"; }, 500,
       "verifier-failed"},
      {"a silent child", [](std::int64_t) { return std::string("quiet"); }, 500, "verifier-failed"},
  };
  // A new ticket and a new file for each case, since a refused run uses up its ticket.
  for (const Case& c : cases) {
    const json ticket = Ticket(api, token);
    const std::string name = Upload(api, token, c.record(ticket["seed"]));
    LetTicketAge();
    const Reply refused = PostScore(api, token, "Cheater", c.claimed, name, ticket["ticket"]);
    EXPECT_EQ(refused.status, 400) << c.what;
    EXPECT_EQ(refused.body["code"], 142) << c.what;
    EXPECT_EQ(refused.body["error"], std::string("Run refused: ") + c.reason + ".") << c.what << refused.body.dump();
    // The ticket is spent whatever the verdict.
    const Reply again = PostScore(api, token, "Cheater", 500, Upload(api, token, Verified(500, ticket["seed"])),
                                  ticket["ticket"]);
    // The second post brings a faultless run for the same seed and score, so the spent ticket is
    // the only thing left to refuse.
    EXPECT_EQ(again.body["error"], "Run refused: ticket-used.") << c.what;
  }
  // Neither the refused runs nor the good ones sent on spent tickets left a score behind.
  EXPECT_TRUE(Board(api).empty());
  EXPECT_NE(server->AccessLog().find(R"("reason":"score-mismatch")"), std::string::npos);
}

TEST_P(VerifiedRuns, TicketsAreOfOneAccountAndOneBuild) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string alice = api.SignUp("Alice");
  const std::string bob = api.SignUp("Bob");

  const Reply otherBuild = api.Post("/parse/functions/runTicket", {{"build", "0ther"}}, alice);
  EXPECT_EQ(otherBuild.status, 400);
  EXPECT_EQ(otherBuild.body["code"], 142);
  EXPECT_EQ(api.Post("/parse/functions/runTicket", json::object(), alice).body["code"], 142);
  EXPECT_EQ(api.Post("/parse/functions/runTicket", {{"build", kBuild}}).status, 400);  // no session
  // Same request as the line above, now checked for its code: a missing session gives 206, where a
  // wrong or missing build gives 142.
  EXPECT_EQ(api.Post("/parse/functions/runTicket", {{"build", kBuild}}).body["code"], 206);
  const Reply unknown = api.Post("/parse/functions/other", json::object(), alice);
  EXPECT_EQ(unknown.body, (json{{"code", 141}, {"error", "Invalid function: \"other\""}}));

  // Bob's ticket does not serve Alice, and is not spent by her trying.
  const json bobs = Ticket(api, bob);
  LetTicketAge();
  // Alice uploads this run herself and it carries the seed of Bob's ticket, so file, seed and
  // score all fit and only the ticket's owner is wrong.
  const std::string aliceRun = Upload(api, alice, Verified(700, bobs["seed"]));
  EXPECT_EQ(PostScore(api, alice, "Alice", 700, aliceRun, bobs["ticket"]).body["error"], "Run refused: another-account.");
  EXPECT_EQ(PostScore(api, alice, "Alice", 700, aliceRun, "0123").body["error"], "Run refused: unknown-ticket.");
  // Nor does Bob's run file.
  const std::string bobRun = Upload(api, bob, Verified(700, bobs["seed"]));
  const json alices = Ticket(api, alice);
  // Another account's file gets the same reason as one that does not exist, so the answer does not
  // tell that it is there.
  EXPECT_EQ(PostScore(api, alice, "Alice", 700, bobRun, alices["ticket"]).body["error"], "Run refused: run-not-found.");
  // Bob's success shows that Alice's attempts used up neither his ticket nor his file.
  EXPECT_EQ(PostScore(api, bob, "Bob", 700, bobRun, bobs["ticket"]).status, 201);

  // Without a run (or its ticket) a score is refused outright.
  for (const auto& [run, ticket] : {std::pair<std::string, std::string>{"", ""}, {bobRun, ""}, {"", "0123"}}) {
    // The three rounds send neither part, then a run without a ticket, then a ticket without a
    // run.
    const Reply refused = PostScore(api, alice, "Alice", 10, run, ticket);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body["code"], 142);
  }
  // Here both keys are present, but "run" is a plain string and not a File object.
  EXPECT_EQ(api.Post("/parse/classes/Score", {{"score", 9}, {"name", "Alice"}, {"date", api.Today()}, {"run", "x"},
                                              {"ticket", "t"}}, alice).body["code"], 142);
}

TEST_P(VerifiedRuns, UploadsAreCheckedBeforeTheyAreStored) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Uploader");
  const std::string tooLong(129, 'a');
  struct Case {
    std::string path;
    std::string bytes;
    int status;
    int code;
  };
  // The path goes into the URL as written, so the server sees the decoded name: "%2e%2e" is "..",
  // "a%20b" has a space and "a%00b" a zero byte. The two oversized bodies share status 413 but
  // differ in code, which tells the file limit from the HTTP limit.
  const Case cases[] = {
      {"run.rwr", std::string(2049, 'x'), 413, 130},       // over files.max_bytes
      {"run.rwr", std::string(20000, 'x'), 413, 142},      // over what the HTTP layer reads at all
      {"run.rwr", "", 400, 130},
      {"%2e%2e", "x", 400, 122},
      {".hidden", "x", 400, 122},
      {"a%20b", "x", 400, 122},
      {"a%2fb", "x", 404, 103},  // another path, which takes no upload
      {"-rf", "x", 400, 122},
      {"a%00b", "x", 400, 122},
      {tooLong, "x", 400, 122},
  };
  for (const Case& c : cases) {
    const Reply reply = api.Upload(c.path, c.bytes, token);
    EXPECT_EQ(reply.status, c.status) << c.path << " " << reply.text;
    // An answer without a code counts as 0, which matches no case, so it fails with a message and
    // not an exception.
    EXPECT_EQ(reply.body.value("code", 0), c.code) << c.path << " " << reply.text;
  }
  EXPECT_EQ(api.Upload("run.rwr", "x", "r:0000").status, 400);  // no valid session
  EXPECT_EQ(api.Raw("POST", "/parse/files/run.rwr", {}, "x", "application/octet-stream").status, 403);  // no app id
  // A raw body is only bytes, even one that reads like an envelope; an envelope (the JavaScript
  // SDKs' form, without the id header) carries base64.
  const std::string envelopeLike = json{{"_method", "GET"}, {"_ApplicationId", "ringwash"}}.dump();
  const Reply raw = api.Upload("run.rwr", envelopeLike, token);
  ASSERT_EQ(raw.status, 201) << raw.text;
  EXPECT_EQ(api.Raw("GET", raw.body["url"], {}).text, envelopeLike);
  // Application id and session token travel in the body here, so the header list stays empty.
  const auto envelope = [&](const std::string& base64) {
    return api.Raw("POST", "/parse/files/run.rwr", {},
                   json{{"_ApplicationId", "ringwash"}, {"_SessionToken", token}, {"base64", base64}}.dump(), "text/plain");
  };
  // "aGVsbG8=" is base64 for "hello". The download must give the decoded bytes, not the text that
  // was sent.
  const Reply sent = envelope("aGVsbG8=");
  ASSERT_EQ(sent.status, 201) << sent.text;
  EXPECT_EQ(api.Raw("GET", sent.body["url"], {}).text, "hello");
  // The space and the exclamation mark are outside the base64 alphabet.
  EXPECT_EQ(envelope("not base64!").body["code"], 130);
  // The largest allowed file, of any bytes, comes back as it went.
  std::string bytes(2048, '\0');
  // 7 shares no factor with 256, so each stretch of 256 bytes holds every byte value once, zero
  // and those above 127 included. Byte 37, for example, is 259 - 256 = 3. The 2048 bytes make
  // eight such rounds.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const Reply stored = api.Upload("a@b.c-d_e", bytes, token);
  ASSERT_EQ(stored.status, 201) << stored.text;
  EXPECT_EQ(api.Raw("GET", stored.body["url"], {}).text, bytes);
}

// One worker and no waiting place: a single run in progress already fills the server.
TEST_P(VerifiedRuns, AFullQueueAnswers503BeforeSpendingTheTicket) {
  auto server = Start("workers = 1\nqueue_size = 0\n");
  ParseApi api = server->Api();
  const std::string first = api.SignUp("First");
  const std::string second = api.SignUp("Second");
  const json firstTicket = Ticket(api, first);
  const json secondTicket = Ticket(api, second);
  // The prefix keeps the only worker busy until the test makes 'release'. The script removes it
  // before printing, so the verdict is still that of a good run.
  const std::string held = Upload(api, first, "hold" + Verified(300, firstTicket["seed"]));
  const std::string waiting = Upload(api, second, Verified(200, secondTicket["seed"]));
  LetTicketAge();
  // This post returns only after the release, so it needs a thread of its own, and its own
  // ParseApi leaves `api` free for the calls made meanwhile. The loop below waits for 'started': a
  // second post sent earlier might find the worker idle.
  auto busy = std::async(std::launch::async, [&] {
    ParseApi own = server->Api();
    return PostScore(own, first, "First", 300, held, firstTicket["ticket"]);
  });
  while (!std::filesystem::exists(_dir + "/started")) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const Reply refused = PostScore(api, second, "Second", 200, waiting, secondTicket["ticket"]);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.headers.find("Retry-After")->second, "5");
  // The boards answer meanwhile.
  EXPECT_TRUE(Board(api).empty());

  // Opening the file is enough, as the script only looks for its existence. It must come before
  // busy.get(), which would otherwise wait for a child that is itself waiting for this file.
  std::ofstream(_dir + "/release") << "";
  EXPECT_EQ(busy.get().status, 201);
  // The same ticket and file as in the 503 answer now succeed, so that refusal cost the player
  // nothing.
  EXPECT_EQ(PostScore(api, second, "Second", 200, waiting, secondTicket["ticket"]).status, 201);
  EXPECT_EQ(Board(api), (std::vector<std::int64_t>{300, 200}));
}

TEST_P(VerifiedRuns, ATicketServesOneScoreEvenWhenSentAtOnce) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Twice");
  const json ticket = Ticket(api, token);
  const std::string name = Upload(api, token, Verified(800, ticket["seed"]));
  LetTicketAge();
  // std::launch::async matters here: deferred tasks would run one after another inside get() and
  // never compete for the ticket. The lambdas capture by reference, and `posts` is declared after
  // what they use, so its futures finish before those locals go.
  std::vector<std::future<Reply>> posts;
  for (int i = 0; i < 4; ++i) {
    posts.push_back(std::async(std::launch::async, [&] {
      ParseApi own = server->Api();
      return PostScore(own, token, "Twice", 800, name, ticket["ticket"]);
    }));
  }
  int stored = 0;
  for (auto& post : posts) {
    const Reply reply = post.get();
    if (reply.status == 201) {
      ++stored;
    } else {
      // Two workers and two waiting places: no submission of the four finds the queue full.
      EXPECT_EQ(reply.body["error"], "Run refused: ticket-used.") << reply.body.dump();
    }
  }
  // More than one would mean the ticket was checked and spent in separate steps. None would mean
  // the posts spoiled it for each other.
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(Board(api), std::vector<std::int64_t>{800});
}

TEST_P(VerifiedRuns, AChildOverItsBudgetIsKilledAndTheRunRefused) {
  auto server = Start();
  ParseApi api = server->Api();
  const std::string token = api.SignUp("Spinner");
  const json ticket = Ticket(api, token);
  // The shell loops for ever on this word and gives no verdict. There are no frames to hold
  // against the ticket's age, so the test need not let the ticket grow older.
  const std::string name = Upload(api, token, "spin");
  const Reply refused = PostScore(api, token, "Spinner", 100, name, ticket["ticket"]);
  EXPECT_EQ(refused.status, 400);
  // Its CPU limit ends it, or on a crowded machine the wall clock does first.
  const std::string error = refused.body["error"];
  EXPECT_TRUE(error == "Run refused: cpu-budget." || error == "Run refused: verifier-failed.") << error;
}

// A database of an earlier server: its scores stay readable, off the boards while runs are
// verified, and on them again without verification, which keeps today's behaviour.
TEST_P(VerifiedRuns, ScoresWithoutARunStayReadableButOffTheBoards) {
  // Only SQLite starts from the old tables. On PostgreSQL the first server below makes its own
  // schema, and the rest of the scenario is the same.
  if (GetParam() == StoreKind::Sqlite) {
    std::string schema = EarlierServer::SchemaVersion1();
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{SEQ}", "INTEGER PRIMARY KEY"}, {"{TEXT}", "TEXT"}}) {
      // The search goes on from the place just replaced. It ends because neither value contains
      // its own placeholder.
      for (size_t at = schema.find(key); at != std::string::npos; at = schema.find(key, at)) schema.replace(at, key.size(), value);
    }
    // The version row marks the database as version 1, so the server meets it as an existing one
    // and not as empty.
    ExecSql(_db, schema + "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1);");
  }
  std::string oldId;
  std::string today;
  {
    // Each block ends its server before the next one opens the same database with other settings.
    // The id and the date are kept outside the blocks to be used across them.
    auto unverified = Start("", false);
    ParseApi api = unverified->Api();
    const std::string token = api.SignUp("Earlier");
    today = api.Today();
    // Without verification the function answers 141, the code an unknown function gets.
    EXPECT_EQ(api.Post("/parse/functions/runTicket", {{"build", kBuild}}, token).body["code"], 141);
    const Reply created = PostScore(api, token, "Earlier", 900, "", "");
    ASSERT_EQ(created.status, 201) << created.body.dump();
    oldId = created.body["objectId"];
  }
  {
    auto verified = Start();
    ParseApi api = verified->Api();
    EXPECT_TRUE(Board(api).empty());
    // Dates compare as text. A prefix never sorts after the whole, so the first eight characters
    // of today take in today's score. Both the rows and the count have to leave it out, since a
    // count of 1 over an empty list would reveal a filter applied to only one of them.
    const Reply week = api.Get("/parse/classes/Score", {{"where", json{{"date", {{"$gte", today.substr(0, 8)}, {"$lt", "99"}}}}.dump()},
                                                        {"order", "-score"}, {"count", "1"}});
    EXPECT_TRUE(week.body["results"].empty()) << week.body.dump();
    EXPECT_EQ(week.body["count"], 0);
    const Reply old = api.Get("/parse/classes/Score/" + oldId);
    EXPECT_EQ(old.status, 200);
    EXPECT_EQ(old.body["score"], 900);
    EXPECT_FALSE(old.body.contains("run"));
  }
  // Verification hid the score without changing or deleting it, so the third server shows the 900
  // again.
  auto unverified = Start("", false);
  ParseApi api = unverified->Api();
  EXPECT_EQ(Board(api), std::vector<std::int64_t>{900});
}

// Two instantiations instead of one with both values give the test names a Sqlite/ or Postgres/
// prefix, by which one store can be run alone.
INSTANTIATE_TEST_SUITE_P(Sqlite, VerifiedRuns, ::testing::Values(StoreKind::Sqlite));
INSTANTIATE_TEST_SUITE_P(Postgres, VerifiedRuns, ::testing::Values(StoreKind::Postgres));

// Two instances on one PostgreSQL database share their tickets and files: one issues, the
// other verifies, and neither takes the ticket twice.
TEST(PostgresVerifiedRuns, InstancesShareTicketsAndFiles) {
  if (!std::filesystem::exists("/usr/lib/postgresql/15/bin/initdb")) GTEST_SKIP() << "PostgreSQL 15 is not installed";
  const std::string dir = ServerProcess::TempDir();
  // This script can exit with 0 every time, because the test sends it only a verified record.
  std::ofstream(dir + "/fake-verifier.sh") << "line=$(cat)\nprintf '%s\\n' \"$line\"\nexit 0\n";
  const std::string db = PostgresCluster::Shared().NewDatabase();
  const std::string settings = ServerProcess::TestSettings(std::string("build_id = \"") + kBuild + "\"\n", "",
                                                           "[verification]\nenabled = true\ncommand = [\"/bin/sh\", \"" +
                                                               dir + "/fake-verifier.sh\"]\n");
  // Both servers run at once with the same settings, and the database is what they have in common.
  // They need the same build_id, as the ticket issued by one is redeemed at the other.
  ServerProcess first(db, settings);
  ServerProcess second(db, settings);
  ParseApi one = first.Api();
  ParseApi two = second.Api();
  const std::string token = one.SignUp("Shared");
  const Reply ticket = one.Post("/parse/functions/runTicket", {{"build", kBuild}}, token);
  const json record = {{"verified", true}, {"score", 77}, {"frames", 1}, {"seed", ticket.body["result"]["seed"]}, {"build", kBuild}};
  const Reply upload = one.Upload("run.rwr", record.dump(), token);
  ASSERT_EQ(upload.status, 201);
  EXPECT_EQ(two.Raw("GET", upload.body["url"], {}).text, record.dump());
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  const json score = {{"score", 77}, {"name", "Shared"}, {"date", one.Today()},
                      {"run", {{"__type", "File"}, {"name", upload.body["name"]}}},
                      {"ticket", ticket.body["result"]["ticket"]}};
  // The session, the ticket and the file all came from the first server. The second accepts them,
  // and the first must then see the ticket as spent.
  EXPECT_EQ(two.Post("/parse/classes/Score", score, token).status, 201);
  EXPECT_EQ(one.Post("/parse/classes/Score", score, token).body["error"], "Run refused: ticket-used.");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace rw::test
