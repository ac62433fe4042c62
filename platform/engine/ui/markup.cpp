/*
 * Turns tagged text into one StyledChar per shown code point, each with its style fully resolved.
 * Parse reads from left to right and keeps a list of open tags; after a tag it accepts, it works
 * the current style out again from the base and that list, and emit stamps the style on what
 * follows. A tag it does not accept gives up only its opening bracket, and reading goes on right
 * behind it. Escape prepares text that is to come through Parse as typed.
 */
#include "platform/engine/ui/markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/engine/ui/utf8.h"

namespace engine {

namespace {

enum class Kind { Color, Bold, Italic, Size, Noparse };

// An open tag. The color counts only for Kind::Color and the size only for Kind::Size.
struct Open {
  Kind kind;
  Color color;
  float size;
};

// Folds only A to Z and passes other code points through as UTF-8. Values are lowered along with
// names, so both match in either case.
std::string Lower(std::u32string_view tag) {
  std::string out;
  out.reserve(tag.size());
  for (char32_t c : tag) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    utf8::Append(out, c);
  }
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length test keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// Tags of the authored texts this layer does not style: dropped, content kept.
bool IsDropped(std::string_view tag) {
  // Kept apart from the prefixes: as a prefix, "s" or "u" would swallow unrelated tags that merely
  // begin with that letter.
  static constexpr std::array<std::string_view, 10> kExact = {"lowercase", "uppercase", "smallcaps", "nobr", "page",
                                                              "mark",      "s",         "u",         "sup",  "sub"};
  static constexpr std::array<std::string_view, 16> kPrefix = {
      "align=", "alpha=", "cspace=", "font=",  "indent=", "line-height=", "link=",   "margin=",
      "mark=",  "mspace=", "pos=",   "space=", "sprite",  "style=",       "voffset=", "width="};
  bool closing = !tag.empty() && tag.front() == '/';
  std::string_view name = closing ? tag.substr(1) : tag;
  for (std::string_view e : kExact)
    if (name == e) return true;
  for (std::string_view p : kPrefix) {
    // An opening tag needs the whole prefix, a closing one the name without its '='. So
    // "align=left" and "/align" are dropped, while a bare "align" shows as typed.
    std::string_view stem = p.back() == '=' ? p.substr(0, p.size() - 1) : p;
    if (closing ? name == stem : name.starts_with(p)) return true;
  }
  return false;
}

// With a base of 20, "150%" gives 30 and "24px" gives 24. The number must use up the rest of the
// value, so "12abc" or an empty value gives nothing, and Parse then shows the tag as typed.
std::optional<float> ReadSize(std::string_view v, float base) {
  v = Unquote(v);
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.ends_with("px")) v.remove_suffix(2);
  float n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
  return percent ? base * n / 100 : n;
}

}  // namespace

// Base 14 gives 56; base 100 gives 256, not 400.
float Markup::GlyphCap(float base_size) { return std::min(base_size * 4, kMaxGlyphPixels); }

std::vector<StyledChar> Markup::Parse(std::u32string_view text, const TextStyle& base, bool markup) {
  const float cap = GlyphCap(base.size);
  std::vector<StyledChar> out;
  out.reserve(text.size());
  std::vector<Open> open;
  auto style = [&] {
    StyledChar s{0, base.color, base.size, base.bold, base.italic};
    // Applied in opening order, so the innermost color or size wins, and closing it brings the
    // outer one back.
    for (const Open& o : open) {
      if (o.kind == Kind::Color) s.color = o.color;
      if (o.kind == Kind::Size) s.size = o.size;
      if (o.kind == Kind::Bold) s.bold = true;
      if (o.kind == Kind::Italic) s.italic = true;
    }
    s.size = std::clamp(s.size, 0.0f, cap);
    return s;
  };
  StyledChar current = style();
  auto emit = [&](char32_t cp) {
    StyledChar s = current;
    s.codepoint = cp;
    out.push_back(s);
  };
  if (!markup) {
    for (char32_t cp : text) emit(cp);
    return out;
  }
  auto noparse = [&] { return !open.empty() && open.back().kind == Kind::Noparse; };
  auto close = [&](Kind kind) {
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (it->kind == kind) {
        // The forward iterator to the element that the reverse iterator names. It need not be the
        // last one opened: after b, i, /b the italic stays on.
        open.erase(std::next(it).base());
        return;
      }
    }
  };
  constexpr std::size_t kNone = std::u32string_view::npos;
  // The next '>' at or after a point, found once per stretch so that long
  // texts with many '<' stay linear; a tag is at most kLongestTag long.
  constexpr std::size_t kLongestTag = 128;
  std::size_t next_close = 0;
  bool close_known = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = text[i];
    std::size_t end = kNone;
    if (cp == '<') {
      // A '>' still ahead of i is also the nearest one for this '<', so a new search is due only
      // once it is passed. When none was found, kNone stays and no later '<' searches again.
      if (!close_known || (next_close != kNone && next_close <= i)) {
        next_close = text.find('>', i + 1);
        close_known = true;
      }
      if (next_close != kNone && next_close - i - 1 <= kLongestTag) end = next_close;
    }
    if (end == kNone) {
      emit(cp);
      ++i;
      continue;
    }
    std::string tag = Lower(text.substr(i + 1, end - i - 1));
    bool taken = true;
    auto push = [&](Open o) {
      if (open.size() >= kMaxOpenTags) {
        taken = false;
        return;
      }
      open.push_back(o);
    };
    // Tested first so that inside noparse only its own closing tag acts. Nothing is pushed
    // meanwhile, so the noparse entry is still the last one and pop_back removes it.
    if (noparse()) {
      if (tag == "/noparse") {
        open.pop_back();
      } else {
        taken = false;
      }
    } else if (tag == "br") {
      emit('\n');
    } else if (tag == "noparse") {
      push({Kind::Noparse, {}, 0});
    } else if (tag == "b") {
      push({Kind::Bold, {}, 0});
    } else if (tag == "i") {
      push({Kind::Italic, {}, 0});
    } else if (tag == "/b") {
      close(Kind::Bold);
    } else if (tag == "/i") {
      close(Kind::Italic);
    } else if (tag == "/color") {
      close(Kind::Color);
    } else if (tag == "/size") {
      close(Kind::Size);
    } else if (tag == "/noparse") {
      // Nothing to end.
    } else if (tag.starts_with("color=")) {
      auto c = Color::TryParseHtml(Unquote(std::string_view(tag).substr(6)));
      if (c) {
        push({Kind::Color, *c, 0});
      } else {
        taken = false;
      }
    } else if (tag.starts_with("size=")) {
      auto size = ReadSize(std::string_view(tag).substr(5), base.size);
      if (size) {
        push({Kind::Size, {}, *size});
      } else {
        taken = false;
      }
    } else if (!IsDropped(tag)) {
      taken = false;
    }
    if (!taken) {
      emit(cp);
      ++i;
      continue;
    }
    current = style();
    i = end + 1;
  }
  return out;
}

std::string Markup::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte suits UTF-8, where '<' never occurs inside a longer sequence. A '>' needs
  // no wrapping, as Parse starts a tag only at '<'.
  for (char c : text) {
    if (c == '<') {
      out += "<noparse><</noparse>";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace engine
