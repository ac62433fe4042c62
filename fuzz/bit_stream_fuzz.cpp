// Fuzzes BitReader with a script of reads over arbitrary bytes, and BitWriter
// by writing back what was read.
//
// Input: [read count k] [header] [k reads of 2 bytes: kind, parameter] [stream].
// The header's low 3 bits drop that many bits from the end of the stream (the
// reader's bit count); its high 5 bits are how many bytes short of the needed
// size a second, capacity-limited writer is.
//
// Properties:
//  - each read succeeds or fails exactly as the stream's contract says
//    (overrun, negative count, count too large, trailing data), consuming
//    exactly its field's bits;
//  - after the first failure every read gives zero or absent, moves nothing
//    and keeps the first error;
//  - a text read is valid UTF-8 within its cap, made of the declared bytes,
//    the declared text itself when that is valid and fits, and it reads back
//    unchanged once written;
//  - writing every successful read back (texts as declared), then the bits
//    never read, reproduces the stream bit for bit;
//  - a writer short of capacity fails with CapacityExceeded and holds an
//    exact prefix of that encoding, padded with zero bits.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sim/bit_stream.h"

namespace {

using sim::BitError;
using sim::BitReader;
using sim::BitWriter;

enum class Op : uint8_t { Bits, U8, Bool, Int32, FP, AssetId, Text, Count, AssetIdArray, ExpectEnd, kCount };

struct Step {
  Op op = Op::Bits;
  uint8_t param = 0;
};

// The reading side's parameters, decoded from a step's parameter byte.
int BitsCount(uint8_t param) { return static_cast<int8_t>(param); }  // -128..127: clamping at both ends
size_t TextCap(uint8_t param) { return param == 255 ? SIZE_MAX : param; }
size_t CountElementBits(uint8_t param) { return param & 0x3F; }
int32_t CountMax(uint8_t param) {
  if ((param & 0x40) == 0) return INT32_MAX;
  return (param & 0x80) != 0 ? 1000 : 2;
}

// One successful read, as the write that reproduces its bits.
struct Field {
  Op op = Op::Bits;
  int bitsCount = 0;                // Bits: the count passed
  uint64_t value = 0;               // the value read; ExpectEnd: the padding bits consumed
  std::optional<std::string> text;  // Text: the declared bytes, before any cut
  std::vector<uint64_t> ids;        // AssetIdArray
};

void Write(BitWriter& w, const Field& f) {
  switch (f.op) {
    case Op::Bits: w.WriteBits(f.value, f.bitsCount); break;
    case Op::U8: w.WriteU8(static_cast<uint8_t>(f.value)); break;
    case Op::Bool: w.WriteBool(f.value != 0); break;
    case Op::Int32: w.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(f.value))); break;
    case Op::FP: w.WriteFP(sim::FP::FromRaw(static_cast<int64_t>(f.value))); break;
    case Op::AssetId: w.WriteAssetId(f.value); break;
    case Op::Text:
      w.WriteText(f.text ? std::optional<std::string_view>(*f.text) : std::nullopt);
      break;
    case Op::Count: w.WriteCount(static_cast<int32_t>(static_cast<uint32_t>(f.value))); break;
    case Op::AssetIdArray: w.WriteAssetIdArray(f.ids); break;
    case Op::ExpectEnd: w.WriteBits(0, static_cast<int>(f.value)); break;
    case Op::kCount: break;
  }
}

// Bits a fixed-width read needs; 0 for the others.
size_t FixedWidth(Op op, uint8_t param) {
  switch (op) {
    case Op::Bits: return static_cast<size_t>(std::clamp(BitsCount(param), 0, 64));
    case Op::U8: return 8;
    case Op::Bool: return 1;
    case Op::Int32: return 32;
    case Op::FP:
    case Op::AssetId: return 64;
    default: return 0;
  }
}

bool IsFixedWidth(Op op) { return op <= Op::AssetId; }

