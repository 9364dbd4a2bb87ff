// Feeds arbitrary bytes as the small settings files the main program's windows read when they
// open: the options file's SYNC_DEFAULT section as the Sync Default dialog takes it
// (SyncDefaultValues::Read), the camera grid's page and column widths (CMultiCameraTabList's
// reading when the grid is made) and its window rectangle (CDlgDispSet's placing when shown),
// and the item list's stored column widths (CItemListCtrl::LoadColumnWidths). One input serves
// every reader: they are all ini files.
//
// Checked: every value read is one the window can use: the sync codes in their sets, the
// grid's page of the first file one of its tabs, the item list's widths at most its four columns' and within 0 to
// its stored maximum; no rectangle's arithmetic leaves the int range.

#include <QApplication>
#include <QShowEvent>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ui/UiHooks.h"
#include "fuzz/common/FuzzFiles.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabList.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/setdlg/SyncDefaultSettingDlg.h"
#include "platform/profile/profile.h"

namespace {

using namespace pelmora;

void SmallIniCheck(bool condition) {
  if (!condition) std::abort();
}

bool OneOf(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

std::string& SettingsPath() {
  static std::string path;
  return path;
}

}  // namespace

// The font configuration library keeps what it looks up for a text it has not drawn before in
// caches of its own, which the leak check cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QApplication(*argc, *argv);  // the readers are windows; it lives until the process ends
  CurrentCameraGridHosts().settingsPath = [] { return SettingsPath(); };
  UiHooks hooks = GetUiHooks();
  hooks.optionsFilePath = [] { return SettingsPath(); };
  SetUiHooks(hooks);
  // The readers run once outside the inputs: what the fonts' first use keeps is allocated here.
  const std::string warm = "[Page]\nPageNo=1\n[RectSize]\nX=1\nY=1\nWidth=9\nHeight=9\n";
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm.data()), warm.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsPath() = fuzz::TempFile("settings.ini", data, size);
  platform::profile::Batch batch(SettingsPath());  // read once, every key from memory

  SyncDefaultValues sync;
  sync.Read(SettingsPath());
  SmallIniCheck(OneOf(sync.qvTime, {1, 2, 3, 4}) && OneOf(sync.qvSync, {0, 1, 2, 3}) && OneOf(sync.qvEstView, {1, 4}) &&
                OneOf(sync.qvExpTiming, {1, 2, 3}) && OneOf(sync.triggerSelect, {1, 2}) &&
                OneOf(sync.trig1Input, {1, 2}) && OneOf(sync.trig2Input, {1, 2}) && OneOf(sync.jdTime, {0, 1}) &&
                OneOf(sync.jdSync, {1, 4}) && OneOf(sync.jdExpTiming, {1, 2}) && OneOf(sync.frameTime, {0, 1}) &&
                OneOf(sync.vokaTrig1Input, {1, 2}));

  // The grid window and the item list live for the process (made once, the first input's page
  // taken as the grid is made); for every input the grid reads its page and widths again and
  // the window takes a show event (its page shown again, the window placed).
  static CDlgDispSet& window = [] () -> CDlgDispSet& {
    auto* made = new CDlgDispSet;
    made->OnInitDialog();
    CMultiCameraTabList* grid = made->Grid();
    SmallIniCheck(grid != nullptr && grid->CurrentTab() >= 0 && grid->GetPageOfTab(grid->CurrentTab()) >= 0);
    return *made;
  }();
  window.Grid()->InitColumns();
  QShowEvent shown;  // what showing the window runs: its page shown again, the window placed
  QCoreApplication::sendEvent(&window, &shown);

  static CItemListCtrl& list = *new CItemListCtrl;
  for (const bool wide : {false, true}) {
    std::vector<int> widths;
    list.LoadColumnWidths(CItemListCtrl::WidthSection(wide), widths);
    SmallIniCheck(widths.size() <= static_cast<size_t>(CItemListCtrl::kColumnCount));
    for (int w : widths) SmallIniCheck(w >= 0 && w <= CItemListCtrl::kMaxStoredWidth);
  }
  return 0;
}
