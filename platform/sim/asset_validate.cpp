// AssetDB::Validate: checks every asset's field rules and references, then
// runs the asset's own Validate. Each error names the asset's file and field.
#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/field_path.h"
#include "platform/sim/fp_decimal.h"
#include "platform/sim/layer_table.h"

namespace sim {
namespace {

// Plays two parts for one asset: as a FieldVisitor it checks the rules given with each field, and
// as an AssetValidation it is handed to the asset's own Validate. Both add to the same error list,
// and an error does not end the walk.
class RuleChecker final : public FieldVisitor, public AssetValidation {
 public:
  RuleChecker(const AssetDB& db, const Asset& asset, std::vector<AssetError>& errors)
      : db_(db), asset_(asset), errors_(errors) {}

  const AssetDB& Assets() const override { return db_; }
  // Takes the field path as given. The visitor methods go through FailAt, which first puts the
  // current path_ in front of the name.
  void Fail(std::string_view field, std::string message) override {
    errors_.push_back(AssetError{asset_.File(), std::string(field), std::move(message)});
  }

 private:
  void FailAt(std::string_view name, std::string message) { Fail(path_.Of(name), std::move(message)); }

  void VisitFP(std::string_view name, FP& v, const FPRule& rule) override {
    // The three checks are independent, so one value can give two errors: 0 with nonZero and a min
    // of 1 fails both the first and the second. The bounds themselves are allowed.
    if (rule.nonZero && v.raw == 0) FailAt(name, "must not be 0 (code divides by it)");
    if (rule.min && v < *rule.min) FailAt(name, "is " + FormatDecimal(v) + ", below the least allowed " + FormatDecimal(*rule.min));
    if (rule.max && v > *rule.max) FailAt(name, "is " + FormatDecimal(v) + ", above the most allowed " + FormatDecimal(*rule.max));
  }
  void VisitBool(std::string_view, bool&) override {}
  void VisitInt(std::string_view name, int64_t& v, int64_t, int64_t, const IntRule& rule) override {
    if (rule.nonZero && v == 0) FailAt(name, "must not be 0 (code divides by it)");
    if (rule.min && v < *rule.min) FailAt(name, "is " + std::to_string(v) + ", below the least allowed " + std::to_string(*rule.min));
    if (rule.max && v > *rule.max) FailAt(name, "is " + std::to_string(v) + ", above the most allowed " + std::to_string(*rule.max));
  }
  void VisitUInt64(std::string_view, uint64_t&) override {}
  void VisitText(std::string_view name, std::string& v, const TextRule& rule) override {
    if (rule.nonEmpty && v.empty()) FailAt(name, "must not be empty");
    // Counts bytes, not characters, so non-ASCII UTF-8 text reaches the limit sooner. A text of
    // exactly maxBytes passes.
    if (rule.maxBytes != 0 && v.size() > rule.maxBytes) {
      FailAt(name, "is " + std::to_string(v.size()) + " bytes long, more than the allowed " + std::to_string(rule.maxBytes));
    }
  }
  void VisitEnum(std::string_view name, int32_t& v, std::span<const EnumName> names) override {
    // An empty result means no listed name has this value, so a combination of flags fails unless
    // it is listed itself.
    if (EnumNameOf(names, v).empty()) FailAt(name, "holds " + std::to_string(v) + ", which is no value of its enumeration");
  }
  void VisitVector2(std::string_view, FPVector2&) override {}
  void VisitVector3(std::string_view, FPVector3&) override {}
  void VisitCurve(std::string_view name, FPCurve& v) override {
    if (v.count < 0 || v.count > FPCurve::kMaxKeys) {
      FailAt(name, "holds " + std::to_string(v.count) + " keys; a curve has 0 to " + std::to_string(FPCurve::kMaxKeys));
      // Leaves before the loop below, which trusts count as its bound when indexing keys.
      return;
    }
    for (int64_t i = 1; i < v.count; ++i) {
      // Equal times are accepted. With times 0, 2, 2, 1 the error names key 3 before key 2, and
      // only the first such pair is reported.
      if (v.keys[static_cast<size_t>(i)].time < v.keys[static_cast<size_t>(i - 1)].time) {
        FailAt(name, "has key " + std::to_string(i) + " before key " + std::to_string(i - 1) + "; keys go in ascending time");
        return;
      }
    }
  }
  void VisitLayerMask(std::string_view name, LayerMask& v) override {
    const LayerTable* table = db_.Layers();
    // Without a layer table no layer is known, so any set bit is an error. With three layers, bits
    // 0 to 2 pass and bit 3 fails.
    const size_t known = table ? table->layers.size() : 0;
    for (int bit = 0; bit < LayerMask::kMaxLayers; ++bit) {
      if (v.Contains(bit) && static_cast<size_t>(bit) >= known) {
        FailAt(name, "holds layer " + std::to_string(bit) + ", which the layer table does not name");
        return;
      }
    }
  }
  void VisitColor(std::string_view, Color&) override {}
  void VisitRef(std::string_view name, AssetRef& v, const RefRule& rule) override {
    // The empty reference is settled before the lookup, so an optional one passes and is not
    // reported as missing.
    if (v.IsEmpty()) {
      if (rule.required) FailAt(name, "must name an asset");
      return;
    }
    const Asset* target = db_.Find(v);
    if (target == nullptr) {
      // A kind without a matches function accepts any asset. KindOf tests with dynamic_cast, so
      // types derived from the wanted one pass too.
      FailAt(name, "refers to a missing asset (id " + AssetIdText(v) + ")");
    } else if (rule.kind.matches != nullptr && !rule.kind.matches(*target)) {
      FailAt(name, "refers to '" + target->Path() + "' of type " + target->TypeName() + ", but needs an asset of type " +
                       std::string(rule.kind.name));
    }
  }
  void VisitRecord(std::string_view name, RecordAccess& record) override {
    auto scope = path_.Record(name);
    record.VisitFields(*this);
  }
  void VisitList(std::string_view name, ListAccess& list, const ListRule& rule) override {
    const size_t count = list.Count();
    if (rule.minCount && count < *rule.minCount) {
      FailAt(name, "has " + std::to_string(count) + " elements, fewer than the required " + std::to_string(*rule.minCount));
    }
    if (rule.maxCount && count > *rule.maxCount) {
      FailAt(name, "has " + std::to_string(count) + " elements, more than the allowed " + std::to_string(*rule.maxCount));
    }
    // Elements are checked even when the count is out of bounds, so their errors appear in the
    // same run.
    for (size_t i = 0; i < count; ++i) {
      // The list visits its elements with an empty name, so the index in an error's path has to
      // come from this scope.
      auto scope = path_.Element(name, i);
      list.VisitElement(i, *this);
    }
  }