// What a count read must give, from the 32 bits at the reader and the bits
// after them: the count, or the error.
BitError CountVerdict(BitReader peek, size_t elementBits, int32_t maxCount) {
  if (peek.remainingBits() < 32) return BitError::Overrun;
  const int32_t count = peek.ReadInt32();
  if (count < 0) return BitError::NegativeCount;
  if (count > maxCount) return BitError::CountTooLarge;
  if (elementBits != 0 && static_cast<size_t>(count) > peek.remainingBits() / elementBits)
    return BitError::CountTooLarge;
  return BitError::None;
}

// The declared bytes of the text at the reader, and the error its read must give.
BitError TextVerdict(BitReader peek, std::optional<std::string>& declared) {
  declared.reset();
  if (peek.remainingBits() < 1) return BitError::Overrun;
  if (peek.ReadBool()) return BitError::None;
  if (peek.remainingBits() < 16) return BitError::Overrun;
  const size_t length = peek.ReadBits(16);
  if (length * 8 > peek.remainingBits()) return BitError::CountTooLarge;
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(peek.ReadU8());
  declared = std::move(bytes);
  return BitError::None;
}

void CheckTextRead(const std::string& text, const std::string& declared, size_t cap) {
  fuzz::Check(text.size() <= cap, "a text read stays within its cap");
  fuzz::Check(fuzz::IsValidUtf8(text), "a text read is valid UTF-8");
  fuzz::Check(fuzz::IsSubsequence(text, declared), "a text read keeps only declared bytes, in order");
  if (fuzz::IsValidUtf8(declared))
    fuzz::Check(text == fuzz::Utf8PrefixWithin(declared, cap), "a valid text is cut only at the cap, whole characters");

  BitWriter w(1 + 2 + text.size() + 1);
  w.WriteText(text);
  fuzz::Check(w.ok(), "a text read can be written");
  BitReader back(w.bytes(), w.bitCount());
  std::optional<std::string> again = back.ReadText(cap);
  back.ExpectEnd();
  fuzz::Check(back.ok() && again && *again == text, "a text read reads back unchanged");
}

