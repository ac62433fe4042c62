// ProfanityFilter: screens user names and private-room team names against
// the listed words, and takes a new word list from remote tuning.
//
// Screening (CheckString):
//   1. Input over 64 bytes gives defaultText, before any pattern runs.
//   2. The text is lower-cased (ASCII); blank gives defaultText.
//   3. Look-alikes are replaced ("0" by "o", "1" by "i", "!" by "i", ...).
//   4. Everything but ASCII letters, digits and white space is dropped.
//   5. Runs of one character are collapsed (a second, compressed text), and
//      all white space is removed from both.
//   6. A listed word in either text gives defaultText; so does one in the
//      text that would be handed back (cleaned without the look-alikes).
// Otherwise the result is the text as given when it matches the pattern, or
// the text with the characters outside the pattern dropped (case kept).
#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/weak.h"
#include "profile/profanity_data.h"

namespace ts {

class TurfstormRemoteConfig;

class ProfanityFilter : public engine::Component {
 public:
  static constexpr size_t kMaxInputBytes = 64;

  static ProfanityFilter* Instance();

  std::shared_ptr<ProfanityData> profanityData;

  std::string CheckString(std::string_view text, std::string_view defaultText = "") const;
  // Replaces the word list from the remote key "encoded_profanity": a JSON
  // array of Base64 texts, one per word. Anything invalid keeps the old list.
  void ImportProfanity();
  // The same from the key's text (empty: nothing to import).
  void ImportProfanityText(std::string_view encoded);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  const std::regex& Pattern() const;

  mutable std::string compiledFrom_;
  mutable std::optional<std::regex> compiled_;
  // The store subscribed to, so that the listener leaves the right event.
  engine::Weak<TurfstormRemoteConfig> subscribedTo_;
  engine::ListenerId changeListener_ = 0;
};

}  // namespace ts
