// JsonFieldReader: fills an asset's fields from its JSON object.
//
// A member missing from the file keeps its code default; a member that the
// asset does not declare is an error (a misspelt name would otherwise leave
// the default in place unnoticed). Every error names the file and the field.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/content/json_tree.h"
#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/field_path.h"
#include "platform/sim/layer_table.h"

namespace content {

class JsonFieldReader final : public sim::FieldVisitor {
 public:
  // `assetPaths` are the paths of every asset of this load: a reference to
  // any other path is an error. `layers` may be null (no layer names known).
  // `types` creates the component prototypes that entity templates name.
  JsonFieldReader(std::string file, const sim::AssetRegistry& types, const sim::LayerTable* layers,
                  const std::set<std::string, std::less<>>& assetPaths, std::vector<sim::AssetError>& errors);

  // Reads the members of `object` into `asset`, except those in `skipKeys`.
  void Read(const JsonNode& object, sim::Asset& asset, std::span<const std::string_view> skipKeys);

 private:
  struct Frame {
    const JsonNode* node;
    std::vector<bool> used;  // per object member
    bool element;            // visiting a list element: the field is the node itself
  };

  // The node of field `name`, marking it used; null when the file leaves it out.
  const JsonNode* Take(std::string_view name);
  bool Expect(std::string_view name, const JsonNode& node, JsonNode::Type type);
  // One FP from a number node; reports and returns false otherwise.
  bool ReadNumber(std::string_view name, const JsonNode& node, sim::FP& out);
  // A list of exactly `count` numbers into `out`.
  bool ReadNumbers(std::string_view name, const JsonNode& node, size_t count, sim::FP* out);
  void Fail(std::string_view name, std::string message);
  // Visits the fields of `object` through `visitFields`, then reports the
  // members that no field took.
  template <class VisitFields>
  void ReadObject(const JsonNode& object, VisitFields&& visitFields, std::span<const std::string_view> skipKeys);

  void VisitFP(std::string_view name, sim::FP& v, const sim::FPRule& rule) override;
  void VisitBool(std::string_view name, bool& v) override;
  void VisitInt(std::string_view name, int64_t& v, int64_t lo, int64_t hi, const sim::IntRule& rule) override;
  void VisitUInt64(std::string_view name, uint64_t& v) override;
  void VisitText(std::string_view name, std::string& v, const sim::TextRule& rule) override;
  void VisitEnum(std::string_view name, int32_t& v, std::span<const sim::EnumName> names) override;
  void VisitVector2(std::string_view name, sim::FPVector2& v) override;
  void VisitVector3(std::string_view name, sim::FPVector3& v) override;
  void VisitCurve(std::string_view name, sim::FPCurve& v) override;
  void VisitLayerMask(std::string_view name, sim::LayerMask& v) override;
  void VisitColor(std::string_view name, sim::Color& v) override;
  void VisitRef(std::string_view name, sim::AssetRef& v, const sim::RefRule& rule) override;
  void VisitRecord(std::string_view name, sim::RecordAccess& record) override;
  void VisitList(std::string_view name, sim::ListAccess& list, const sim::ListRule& rule) override;
  void VisitComponents(std::string_view name, sim::ComponentPrototypeSet& components) override;

  std::string file_;
  const sim::AssetRegistry& types_;
  const sim::LayerTable* layers_;
  const std::set<std::string, std::less<>>& assetPaths_;
  std::vector<sim::AssetError>& errors_;
  std::vector<Frame> frames_;
  sim::FieldPath path_;
};

// Whole-number text ("-12", no fraction or exponent) to int64; false when the
// text is no whole number, or does not fit.
bool ParseWholeNumber(std::string_view text, int64_t& out);

}  // namespace content
