/*
 * Checks the conversion from a typed record to hosted parameters, then the code point cut on its
 * own. The first test sends every_kind through ToEvent and ToHostedParameters and compares names,
 * values and order, then counts the warnings. The second calls FirstCodePoints directly with small
 * limits. MixedText supplies multi-byte texts to both, so a cut that counted bytes would fail.
 */
#include "services/core/hosted/analytics_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace ts {
namespace {

using Analytics::Event;

enum class EFixtureMode { Short, Long };
std::string_view AnalyticsName(EFixtureMode mode) {
  // Static because the function returns a view, which must not outlive its string; 120 characters
  // exceed the text limit, which shows that enumeration names aren't cut.
  static const std::string kLong(120, 'n');
  if (mode == EFixtureMode::Short) return "Short";
  return kLong;
}

// A text of `count` code points that cycles through one-, two-, three- and
// four-byte characters.
std::string MixedText(int count) {
  static const char* kCharacters[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::string text;
  // A shorter text is always a prefix of a longer one, so MixedText(100) is what the cut of
  // MixedText(101) must give. Its 25 rounds of 1 + 2 + 3 + 4 bytes make 250 bytes, well over 100.
  for (int i = 0; i < count; ++i) text += kCharacters[i % 4];
  return text;
}

struct every_kind : Analytics::analytics_event {
  static constexpr const char* kEventName = "every_kind";
  bool yes = true;
  bool no = false;
  int32_t count = -5;
  float ratio = 0.1f;
  double precise = 1.0 / 3;
  std::string text99 = std::string(99, 'x');
  std::string text100 = std::string(100, 'x');
  std::string text101 = std::string(100, 'x') + "y";
  std::string wide100 = MixedText(100);
  std::string wide101 = MixedText(101);
  // An absent text still yields a parameter, an empty one, whereas the absent list `none` below
  // yields no parameter.
  std::optional<std::string> missing;
  std::optional<std::string> present = "here";
  EFixtureMode mode = EFixtureMode::Long;
  // A list becomes one parameter per element, named by field and index: f_0 is 7 and f_1 is -8.
  std::vector<int32_t> f = {7, -8};
  std::optional<std::vector<int32_t>> none;
  std::optional<std::vector<bool>> flags = std::vector<bool>{true, false};
  std::vector<EFixtureMode> modes = {EFixtureMode::Short};
  // The order of these calls is the order of the event's parameters; the test relies on it when it
  // takes index 3 for ratio.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("yes", self.yes);
    v("no", self.no);
    v("count", self.count);
    v("ratio", self.ratio);
    v("precise", self.precise);
    v("text99", self.text99);
    v("text100", self.text100);
    v("text101", self.text101);
    v("wide100", self.wide100);
    v("wide101", self.wide101);
    v("missing", self.missing);
    v("present", self.present);
    v("mode", self.mode);
    v("f", self.f);
    v("none", self.none);
    v("flags", self.flags);
    v("modes", self.modes);
  }
};

TEST(AnalyticsParameters, FieldsOfEveryKindBecomeTheHostedParameters) {
  using P = hosted::Analytics::Parameter;
  Event event = Analytics::ToEvent(every_kind{});
  EXPECT_EQ(std::get<float>(event.parameters[3].value), 0.1f) << "the event keeps the float until it is sent";

  engine::LogCapture log;
  hosted::Analytics::Parameters sent = Analytics::ToHostedParameters(event);
  // The 17 fields give 18 entries: f and flags add one each and none drops out. The ratio is the
  // float nearest 0.1 widened to double, so it differs from the double 0.1.
  hosted::Analytics::Parameters expected = {
      {"yes", P(std::int64_t{1})},
      {"no", P(std::int64_t{0})},
      {"count", P(std::int64_t{-5})},
      {"ratio", P(0.10000000149011612)},
      {"precise", P(1.0 / 3)},
      {"text99", P(std::string(99, 'x'))},
      {"text100", P(std::string(100, 'x'))},
      {"text101", P(std::string(100, 'x'))},
      {"wide100", P(MixedText(100))},
      {"wide101", P(MixedText(100))},
      {"missing", P(std::string())},
      {"present", P(std::string("here"))},
      {"mode", P(std::string(120, 'n'))},
      {"f_0", P(std::int64_t{7})},
      {"f_1", P(std::int64_t{-8})},
      {"flags_0", P(std::int64_t{1})},
      {"flags_1", P(std::int64_t{0})},
      {"modes_0", P(std::string("Short"))},
  };
  // Asserted, not just expected, because the loop would index past the end of a shorter `sent`.
  ASSERT_EQ(sent.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sent[i], expected[i]) << expected[i].first;

  // Only the two texts over 100 code points warn, each quoting its whole value.
  const std::string warning =
      "Attempted to log a string parameter over length 100, the parameter will be limited to 100 characters. "
      "Parameter value was ";
  EXPECT_EQ(log.Count(warning), 2);
  EXPECT_TRUE(log.Contains(warning + std::string(100, 'x') + "y"));
  EXPECT_TRUE(log.Contains(warning + MixedText(101)));
}

TEST(AnalyticsParameters, TextIsCutByCodePoints) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string kept;
  };
  // In the last case the two stray bytes aren't counted, 'a' is the first code point and 'b' meets
  // the limit at index 3, so three bytes stay. Its literal is in two pieces because a and b are
  // hex digits and would otherwise join the escape.
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {MixedText(5), 4, MixedText(4)},  // the fourth is four bytes long
      {MixedText(3), 2, MixedText(2)},
      {"\x80\x80" "ab", 1, "\x80\x80" "a"},  // stray continuation bytes stay with what they follow
  };
  for (const Case& c : cases) EXPECT_EQ(Analytics::FirstCodePoints(c.text, c.limit), c.kept) << c.text;
}

}  // namespace
}  // namespace ts
