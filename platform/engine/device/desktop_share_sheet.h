// DesktopShareSheet: a desktop "shares" by exporting. The file is copied (a
// text written as a .txt) into the exports folder, $TURFSTORM_EXPORTS_DIR or
// else exports/ in the data folder, and "[Share] Exported " + path is logged.
//
// Exported names are the sheet's own, share-<UTC stamp>-<n>.<ext>, never
// taken from what is shared; the extension is the source's when it is short
// and plain, else "bin". The copy is written aside and renamed into place, so
// a failure leaves no partial file; the source is never moved or deleted.
#pragma once

#include "platform/engine/device/share_sheet.h"

namespace engine {

class DesktopShareSheet final : public ShareSheet {
 public:
  static std::string exportsFolder();

  Result<std::string> ShareText(std::string_view text) override;
  Result<std::string> ShareFile(const std::string& path) override;

 private:
  // A fresh path in the exports folder (made when missing).
  Result<std::string> NextPath(const std::string& extension);

  int count_ = 0;
};

}  // namespace engine
