// The bar's windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the report of cameras whose exposure timing cannot record in step,
// as the bar shows it when the cameras are connected.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ui/CustomMsgDlg.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

struct TimingCameras : BarFixture {
  ~TimingCameras() {
    for (const auto& doc : own) bar->UnregisterCameraDoc(doc.get());
  }
  CrossCameraDoc& Doc(int type, uint16_t node, const std::string& devType, const std::string& name) {
    own.push_back(std::make_unique<CrossCameraDoc>(type, node, devType, name));
    bar->RegisterCameraDoc(own.back().get());
    return *own.back();
  }
  std::vector<std::unique_ptr<CrossCameraDoc>> own;
};

TEST(CameraBarWindowCatalogue, TimingReportInEnglishAndInJapanese) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    TimingCameras f;
    // Four cameras, the longest timing text last: every column of every line whole.
    CrossCameraDoc& left = f.Doc(kDocTypeJd, 1, "jdr4", "LEFT-1");
    CrossCameraDoc& right = f.Doc(kDocTypeQv, 2, "qv5 ", "RIGHT-2");
    CrossCameraDoc& top = f.Doc(kDocTypeJd, 3, "jdt4", "TOP-3");
    CrossCameraDoc& bottom = f.Doc(kDocTypeQv, 4, "qv1 ", "BOTTOM-4");
    for (CrossCameraDoc* doc : {&left, &top}) doc->Answer("GetRecRateText", std::string("500"));
    for (CrossCameraDoc* doc : {&right, &bottom}) doc->Answer("GetRecRateText", std::string("3000 pps"));
    const std::string report = f.bar->FormatTimingReport({&left, &right, &top, &bottom}, {4, 17, 2, 5});
    // As the bar's host shows it (RegisterCameraBar.cpp).
    CCustomMsgDlg box(nullptr, "Pelmora", report, 1, "OK");
    uitest::OnNextModal([&](QWidget& window) {
      // The names and models are the cameras' own.
      ExpectInCatalogue<CCustomMsgDlg>("common", window, language, "timing");
      box.reject();
    });
    box.DoModal();
  });
}

}  // namespace
}  // namespace cambar_test
