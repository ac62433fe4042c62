/*
 * Turns the text of an input script into one input per slot and tick. Parse goes through the text
 * line by line and gives up at the first bad line with a message; Load does the same for a file.
 * Once the last line is in, BuildIndex flattens lines that may overlap into disjoint stretches per
 * slot, and InputAt answers from those stretches alone. InputAt is const yet moves a cursor per
 * slot, so threads sharing one script have to take turns.
 */
#include "apps/turfstorm/input_script.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "platform/sim/fp_decimal.h"

namespace runner {
namespace {

// The words are views into the caller's text and live no longer than it does. '\r' counts as a
// blank, so Windows line ends do no harm.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character that does not fit, so the test on the end turns down
  // "12x". Empty or overflowing text comes back as an error code.
  return ec == std::errc() && p == end;
}

// "N", "N-M" or "N+", ticks from 1.
bool ParseTicks(std::string_view text, int32_t& first, int32_t& last) {
  if (text.ends_with('+')) {
    last = INT32_MAX;
    return ParseInt(text.substr(0, text.size() - 1), first) && first >= 1;
  }
  // "3-120" splits at index 1 into 3 and 120. "-5" fails because the part before the dash is
  // empty, "5-3" because of the order check at the end.
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseInt(text, first)) return false;
    last = first;
  } else if (!ParseInt(text.substr(0, dash), first) || !ParseInt(text.substr(dash + 1), last)) {
    return false;
  }
  return first >= 1 && last >= first;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int32_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    // Without a newline `end` is npos and substr takes the whole rest, so the last line needs no
    // line break.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    const std::string at = "line " + std::to_string(number) + ": ";
    Line l;
    if (!ParseTicks(words[0], l.first, l.last)) {
      error = at + "'" + std::string(words[0]) + "' is no tick range (N, N-M or N+, from 1)";
      return std::nullopt;
    }
    if (words.size() < 2 || !ParseInt(words[1], l.slot) || l.slot < 0 || l.slot >= kScriptSlots) {
      error = at + "a slot from 0 to " + std::to_string(kScriptSlots - 1) + " must follow the ticks";
      return std::nullopt;
    }
    // The same released buttons InputAt gives for uncovered ticks. A line with just ticks and a
    // slot is valid and acts like `idle`, which also overrides earlier lines it overlaps.
    l.input.Dash = sim::Button::FromDown(false);
    l.input.Kick = sim::Button::FromDown(false);
    for (size_t i = 2; i < words.size(); ++i) {
      const std::string_view word = words[i];
      if (word == "dash") {
        l.input.Dash = sim::Button::FromDown(true);
      } else if (word == "idle") {
      } else if (word == "move" || word == "kick") {
        // Both numbers must exist before they are read: "3 0 move 1" has 4 words and `move` at
        // index 2, so 2 + 2 >= 4 is refused.
        if (i + 2 >= words.size()) {
          error = at + "'" + std::string(word) + "' takes two numbers, X and Y";
          return std::nullopt;
        }
        const sim::DecimalResult x = sim::ParseDecimal(words[i + 1]);
        const sim::DecimalResult y = sim::ParseDecimal(words[i + 2]);
        const auto inRange = [](const sim::DecimalResult& d) {
          return d.ok() && d.value >= -sim::fp::One && d.value <= sim::fp::One;
        };
        if (!inRange(x) || !inRange(y)) {
          error = at + "'" + std::string(inRange(x) ? words[i + 2] : words[i + 1]) + "' is no number from -1 to 1";
          return std::nullopt;
        }
        const sim::FPVector2 v{x.value, y.value};
        if (word == "move") {
          // Comparing the squared length needs no root, as 1 squared is 1. "move 1 1" gives 2 and
          // is refused; a kick may use the whole square.
          if (sim::SqrLength(v) > sim::fp::One) {
            error = at + "the move stick reaches at most length 1";
            return std::nullopt;
          }
          l.input.SetMoveDirection(v);
        } else {
          l.input.SetKickDirection(v);
          l.input.Kick = sim::Button::FromDown(true);
        }
        i += 2;
      } else {
        error = at + "unknown word '" + std::string(word) + "' (move, kick, dash or idle)";
        return std::nullopt;
      }
    }
    // Slots 0 and 2 give 1 | 4 = 5.
    script.slots_ |= static_cast<uint8_t>(1u << l.slot);
    script.lines_.push_back(l);
  }
  // Has to follow the last line, since InputAt never looks at lines_.
  script.BuildIndex();
  return script;
}

