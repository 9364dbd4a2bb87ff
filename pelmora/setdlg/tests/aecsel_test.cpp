// The AE and image-trigger pickers (never both in use on a camera) and the exposure timing
// picker's restore of the heads' shutter and low light, on DA-8 and QV test documents.

#include <gtest/gtest.h>

#include <memory>

#include "pelmora/setdlg/AECSelDlg.h"
#include "pelmora/setdlg/CheckedPicker.h"
#include "pelmora/setdlg/ExpRadioBtnDlg.h"
#include "pelmora/setdlg/ImgTrgSelDlg.h"
#include "pelmora/setdlg/tests/CheckedPickerTestDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using testing::CheckedPickerTestDoc;
using testing::CheckedPickerTestGrid;
using Sets = std::vector<std::string>;
namespace pw = platform::window;

const std::vector<std::string> kLevels = {"OFF", "LOW", "NORMAL", "HIGH"};
const std::vector<std::string> kTriggerLevels = {"OFF", "LOW", "MID", "HIGH"};

std::unique_ptr<CheckedPickerTestDoc> Camera(const std::string& name, const std::string& ae,
                                             const std::string& trigger) {
  auto doc = std::make_unique<CheckedPickerTestDoc>(name);
  doc->lists[63] = kLevels;
  doc->lists[128] = kTriggerLevels;
  doc->values["autoexp"] = ae;
  doc->values["imagetrig"] = trigger;
  return doc;
}

