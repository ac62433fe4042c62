/*
 * Screens a name against the word list and keeps that list up to date. Awake loads the pattern and
 * the words, Start subscribes to remote changes, and each change runs the import, which swaps the
 * whole list or leaves it alone. CheckString reads the list afresh on each call, so a new one
 * counts from the next name on.
 */
#include "profile/profanity_filter.h"

#include <algorithm>
#include <vector>

#include "platform/engine/base64.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "profile/client_asset.h"
#include "profile/turfstorm_remote_config.h"
#include "services/core/instance.h"

namespace ts {

namespace {

engine::Weak<ProfanityFilter> instance;

// std::isspace would depend on the locale and is undefined for negative chars, which the bytes of
// UTF-8 letters can be.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Empty text is blank too, since all_of is true for an empty range.
bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// No replacement is itself a look-alike in the table, so the order of the pairs does not matter:
// "h3ck" gives "heck".
std::string Substitute(std::string text) {
  static constexpr std::pair<char, char> kLookAlikes[] = {{'0', 'o'}, {'1', 'i'}, {'3', 'e'}, {'5', 's'},
                                                          {'7', 't'}, {'v', 'u'}, {'@', 'a'}, {'!', 'i'},
                                                          {'$', 's'}, {'4', 'a'}, {'[', 'c'}, {'8', 'b'}};
  for (auto [from, to] : kLookAlikes) std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Drops every character but ASCII letters, digits and white space.
std::string DropDisallowed(const std::string& text) {
  // Works on bytes, so both bytes of a UTF-8 "é" are dropped. Compiled once, at the first call.
  static const std::regex kDisallowed(R"([^a-zA-Z0-9\s])", std::regex::ECMAScript);
  return std::regex_replace(text, kDisallowed, "");
}

// "heeecckk" gives "heck". True double letters are lost as well ("press" gives "pres"), which is
// why CheckString also searches the uncollapsed text.
std::string Compress(const std::string& text) {
  std::string out;
  for (char c : text)
    if (out.empty() || out.back() != c) out.push_back(c);
  return out;
}

std::string WithoutSpaces(std::string text) {
  std::erase_if(text, IsSpace);
  return text;
}

}  // namespace

ProfanityFilter* ProfanityFilter::Instance() { return FindInstance(instance); }

void ProfanityFilter::Awake() {
  instance = engine::Weak<ProfanityFilter>(this);
  // CheckString, Pattern and ImportProfanityText use this pointer without a null check, so it must
  // be set before they run.
  profanityData = LoadClientAsset<ProfanityData>("Systems/ProfanityData", "[Profanity]", this);
}

void ProfanityFilter::Start() {
  if (TurfstormRemoteConfig* config = TurfstormRemoteConfig::GetInstance()) {
    subscribedTo_ = engine::Weak<TurfstormRemoteConfig>(config);
    changeListener_ = config->onRemoteVariablesChanged.Add([this] { ImportProfanity(); });
  }
}

// The listener captures this, so it must leave the event before the filter is gone. The weak
// pointer makes this a no-op when the store has gone first or was never found.
void ProfanityFilter::OnDestroy() {
  if (TurfstormRemoteConfig* config = subscribedTo_.get()) config->onRemoteVariablesChanged.Remove(changeListener_);
}

const std::regex& ProfanityFilter::Pattern() const {
  if (!compiled_ || compiledFrom_ != profanityData->pattern) {
    // Recorded before the compile, so a pattern that fails is not tried again until its text
    // changes.
    compiledFrom_ = profanityData->pattern;
    try {
      compiled_.emplace(compiledFrom_, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
      // Matches nothing, so every name is cleaned.
      compiled_.emplace("[^\\s\\S]", std::regex::ECMAScript);
    }
  }
  return *compiled_;
}

std::string ProfanityFilter::CheckString(std::string_view text, std::string_view defaultText) const {
  // The standard regex recurses per character: long input never reaches it.
  if (text.size() > kMaxInputBytes) return std::string(defaultText);
  const std::string lowered = AsciiLower(text);
  if (IsBlank(lowered)) return std::string(defaultText);

  // Look-alikes are read before the cleaning ("d@rn" is "darn"). The text
  // handed back has the cleaning without them ("he!ck" gives "heck"), so it
  // is searched as well.
  const std::string kept = DropDisallowed(std::string(text));
  // Digits survive the drop, so the second text still needs its look-alikes read: "h!3ck" gives
  // "hieck" in the first text but "heck" in the second.
  const std::string searched[] = {DropDisallowed(Substitute(lowered)), Substitute(AsciiLower(kept))};
  for (const std::string& cleaned : searched) {
    const std::string whole = WithoutSpaces(cleaned);
    const std::string compressed = WithoutSpaces(Compress(cleaned));
    for (const std::string& listed : profanityData->profanityArray) {
      const std::string word = AsciiLower(listed);
      // An empty word is found at position 0 of any text and would refuse every name.
      if (word.empty()) continue;
      if (whole.find(word) != std::string::npos || compressed.find(word) != std::string::npos)
        return std::string(defaultText);
    }
  }

  // The pattern is tested on the lower-cased text, but the caller gets the original spelling back.
  if (std::regex_match(lowered, Pattern())) return std::string(text);
  return IsBlank(kept) ? std::string(defaultText) : kept;
}

void ProfanityFilter::ImportProfanity() {
  engine::Log::Info("Checking for updated Profanity data", this);
  ImportProfanityText(TurfstormRemoteConfig::TryGetRemoteConfigString("encoded_profanity", ""));
}

void ProfanityFilter::ImportProfanityText(std::string_view encoded) {
  if (encoded.empty()) {
    engine::Log::Info("No data available", this);
    return;
  }
  auto refuse = [this](const std::string& why) {
    engine::Log::Warning("[Profanity] encoded_profanity refused, the word list stays: " + why, this);
  };
  constexpr engine::JsonLimits kWordListLimits{1 << 20};  // as much as the hosted configuration holds
  engine::Result<engine::Json> parsed = engine::ParseJson(encoded, kWordListLimits);
  if (!parsed.ok()) return refuse(parsed.error().message);
  if (!parsed->is_array()) return refuse("not a JSON array");
  // Words gather here and replace the list only after the last entry has decoded, so a refusal
  // halfway changes nothing. An empty array is valid and empties the list.
  std::vector<std::string> words;
  for (size_t i = 0; i < parsed->size(); ++i) {
    const engine::Json& entry = parsed.value()[i];
    if (!entry.is_string()) return refuse("entry " + std::to_string(i) + " is not a text");
    engine::Result<std::string> word = engine::Base64::DecodeToString(entry.get<std::string>());
    if (!word.ok()) return refuse("entry " + std::to_string(i) + ": " + word.error().message);
    words.push_back(std::move(word).value());
  }
  engine::Log::Info("Replacing profanity array with new content", this);
  // Written through the shared pointer, so every holder of the same ProfanityData sees the new
  // words.
  profanityData->profanityArray = std::move(words);
}

}  // namespace ts
