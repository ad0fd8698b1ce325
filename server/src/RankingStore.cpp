// RankingStore: SQL built from checked queries, and the per-day merge for the ranking's periods.
#include "RankingStore.h"

#include <algorithm>
#include <stdexcept>

#include "Base64.h"
#include "PostgresStore.h"
#include "SqliteStore.h"

namespace rw {

namespace {

// Turns checked class queries into parameterised SQL and runs it through the Select hooks that a
// concrete store supplies. Find first offers a query to TopScoresByDay, which merges one
// index-ordered read per day, and builds a single statement when that declines. Lists of closed
// days are kept in memory under _closedDaysLock, and SetFirstOpenDay decides which days count as
// closed. The schema texts and the base64 decoding at the end serve the stores themselves.
constexpr size_t kMaxDaysMerged = 400;
constexpr size_t kMaxClosedDayRows = 50'000;  // a board's 100 rows of 500 days

// The schema is compared by address, so this relies on queries pointing at the object that Score()
// returns. Exactly one sort key is required because the merge breaks ties by seq alone.
bool IsTopByScore(const ClassQuery& query) {
  return query.schema == &ClassSchema::Score() && query.order.size() == 1 && query.order[0].field->name == "score" &&
         query.order[0].descending;
}

}  // namespace

std::unique_ptr<RankingStore> RankingStore::Open(const std::string& url, int queryTimeoutMs) {
  // The prefix is 7 characters long, so "sqlite:./a.db" opens "./a.db"; PostgreSQL addresses are
  // passed on whole.
  if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteStore>(url.substr(7), queryTimeoutMs);
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresStore>(url, queryTimeoutMs);
  }
  throw std::runtime_error("unknown database address (expected sqlite:PATH or postgresql://...)");
}

RankingStore::Filter RankingStore::WhereClause(const ClassQuery& query, int firstParam) const {
  Filter filter;
  if (query.withRunOnly) filter.text = " WHERE run_name <> ''";
  for (const auto& constraint : query.where) {
    filter.text += filter.text.empty() ? " WHERE " : " AND ";
    filter.text += constraint.field->column;
    filter.text += ' ';
    filter.text += ClassQuery::SqlOperator(constraint.op);
    filter.text += ' ';
    // The number is taken before the value is pushed: with firstParam 1, two constraints get
    // parameters 1 and 2. Values are only ever bound, never written into the text.
    filter.text += Placeholder(firstParam + static_cast<int>(filter.params.size()));
    filter.params.push_back(constraint.value);
  }
  return filter;
}

std::vector<StoredRow> RankingStore::Find(const ClassQuery& query) {
  std::vector<StoredRow> rows;
  if (query.limit == 0) return rows;
  // When this returns false it has not touched rows, so the general query below starts from an
  // empty list.
  if (TopScoresByDay(query, rows)) return rows;

  const ClassSchema& schema = *query.schema;
  // The four fixed columns come first and the data fields follow in schema order; TopScoresOfDay
  // spells out the same layout by hand, so both must change together.
  std::string columns = "seq, object_id, created_at, updated_at";
  for (const ClassField* field : schema.DataFields()) columns += ", " + field->column;
  Filter filter = WhereClause(query, 1);
  SqlStatement statement{"SELECT " + columns + " FROM " + schema.table + filter.text + " ORDER BY ",
                         std::move(filter.params)};
  for (const auto& key : query.order) statement.text += key.field->column + (key.descending ? " DESC, " : ", ");
  const int next = static_cast<int>(statement.params.size()) + 1;
  // Ending on seq makes the order total, so pages do not overlap on equal keys. Sorting by score
  // descending with no filter gives "ORDER BY score DESC, seq LIMIT $1 OFFSET $2" on PostgreSQL.
  statement.text += "seq LIMIT " + Placeholder(next) + " OFFSET " + Placeholder(next + 1);
  statement.params.emplace_back(static_cast<std::int64_t>(query.limit));
  statement.params.emplace_back(static_cast<std::int64_t>(query.skip));
  return Select(statement, schema);
}

