// What the option sheets and the synchronous-recording dialogs ask of the bar beyond its
// setting operations: the jd exposure timing for every jd camera, and the free-space check of
// the automatic sequence's save folder.

#include <cstdio>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/DiskCheck.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kOpt93StringT3 = 892, kOpt93StringT4 = 893;
constexpr int kOpt93StringNoCapacity = 669, kOpt93StringShortSpace = 666;

std::string Opt93Megabytes(std::uint64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
  return text;
}

}  // namespace

int CZeloBar::SetJdExposureTiming(int code) {
  if (code != 1 && code != 2) return 0;
  const std::string text = LoadString(code == 1 ? kOpt93StringT3 : kOpt93StringT4);
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  int result = 1;
  for (CDevCtlDoc* doc : docs) {
    if (!(doc->IsStateReady() || doc->IsStateView())) continue;
    if (doc->GetRecExposureModeCaption() == text) continue;
    if (doc->SetExposureModeCaption(text) == 0) {
      AddWarnings({FormatBarText("[%s] exposure timing %s was refused", {doc->GetDisplayName(), text})});
      result = 0;
    }
  }
  return result;
}

int CZeloBar::CheckDiskSpace(const std::string& folder, std::int64_t required, std::string& message) {
  std::uint64_t free = 0, total = 0;
  if (!CDiskCheck::GetFreeSpace(folder, free, total)) {
    message = LoadString(kOpt93StringNoCapacity) + "\n" + folder;
    return 0;
  }
  if (required > 0 && free < static_cast<std::uint64_t>(required)) {
    message = FormatBarText(LoadString(kOpt93StringShortSpace),
                            {Opt93Megabytes(static_cast<std::uint64_t>(required)), Opt93Megabytes(free)});
    return 0;
  }
  return 1;
}

}  // namespace pelmora