TEST(AECSelPickers, OkAgainstTheOtherFunction) {
  struct Case {
    const char* name;
    bool imageTriggerPicker;
    std::vector<std::pair<std::string, std::string>> cameras;  // AE, image trigger
    int click;                                                  // -1: none
    int answer;                                                 // question's answer; 0: no question
    bool closes;
    std::vector<Sets> written;  // after the click's own write
    int checked;
  };
  const Case cases[] = {
      {"AE: no camera uses the image trigger", false, {{"OFF FULL NORMAL", "OFF MID"}}, 3, 0, true, {{}}, 3},
      {"AE: OFF chosen while the image trigger is on", false, {{"ON FULL NORMAL", "ON MID"}}, 0, 0, true, {{}}, 0},
      {"AE: image trigger switched off", false, {{"OFF FULL NORMAL", "ON MID"}, {"OFF FULL LOW", "OFF LOW"}},
       3, pw::IDOK, true, {{"SetImageTrigger OFF"}, {}}, 3},
      {"AE: kept off, one camera", false, {{"OFF FULL NORMAL", "ON MID"}}, 3, pw::IDCANCEL, false,
       {{"SetAutoExposureText OFF FULL NORMAL"}}, 0},
      // Collective: AE back on every camera, no button checked.
      {"AE: kept off, collective", false, {{"OFF FULL NORMAL", "ON MID"}, {"ON CENTER LOW", "OFF LOW"}},
       2, pw::IDCANCEL, false,
       {{"SetAutoExposureText OFF FULL NORMAL"}, {"SetAutoExposureText ON CENTER LOW"}}, -1},
      // A camera without AE has nothing to put back.
      {"AE: camera without AE skipped", false, {{"---", "ON MID"}, {"ON CENTER LOW", "OFF LOW"}},
       2, pw::IDCANCEL, false, {{}, {"SetAutoExposureText ON CENTER LOW"}}, -1},
      {"image trigger: AE switched off", true, {{"ON FULL NORMAL", "OFF MID"}}, 3, pw::IDOK, true,
       {{"SetAutoExposureText OFF FULL NORMAL"}}, 3},
      {"image trigger: kept off, one camera", true, {{"ON FULL NORMAL", "OFF MID"}}, 3, pw::IDCANCEL, false,
       {{"SetImageTrigger OFF MID"}}, 0},
      // A camera that had no image trigger has nothing to put back and no value to mark: the
      // clicked value keeps its mark ("OFF" is not what the camera had).
      {"image trigger: camera without one", true, {{"ON FULL NORMAL", "---"}}, 3, pw::IDCANCEL, false, {{}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CheckedPickerTestDoc>> owned;
    std::vector<CDevCtlDoc*> docs;
    for (const auto& [ae, trigger] : c.cameras) {
      owned.push_back(Camera("Cam" + std::to_string(owned.size()), ae, trigger));
      docs.push_back(owned.back().get());
    }
    CheckedPickerTestGrid grid;
    std::unique_ptr<CRadioBtnDlg> dialog;
    if (c.imageTriggerPicker) dialog = std::make_unique<CImgTrgSelDlg>(docs, docs.size() > 1, &grid.link);
    else dialog = std::make_unique<CAECSelDlg>(docs, docs.size() > 1, &grid.link);
    dialog->EnsureInitialised();
    if (c.click >= 0) dialog->ClickValue(c.click);
    for (auto& doc : owned) doc->sets.clear();

    pw::MessageBoxScript script;
    if (c.answer != 0) script.answer(c.answer);
    EXPECT_EQ(dialog->DoOK(), c.closes);
    ASSERT_EQ(script.calls().size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(script.calls()[0].caption, "Warnning");
      EXPECT_EQ(script.calls()[0].text.rfind(c.imageTriggerPicker ? "Image Trigger cannot be used while using AE."
                                                                   : "AE cannot be used while using Image Trigger.", 0),
                0u);
    }
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(owned[i]->sets, c.written[i]) << i;
    EXPECT_EQ(dialog->GetCheckedIndex(), c.checked);
    EXPECT_EQ(dialog->CurrentIndex(), c.checked);
    EXPECT_EQ(grid.refreshes, c.answer != 0 ? 1 : 0);
  }
}

TEST(AECSelPickers, ImageTriggerCancelKeepsTheClick) {
  auto doc = Camera("Cam", "OFF FULL NORMAL", "OFF MID");
  CheckedPickerTestGrid grid;
  CImgTrgSelDlg dialog({doc.get()}, 0, &grid.link);
  dialog.EnsureInitialised();
  dialog.ClickValue(3);
  EXPECT_EQ(doc->values["imagetrig"], "ON HIGH");
  doc->sets.clear();
  dialog.OnCancel();
  EXPECT_TRUE(doc->sets.empty());
  EXPECT_EQ(doc->values["imagetrig"], "ON HIGH");
}

TEST(ExpRadioBtnPicker, CancelRestoresTheHeads) {
  // Two heads of one QV camera outside the standard timing, and a head in standard timing.
  CheckedPickerTestDoc head1("Head1", "qv5", "7"), head2("Head2", "qv5", "7"), standard("Other", "qv5", "8");
  for (CheckedPickerTestDoc* d : {&head1, &head2, &standard}) d->lists[78] = {"STANDARD", "LEGACY1", "LEGACY2"};
  head1.values["expmode"] = head2.values["expmode"] = "LEGACY1";
  head1.values["shutter"] = "500";
  head2.values["lowlight"] = "200pps";
  CurrentCheckedPickerHosts().sameCameraDocs = [&](CDevCtlDoc* doc) {
    if (doc == &head1 || doc == &head2) return std::vector<CDevCtlDoc*>{&head1, &head2};
    return std::vector<CDevCtlDoc*>{};
  };
  CheckedPickerTestGrid grid;
  CExpRadioBtnDlg dialog({&head1, &standard}, 1, &grid.link);
  ASSERT_EQ(dialog.Heads().size(), 2u);

  // Collective and nothing clicked: nothing is in force, nothing restored.
  dialog.EnsureInitialised();
  EXPECT_TRUE(dialog.DoCancel());
  EXPECT_TRUE(head1.sets.empty());
  EXPECT_EQ(grid.refreshes, 0);

  dialog.ClickValue(2);
  head1.values["shutter"] = head2.values["shutter"] = "100";
  head1.values["lowlight"] = head2.values["lowlight"] = "OFF";
  for (CheckedPickerTestDoc* d : {&head1, &head2, &standard}) d->sets.clear();
  EXPECT_TRUE(dialog.DoCancel());
  EXPECT_EQ(head1.sets, (Sets{"SetExposureModeCaption LEGACY1", "SetShutterText 500", "SetLowLightText OFF"}));
  EXPECT_EQ(head2.sets, (Sets{"SetShutterText 1000", "SetLowLightText 200pps"}));
  EXPECT_EQ(standard.sets, (Sets{"SetExposureModeCaption STANDARD"}));
  EXPECT_EQ(grid.refreshes, 1);
  CurrentCheckedPickerHosts() = CheckedPickerHosts{};
}

}  // namespace
}  // namespace pelmora
