// Leaderboards named in the settings: POST /v1/leaderboards/<id>/write,
// /list and /around. Scores are 64-bit integers that travel as decimal text
// and never pass through a double; ranks are counted when read.
#include "platform/backend/server/api_error.h"
#include "platform/backend/server/members.h"
#include "platform/backend/server/server.h"
#include "platform/backend/server/store.h"
#include "platform/hosted/members.h"
#include "platform/hosted/store.h"

namespace backend::server {

namespace {

using hosted::Done;
using hosted::Row;
using hosted::Sql;
using nlohmann::json;

// Serves the leaderboard routes from one handler, which splits the path into board and action and
// refuses boards that the settings do not name. A write merges the sent score with the stored one
// by the board's operator, upserts the record and replies with its new rank; list and around only
// read. One Order supplies both the sorting of pages and the comparison behind RankOf, so
// positions and counted ranks agree. Cursors carry a board and an offset, and those made by around
// can be continued with list.
constexpr std::size_t kRecordMetadataBytes = 2 * 1024;
constexpr int kRecordPage = 100;

// The SQL of each order. Only these fixed texts are spliced, never input.
struct Order {
  const char* by;      // ORDER BY, best first
  // Expects the records table under the alias r and leaves $1 to the board; RankOf binds the
  // values in just this sequence.
  const char* better;  // a record better than ($2 score, $3 subscore, $4 time, $5 owner)
};

// The subscore follows the direction of the score, but on a full tie the earlier update_time wins
// in both directions. With 50/3 and 50/1 as score and subscore, 50/3 leads when descending and
// 50/1 when ascending.
Order OrderOf(SortOrder sort) {
  if (sort == SortOrder::Descending) {
    return {"r.score DESC, r.subscore DESC, r.update_time ASC, r.owner_id ASC",
            "(r.score > $2 OR (r.score = $2 AND (r.subscore > $3 OR (r.subscore = $3 AND (r.update_time < $4 OR "
            "(r.update_time = $4 AND r.owner_id < $5))))))"};
  }
  return {"r.score ASC, r.subscore ASC, r.update_time ASC, r.owner_id ASC",
          "(r.score < $2 OR (r.score = $2 AND (r.subscore < $3 OR (r.subscore = $3 AND (r.update_time < $4 OR "
          "(r.update_time = $4 AND r.owner_id < $5))))))"};
}

// RecordJson reads these columns by index, 0 to 7, so the two must change together. The text ends
// in a space because callers append their WHERE to it.
const char* kColumns =
    "SELECT r.owner_id, u.username, r.score, r.subscore, r.num_score, r.metadata, r.create_time, r.update_time "
    "FROM records r JOIN users u ON u.id = r.owner_id ";

// Scores and the rank go out as text, so a client that reads JSON numbers as doubles loses no
// digits. The statement must stand on a row selected with kColumns.
json RecordJson(db::Statement& st, const std::string& board, std::int64_t rank) {
  return {{"leaderboard_id", board},
          {"owner_id", st.Text(0)},
          {"username", st.Text(1)},
          {"score", std::to_string(st.Int(2))},
          {"subscore", std::to_string(st.Int(3))},
          {"num_score", st.Int(4)},
          {"max_num_score", 1000000},
          {"metadata", st.Text(5)},
          {"create_time", IsoTime(st.Int(6))},
          {"update_time", IsoTime(st.Int(7))},
          {"expiry_time", ""},
          {"rank", std::to_string(rank)}};
}

// The owner's rank (1 is best), or 0 without a record.
std::int64_t RankOf(db::Connection& c, const std::string& board, const Order& order, const std::string& owner) {
  // The rank is one more than the number of better records: with 100, 90 and 80 on a descending
  // board, the owner of 80 has two ahead and is third.
  auto& mine = Sql(c, "SELECT score, subscore, update_time FROM records WHERE board = $1 AND owner_id = $2", board,
                   owner);
  if (!Row(mine)) {
    mine.Reset();
    return 0;
  }
  // The values are copied out while the row is current, before the statement is reset.
  std::int64_t score = mine.Int(0), subscore = mine.Int(1), time = mine.Int(2);
  mine.Reset();
  auto& better = Sql(c, std::string("SELECT COUNT(*) FROM records r WHERE r.board = $1 AND ") + order.better, board,
                     score, subscore, time, owner);
  std::int64_t ahead = Row(better) ? better.Int(0) : 0;
  better.Reset();
  return ahead + 1;
}

// `limit` records from the 0-based position `offset`, with their ranks.
json Page(db::Connection& c, const std::string& board, const Order& order, std::int64_t offset, int limit) {
  // Because the order has no ties, a record's rank is simply its position plus one: offset 4
  // starts at rank 5. An offset past the end gives an empty array.
  auto& st = Sql(c, std::string(kColumns) + "WHERE r.board = $1 ORDER BY " + order.by + " LIMIT $2 OFFSET $3", board,
                 limit, offset);
  json records = json::array();
  for (std::int64_t rank = offset + 1; Row(st); ++rank) records.push_back(RecordJson(st, board, rank));
  st.Reset();
  return records;
}

std::int64_t Count(db::Connection& c, const std::string& board) {
  auto& st = Sql(c, "SELECT COUNT(*) FROM records WHERE board = $1", board);
  std::int64_t count = Row(st) ? st.Int(0) : 0;
  st.Reset();
  return count;
}

// Signed overflow is undefined in C++, so the sum is tested through the builtin before anyone adds
// the values plainly.
bool Overflows(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  return __builtin_add_overflow(a, b, &sum);
}

}  // namespace

void BackendServer::RegisterLeaderboardRoutes() {
  SessionRoute("POST", "/v1/leaderboards/*", false, [this](const Caller& caller, const net::HttpRequest& request,
                                                           const json& body, Reply reply) {
    std::string rest = request.Path().substr(std::string("/v1/leaderboards/").size());
    // Splits at the last slash, so a board id may itself contain slashes: "a/b/write" is action
    // "write" on board "a/b". Without a slash the action is empty and ends in the NotFound at the
    // bottom.
    auto slash = rest.rfind('/');
    std::string board = slash == std::string::npos ? rest : rest.substr(0, slash);
    std::string action = slash == std::string::npos ? "" : rest.substr(slash + 1);
    auto found = settings_.boards.find(board);
    if (found == settings_.boards.end()) throw NotFound("no leaderboard \"" + board + "\"");
    BoardSettings settings = found->second;
    // Holds only pointers to string literals, so copies of it stay valid in the lambdas below.
    Order order = OrderOf(settings.sort);

    if (action == "write") {
      std::int64_t score = DecimalMember(body, "score");
      std::int64_t subscore = DecimalMember(body, "subscore");
      std::string metadata = hosted::TextMember(body, "metadata", kRecordMetadataBytes);
      // Empty text is not valid JSON and would fail the next check; stored as "{}", the metadata
      // of a record can always be parsed.
      if (metadata.empty()) metadata = "{}";
      if (!json::accept(metadata)) throw BadRequest("\"metadata\" must be JSON text");
      // The owner comes from the session and not from the body, so callers can write only their
      // own record.
      std::string owner = caller.claims.userId;
      std::int64_t now = NowMs();
      return Mutate(reply, [board, owner, score, subscore, metadata, settings, order, now](db::Connection& c) {
        // The operators need the stored values, so they are read in the same Mutate call that
        // writes the result.
        auto& st = Sql(c, "SELECT score, subscore FROM records WHERE board = $1 AND owner_id = $2", board,
                       owner);
        bool exists = Row(st);
        std::int64_t oldScore = exists ? st.Int(0) : 0, oldSub = exists ? st.Int(1) : 0;
        st.Reset();
        // Stored as sent on a first write, whatever the operator, and on each write to a board
        // that neither increments nor keeps the best.
        std::int64_t newScore = score, newSub = subscore;
        if (exists && settings.op == ScoreOperator::Increment) {
          // Both sums are checked before anything is written, so a refused write leaves score,
          // subscore and num_score as they were.
          if (Overflows(oldScore, score) || Overflows(oldSub, subscore))
            throw BadRequest("the sum passes the 64-bit range");
          newScore = oldScore + score;
          newSub = oldSub + subscore;
        } else if (exists && settings.op == ScoreOperator::Best) {
          // Score and subscore are judged and kept as a pair. On a descending board holding 30/0,
          // a write of 20/9 keeps 30/0, while 30/1 replaces it.
          bool descending = settings.sort == SortOrder::Descending;
          bool better = descending ? (score > oldScore || (score == oldScore && subscore > oldSub))
                                   : (score < oldScore || (score == oldScore && subscore < oldSub));
          // A worse score still goes on to the upsert: it counts in num_score and replaces the
          // metadata and update_time.
          if (!better) newScore = oldScore, newSub = oldSub;
        }
        // A new record gets the same create_time and update_time; an existing one keeps its
        // create_time.
        Done(Sql(c,
                 "INSERT INTO records (board, owner_id, score, subscore, num_score, metadata, create_time, "
                 "update_time) VALUES ($1, $2, $3, $4, 1, $5, $6, $6) ON CONFLICT (board, owner_id) DO UPDATE SET "
                 "score = $3, subscore = $4, num_score = records.num_score + 1, metadata = $5, update_time = $6",
                 board, owner, newScore, newSub, metadata, now));
        // Counted after the upsert, so the reply shows the place the new score earned.
        std::int64_t rank = RankOf(c, board, order, owner);
        auto& row = Sql(c, std::string(kColumns) + "WHERE r.board = $1 AND r.owner_id = $2", board, owner);
        json record = Row(row) ? RecordJson(row, board, rank) : json::object();
        row.Reset();
        return Outcome{record, {}};
      });
    }
    if (action == "list") {
      int limit = PageLimit(body, 10, kRecordPage);
      std::string cursor = hosted::TextMember(body, "cursor", 1024);
      std::int64_t offset = 0;
      if (!cursor.empty()) {
        json position = OpenCursor(cursor);
        // The type is checked before the value is taken, and a cursor made for another board is
        // refused, since its offset means nothing here.
        if (position.value("b", "") != board || !position.contains("o") || !position["o"].is_number_integer() ||
            position["o"].get<std::int64_t>() < 0)
          throw BadRequest("the cursor is not one this server gave");
        offset = position["o"].get<std::int64_t>();
      }
      // A null counts as absent and gives an ordinary page, but an empty array is a request for
      // nobody.
      bool byOwners = body.contains("owner_ids") && !body["owner_ids"].is_null();
      std::vector<std::string> owners = byOwners ? UserIds(body, "owner_ids", 100, true) : std::vector<std::string>{};
      // Captures by reference, so it has to run before this handler returns; the write above
      // copies its values instead.
      return Query(reply, [&](db::Connection& c) {
        json result = {{"records", json::array()}, {"owner_records", json::array()}, {"next_cursor", ""},
                       {"prev_cursor", ""}};
        if (byOwners) {
          // The listed owners' own records; an empty list gives none.
          for (const std::string& owner : owners) {
            std::int64_t rank = RankOf(c, board, order, owner);
            // Owners without a record are left out of the answer and are not an error.
            if (rank == 0) continue;
            auto& row = Sql(c, std::string(kColumns) + "WHERE r.board = $1 AND r.owner_id = $2", board, owner);
            if (Row(row)) result["owner_records"].push_back(RecordJson(row, board, rank));
            row.Reset();
          }
          return Outcome{result, {}};
        }
        result["records"] = Page(c, board, order, offset, limit);
        // With 9 records and a limit of 4, offset 4 leads on to 8, and offset 8 ends the list
        // because 12 is not below 9.
        if (offset + limit < Count(c, board)) result["next_cursor"] = SealCursor({{"b", board}, {"o", offset + limit}});
        // Clamped for offsets that are not a multiple of the limit: offset 2 with limit 4 goes
        // back to 0.
        if (offset > 0) result["prev_cursor"] = SealCursor({{"b", board}, {"o", std::max<std::int64_t>(0, offset - limit)}});
        return Outcome{result, {}};
      });
    }
    if (action == "around") {
      int limit = PageLimit(body, 10, kRecordPage);
      std::string owner = PlainText(body, "owner_id", 128, true);
      return Query(reply, [&](db::Connection& c) {
        json result = {{"records", json::array()}, {"owner_records", json::array()}, {"next_cursor", ""},
                       {"prev_cursor", ""}};
        std::int64_t rank = RankOf(c, board, order, owner);
        // An owner without a record gets an empty window and no error.
        if (rank == 0) return Outcome{result, {}};
        // A window of `limit` with the owner in its middle, moved inside the board.
        std::int64_t total = Count(c, board);
        // Rank 5 with limit 3 starts at 5 - 1 - 1 = 3, which shows ranks 4 to 6. An even limit
        // puts the extra record after the owner.
        std::int64_t start = std::max<std::int64_t>(0, rank - 1 - (limit - 1) / 2);
        // Near the end the window slides up to stay full: rank 9 of 9 with limit 3 starts at 6,
        // not 7. If the limit exceeds the total, the difference is negative and the outer max
        // returns to 0.
        start = std::max<std::int64_t>(0, std::min(start, total - limit));
        result["records"] = Page(c, board, order, start, limit);
        if (start + limit < total) result["next_cursor"] = SealCursor({{"b", board}, {"o", start + limit}});
        if (start > 0) result["prev_cursor"] = SealCursor({{"b", board}, {"o", std::max<std::int64_t>(0, start - limit)}});
        return Outcome{result, {}};
      });
    }
    throw NotFound("no leaderboard action \"" + action + "\"");
  });
}

}  // namespace backend::server
