/*
 * Exercises ToJson and FromJson through a record that mixes scalars, text, an enum, a nested
 * record, arrays, a map and optionals. Filled builds a record away from its defaults, which the
 * first tests write to exact text and read back. A table of inputs then covers reading, each row
 * either checking the resulting record or expecting part of an error message. The last test covers
 * text that is not valid UTF-8. The record types describe themselves to the mapper through a
 * static Fields function, which hands over name and member pairs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json_record.h"

namespace engine {
namespace {

// The enum travels as its number: Third is written as 2. Home has to stay at zero because the
// tests expect a missing kit to read as Home.
enum class Kit : std::int32_t { Home = 0, Away = 1, Third = 2 };

// A record used inside other records: as a plain member, as an array element and in an optional.
struct Badge {
  std::int32_t id = 0;
  std::string label;
  friend bool operator==(const Badge&, const Badge&) = default;

  // Self is deduced, so one listing serves a const record being written as well as a mutable one
  // being read. The order of the calls is the order of the members in the written text.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id);
    v("label", self.label);
  }
};

// Every kind of field the mapper knows. Defaults differ from zero on purpose:
// a missing member must read as zero, not as the default.
struct Everything {
  bool flag = true;
  std::int32_t number = 5;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  std::string text = "default";
  Kit kit = Kit::Away;
  Badge badge{1, "one"};
  std::vector<std::int32_t> numbers;
  std::vector<Badge> badges;
  std::map<std::string, std::int32_t> counts;
  std::optional<std::string> nickname;
  std::optional<Badge> spare;
  std::optional<std::vector<bool>> switches;
  int not_listed = 99;  // run-time state: not part of the record
  // The comparison includes not_listed, so a round trip compares equal only because both sides
  // hold the default 99 there.
  friend bool operator==(const Everything&, const Everything&) = default;

  // A member missing from this list is neither written nor read. Adding one also changes the exact
  // texts expected below.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("flag", self.flag);
    v("number", self.number);
    v("big", self.big);
    v("small", self.small);
    v("ratio", self.ratio);
    v("precise", self.precise);
    v("text", self.text);
    v("kit", self.kit);
    v("badge", self.badge);
    v("numbers", self.numbers);
    v("badges", self.badges);
    v("counts", self.counts);
    v("nickname", self.nickname);
    v("spare", self.spare);
    v("switches", self.switches);
  }
};

// Gives the listed members values that differ from their defaults, so a member that was skipped in
// writing or reading shows up in the comparison.
Everything Filled() {
  Everything e;
  e.flag = false;
  e.number = -7;
  // This is 2^53 + 1, the first positive integer a double cannot hold. A detour through double
  // would turn it into 9007199254740992.
  e.big = 9007199254740993;
  e.small = 255;
  // Expected in the text as 0.1. Widened to double and printed in full, the same float would
  // appear as 0.10000000149011612.
  e.ratio = 0.1f;
  e.precise = 0.25;
  e.text = "quote \" and \\ tab\t";
  e.kit = Kit::Third;
  e.badge = {3, "hat trick"};
  e.numbers = {0, 1, 2, 3, 4, 5};
  e.badges = {{1, "a"}, {2, "b"}};
  // std::map sorts its keys, so "assists" is written before "goals" although it is given second.
  e.counts = {{"goals", 3}, {"assists", 1}};
  e.nickname = "Ace";
  e.spare = Badge{4, "spare"};
  e.switches = std::vector<bool>{true, false};
  return e;
}

TEST(JsonRecordTest, WritesCompactTextInDeclarationOrder) {
  // The text is compared whole, so spacing, member order, escapes and number format are all
  // pinned.
  EXPECT_EQ(ToJson(Filled()),
            R"({"flag":false,"number":-7,"big":9007199254740993,"small":255,"ratio":0.1,"precise":0.25,)"
            R"("text":"quote \" and \\ tab\t","kit":2,"badge":{"id":3,"label":"hat trick"},"numbers":[0,1,2,3,4,5],)"
            R"("badges":[{"id":1,"label":"a"},{"id":2,"label":"b"}],"counts":{"assists":1,"goals":3},)"
            R"("nickname":"Ace","spare":{"id":4,"label":"spare"},"switches":[true,false]})");
  // Absent optionals are left out.
  EXPECT_EQ(ToJson(Everything{}),
            R"({"flag":true,"number":5,"big":0,"small":0,"ratio":0.0,"precise":0.0,"text":"default","kit":1,)"
            R"("badge":{"id":1,"label":"one"},"numbers":[],"badges":[],"counts":{}})");
}

TEST(JsonRecordTest, ReadsWhatItWroteAndFloatsKeepTheirValue) {
  auto back = FromJson<Everything>(ToJson(Filled()));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value(), Filled());
  // The values sit at the edges of float: 1e-45f becomes the smallest denormal, 3.4028235e38f is
  // the largest finite value, and 16777217.0f is already rounded to 16777216 by the literal.
  // Negative zero compares equal to zero, so that entry checks the value and not the sign.
  for (float f : {0.1f, 1.0f / 3, 1e-45f, 3.4028235e38f, -0.0f, 16777217.0f}) {
    Everything e;
    e.ratio = f;
    auto r = FromJson<Everything>(ToJson(e));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().ratio, f) << ToJson(e);
  }
}

TEST(JsonRecordTest, ReadingMatchesByNameAndFailsNamingTheMember) {
  // One input with its expected outcome. A row sets either error or check: check is called only
  // when error is null, so failing rows leave it empty.
  struct Row {
    const char* what;
    const char* text;
    const char* error;  // nullptr: reads
    std::function<void(const Everything&)> check;
  };
  // The failing rows also fix how paths are spelt: a dot before a nested member or map key and a
  // zero-based index in brackets, so the second badge's label is "badges[1].label". The range rows
  // sit one step past the limit, such as 2147483648 for int32 and 256 for uint8.
  const std::vector<Row> rows = {
      {"unknown members are ignored", R"({"extra":{"deep":[1,2]},"number":3})", nullptr,
       [](const Everything& e) { EXPECT_EQ(e.number, 3); }},
      {"missing members read as zero, not as defaults", R"({})", nullptr,
       [](const Everything& e) {
         EXPECT_FALSE(e.flag);
         EXPECT_EQ(e.number, 0);
         EXPECT_EQ(e.text, "");
         EXPECT_EQ(e.kit, Kit::Home);
         // The zero rule reaches into nested records: the badge becomes {0, ""} and not its
         // default {1, "one"}.
         EXPECT_EQ(e.badge, (Badge{0, ""}));
         EXPECT_FALSE(e.nickname.has_value());
         EXPECT_FALSE(e.spare.has_value());
         // Fields does not list this member, so reading leaves its initial value alone.
         EXPECT_EQ(e.not_listed, 99);
       }},
      {"null reads as missing", R"({"flag":null,"spare":null,"numbers":[1,null]})", nullptr,
       [](const Everything& e) {
         EXPECT_FALSE(e.flag);
         EXPECT_FALSE(e.spare.has_value());
         // A null element keeps its place and reads as zero, so [1,null] has two elements and not
         // one.
         EXPECT_EQ(e.numbers, (std::vector<std::int32_t>{1, 0}));
       }},
      {"names are exact", R"({"Number":3,"number ":4})", nullptr,
       [](const Everything& e) { EXPECT_EQ(e.number, 0); }},
      {"int32 limits", R"({"number":-2147483648,"small":0})", nullptr,
       [](const Everything& e) { EXPECT_EQ(e.number, INT32_MIN); }},
      {"an integer member given text", R"({"number":"3"})", R"(member "number": expected an integer, got a string)",
       nullptr},
      {"2^31 into int32", R"({"number":2147483648})", R"(member "number": 2147483648 is out of range)", nullptr},
      {"a fraction into an integer", R"({"number":1.5})", R"(member "number": expected an integer, got a number)",
       nullptr},
      {"negative into unsigned", R"({"small":-1})", R"(member "small": -1 is out of range)", nullptr},
      {"256 into uint8", R"({"small":256})", R"(member "small": 256 is out of range)", nullptr},
      {"a number into a boolean", R"({"flag":1})", R"(member "flag": expected a boolean, got an integer)", nullptr},
      {"a huge float", R"({"ratio":1e300})", R"(member "ratio": number is out of range)", nullptr},
      {"nested member", R"({"badge":{"id":true}})", R"(member "badge.id": expected an integer, got a boolean)",
       nullptr},
      {"array element", R"({"badges":[{"id":1},{"label":7}]})",
       R"(member "badges[1].label": expected a string, got an integer)", nullptr},
      {"map entry", R"({"counts":{"goals":"many"}})", R"(member "counts.goals": expected an integer, got a string)",
       nullptr},
      {"an object where an array goes", R"({"numbers":{}})", R"(member "numbers": expected an array, got an object)",
       nullptr},
      {"the top level is not an object", R"([1,2])", "expected an object, got an array", nullptr},
      {"malformed text", R"({"number":)", "malformed JSON", nullptr},
      {"trailing garbage", R"({} x)", "malformed JSON", nullptr},
      {"not JSON at all", "\xff\xfe", "malformed JSON", nullptr},
  };
  for (const Row& row : rows) {
    auto r = FromJson<Everything>(row.text);
    if (row.error) {
      ASSERT_FALSE(r.ok()) << row.what;
      // A search, not an equality test, so the message may carry more text around the expected
      // fragment.
      EXPECT_NE(r.error().message.find(row.error), std::string::npos) << row.what << ": " << r.error().message;
    } else {
      ASSERT_TRUE(r.ok()) << row.what << ": " << r.error().message;
      row.check(r.value());
    }
  }
}

TEST(JsonRecordTest, InvalidUtf8IsWrittenAsReplacementCharacters) {
  Everything e;
  // \xC3 opens a two-byte sequence, but \x28 is a plain "(" and cannot continue it. Only \xC3 is
  // replaced and the bracket survives; \xFF is never valid in UTF-8.
  e.text = "ok \xC3\x28 \xFF end";
  std::string out = ToJson(e);
  // \xEF\xBF\xBD is U+FFFD, the replacement character, in UTF-8.
  EXPECT_NE(out.find("\"ok \xEF\xBF\xBD( \xEF\xBF\xBD end\""), std::string::npos) << out;
  auto back = FromJson<Everything>(out);
  ASSERT_TRUE(back.ok());
  // The replacement is permanent: reading back yields the substituted text, not the original
  // bytes.
  EXPECT_EQ(back.value().text, "ok \xEF\xBF\xBD( \xEF\xBF\xBD end");
}

}  // namespace
}  // namespace engine