// Runs one read. Returns the field that reproduces it when it succeeded.
std::optional<Field> Run(BitReader& r, Step s) {
  const bool wasOk = r.ok();
  const BitError errorBefore = r.error();
  const size_t before = r.remainingBits();
  const BitReader peek = r;

  BitError expected = BitError::None;
  Field f;
  f.op = s.op;
  bool gaveZero = true;
  switch (s.op) {
    case Op::Bits:
      f.bitsCount = BitsCount(s.param);
      f.value = r.ReadBits(f.bitsCount);
      break;
    case Op::U8: f.value = r.ReadU8(); break;
    case Op::Bool: f.value = r.ReadBool() ? 1 : 0; break;
    case Op::Int32: f.value = static_cast<uint32_t>(r.ReadInt32()); break;
    case Op::FP: f.value = static_cast<uint64_t>(r.ReadFP().raw); break;
    case Op::AssetId: f.value = r.ReadAssetId(); break;
    case Op::Text: {
      expected = TextVerdict(peek, f.text);
      std::optional<std::string> text = r.ReadText(TextCap(s.param));
      gaveZero = !text.has_value();
      if (r.ok() && f.text) {
        fuzz::Check(text.has_value(), "a present text reads as present");
        CheckTextRead(*text, *f.text, TextCap(s.param));
      }
      if (r.ok() && !f.text) fuzz::Check(!text.has_value(), "an absent text reads as absent");
      break;
    }
    case Op::Count:
      expected = CountVerdict(peek, CountElementBits(s.param), CountMax(s.param));
      f.value = static_cast<uint32_t>(r.ReadCount(CountElementBits(s.param), CountMax(s.param)));
      break;
    case Op::AssetIdArray:
      expected = CountVerdict(peek, 64, INT32_MAX);
      f.ids = r.ReadAssetIdArray();
      gaveZero = f.ids.empty();
      break;
    case Op::ExpectEnd: {
      BitReader tail = peek;
      const bool zeros = before < 8 && tail.ReadBits(static_cast<int>(before)) == 0;
      expected = zeros ? BitError::None : BitError::TrailingData;
      r.ExpectEnd();
      f.value = before;
      break;
    }
    case Op::kCount: break;
  }
  if (IsFixedWidth(s.op) || s.op == Op::Count) gaveZero = f.value == 0;
  if (IsFixedWidth(s.op)) expected = before < FixedWidth(s.op, s.param) ? BitError::Overrun : BitError::None;

  if (!wasOk) {
    fuzz::Check(r.error() == errorBefore, "a failed reader keeps its first error");
    fuzz::Check(gaveZero, "a failed reader gives zero or absent");
    fuzz::Check(r.remainingBits() == before, "a failed reader does not move");
    return std::nullopt;
  }
  fuzz::Check(r.error() == expected, "a read fails exactly as the stream's contract says");
  if (!r.ok()) {
    fuzz::Check(gaveZero, "a failed read gives zero or absent");
    return std::nullopt;
  }

  const size_t used = before - r.remainingBits();
  switch (s.op) {
    case Op::Text: fuzz::Check(used == (f.text ? 17 + 8 * f.text->size() : 1), "a text consumes all its bytes"); break;
    case Op::Count: {
      const auto count = static_cast<int32_t>(static_cast<uint32_t>(f.value));
      fuzz::Check(used == 32 && count >= 0 && count <= CountMax(s.param), "a count is in range");
      break;
    }
    case Op::AssetIdArray: fuzz::Check(used == 32 + 64 * f.ids.size(), "an array consumes its elements"); break;
    case Op::ExpectEnd: fuzz::Check(r.remainingBits() == 0, "the end leaves nothing"); break;
    default: fuzz::Check(used == FixedWidth(s.op, s.param), "a field consumes its width"); break;
  }
  return f;
}

// Whether the first `bits` bits of a and b are equal.
bool SameBits(std::span<const uint8_t> a, std::span<const uint8_t> b, size_t bits) {
  if (a.size() * 8 < bits || b.size() * 8 < bits) return false;
  const size_t whole = bits / 8;
  if (!std::equal(a.begin(), a.begin() + static_cast<ptrdiff_t>(whole), b.begin())) return false;
  if (bits % 8 == 0) return true;
  const auto mask = static_cast<uint8_t>((1u << (bits % 8)) - 1);
  return (a[whole] & mask) == (b[whole] & mask);
}

// The writer holds exactly ceil(bitCount / 8) bytes, with zero padding.
void CheckPadding(const BitWriter& w) {
  const size_t bits = w.bitCount();
  fuzz::Check(w.bytes().size() == (bits + 7) / 8, "a writer holds whole bytes for its bits");
  if (bits % 8 != 0) fuzz::Check((w.bytes().back() >> (bits % 8)) == 0, "a writer pads with zero bits");
}

struct Script {
  std::vector<Step> steps;
  size_t trimBits = 0;
  size_t capacityShort = 0;
  std::span<const uint8_t> stream;
};

