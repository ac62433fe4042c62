/*
 * Keeps the current AppReview in a device slot, builds the store page's address from the device
 * settings, and gives the desktop version, which only writes log lines.
 */
#include "platform/engine/device/app_review.h"

#include "platform/engine/application.h"
#include "platform/engine/device/desktop_app_review.h"
#include "platform/engine/device/device_backend.h"
#include "platform/engine/device/null_app_review.h"
#include "platform/engine/device_settings.h"
#include "platform/engine/log.h"

namespace engine {

using ReviewSlot = DeviceSlot<AppReview, DesktopAppReview, NullAppReview>;

AppReview& AppReview::Instance() { return ReviewSlot::Get(); }
void AppReview::SetInstance(std::unique_ptr<AppReview> review) { ReviewSlot::Set(std::move(review)); }

std::string AppReview::StoreAddress() {
  std::string address = DeviceSettings::Current().storeAddressFormat;
  const std::string_view key = "{identifier}";
  for (std::size_t at = address.find(key); at != std::string::npos; at = address.find(key, at)) {
    const std::string id = Application::identifier();
    address.replace(at, key.size(), id);
    // Going on after the inserted identifier means its own text is not searched, so the loop ends
    // whatever it holds. With "store/{identifier}/x" and "a.b", the match is at 6 and the next
    // search starts at 9. A format without the key comes back unchanged.
    at += id.size();
  }
  return address;
}

void DesktopAppReview::OpenStorePage() { Log::Info("[Review] Store page: " + StoreAddress()); }

void DesktopAppReview::RequestReview() {
  Log::Info("[Review] Review requested for " + Application::identifier() + " (" + StoreAddress() + ")");
}

}  // namespace engine
