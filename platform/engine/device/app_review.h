// AppReview: the application's page in the device's store, and the store's
// own review prompt. The page's address is Systems/Device.json's
// storeAddressFormat with the package identifier put in.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AppReview {
 public:
  virtual ~AppReview() = default;
  static AppReview& Instance();
  static void SetInstance(std::unique_ptr<AppReview> review);

  static std::string StoreAddress();

  virtual void OpenStorePage() = 0;
  virtual void RequestReview() = 0;
};

}  // namespace engine
