// Fuzzes the runner's input script reader (InputScript::Parse, the file of
// --script) and its index. Beside "no crash, no stall":
//  - a refused script names its line ("line N: ") in one line of text;
//  - a read script answers every slot and tick as its lines read in order
//    would: the last line covering the tick, else nothing pressed, asked in
//    tick order (as a match asks), backwards and around every line's ends.
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "apps/turfstorm/input_script.h"
#include "fuzz/fuzz_support.h"

namespace {

using runner::InputScript;

std::array<uint8_t, ts::Input::kWireBytes> Wire(const ts::Input& in) {
  std::array<uint8_t, ts::Input::kWireBytes> wire{};
  ts::EncodeInputWire(in, wire);
  return wire;
}

// The definition: the last line of the slot covering the tick.
std::array<uint8_t, ts::Input::kWireBytes> ByTheLines(const InputScript& s, int32_t slot, int32_t tick) {
  const auto& lines = s.Lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->slot == slot && tick >= it->first && tick <= it->last) return Wire(it->input);
  return {};
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = InputScript::Parse(text, error);
  if (!script) {
    fuzz::Check(error.rfind("line ", 0) == 0, "a refusal names its line");
    return 0;
  }
  // The ticks where an answer can change: each line's ends and their neighbours.
  std::set<int32_t> ticks = {1};
  for (const InputScript::Line& l : script->Lines()) {
    for (int64_t t : {int64_t{l.first} - 1, int64_t{l.first}, int64_t{l.last}, int64_t{l.last} + 1})
      if (t >= 1 && t <= INT32_MAX) ticks.insert(static_cast<int32_t>(t));
    if (ticks.size() > 4096) break;
  }
  for (int32_t slot = 0; slot < runner::kScriptSlots; ++slot) {
    for (int32_t tick : ticks)
      fuzz::Check(Wire(script->InputAt(slot, tick)) == ByTheLines(*script, slot, tick), "in tick order");
    for (auto it = ticks.rbegin(); it != ticks.rend(); ++it)
      fuzz::Check(Wire(script->InputAt(slot, *it)) == ByTheLines(*script, slot, *it), "backwards");
  }
  return 0;
}

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  return {
      {"seed-overlaps", Bytes("# warm up\n3-100 0 move 1 0\n50-60 0 move 0 1 dash\n61 0 kick -1 0\n200+ 4 move 0 -0.5\n")},
      {"seed-every-slot", Bytes("1+ 0 idle\n1+ 1 dash\n5-9 2 kick 0.5 0.5\n2147483647 5 move -1 0\n1-3 3 idle\n2 3 dash\n")},
      {"hostile-control-bytes", Bytes(std::string_view("1 0 fl\0y\x1b[2J\n", 14))},
      {"hostile-huge-ticks", Bytes("2147483646-2147483647 0 dash\n2147483647+ 1 idle\n99999999999 0 idle\n")},
      {"hostile-crlf", Bytes("1-5 0 move 1 0\r\n6 0 kick 0 1\r\n")},
  };
}