Script Parse(const uint8_t* data, size_t size) {
  Script s;
  if (size < 2) {
    s.stream = {data, size};
    return s;
  }
  const size_t count = std::min<size_t>(data[0], (size - 2) / 2);
  s.trimBits = data[1] & 7;
  s.capacityShort = data[1] >> 3;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t kind = data[2 + 2 * i];
    s.steps.push_back({static_cast<Op>(kind % static_cast<uint8_t>(Op::kCount)), data[3 + 2 * i]});
  }
  s.stream = {data + 2 + 2 * count, size - 2 - 2 * count};
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Script script = Parse(data, size);
  const size_t streamBits = script.stream.size() * 8 - std::min(script.stream.size() * 8, script.trimBits);
  BitReader r(script.stream, streamBits);
  fuzz::Check(r.remainingBits() == streamBits, "a reader holds the bits it was given");

  // Each read, and where the successful ones end.
  std::vector<Field> fields;
  size_t readBits = 0;
  for (Step step : script.steps) {
    if (std::optional<Field> f = Run(r, step)) {
      fields.push_back(std::move(*f));
      readBits = streamBits - r.remainingBits();
    }
  }
  // The bits never read successfully follow as raw chunks.
  BitReader rest(script.stream, streamBits);
  for (size_t skipped = 0; skipped < readBits; skipped += 64)
    rest.ReadBits(static_cast<int>(std::min<size_t>(64, readBits - skipped)));
  while (rest.remainingBits() > 0) {
    const int n = static_cast<int>(std::min<size_t>(64, rest.remainingBits()));
    Field chunk;
    chunk.bitsCount = n;
    chunk.value = rest.ReadBits(n);
    fields.push_back(std::move(chunk));
  }

  BitWriter full(SIZE_MAX);
  for (const Field& f : fields) Write(full, f);
  fuzz::Check(full.ok(), "everything read can be written");
  fuzz::Check(full.bitCount() == streamBits && SameBits(full.bytes(), script.stream, streamBits),
              "writing back what was read reproduces the stream");
  CheckPadding(full);

  const size_t needed = full.bytes().size();
  if (script.capacityShort > needed) return 0;
  const size_t capacity = needed - script.capacityShort;
  BitWriter tight(capacity);
  for (const Field& f : fields) {
    const bool wasOk = tight.ok();
    const size_t bitsBefore = tight.bitCount();
    Write(tight, f);
    if (!wasOk) fuzz::Check(tight.bitCount() == bitsBefore && !tight.ok(), "a failed writer ignores further writes");
  }
  CheckPadding(tight);
  if (script.capacityShort == 0) {
    fuzz::Check(tight.ok() && SameBits(tight.bytes(), full.bytes(), streamBits), "the exact capacity suffices");
  } else {
    fuzz::Check(tight.error() == BitError::CapacityExceeded, "a writer short of capacity fails");
    fuzz::Check(tight.bitCount() <= capacity * 8, "a writer never exceeds its capacity");
    fuzz::Check(SameBits(tight.bytes(), full.bytes(), tight.bitCount()), "a failed writer holds an exact prefix");
  }
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

uint8_t Kind(Op op) { return static_cast<uint8_t>(op); }

fuzz::Seed MakeScript(std::string name, uint8_t header, std::vector<Step> steps, std::span<const uint8_t> stream) {
  fuzz::Seed seed{std::move(name), {static_cast<uint8_t>(steps.size()), header}};
  for (Step s : steps) {
    seed.bytes.push_back(Kind(s.op));
    seed.bytes.push_back(s.param);
  }
  seed.bytes.insert(seed.bytes.end(), stream.begin(), stream.end());
  return seed;
}

