/*
 * Checks what Text lays out by reading the glyphs back: code points, sizes, colours, lines and
 * corner positions. Most tests make a label through one helper and ask for geometry() without
 * running a frame, so they also depend on that call answering with an up-to-date layout. The
 * expected numbers rest on a 20 px font whose characters, spaces included, advance 10 px. The last
 * test also covers the UTF-8 conversion and upper-casing that text relies on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/markup.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_test_support.h"
#include "platform/engine/ui/utf8.h"

namespace engine {
namespace {

class TextTest : public testing::UiTest {
 protected:
  // The canvas is made by the first call and shared by later labels of the same test. The size is
  // the label's box, so it sets where lines wrap and where the edges fall.
  Text* Label(const std::string& content, bool markup, Vector2 size = {400, 100}) {
    if (!canvas_) canvas_ = MakeCanvas();
    Object* o = Object::Create("label", &canvas_->object());
    o->AddComponent<RectTransform>()->SetSizeDelta(size);
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetMarkup(markup);
    t->SetText(content);
    return t;
  }
  // Spaces and line breaks produce no glyph, so "Ann: hi" reads back as "Ann:hi" and the expected
  // strings leave them out.
  static std::u32string Shown(Text& t) {
    std::u32string out;
    for (const TextGlyph& g : t.geometry().glyphs) out.push_back(g.codepoint);
    return out;
  }
  Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, ALiteralTextShowsEveryTagAsTyped) {
  Text* t = Label("</color><size=400>Bob", false);
  EXPECT_EQ(Shown(*t), U"</color><size=400>Bob");
  for (const TextGlyph& g : t->geometry().glyphs) EXPECT_FLOAT_EQ(g.size, 20);
}

TEST_F(TextTest, MarkupStylesAndDropsWhatItDoesNotDraw) {
  Text* t = Label("<color=#3092FB>Ann</color>: hi", true);
  EXPECT_EQ(Shown(*t), U"Ann:hi");
  const auto& glyphs = t->geometry().glyphs;
  const Color32 blue(0x30, 0x92, 0xFB, 255);
  // Glyphs 0 to 2 are "Ann" and must be blue; 3 to 5 are ":hi" and must not be.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(glyphs[i].colors[0] == blue, i < 3) << i;

  Text* styled = Label("<b>x</b><u>y</u><i>z", true);
  EXPECT_EQ(Shown(*styled), U"xyz");
  const auto& s = styled->geometry().glyphs;
  EXPECT_TRUE(s[0].bold);
  EXPECT_FALSE(s[1].bold);
  EXPECT_FALSE(s[1].italic);
  EXPECT_TRUE(s[2].italic);  // left open: it ends with the text

  // Unknown tags and bad values show as typed; sizes are capped.
  Text* odd = Label("<blink>a<color=nope>b<size=400>c", true);
  EXPECT_EQ(Shown(*odd), U"<blink>a<color=nope>bc");
  EXPECT_FLOAT_EQ(odd->geometry().glyphs.back().size, 80);
  // Half of the label's 20 is 10; the closing tag returns b to 20, and the break tag starts the
  // second line.
  Text* half = Label("<size=50%>a</size>b<br>c", true);
  EXPECT_FLOAT_EQ(half->geometry().glyphs[0].size, 10);
  EXPECT_FLOAT_EQ(half->geometry().glyphs[1].size, 20);
  EXPECT_EQ(half->geometry().lineCount, 2);
}

TEST_F(TextTest, AnEscapedNameStaysLiteralInsideAuthoredTags) {
  // Unescaped, this text would close the surrounding colour and enlarge what follows it.
  std::string hostile = "</color><size=400>Bob";
  Text* t = Label("<color=#F5555C>" + Markup::Escape(hostile) + "</color> hi", true);
  EXPECT_EQ(Shown(*t), U"</color><size=400>Bobhi");
  const auto& glyphs = t->geometry().glyphs;
  const Color32 red(0xF5, 0x55, 0x5C, 255);
  // Leaves out the last two glyphs, the "hi" after the closing tag. Adding 2 to i, not subtracting
  // it from the unsigned size, avoids wrapping round when there are fewer than two glyphs.
  for (std::size_t i = 0; i + 2 < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].colors[0], red) << i;
    EXPECT_FLOAT_EQ(glyphs[i].size, 20) << i;
  }
  EXPECT_EQ(glyphs.back().colors[0], Color32(255, 255, 255, 255));
}

TEST_F(TextTest, TagsOpenedPastTheLimitShowAsTyped) {
  std::string deep;
  // Uses up every open-tag slot, so the next tag is drawn as text and styles nothing, while the
  // bold already open still applies.
  for (int i = 0; i < Markup::kMaxOpenTags; ++i) deep += "<b>";
  Text* t = Label(deep + "<i>x", true);
  EXPECT_EQ(Shown(*t), U"<i>x");
  EXPECT_TRUE(t->geometry().glyphs.back().bold);
  EXPECT_FALSE(t->geometry().glyphs.back().italic);
}

TEST_F(TextTest, LinesBreakWrapAlignAndRunRightToLeft) {
  // The fixed font: 20 px glyphs 10 px wide, lines 20 px tall.
  Text* t = Label("ab cd\nef", false, {45, 100});
  const auto& g = t->geometry().glyphs;
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(t->geometry().lineCount, 3);  // "ab", "cd" (wrapped), "ef"
  EXPECT_EQ(g[2].line, 1);
  // Positions are measured from the box's centre: the wrapped c starts at the left edge, -45 / 2.
  EXPECT_FLOAT_EQ(g[2].positions[0].x, -22.5f);
  EXPECT_FLOAT_EQ(g[4].positions[1].y, 50 - 40);  // third line's top

  Text* right = Label("abc", false, {100, 40});
  right->SetAlignment(TextAlignment::Right);
  right->SetRightToLeft(true);
  const auto& r = right->geometry().glyphs;
  // Right to left puts c first in the glyph list, and a, now last, touches the right edge at 100 /
  // 2 = 50.
  EXPECT_EQ(r[0].codepoint, U'c');
  EXPECT_FLOAT_EQ(r[2].positions[2].x, 50);
  EXPECT_FLOAT_EQ(r[0].positions[1].y, 10);  // middle: one 20 px line about the centre
}

TEST_F(TextTest, AFittedHeightFollowsTheWrapping) {
  Text* t = Label("aaaa bbbb cccc", false, {100, 10});
  auto* fit = t->object().AddComponent<ContentSizeFitter>();
  fit->verticalFit = FitMode::PreferredSize;
  // 140 px on one line; 100 px holds "aaaa bbbb", so two 20 px lines.
  EXPECT_FLOAT_EQ(t->rectTransform().rect().height, 40);
  // The preferred width is that of the unwrapped text, 14 characters of 10 px, even though the box
  // is narrower.
  EXPECT_FLOAT_EQ(t->PreferredSize().x, 140);
  EXPECT_EQ(t->geometry().lineCount, 2);
}

TEST_F(TextTest, OneGlyphsAlphaIsPushedWithoutANewLayout) {
  Text* t = Label("hello", false);
  Frame();
  // Taken after a frame, so the first layout is already counted and any later increase means a new
  // one.
  int layouts = t->layoutCount();
  TextGlyph& e = t->geometry().glyphs[1];
  for (Color32& c : e.colors) c.a = 0;
  t->UpdateVertexData();
  const UIDrawList& list = UIDrawList::Current();
  int faded = 0;
  for (const UIQuad& q : list.quads)
    for (const Color& c : q.colors) faded += c.a == 0;
  // Four transparent corners are exactly one quad, so the other letters kept their alpha.
  EXPECT_EQ(faded, 4);
  EXPECT_EQ(t->layoutCount(), layouts);
  Frame();
  EXPECT_EQ(t->layoutCount(), layouts);
}

TEST_F(TextTest, HugeMarkupLaysOutAndBadBytesBecomeReplacements) {
  // The repeated piece never closes its colour and size tags, so open tags pile up over 100 KB of
  // input.
  std::string big;
  while (big.size() < 100 * 1024) big += "<color=#ff0000><b><size=999>x</b><<<noparse>y<br>";
  Text* t = Label(big, true);
  EXPECT_GT(t->geometry().glyphs.size(), 1000u);
  for (const TextGlyph& g : t->geometry().glyphs) EXPECT_LE(g.size, 80);

  // C3 is followed by "(", which is no continuation byte, so C3 alone is replaced and "("
  // survives. The cut pair E2 82 gives one replacement, not two.
  EXPECT_EQ(utf8::Decode("a\xC3(\xFF\xE2\x82"), U"a\uFFFD(\uFFFD\uFFFD");
  EXPECT_EQ(utf8::Decode("\xC0\xAF"), U"\uFFFD");  // overlong
  EXPECT_EQ(utf8::Decode("a\xc3\xa9\xe2\x82\xac\xff"), U"a\u00e9\u20ac\uFFFD");
  EXPECT_EQ(utf8::Encode(U"é"), "\xC3\xA9");
  // Only ASCII letters change; ñ and ú keep their case.
  EXPECT_EQ(Text::ToUpperInvariant("team ñandú"), "TEAM ñANDú");
}

}  // namespace
}  // namespace engine
