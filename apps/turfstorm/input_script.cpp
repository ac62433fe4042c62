#include "apps/turfstorm/input_script.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/sim/fp_decimal.h"

namespace runner {
namespace {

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
  return ec == std::errc() && p == end;
}

// "N", "N-M" or "N+", ticks from 1.
bool ParseTicks(std::string_view text, int32_t& first, int32_t& last) {
  if (text.ends_with('+')) {
    last = INT32_MAX;
    return ParseInt(text.substr(0, text.size() - 1), first) && first >= 1;
  }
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
    l.input.Dash = sim::Button::FromDown(false);
    l.input.Kick = sim::Button::FromDown(false);
    for (size_t i = 2; i < words.size(); ++i) {
      const std::string_view word = words[i];
      if (word == "dash") {
        l.input.Dash = sim::Button::FromDown(true);
      } else if (word == "idle") {
      } else if (word == "move" || word == "kick") {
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
    script.slots_ |= static_cast<uint8_t>(1u << l.slot);
    script.lines_.push_back(l);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "can not read the input script " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<InputScript> script = Parse(text.str(), error);
  if (!script) error = "input script " + path + ", " + error;
  return script;
}

ts::Input InputScript::InputAt(int32_t slot, int32_t tick) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
    if (it->slot == slot && tick >= it->first && tick <= it->last) return it->input;
  ts::Input none;
  none.Dash = sim::Button::FromDown(false);
  none.Kick = sim::Button::FromDown(false);
  return none;
}

}  // namespace runner
