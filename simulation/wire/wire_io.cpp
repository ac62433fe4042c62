#include "simulation/wire/wire_io.h"

#include <algorithm>

#include "platform/sim/utf8.h"

namespace ts::wire {

void Field(sim::BitWriter& w, const std::vector<sim::AssetRef>& v) {
  // A count past INT32_MAX cannot be written, but its elements would exceed
  // any writer's capacity long before, so the writer fails on those.
  w.WriteCount(static_cast<int32_t>(std::min<size_t>(v.size(), INT32_MAX)));
  for (const sim::AssetRef& ref : v) w.WriteAssetId(ref.id);
}

void Field(sim::BitReader& r, std::vector<sim::AssetRef>& v) {
  v.clear();
  const int32_t count = r.ReadCount(64);
  if (!r.ok()) return;
  v.resize(static_cast<size_t>(count));
  for (sim::AssetRef& ref : v) ref.id = r.ReadAssetId();
  if (!r.ok()) v.clear();
}

void Text(sim::BitWriter& w, const std::optional<std::string>& v, size_t) {
  if (v) w.WriteText(std::string_view(*v));
  else w.WriteText(std::nullopt);
}

void Text(sim::BitReader& r, std::optional<std::string>& v, size_t maxBytes) {
  v = r.ReadText();
  if (!v) return;
  std::string kept(std::min(v->size(), maxBytes), '\0');
  kept.resize(sim::CopyUtf8Prefix(*v, kept.data(), kept.size()));
  *v = std::move(kept);
}

}  // namespace ts::wire