  void VisitComponents(std::string_view name, ComponentPrototypeSet& components) override {
    auto set = path_.Record(name);
    for (const auto& c : components.Components()) {
      auto scope = path_.Record(c->Name());
      c->VisitFields(*this);
      // The component gets its own path because Fail does not add path_ to what it is given.
      c->Validate(*this, path_.Of({}));
    }
  }

  const AssetDB& db_;
  const Asset& asset_;
  std::vector<AssetError>& errors_;
  FieldPath path_;
};

}  // namespace

std::vector<AssetError> AssetDB::Validate() const {
  std::vector<AssetError> errors;
  for (const Entry& e : entries_) {
    // A new checker for each asset, so errors carry the right file and the path starts empty.
    RuleChecker checker(*this, *e.asset, errors);
    e.asset->VisitFields(checker);
    // Runs even if the field rules have just failed, so an asset's Validate cannot assume that its
    // references resolve or that its values are in range.
    e.asset->Validate(checker);
    // The pointer comparison spares the table in use, and the cast also catches types derived from
    // LayerTable. The empty field name marks an error about the whole asset.
    if (layers_ != nullptr && e.asset.get() != layers_ && dynamic_cast<const LayerTable*>(e.asset.get())) {
      checker.Fail("", "is a second layer table; '" + layers_->Path() + "' is the first");
    }
  }
  return errors;
}

}  // namespace sim
