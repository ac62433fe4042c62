// Fuzzes the engine's JSON parser and record mapper (ParseJson, FromJson,
// ToJson) with the bytes as a document, the way stored profiles, party data
// and client assets reach them. Beside "no crash, no stall":
//  - the text is refused with one line, or it parses to a value nested at
//    most kMaxJsonDepth deep, which writes to text that parses to itself;
//  - a record read from the text writes to text that reads back to the same
//    record, and writing that again gives the same text (every field kind:
//    booleans, integers of two widths, an enum, float, double, text, a nested
//    record, lists, a map and an optional).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/json_record.h"

namespace {

enum class Side : int32_t { Home = 0, Away = 1 };

struct Part {
  int32_t id = 0;
  std::string label;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id);
    v("label", self.label);
  }
};

struct Record {
  bool flag = false;
  int32_t number = 0;
  uint8_t small = 0;
  Side side = Side::Home;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Part part;
  std::vector<int32_t> numbers;
  std::vector<Part> parts;
  std::map<std::string, int32_t> counts;
  std::optional<std::string> nickname;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("flag", self.flag);
    v("number", self.number);
    v("small", self.small);
    v("side", self.side);
    v("ratio", self.ratio);
    v("precise", self.precise);
    v("text", self.text);
    v("part", self.part);
    v("numbers", self.numbers);
    v("parts", self.parts);
    v("counts", self.counts);
    v("nickname", self.nickname);
  }
};

// Levels of arrays and objects, counted without recursion.
int Depth(const engine::Json& root) {
  int deepest = 0;
  std::vector<std::pair<const engine::Json*, int>> open = {{&root, 0}};
  while (!open.empty()) {
    auto [value, depth] = open.back();
    open.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const engine::Json& child : *value) open.push_back({&child, depth + 1});
  }
  return deepest;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = engine::ParseJson(text);
  if (!parsed.ok()) {
    fuzz::Check(parsed.error().message.find('\n') == std::string::npos, "a refusal is one line");
  } else {
    fuzz::Check(Depth(parsed.value()) <= engine::kMaxJsonDepth, "what parses is within the depth limit");
    const std::string written = engine::DumpJson(parsed.value());
    const auto again = engine::ParseJson(written);
    fuzz::Check(again.ok() && engine::DumpJson(again.value()) == written, "written text parses to itself");
  }

  const auto record = engine::FromJson<Record>(text);
  fuzz::Check(record.ok() || parsed.ok() || record.error().message == parsed.error().message,
              "a text that does not parse fails the mapper with the parser's line");
  if (record.ok()) {
    const std::string written = engine::ToJson(record.value());
    const auto back = engine::FromJson<Record>(written);
    fuzz::Check(back.ok(), "a written record reads back");
    fuzz::Check(engine::ToJson(back.value()) == written, "a record reads back to the same text");
  }
  return 0;
}

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  Record full;
  full.flag = true;
  full.number = -7;
  full.small = 200;
  full.side = Side::Away;
  full.ratio = 0.1f;
  full.precise = 1e-300;
  full.text = "caf\xC3\xA9 \"quoted\"";
  full.part = {3, "three"};
  full.numbers = {1, 2, 3};
  full.parts = {{1, "a"}, {2, "b"}};
  full.counts = {{"goals", 4}, {"saves", 0}};
  full.nickname = "Ace";
  return {
      {"seed-full", Bytes(engine::ToJson(full))},
      {"seed-empty", Bytes("{}")},
      {"hostile-duplicates", Bytes(R"({"number":1,"text":"a","number":2,"counts":{"x":1,"x":2}})")},
      {"hostile-deep", Bytes(std::string(100, '[') + std::string(100, ']'))},
      {"hostile-deep-objects", Bytes(R"({"part":)" + std::string(70, '{') + std::string(70, '}') + "}")},
      {"hostile-wrong-types", Bytes(R"({"flag":1,"small":300,"ratio":1e300,"parts":[{"id":"x"}]})")},
      {"hostile-torn", Bytes(R"({"numbers":[1,2,)")},
      {"hostile-invalid-utf8", Bytes("{\"text\":\"\xFF\xC0\xAF\"}")},
  };
}
