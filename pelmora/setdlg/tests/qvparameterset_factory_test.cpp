// The QV, DA-8 and VOKA Eye Detail settings and the camera grid's range dialogs as the camera
// frames and the grid open them through the camera dialog factory: each request runs the form
// of its document's generation, and a document of another generation goes on to the runner
// registered before.
#include <gtest/gtest.h>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/CurFrmDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/setdlg/QvParameterSetFactory.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"

namespace setdlg_test {
namespace {

using namespace pelmora;

TEST(QvParameterSetFactory, EachGenerationOpensItsOwnForm) {
  const DevDialogRunner detail = FindDevDialogRunner(DevDialog::DetailSettings);
  const DevDialogRunner qv8 = FindDevDialogRunner(DevDialog::Qv8DetailSettings);
  const DevDialogRunner range = FindDevDialogRunner(DevDialog::GridPlayRange);
  const DevDialogRunner cell = FindDevDialogRunner(DevDialog::GridCell);
  int otherRuns = 0;
  RegisterDevDialog(DevDialog::DetailSettings, [&](const DevDialogRequest&) {
    ++otherRuns;
    return DevDialogResult{};
  });
  RegisterQvDetailDialogs();
  RegisterBlockRangeDialogs();
  std::vector<std::string> opened;
  UiHooks h = GetUiHooks();
  h.runModal = [&](QDialog& d) {
    if (dynamic_cast<CV4ParameterSetDlg*>(&d)) opened.push_back("V4");
    else if (dynamic_cast<CQv8ParameterSetDlg*>(&d)) opened.push_back("Qv8");
    else if (dynamic_cast<CQvParameterSetDlg*>(&d)) opened.push_back("Qv");
    else if (auto* r2 = dynamic_cast<CBlockRange2Dlg*>(&d)) {
      opened.push_back("Range2");
      SetControlText(r2, CBlockRange2Dlg::kIdStartValue, "3");
      SetControlText(r2, CBlockRange2Dlg::kIdEndValue, "7");
      r2->OnOK();
      return r2->result();
    } else if (dynamic_cast<CurFrmDlg*>(&d)) {
      opened.push_back("CurFrm");
    }
    return kIdOk;
  };
  ScopedUiHooks hooks(h);
  CZeloV5Doc qv;
  CQV8Doc da8;
  CV4Doc voka;
  SetDlgTestDoc jd;
  for (CDevCtlDoc* doc : std::initializer_list<CDevCtlDoc*>{&qv, &voka, &jd}) {
    DevDialogRequest request;
    request.dialog = DevDialog::DetailSettings;
    request.doc = doc;
    RunDevDialog(request);
  }
  DevDialogRequest request;
  request.dialog = DevDialog::Qv8DetailSettings;
  request.doc = &da8;
  RunDevDialog(request);
  EXPECT_EQ(opened, (std::vector<std::string>{"Qv", "V4", "Qv8"}));
  EXPECT_EQ(otherRuns, 1) << "another generation's document goes on";

  opened.clear();
  DevDialogRequest play;
  play.dialog = DevDialog::GridPlayRange;
  play.blockRanges = {{0, 10}};
  const DevDialogResult chosen = RunDevDialog(play);
  EXPECT_EQ(chosen.code, kIdOk);
  EXPECT_EQ(chosen.startValue, 3);
  EXPECT_EQ(chosen.endValue, 7);
  DevDialogRequest frame;
  frame.dialog = DevDialog::GridCell;
  frame.text = "CurFrmDlg";
  frame.docs = {&jd};
  RunDevDialog(frame);
  EXPECT_EQ(opened, (std::vector<std::string>{"Range2", "CurFrm"}));

  RegisterDevDialog(DevDialog::DetailSettings, detail);
  RegisterDevDialog(DevDialog::Qv8DetailSettings, qv8);
  RegisterDevDialog(DevDialog::GridPlayRange, range);
  RegisterDevDialog(DevDialog::GridCell, cell);
}

}  // namespace
}  // namespace setdlg_test
