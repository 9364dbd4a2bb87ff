#include "pelmora/setdlg/PixelBitDepthDlg.h"

#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {
constexpr int kPixelBitDepthYes = 6;
}  // namespace

bool ConfirmPixelBitDepth(CDevCtlDoc* doc, const std::string& bitDepth, QWidget* parent) {
  if (doc == nullptr || !doc->HasTrigSync()) return true;
  TrigResetFszCheck check({doc}, 0);
  check.depthOverride = bitDepth;
  if (check.Run()) return true;
  if (check.Confirm(parent) != kPixelBitDepthYes) return false;
  check.Apply();
  return true;
}

}  // namespace pelmora