std::int64_t RankingStore::Count(const ClassQuery& query) {
  Filter filter = WhereClause(query, 1);
  return SelectCount({"SELECT COUNT(*) FROM " + query.schema->table + filter.text, std::move(filter.params)});
}

// Scores ordered by score within a range of days: each stored day is read top-down from the
// (date, score, seq) index and merged into the best list so far, so no period is scanned. Once
// that list is full, a day is read only from its lowest score up, and no more than twice what
// was asked is held at once: a deep page of a long period costs little memory.
bool RankingStore::TopScoresByDay(const ClassQuery& query, std::vector<StoredRow>& rows) {
  if (!IsTopByScore(query) || query.where.empty()) return false;
  bool hasLower = false;
  bool hasUpper = false;
  for (const auto& constraint : query.where) {
    if (constraint.field->name != "date") return false;
    using Op = ClassQuery::Constraint::Op;
    hasLower |= constraint.op == Op::Gt || constraint.op == Op::Gte;
    hasUpper |= constraint.op == Op::Lt || constraint.op == Op::Lte;
    if (constraint.op == Op::Eq || constraint.op == Op::Ne) return false;
  }
  // Without both ends the list of days could run over the whole history, so an open range goes to
  // the general query.
  if (!hasLower || !hasUpper) return false;

  ClassQuery dayRange = query;  // score_days knows no runs; each day's read filters them
  dayRange.withRunOnly = false;
  Filter filter = WhereClause(dayRange, 1);
  // Asking for one day more than the limit, 401, tells a range of exactly 400 days from one that
  // is too long.
  const int cap = static_cast<int>(kMaxDaysMerged) + 1;
  // Braced initialisers run left to right, so the parameter count is read before the vector is
  // moved away. Two date bounds make the limit parameter 3.
  SqlStatement daysStatement{"SELECT date FROM score_days" + filter.text + " ORDER BY date LIMIT " +
                                 Placeholder(static_cast<int>(filter.params.size()) + 1),
                             std::move(filter.params)};
  daysStatement.params.emplace_back(static_cast<std::int64_t>(cap));
  const std::vector<std::string> days = SelectTexts(daysStatement);
  if (days.size() > kMaxDaysMerged) return false;

  // A single day may hold the entire answer, so each read must reach past the skipped rows too:
  // skip 200 and limit 100 need the best 300.
  const std::int64_t wanted = static_cast<std::int64_t>(query.skip) + query.limit;
  const size_t keep = static_cast<size_t>(wanted);
  // The score is values[0] because it is the first data column selected. The lower seq wins a tie,
  // matching the ORDER BY of the daily reads.
  const auto higher = [](const StoredRow& a, const StoredRow& b) {
    const auto sa = std::get<std::int64_t>(a.values[0]);
    const auto sb = std::get<std::int64_t>(b.values[0]);
    return sa != sb ? sa > sb : a.seq < b.seq;
  };
  const auto trim = [&] {
    const size_t end = std::min(rows.size(), keep);
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(end), rows.end(), higher);
    rows.resize(end);
  };
  std::int64_t minScore = 0;  // the lowest score of a full list; a day's lower rows cannot enter
  for (const auto& day : days) {
    std::vector<StoredRow> ofDay = TopScoresOfDay(day, wanted, minScore, query.withRunOnly);
    for (auto& row : ofDay) {
      // A closed day's kept list ignores minScore, so its low rows are dropped here. Equal scores
      // stay, since a lower seq can still win the tie.
      if (std::get<std::int64_t>(row.values[0]) >= minScore) rows.push_back(std::move(row));
    }
    trim();
    // With keep 3 and scores 90, 80, 70 the bar becomes 70; a next day of 75 and 60 adds only 75
    // and lifts the bar to 75.
    if (rows.size() == keep) minScore = std::get<std::int64_t>(rows.back().values[0]);
  }
  // When fewer rows exist than are skipped, the whole list is erased and the page is empty.
  rows.erase(rows.begin(), rows.begin() + std::min(rows.size(), static_cast<size_t>(query.skip)));
  return true;
}

void RankingStore::SetFirstOpenDay(const std::string& day) {
  std::lock_guard lock(_closedDaysLock);
  _firstOpenDay = day;
}

