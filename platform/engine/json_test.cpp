/*
 * Tests ParseJson's limits on depth and size, and the member order that parsing and DumpJson keep.
 * The refusal cases use both small and very large inputs and expect a one-line error from each.
 * The order cases cover repeated keys and objects with thousands of members, and scalars are
 * compared with what Json::parse gives.
 */
#include "platform/engine/json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Writes depth openers followed by as many closers, so a depth of 2 with brackets gives "[[]]".
std::string Nested(int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

TEST(ParseJson, DepthAndSizeLimitsRefuseWithOneLine) {
  EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth, '[', ']')).ok());
  // The object counts as a level too: one object around 63 arrays reaches exactly 64.
  EXPECT_TRUE(ParseJson("{\"a\":" + Nested(kMaxJsonDepth - 1, '[', ']') + "}").ok());
  struct Case {
    const char* what;
    std::string text;
    JsonLimits limits;
    const char* error;
  };
  // Each object holds the next under "k" and the innermost holds 0, which makes the text well
  // formed; only its depth is at issue.
  std::string deepObjects;
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"k\":";
  deepObjects += "0" + std::string(100000, '}');
  // Empty limits mean the defaults. The size case counts the padding: 2000 spaces and two brackets
  // make 2002 bytes against a limit of 1000.
  for (const Case& c : {
           Case{"one level too deep", Nested(kMaxJsonDepth + 1, '[', ']'), {}, "JSON nested deeper than 64 levels"},
           Case{"100,000 arrays", Nested(100000, '[', ']'), {}, "JSON nested deeper than 64 levels"},
           Case{"100,000 objects", deepObjects, {}, "JSON nested deeper than 64 levels"},
           Case{"a limit of its own", Nested(5, '[', ']'), {1 << 10, 4}, "JSON nested deeper than 4 levels"},
           Case{"over the size", "[" + std::string(2000, ' ') + "]", {1000}, "JSON text of 2002 bytes is over the 1000"},
           Case{"torn", "{\"a\":[1,", {}, "malformed JSON"},
       }) {
    SCOPED_TRACE(c.what);
    auto parsed = ParseJson(c.text, c.limits);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message.find('\n'), std::string::npos);
    EXPECT_NE(parsed.error().message.find(c.error), std::string::npos) << parsed.error().message;
  }
}

TEST(ParseJson, ObjectsKeepTheirOrderAndADuplicateKeyItsFirstPlace) {
  auto parsed = ParseJson(R"({"z":1,"a":{"y":[true,null],"b":"x"},"m":2.5,"z":3,"a2":{}})");
  ASSERT_TRUE(parsed.ok());
  // The repeated "z" keeps its first position but takes its last value, 3, so five written members
  // leave four.
  EXPECT_EQ(DumpJson(parsed.value()), R"({"z":3,"a":{"y":[true,null],"b":"x"},"m":2.5,"a2":{}})");
  EXPECT_EQ(parsed.value()["a"]["b"], "x");
  EXPECT_EQ(parsed.value().size(), 4u);
  // Many members: each found, in the order given.
  std::string text = "{";
  // Keys run down from k4999 to k0 while values run up from 0. A container that sorted its keys
  // would begin with k0, so the check on begin() tells the two apart.
  for (int i = 0; i < 5000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(4999 - i) + "\":" + std::to_string(i);
  auto many = ParseJson(text + "}");
  ASSERT_TRUE(many.ok());
  ASSERT_EQ(many.value().size(), 5000u);
  EXPECT_EQ(many.value().begin().key(), "k4999");
  EXPECT_EQ(many.value()["k0"], 4999);
  std::string same = "{";
  // 50,000 repeats of one key must collapse into a single member holding the last value, 49999.
  for (int i = 0; i < 50000; ++i) same += (i ? ",\"a\":" : "\"a\":") + std::to_string(i);
  auto once = ParseJson(same + ",\"b\":1}");
  ASSERT_TRUE(once.ok());
  EXPECT_EQ(DumpJson(once.value()), R"({"a":49999,"b":1})");
  // The last number is 2^64 - 1, the largest unsigned 64-bit integer, which a double could not
  // hold exactly.
  for (const char* scalar : {"7", "\"text\"", "null", "-1.5e3", "18446744073709551615"})
    EXPECT_EQ(DumpJson(ParseJson(scalar).value()), DumpJson(Json::parse(scalar))) << scalar;
}

}  // namespace
}  // namespace engine
