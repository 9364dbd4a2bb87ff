// The dialogs registered with the camera dialog factory: a frame's request runs the dialog and
// hands back its value; a Detail settings request for another camera generation goes on to the
// runner registered before.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/AECycleDlg.h"
#include "pelmora/setdlg/ParameterSetFactory.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;

TEST(ParameterSetFactory, RequestsRunTheRegisteredDialogs) {
  const ParameterSetHosts saved = CurrentParameterSetHosts();
  int otherRuns = 0;
  RegisterDevDialog(DevDialog::DetailSettings, [&](const DevDialogRequest&) {
    ++otherRuns;
    DevDialogResult r;
    r.code = kIdOk;
    return r;
  });
  RegisterJdDetailDialogs();
  UiHooks h = GetUiHooks();
  h.runModal = [](QDialog& d) {
    if (auto* ae = qobject_cast<CAECycleDlg*>(&d)) {
      EXPECT_EQ(ControlText(ae, CAECycleDlg::kIdEdit), "400");
      SetControlText(ae, CAECycleDlg::kIdEdit, "800");
      ae->OnOK();
      return ae->result();
    }
    return kIdCancel;
  };
  ScopedUiHooks hooks(h);
  DevDialogRequest ae;
  ae.dialog = DevDialog::AeCycle;
  ae.option = 400;
  const DevDialogResult cycle = RunDevDialog(ae);
  EXPECT_EQ(cycle.code, kIdOk);
  EXPECT_EQ(cycle.value, 800);

  // A custom shutter whose range cannot be built is reported and ends as cancelled.
  SetDlgTestDoc noRange;
  noRange.m_shutterValues.unit = 1000000000;
  noRange.m_shutterValues.limits = {{2, 300}};
  noRange.m_shutterValues.key = 2;
  noRange.minExposure = 1.0;
  DevDialogRequest shutter;
  shutter.dialog = DevDialog::CustomShutter;
  shutter.doc = &noRange;
  {
    platform::window::MessageBoxScript boxes;
    DevDialogResult result;
    EXPECT_NO_THROW(result = RunDevDialog(shutter));
    EXPECT_EQ(result.code, kIdCancel);
    EXPECT_EQ(boxes.calls().size(), 1u);
  }

  SetDlgTestDoc notJd;
  DevDialogRequest detail;
  detail.dialog = DevDialog::DetailSettings;
  detail.doc = &notJd;
  EXPECT_EQ(RunDevDialog(detail).code, kIdOk);
  EXPECT_EQ(otherRuns, 1) << "another generation's document goes to the earlier runner";
  RegisterDevDialog(DevDialog::DetailSettings, nullptr);
  CurrentParameterSetHosts() = saved;
}

TEST(ParameterSetFactory, GridCellsOpenTheRangeAndBlocksDialogs) {
  int otherRuns = 0;
  RegisterDevDialog(DevDialog::GridCell, [&](const DevDialogRequest&) {
    ++otherRuns;
    return DevDialogResult{};
  });
  RegisterRangeInputDialogs();
  std::vector<std::string> titles, infos;
  UiHooks h = GetUiHooks();
  h.runModal = [&](QDialog& d) {
    titles.push_back(d.windowTitle().toStdString());
    infos.push_back(ControlText(&d, 1096));
    if (auto* range = qobject_cast<CRangeInputDlg*>(&d)) {
      SetControlText(range, CRangeInputDlg::kIdEdit, "12");
      range->OnOK();
      return range->result();
    }
    return kIdCancel;
  };
  ScopedUiHooks hooks(h);
  SetDlgTestDoc first, second;
  first.m_nDocType = second.m_nDocType = 6;
  DevDialogRequest request;
  request.dialog = DevDialog::GridCell;
  request.docs = {&first, &second};
  request.option = 1;

  request.text = "RecSceneDlg";
  EXPECT_EQ(RunDevDialog(request).code, kIdOk);
  EXPECT_EQ(first.sets, (std::vector<std::string>{"Item1=12"}));
  EXPECT_EQ(second.sets, (std::vector<std::string>{"Item1=12"}));
  EXPECT_EQ(titles.back(), "Scene No.");
  EXPECT_EQ(infos.back(), "OnlineSetup(Collective)");

  request.text = "CBlockChgDlg";
  request.title = "Rec Trigger Mode / Blocks";
  request.extra = 1;
  EXPECT_EQ(RunDevDialog(request).code, kIdCancel);
  EXPECT_EQ(titles.back(), "Rec Trigger Mode / Blocks");
  EXPECT_EQ(infos.back(), "OnlineSetup(Collective)");

  request.text = "CRadioBtnDlg";
  RunDevDialog(request);
  EXPECT_EQ(otherRuns, 1) << "other grid dialogs go to the runner registered before";
  EXPECT_EQ(titles.size(), 2u);
  RegisterDevDialog(DevDialog::GridCell, nullptr);
}

}  // namespace
}  // namespace setdlg_test
