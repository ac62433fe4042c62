// AssetDB's content digest: every asset in id order, as its id, type name and
// each field's name, kind and value, written little-endian into one byte
// string and hashed with the frame checksum (XXH3 64-bit). Field names take
// part, so a value moved from one field to another changes the digest.
#include "platform/sim/asset_db.h"
#include "platform/sim/checksum.h"
#include "platform/sim/entity_prototype.h"

namespace sim {
namespace {

// These values are written into the hashed bytes, so renumbering a kind or inserting one in the
// middle changes the digest of unchanged content.
enum class Kind : uint8_t {
  kFP = 1, kBool, kInt, kUInt64, kText, kEnum, kLayerMask, kColor, kRef, kRecord, kList, kVector2, kVector3, kCurve, kComponents
};

// Visitor that appends to a string owned by the caller. Field hands it mutable references, but it
// only reads through them, so the const ComputeDigest can walk the assets without altering them.
class DigestWriter final : public FieldVisitor {
 public:
  explicit DigestWriter(std::string& bytes) : bytes_(bytes) {}

  // Shifting instead of copying memory makes the bytes independent of the host's byte order:
  // 0x0102 becomes 02 01 and six zero bytes.
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  }
  // The length prefix keeps neighbouring texts apart: "ab" then "c" and "a" then "bc" would
  // otherwise give the same bytes.
  void Text(std::string_view text) {
    U64(text.size());
    bytes_.append(text);
  }

 private:
  void Raw(FP v) { U64(static_cast<uint64_t>(v.raw)); }
  void Begin(std::string_view name, Kind kind) {
    Text(name);
    bytes_.push_back(static_cast<char>(kind));
  }

  void VisitFP(std::string_view name, FP& v, const FPRule&) override {
    Begin(name, Kind::kFP);
    Raw(v);
  }
  void VisitBool(std::string_view name, bool& v) override {
    Begin(name, Kind::kBool);
    U64(v ? 1 : 0);
  }
  void VisitInt(std::string_view name, int64_t& v, int64_t, int64_t, const IntRule&) override {
    Begin(name, Kind::kInt);
    // Negative values are sign-extended, so -1 gives eight FF bytes. Members of different integer
    // widths holding the same value write the same bytes.
    U64(static_cast<uint64_t>(v));
  }
  void VisitUInt64(std::string_view name, uint64_t& v) override {
    Begin(name, Kind::kUInt64);
    U64(v);
  }
  void VisitText(std::string_view name, std::string& v, const TextRule&) override {
    Begin(name, Kind::kText);
    Text(v);
  }
  void VisitEnum(std::string_view name, int32_t& v, std::span<const EnumName>) override {
    Begin(name, Kind::kEnum);
    U64(static_cast<uint64_t>(static_cast<int64_t>(v)));
  }
  void VisitVector2(std::string_view name, FPVector2& v) override {
    Begin(name, Kind::kVector2);
    Raw(v.x);
    Raw(v.y);
  }
  void VisitVector3(std::string_view name, FPVector3& v) override {
    Begin(name, Kind::kVector3);
    Raw(v.x);
    Raw(v.y);
    Raw(v.z);
  }
  void VisitCurve(std::string_view name, FPCurve& v) override {
    Begin(name, Kind::kCurve);
    U64(static_cast<uint64_t>(v.count));
    // The count is written as it stands, but the loop also stops at kMaxKeys, so a count that
    // Validate would reject cannot read past the last key. A negative count writes no keys.
    for (int64_t i = 0; i < v.count && i < FPCurve::kMaxKeys; ++i) {
      const FPCurveKey& k = v.keys[static_cast<size_t>(i)];
      Raw(k.time);
      Raw(k.value);
      Raw(k.inTangent);
      Raw(k.outTangent);
    }
  }
  void VisitLayerMask(std::string_view name, LayerMask& v) override {
    Begin(name, Kind::kLayerMask);
    U64(v.bits);
  }
  void VisitColor(std::string_view name, Color& v) override {
    Begin(name, Kind::kColor);
    // Each channel is widened before its shift, so alpha cannot reach an int's sign bit. Channels
    // r=1, g=2, b=3, a=4 give 0x04030201.
    U64(uint64_t{v.r} | uint64_t{v.g} << 8 | uint64_t{v.b} << 16 | uint64_t{v.a} << 24);
  }
  void VisitRef(std::string_view name, AssetRef& v, const RefRule&) override {
    Begin(name, Kind::kRef);
    U64(v.id);
  }
  void VisitRecord(std::string_view name, RecordAccess& record) override {
    Begin(name, Kind::kRecord);
    record.VisitFields(*this);
    bytes_.push_back(0);  // end of record
  }
  void VisitList(std::string_view name, ListAccess& list, const ListRule&) override {
    Begin(name, Kind::kList);
    U64(list.Count());
    // Elements have empty names, so each starts with a zero length and its kind. Their order
    // counts: swapping two different elements changes the bytes.
    for (size_t i = 0; i < list.Count(); ++i) list.VisitElement(i, *this);
  }

  void VisitComponents(std::string_view name, ComponentPrototypeSet& components) override {
    Begin(name, Kind::kComponents);
    U64(components.Components().size());
    for (const auto& c : components.Components()) {
      Text(c->Name());
      c->VisitFields(*this);
      bytes_.push_back(0);  // end of component
    }
  }

  std::string& bytes_;
};

}  // namespace

uint64_t AssetDB::ComputeDigest() const {
  std::string bytes;
  DigestWriter writer(bytes);
  // With no assets, the hash still covers this count, eight zero bytes.
  writer.U64(entries_.size());
  for (const Entry& e : entries_) {
    writer.U64(e.id);
    writer.Text(e.asset->TypeName());
    e.asset->VisitFields(writer);
    // The writer holds a reference to this same string, so the byte lands directly after the
    // asset's last field.
    bytes.push_back(0);  // end of asset
  }
  return Checksum(bytes.data(), bytes.size());
}

}  // namespace sim