template <class Fill>
std::vector<uint8_t> Encode(Fill fill) {
  BitWriter w(8192);
  fill(w);
  return {w.bytes().begin(), w.bytes().end()};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  std::vector<Seed> seeds;
  const Step text64{Op::Text, 64}, i32{Op::Int32, 0}, b{Op::Bool, 0}, end{Op::ExpectEnd, 0}, id{Op::AssetId, 0};

  // Shaped like the player record: two capped texts, ints and flags.
  seeds.push_back(MakeScript("seed-player", 0, {text64, text64, i32, i32, i32, i32, i32, b, b, i32, end},
                             Encode([](BitWriter& w) {
                               w.WriteText("Keeper Kim");
                               w.WriteText(std::nullopt);
                               for (int32_t v : {3, 0, 2, 1, -1}) w.WriteInt32(v);
                               w.WriteBool(false);
                               w.WriteBool(true);
                               w.WriteInt32(1450);
                             })));
  // Shaped like the match settings: ids, a flag, a number and an id array.
  seeds.push_back(MakeScript("seed-settings", 0,
                             {i32, id, id, id, id, id, id, b, {Op::FP, 0}, id, id, id, id, id,
                              {Op::AssetIdArray, 0}, end},
                             Encode([](BitWriter& w) {
                               w.WriteInt32(123456);
                               for (uint64_t v = 1; v <= 6; ++v) w.WriteAssetId(v * 0x9E3779B97F4A7C15ull);
                               w.WriteBool(true);
                               w.WriteFP(sim::FP::FromInt(1));
                               for (uint64_t v = 7; v <= 11; ++v) w.WriteAssetId(v);
                               const uint64_t personalities[] = {21, 22, 23};
                               w.WriteAssetIdArray(personalities);
                             })));
  // Shaped like the input record: three bytes and two buttons, 26 bits.
  seeds.push_back(MakeScript("seed-input", 0, {{Op::U8, 0}, {Op::U8, 0}, {Op::U8, 0}, b, b, end},
                             Encode([](BitWriter& w) {
                               for (uint8_t v : {23, 160, 255}) w.WriteU8(v);
                               w.WriteBool(true);
                               w.WriteBool(false);
                             })));
  // Odd widths, clamped counts, a counted list of bytes and a multibyte text.
  seeds.push_back(MakeScript("seed-widths", 0x28,
                             {{Op::Bits, 5}, {Op::Bits, 64}, {Op::Bits, 0}, {Op::Bits, 0xFD}, {Op::Bits, 100},
                              {Op::Count, 0x48}, {Op::U8, 0}, {Op::U8, 0}, {Op::Text, 7}, {Op::Text, 255}, end},
                             Encode([](BitWriter& w) {
                               w.WriteBits(0x15, 5);
                               w.WriteBits(0x0123456789ABCDEFull, 64);
                               w.WriteBits(~0ull, 64);
                               w.WriteCount(2);
                               w.WriteU8(7);
                               w.WriteU8(9);
                               w.WriteText("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
                               w.WriteText("");
                             })));

  seeds.push_back(MakeScript("hostile-negative-count", 0, {{Op::Count, 8}, {Op::U8, 0}},
                             Encode([](BitWriter& w) { w.WriteInt32(-1); })));
  seeds.push_back(MakeScript("hostile-huge-array", 0, {{Op::AssetIdArray, 0}, id},
                             Encode([](BitWriter& w) {
                               w.WriteInt32(INT32_MAX);
                               w.WriteAssetId(5);
                             })));
  seeds.push_back(MakeScript("hostile-text-past-end", 0, {text64, i32}, Encode([](BitWriter& w) {
                               w.WriteBool(false);
                               w.WriteBits(0xFFFF, 16);
                               w.WriteU8('a');
                             })));
  seeds.push_back(MakeScript("hostile-text-invalid-utf8", 0, {{Op::Text, 5}, {Op::Text, 255}, end},
                             Encode([](BitWriter& w) {
                               w.WriteText("ab\xC3\xA9\xFF\xE2\x82\xACz");
                               w.WriteText("\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80\x80ok");
                             })));
  seeds.push_back(MakeScript("hostile-trailing-data", 0, {i32, end}, Encode([](BitWriter& w) {
                               w.WriteInt32(5);
                               w.WriteU8(1);
                             })));
  seeds.push_back(MakeScript("hostile-trimmed-stream", 0x05, {i32, b, b, b}, Encode([](BitWriter& w) {
                               w.WriteInt32(-7);
                             })));
  seeds.push_back(MakeScript("hostile-read-after-failure", 0,
                             {{Op::FP, 0}, i32, text64, {Op::Count, 0}, {Op::AssetIdArray, 0}, end},
                             Encode([](BitWriter& w) { w.WriteInt32(77); })));
  return seeds;
}
