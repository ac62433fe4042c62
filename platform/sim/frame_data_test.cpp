// Fixed arrays, short texts and field hashes: the value types of the frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/field_hash.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/short_text.h"

namespace sim {
namespace {

TEST(FixedArray, IndexOutsideTheBoundsIsRefused) {
  FixedArray<int32_t, 3> a;
  a[0] = 1;
  a[2] = 3;
  EXPECT_EQ(a[2], 3);
  // Valid indices are 0 to 2, so -1 and 3 sit right outside the two ends and 1 << 30 lies far past
  // them. Mutable and const access must both throw.
  for (int32_t i : {-1, 3, 1 << 30}) {
    EXPECT_THROW(a[i], SimError) << i;
    EXPECT_THROW(std::as_const(a)[i], SimError) << i;
  }
}

TEST(ShortText, CutsToWholeCharactersAndDropsInvalidBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;  // for a capacity of 6 bytes
  };
  // Traced for six bytes: five letters and a two-byte character need seven, so the whole character
  // goes and five bytes remain. Dropped bytes take no room, which is why three 0xFF bytes still
  // leave space for all of abcdef. Some literals are split because a hex escape would otherwise
  // swallow a following letter such as b.
  const Case cases[] = {
      {"fits", "Red", "Red"},
      {"ascii cut", "Blue team", "Blue t"},
      {"two-byte char across the cap", "abcde\xC3\xA9", "abcde"},
      {"two-byte chars", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"four-byte char across the cap", "abc\xF0\x9F\x98\x80", "abc"},
      {"four-byte char fits", "ab\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80"},
      {"invalid bytes dropped", "a\xFF" "b\x80" "c", "abc"},
      {"overlong form dropped", "a\xC0\x80" "b", "ab"},
      {"surrogate dropped", "a\xED\xA0\x80" "b", "ab"},
      {"past U+10FFFF dropped", "a\xF4\x90\x80\x80" "b", "ab"},
      {"cut sequence dropped", "ab\xE2\x82", "ab"},
      {"dropped bytes make room", "\xFF\xFF\xFF" "abcdef", "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = ShortText<6>::From(c.in);
    EXPECT_EQ(t.View(), c.out);
    // The length counts bytes, not characters: three two-byte characters give 6.
    EXPECT_EQ(t.length, c.out.size());
  }
}

TEST(ShortText, EqualTextsHaveEqualBytes) {
  auto a = ShortText<16>::From("a longer team name");
  // The first text has 18 characters and so reaches the end of the 16-byte storage. Set must clear
  // what Red leaves over, or the comparison of raw bytes would fail on old letters.
  a.Set("Red");
  const auto b = ShortText<16>::From("Red");
  static_assert(sizeof(ShortText<16>) == 18 && sizeof(ShortText<70>) == 72);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

struct Goal {
  int32_t scoringTeam;
  int32_t unused;
  AssetRef behaviour;
  FrameListRef<int32_t> list;
  ShortText<6> name;
};
// unused is not folded in, so goals that differ only there hash alike.
uint64_t FieldHash(const Goal& g) {
  return FieldHasher(0x60A1).Add(g.scoringTeam, g.behaviour, g.list, g.name).value;
}

TEST(FieldHash, FoldsEveryFieldInOrder) {
  const Goal goal{1, 0, {42}, {8}, ShortText<6>::From("home")};
  const uint64_t h = FieldHash(goal);
  EXPECT_EQ(h, FieldHash(Goal{goal}));
  Goal changed = goal;
  changed.scoringTeam = 0;
  EXPECT_NE(FieldHash(changed), h);
  changed = goal;
  changed.list.handle = 16;  // a collection contributes its handle
  EXPECT_NE(FieldHash(changed), h);
  changed = goal;
  changed.name.Set("away");
  EXPECT_NE(FieldHash(changed), h);
  // The order of the fields matters: (1, 2) and (2, 1) differ.
  EXPECT_NE(FieldHasher(7).Add(1, 2).value, FieldHasher(7).Add(2, 1).value);
  // A nested record contributes its own hash.
  FixedArray<Goal, 2> goals{{goal, goal}};
  const uint64_t before = HashOf(goals);
  goals[1].scoringTeam = 5;
  EXPECT_NE(HashOf(goals), before);
}

}  // namespace
}  // namespace sim
