/*
 * Holds the one set of font metrics in use, never null; installing another raises the version and
 * marks layout dirty, and a reference from CurrentFontMetrics may not outlive that swap.
 */
#include "platform/engine/ui/font_metrics.h"

#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {
std::shared_ptr<const FontMetrics>& Installed() {
  static std::shared_ptr<const FontMetrics> metrics = std::make_shared<FixedFontMetrics>();
  return metrics;
}
int g_version = 0;
}  // namespace

void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
  Installed() = metrics ? std::move(metrics) : std::make_shared<FixedFontMetrics>();
  ++g_version;
  detail::MarkLayoutDirty();
}

const FontMetrics& CurrentFontMetrics() { return *Installed(); }
int FontMetricsVersion() { return g_version; }

}  // namespace engine
