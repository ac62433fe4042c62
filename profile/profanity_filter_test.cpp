/*
 * Checks the filter in three ways: names through CheckString, encoded lists through
 * ImportProfanityText, and the whole path from a hosted fetch to the changed list. The fixture
 * gives the filter its own small word list, and tests that need other words overwrite it in place.
 */
#include "profile/profanity_filter.h"

#include <gtest/gtest.h>

#include "platform/engine/base64.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "profile/turfstorm_remote_config.h"
#include "services/core/local_hosted_remote_config.h"
#include "services/core/local_quillfern_plus_system.h"

namespace ts {
namespace {

class ProfanityTest : public engine::testing::EngineTest {
 protected:
  // The initializer of filter below has already run when this body starts, so the pointer is valid
  // here.
  ProfanityTest() {
    // A new ProfanityData has the default pattern and no words, so the results rest on the three
    // words set next.
    filter->profanityData = std::make_shared<ProfanityData>();
    filter->profanityData->profanityArray = {"heck", "Darn", "gosh"};
  }
  ProfanityFilter* filter = engine::Object::Create("Filter")->AddComponent<ProfanityFilter>();
};

TEST_F(ProfanityTest, Screening) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Each name runs with "Red" as the default text, so "Red" means refused or blank. "heeecckk" is
  // caught only in the collapsed text. "Kick Master 2000 Pro" is searched as "2ooo" but comes back
  // unchanged, because look-alikes serve the search alone. The lengths 64 and 65 sit on either
  // side of kMaxInputBytes.
  const Case cases[] = {
      {"", "Red"},
      {" \t ", "Red"},
      {"Heck", "Red"},                     // a listed word, whatever its case
      {"DarnIt", "Red"},                   // listed words are lower-cased too
      {"H3ck", "Red"},                     // "3" for "e"
      {"G0shAnn", "Red"},                  // "0" for "o"
      {"d0rn", "d0rn"},                    // "dorn" is not listed
      {"da rn", "Red"},                    // spaced letters
      {"heeecckk", "Red"},                 // repeated letters
      {"he\tc\nk", "Red"},                  // every kind of white space goes
      {"heck_", "Red"},                    // a listed word outside the pattern is still found
      {"d@rn!", "Red"},                    // look-alikes before the cleaning
      {"he!ck", "Red"},                    // "heick" is not listed, but the cleaned "heck" is
      {"Zoé", "Zo"},                       // cleaned, case kept
      {"Renée Star", "Rene Star"},         //
      {"___", "Red"},                      // nothing left after cleaning
      {std::string(100 * 1024, 'a'), "Red"},  // over the input bound
      {std::string(65, 'a'), "Red"},
      {std::string(64, 'a'), std::string(64, 'a')},
      {"KickMasterStrikerPro", "KickMasterStrikerPro"},
      {"Kick Master 2000 Pro", "Kick Master 2000 Pro"},
  };
  // The message shows at most 70 bytes, so the 100 KiB case cannot flood the output.
  for (const Case& c : cases) EXPECT_EQ(filter->CheckString(c.text, "Red"), c.expected) << c.text.substr(0, 70);
  EXPECT_EQ(filter->CheckString("heck"), "");
}

// Dropping the "!" leaves "frck", which is not listed, so only the text with look-alikes read
// first can find "frick". In "fr!ck_x" the underscore goes afterwards and "frickx" still contains
// the word.
TEST_F(ProfanityTest, AnExclamationMarkReadsAsI) {
  filter->profanityData->profanityArray = {"frick"};
  EXPECT_EQ(filter->CheckString("fr!ck", "Blue"), "Blue");
  EXPECT_EQ(filter->CheckString("fr!ck_x", "Blue"), "Blue");
  EXPECT_EQ(filter->CheckString("fr1ck", "Blue"), "Blue");
}

TEST_F(ProfanityTest, EmptyListedWordsAreSkipped) {
  filter->profanityData->profanityArray = {"", "heck"};
  EXPECT_EQ(filter->CheckString("Ann"), "Ann");
}

TEST_F(ProfanityTest, ImportTable) {
  auto b64 = [](const char* word) { return "\"" + engine::Base64::Encode(std::string_view(word)) + "\""; };
  struct Case {
    std::string encoded;
    bool replaced;
    std::vector<std::string> words;  // the list afterwards
  };
  const std::vector<std::string> old = {"heck", "Darn", "gosh"};
  // Refused rows cover each check of the import: text that does not parse, an object in place of
  // an array, bad Base64, and an entry that is a number. In that last row the first entry is
  // valid, so it also shows that no part of a refused list is taken over.
  const Case cases[] = {
      {"[" + b64("gosh") + "," + b64("jeez") + "]", true, {"gosh", "jeez"}},
      {"not json", false, old},
      {R"({"a":"Z29zaA=="})", false, old},
      {"[\"Z29zaA=\"]", false, old},            // bad Base64 length
      {"[\"Z29z*A==\"]", false, old},           // outside the alphabet
      {"[\"Z29zaA==\", 5]", false, old},        // not a text
      {"[\"aGVjaw==\",\"YQ==\"]", true, {"heck", "a"}},  // padded
      {"[\"\",\"Z29zaA==\"]", true, {"", "gosh"}},       // an empty word
  };
  for (const Case& c : cases) {
    // Rows that succeed replace the list, so each row starts again from the old one.
    filter->profanityData->profanityArray = old;
    engine::LogCapture log;
    filter->ImportProfanityText(c.encoded);
    EXPECT_EQ(filter->profanityData->profanityArray, c.words) << c.encoded;
    EXPECT_EQ(log.Contains("Replacing profanity array with new content"), c.replaced) << c.encoded;
    if (!c.replaced) {
      EXPECT_TRUE(log.Contains("encoded_profanity refused")) << c.encoded;
    }
  }
  // The import lets an empty word through, so the screening has to cope with one next to a real
  // word.
  filter->profanityData->profanityArray = {"", "gosh"};
  EXPECT_EQ(filter->CheckString("Gosh", "x"), "x");
  EXPECT_EQ(filter->CheckString("Ann", "x"), "Ann");
}

TEST_F(ProfanityTest, ImportsOnEveryRemoteChange) {
  auto* facade = engine::Object::Create("Services")->AddComponent<LocalQuillfernPlusSystem>();
  auto* hosted = engine::Object::Create("Hosted")->AddComponent<LocalHostedRemoteConfig>();
  engine::Object::Create("Tuning")->AddComponent<TurfstormRemoteConfig>();
  auto* late = engine::Object::Create("Filter2")->AddComponent<ProfanityFilter>();
  // Both filters share one ProfanityData, so an import by either of them shows in the list checked
  // at the end.
  late->profanityData = filter->profanityData;
  // The filters subscribe in Start, so a frame has to pass before the fetches.
  engine_.Step(1.0f / 60);
  (void)facade;

  engine::LogCapture log;
  // No value is set yet: the change still triggers an import, which finds an empty text and keeps
  // the words.
  hosted->Fetch();
  EXPECT_TRUE(log.Contains("Checking for updated Profanity data"));
  EXPECT_TRUE(log.Contains("No data available"));
  hosted->values = {{"encoded_profanity", "[\"Z29zaA==\"]"}};
  hosted->Fetch();
  // The fetched list takes the place of the three words and is not added to them.
  EXPECT_EQ(filter->profanityData->profanityArray, (std::vector<std::string>{"gosh"}));
}

}  // namespace
}  // namespace ts
