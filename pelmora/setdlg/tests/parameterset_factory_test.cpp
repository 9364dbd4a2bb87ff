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

}  // namespace
}  // namespace setdlg_test
