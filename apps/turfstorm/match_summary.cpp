/*
 * Turns the report of a run into one string, either text for a reader or JSON for a program. Both
 * builders read the same log, local run and optional predictive run and change none of them, so
 * they can be called in any order once the run is over and the log has read its last frame. The
 * small helpers above them fix how names, counts, checksums and times are written, so the two
 * forms agree where they share one. Missing parts are left out or named in the text; in the JSON
 * they are null or have no key.
 */
#include "apps/turfstorm/match_summary.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "apps/turfstorm/event_text.h"
#include "simulation/map/enum_names.h"

namespace runner {
namespace {

// A value that is not in the name table is printed as its number, so a new enum member still gives
// usable output.
template <class E>
std::string NameOf(E value) {
  for (const sim::EnumName& n : ts::EnumNames(value))
    if (n.value == static_cast<int32_t>(value)) return std::string(n.name);
  return std::to_string(static_cast<int32_t>(value));
}

// Zero-padded to 16 digits, so 255 becomes "00000000000000ff" and checksums line up and compare as
// text. The JSON uses this string too, since many readers hold numbers as doubles and would round
// a 64-bit value.
std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

std::string Fixed(double v, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// 123456 as "123,456".
std::string Grouped(int64_t v) {
  std::string digits = std::to_string(v);
  // Commas go in from the right, so an insertion never shifts a position still to come: 1234567
  // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer skip the loop.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

// A human is recognised by a slot number of 0 or more, so slot 0 counts; a negative value means a
// bot, whose own name is added when it has one.
std::string Who(const PlayerLine& p) {
  if (p.human >= 0) return p.name + " (" + Humans::Name(p.human) + ")";
  return p.name + (p.botName.empty() ? " (bot)" : " (" + p.botName + ", bot)");
}

// The index in the array is the badge's enum value. Counts of 1, 0 and 2 list the first badge
// plainly, skip the second and add " x2" to the third; with no badges a dash keeps the column
// filled.
std::string Badges(const PlayerLine& p) {
  std::string out;
  for (size_t b = 0; b < p.badges.size(); ++b) {
    if (p.badges[b] == 0) continue;
    if (!out.empty()) out += ", ";
    out += BadgeName(static_cast<ts::EBadges>(b));
    if (p.badges[b] > 1) out += " x" + std::to_string(p.badges[b]);
  }
  return out.empty() ? "-" : out;
}

// A run with no measured time gives 0 rather than an infinite rate, which could not be cast to an
// integer in the text summary.
double TicksPerSecond(const LocalRun& run) { return run.seconds > 0 ? run.ticks / run.seconds : 0; }

// The humans are counted from the slots actually played by the script, not from the requested
// option.
std::string Mode(const MatchOptions& o, const Humans& h) {
  int32_t count = 0;
  for (int32_t slot = 0; slot < 8; ++slot) count += h.IsHuman(slot) ? 1 : 0;
  std::string humans = std::to_string(count) + (count == 1 ? " human" : " humans");
  return std::string(o.privateMatch ? "private" : "public") + " match, " + humans + ", " + o.mode;
}

std::string ResultLine(const MatchLog& log) {
  const auto score = log.Score();
  const auto& names = log.TeamNames();
  const std::string board = names[0] + " " + std::to_string(score[0]) + " - " + std::to_string(score[1]) + " " + names[1];
  // Any other state means the run was cut short, by the tick cap or an error, so the line names
  // the state and the clock's state to show where it stood.
  if (log.State() == ts::EGameState::MatchFinished)
    return "Full time: " + board + " after " + log.Clock(log.GameTime()) + " of play";
  return "Stopped in " + NameOf(log.State()) + " (clock " + NameOf(log.ClockState()) + ", " + log.Clock(log.GameTime()) +
         "): " + board;
}

// Only exactly 1 takes the singular, so zero reads "0 goals".
std::string Counted(int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string CountsLine(const PlayCounts& c) {
  return Counted(c.goals, "goal", "goals") + ", " + Counted(c.passes, "pass", "passes") + " (" +
         std::to_string(c.passesReceived) + " received), " + Counted(c.shots, "shot", "shots") + " (" +
         std::to_string(c.FullCharge()) + " at full charge, " + std::to_string(c.perfectKicks) + " perfect), " +
         Counted(c.tackles, "tackle", "tackles") + " (" + std::to_string(c.steals) + " won the ball), " +
         Counted(c.dodges, "dodge", "dodges") + ", " + Counted(c.emotes, "emote", "emotes");
}

nlohmann::json CountsJson(const PlayCounts& c) {
  // nlohmann::json makes an object of a braced list only when each element is a pair that starts
  // with a string; one entry of another shape would turn the whole list into an array.
  return {{"goals", c.goals},       {"passes", c.passes},   {"passesReceived", c.passesReceived},
          {"shots", c.shots},       {"shotCharge", c.shotCharge}, {"perfectKicks", c.perfectKicks},
          {"tackles", c.tackles},   {"steals", c.steals},   {"dodges", c.dodges},
          {"emotes", c.emotes}};
}

// The raw value is fixed point with 16 fraction bits: 98304 / 65536 gives 1.5 seconds.
double Seconds(sim::FP t) { return static_cast<double>(t.raw) / 65536.0; }

}  // namespace

std::string SummaryText(const RunReport& r) {
  const MatchLog& log = r.log;
  std::string out;
  out += "Turfstorm match, seed " + std::to_string(r.options.seed) + ": " + Mode(r.options, r.humans) + "\n\n";

  // Only the match part depends on the game state; the checks, digest and speed below are printed
  // either way.
  if (!log.HasGame()) {
    out += "No match state in the frame after " + std::to_string(r.local.ticks) +
           " ticks: the match rules are not in this build yet.\n";
  } else {
    out += "Timeline\n";
    if (log.Timeline().empty()) out += "  (nothing happened)\n";
    for (const Moment& m : log.Timeline()) {
      std::string clock = log.Clock(m.gameTime);
      // Pads the clock on the left to nine characters, so a five-character one gets four spaces.
      // The test comes before the subtraction because the sizes are unsigned and a longer clock
      // would wrap to a huge count.
      clock.insert(0, clock.size() < 9 ? 9 - clock.size() : 0, ' ');
      if (m.goal) {
        // A negative team has no entry in the names array, so it is shown as "?" instead of being
        // used as an index.
        const std::string team = m.team >= 0 ? log.TeamNames()[static_cast<size_t>(m.team)] : "?";
        out += clock + "  GOAL " + team + ": " + m.what + "   " + std::to_string(m.score[0]) + " - " +
               std::to_string(m.score[1]) + "\n";
      } else {
        out += clock + "  " + m.what + "\n";
      }
    }
    out += "\n" + ResultLine(log) + "\n\n";

    if (log.Players().empty()) {
      out += "No characters on the pitch.\n";
    } else {
      char line[256];
      // The header and the player rows use the same column widths, so the two formats must be
      // changed together. Names are padded to 22 characters but not cut, so a longer one pushes
      // its own row to the right.
      std::snprintf(line, sizeof line, "  %-22s %6s %5s %5s %7s %6s  %s\n", "Scoreboard", "points", "goals", "saves",
                    "assists", "steals", "badges");
      out += line;
      for (const PlayerLine& p : log.Players()) {
        // stats holds goals, saves, assists and steals in that order; the JSON reads the same
        // indexes.
        std::snprintf(line, sizeof line, "  %-22s %6d %5d %5d %7d %6d  %s\n", Who(p).c_str(), p.points, p.stats[0],
                      p.stats[1], p.stats[2], p.stats[3], Badges(p).c_str());
        out += line;
      }
    }
    // Both a negative entity and an entity with no player line end up as no MVP.
    const PlayerLine* mvp = log.MvpEntity() >= 0 ? log.Player(log.MvpEntity()) : nullptr;
    out += "MVP: " + (mvp != nullptr ? Who(*mvp) : std::string("none awarded")) + "\n";
    out += "Play: " + CountsLine(log.Counts()) + "\n";
  }

  if (r.options.syncTest > 0)
    out += "\nSync test: every tick re-simulated " + std::to_string(r.options.syncTest) +
           " ticks back, checksums equal.\n";
  if (r.predict != nullptr) {
    const PredictRun& p = *r.predict;
    out += "\nPredicted on " + std::to_string(p.devices) + " devices over a network of 0 to " +
           std::to_string(p.maxLatency) + " ticks latency: " +
           Grouped(p.rollbacks) + " rollbacks, " + Grouped(p.resimulatedTicks) + " ticks re-simulated.\n";
    // Ticks are counted from 1, which leaves 0 free to mean that no difference was found.
    if (p.mismatchTick == 0)
      out += "Their verified frames equal the local run's at every tick (1 to " + std::to_string(p.comparedTicks) +
             ").\n";
    else
      out += "MISMATCH: device " + std::to_string(p.mismatchDevice) + " verified another frame at tick " +
             std::to_string(p.mismatchTick) + ".\n";
  }

  const double tps = TicksPerSecond(r.local);
  out += "\nContent digest " + Hex(r.digest) + ", final checksum " + Hex(r.local.checksum) + " at tick " +
         std::to_string(r.local.ticks) + "\n";
  // Real time is 60 ticks per second, so 12,000 ticks per second is shown as 200x; the casts drop
  // the fraction.
  out += Grouped(r.local.ticks) + " ticks in " + Fixed(r.local.seconds, 3) + " s: " +
         Grouped(static_cast<int64_t>(tps)) + " ticks per second, " + Grouped(static_cast<int64_t>(tps / 60)) +
         "x real time" + (r.options.syncTest > 0 ? " (with the sync test)" : "") + "\n";
  return out;
}

// The library's default object sorts its keys, so the output is alphabetical and the order of the
// assignments here does not matter.
std::string SummaryJson(const RunReport& r) {
  using nlohmann::json;
  const MatchLog& log = r.log;
  json j;
  j["seed"] = r.options.seed;
  j["private"] = r.options.privateMatch;
  j["mode"] = r.options.mode;
  json humans = json::array();
  for (int32_t slot = 0; slot < 8; ++slot)
    if (r.humans.IsHuman(slot)) humans.push_back(slot);
  j["humans"] = humans;
  j["ticks"] = r.local.ticks;
  j["finished"] = r.local.finished;
  // The key stays present with null when there is no game state, so a reader can look it up
  // without testing for it first.
  j["state"] = log.HasGame() ? json(NameOf(log.State())) : json(nullptr);
  j["clock"] = log.HasGame() ? json(NameOf(log.ClockState())) : json(nullptr);
  j["gameTime"] = log.Clock(log.GameTime());
  j["gameSeconds"] = Seconds(log.GameTime());
  j["matchSeconds"] = Seconds(log.MatchDuration());
  j["teams"] = log.TeamNames();
  j["score"] = log.Score();
  json timeline = json::array();
  for (const Moment& m : log.Timeline()) {
    json e{{"tick", m.tick}, {"clock", log.Clock(m.gameTime)}, {"seconds", Seconds(m.gameTime)}, {"score", m.score}};
    // `what` holds the scorer for a goal and a description otherwise, so it is written under a
    // different key in each case, and only goals carry "goal" and "team".
    if (m.goal) {
      e["goal"] = true;
      e["team"] = m.team;
      e["scorer"] = m.what;
    } else {
      e["what"] = m.what;
    }
    timeline.push_back(std::move(e));
  }
  j["timeline"] = timeline;
  json players = json::array();
  for (const PlayerLine& p : log.Players()) {
    // Only badges that were earned appear, each with its count; a player without any gets an empty
    // object, not null.
    json badges = json::object();
    for (size_t b = 0; b < p.badges.size(); ++b)
      if (p.badges[b] > 0) badges[std::string(BadgeName(static_cast<ts::EBadges>(b)))] = p.badges[b];
    // "human" and "bot" are never both set. A human has a slot number, where 0 is valid and null
    // means a bot; a bot without a name of its own has null in both.
    players.push_back({{"entity", p.entity},
                       {"team", p.team},
                       {"index", p.index},
                       {"name", p.name},
                       {"human", p.human >= 0 ? json(p.human) : json(nullptr)},
                       {"bot", p.human < 0 && !p.botName.empty() ? json(p.botName) : json(nullptr)},
                       {"points", p.points},
                       {"goals", p.stats[0]},
                       {"saves", p.stats[1]},
                       {"assists", p.stats[2]},
                       {"steals", p.stats[3]},
                       {"badges", badges},
                       {"personality", p.personality.empty() ? json(nullptr) : json(p.personality)},
                       {"play", CountsJson(p.play)}});
  }
  j["players"] = players;
  const PlayerLine* mvp = log.MvpEntity() >= 0 ? log.Player(log.MvpEntity()) : nullptr;
  j["mvp"] = mvp != nullptr ? json{{"entity", mvp->entity}, {"name", Who(*mvp)}} : json(nullptr);
  j["counts"] = CountsJson(log.Counts());
  j["digest"] = Hex(r.digest);
  j["checksum"] = Hex(r.local.checksum);
  // This is wall time spent on the run, unlike "gameSeconds" and "matchSeconds", which are times
  // within the match.
  j["seconds"] = r.local.seconds;
  j["ticksPerSecond"] = TicksPerSecond(r.local);
  j["syncTest"] = r.options.syncTest;
  // Without a predictive run the key is absent altogether, which differs from a run that compared
  // equal.
  if (r.predict != nullptr)
    j["predict"] = {{"devices", r.predict->devices},
                    {"rollbacks", r.predict->rollbacks},
                    {"resimulatedTicks", r.predict->resimulatedTicks},
                    {"comparedTicks", r.predict->comparedTicks},
                    {"equal", r.predict->mismatchTick == 0},
                    {"mismatchTick", r.predict->mismatchTick}};
  // An empty event list still writes the key, so a reader can tell that events were asked for and
  // none came.
  if (r.events != nullptr) j["events"] = *r.events;
  // With its default settings dump() throws on a string that is not valid UTF-8, so names and
  // event texts must be valid UTF-8 by this point.
  return j.dump(2) + "\n";
}

}  // namespace runner