// For each slot, a sweep over the lines' starts and ends in tick order: at
// every boundary the line that holds is the latest one still open.
void InputScript::BuildIndex() {
  const std::vector<Line>& lines = lines_;
  std::vector<std::vector<uint32_t>> bySlot(kScriptSlots);
  for (uint32_t i = 0; i < lines.size(); ++i) bySlot[static_cast<size_t>(lines[i].slot)].push_back(i);
  for (int32_t slot = 0; slot < kScriptSlots; ++slot) {
    const std::vector<uint32_t>& own = bySlot[static_cast<size_t>(slot)];
    // (tick, line): the line opens at its first tick and closes after its last.
    std::vector<std::pair<int64_t, uint32_t>> opens, closes;
    for (uint32_t i : own) {
      opens.emplace_back(lines[i].first, i);
      // Widened before the addition, because an open-ended line has INT32_MAX here and one more
      // would overflow int32_t.
      closes.emplace_back(static_cast<int64_t>(lines[i].last) + 1, i);
    }
    std::sort(opens.begin(), opens.end());
    std::sort(closes.begin(), closes.end());
    std::vector<int64_t> bounds;
    for (const auto& o : opens) bounds.push_back(o.first);
    for (const auto& c : closes) bounds.push_back(c.first);
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    // Holds line numbers, so the largest one is the latest line in the script. With "1+" and then
    // "5-6" the bounds are 1, 5, 7 and 2^31, and the stretches become 1-4, 5-6 and 7 to INT32_MAX,
    // the first line holding again after the second closes.
    std::set<uint32_t> open;
    size_t o = 0, c = 0;
    std::vector<Stretch>& out = stretches_[slot];
    for (size_t b = 0; b + 1 < bounds.size(); ++b) {
      for (; c < closes.size() && closes[c].first <= bounds[b]; ++c) open.erase(closes[c].second);
      for (; o < opens.size() && opens[o].first <= bounds[b]; ++o) open.insert(opens[o].second);
      if (open.empty()) continue;
      const Line& holds = lines[*open.rbegin()];
      const auto first = static_cast<int32_t>(bounds[b]);
      const auto last = static_cast<int32_t>(bounds[b + 1] - 1);
      // Touching stretches with the same bytes become one. A byte difference merely keeps them
      // apart, and lookups answer the same.
      if (!out.empty() && out.back().last + 1 == first && std::memcmp(&out.back().input, &holds.input, sizeof holds.input) == 0) {
        out.back().last = last;
      } else {
        out.push_back({first, last, holds.input});
      }
    }
  }
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  // Asked first because on some systems a folder opens like a file and fails only when read. With
  // `ec` a missing path does not throw but falls through to the open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "the input script " + path + " is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "can not read the input script " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "can not read the input script " + path;
    return std::nullopt;
  }
  // The temporary string outlives the call, and the script keeps no views into it. An empty file
  // gives a script that names no slot.
  std::optional<InputScript> script = Parse(text.str(), error);
  if (!script) error = "input script " + path + ", " + error;
  return script;
}

ts::Input InputScript::InputAt(int32_t slot, int32_t tick) const {
  if (slot >= 0 && slot < kScriptSlots) {
    const std::vector<Stretch>& own = stretches_[slot];
    size_t& at = cursor_[slot];
    // A match asks tick after tick: the answer is in the stretch of the last
    // lookup or in the next one. Anything else is searched for.
    if (at >= own.size() || own[at].first > tick || (at + 1 < own.size() && own[at + 1].last < tick)) {
      // Finds the first stretch that starts after the tick and steps back one. With starts 3, 121
      // and 151, tick 130 stops at 151 and lands on 121.
      const auto after = std::upper_bound(own.begin(), own.end(), tick,
                                          [](int32_t t, const Stretch& s) { return t < s.first; });
      at = after == own.begin() ? 0 : static_cast<size_t>(after - own.begin()) - 1;
    } else if (at + 1 < own.size() && own[at + 1].first <= tick) {
      ++at;
    }
    // The cursor may rest on a stretch that ended before a gap, so the tick is checked against
    // both ends.
    if (at < own.size() && own[at].first <= tick && tick <= own[at].last) return own[at].input;
  }
  ts::Input none;
  none.Dash = sim::Button::FromDown(false);
  none.Kick = sim::Button::FromDown(false);
  return none;
}

}  // namespace runner