std::vector<StoredRow> RankingStore::TopScoresOfDay(const std::string& day, std::int64_t count, std::int64_t minScore,
                                                    bool withRunOnly) {
  // minScore is left out of the key because a closed day is read from score 0, whatever the
  // caller's bar.
  const auto key = std::make_tuple(day, count, withRunOnly);
  bool closed = false;
  {
    std::lock_guard lock(_closedDaysLock);
    // Until SetFirstOpenDay has been called no day is closed and nothing is kept. The texts
    // compare as dates: "24/01/31" comes before "24/02/01".
    closed = !_firstOpenDay.empty() && day < _firstOpenDay;
    if (closed) {
      const auto found = _closedDays.find(key);
      if (found != _closedDays.end()) return found->second;
    }
  }
  // The partial index of rows with a run serves the second form.
  std::vector<StoredRow> rows = Select({"SELECT seq, object_id, created_at, updated_at, score, name, date, run_name, ticket "
                                        "FROM scores WHERE date = " + Placeholder(1) + " AND score >= " + Placeholder(2) +
                                            (withRunOnly ? " AND run_name <> ''" : "") +
                                            " ORDER BY score DESC, seq LIMIT " + Placeholder(3),
                                        {day, closed ? 0 : minScore, count}},
                                       ClassSchema::Score());
  if (closed) {
    // The lock is not held during the query, so two threads may read the same day; emplace keeps
    // the first list and only that one is counted.
    std::lock_guard lock(_closedDaysLock);
    // The cache is emptied as a whole when full: 49,950 rows held plus 100 new ones pass 50,000,
    // so it restarts with these 100.
    if (_closedDayRows + rows.size() > kMaxClosedDayRows) {
      _closedDays.clear();
      _closedDayRows = 0;
    }
    if (_closedDays.emplace(key, rows).second) _closedDayRows += rows.size();
  }
  return rows;
}

const char* RankingStore::SchemaVersion1() {
  return R"SQL(
CREATE TABLE users (
  seq {SEQ},
  object_id {TEXT} NOT NULL UNIQUE,
  username {TEXT} NOT NULL,
  username_key {TEXT} NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  fields TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
CREATE TABLE scores (
  seq {SEQ},
  object_id {TEXT} NOT NULL UNIQUE,
  score BIGINT NOT NULL,
  name {TEXT} NOT NULL,
  date {TEXT} NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX scores_by_day ON scores (date, score DESC, seq);
CREATE TABLE score_days (date {TEXT} PRIMARY KEY);
CREATE TABLE dates (
  seq {SEQ},
  object_id {TEXT} NOT NULL UNIQUE,
  today {TEXT} NOT NULL UNIQUE,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
)SQL";
}

// The empty defaults let the NOT NULL columns be added to a table that already has rows. The
// partial index repeats the run_name condition of TopScoresOfDay, which must keep matching for the
// index to serve it.
const char* RankingStore::SchemaVersion2() {
  return R"SQL(
ALTER TABLE scores ADD COLUMN run_name {TEXT} NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN ticket {TEXT} NOT NULL DEFAULT '';
CREATE INDEX scores_with_run_by_day ON scores (date, score DESC, seq) WHERE run_name <> '';
CREATE TABLE run_tickets (
  ticket {TEXT} PRIMARY KEY,
  user_id {TEXT} NOT NULL,
  build_id TEXT NOT NULL,
  seed BIGINT NOT NULL,
  issued_at BIGINT NOT NULL,
  used_at BIGINT
);
CREATE INDEX run_tickets_by_issue ON run_tickets (issued_at);
CREATE TABLE run_files (
  name {TEXT} PRIMARY KEY,
  owner_id TEXT NOT NULL,
  bytes_base64 TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
)SQL";
}

std::string RankingStore::StoredBytes(const std::string& base64) {
  auto bytes = FromBase64(base64);
  // Undecodable text raises an error instead of passing for an empty file.
  if (!bytes) throw std::runtime_error("a stored file is not valid base64");
  return std::move(*bytes);
}

}  // namespace rw
