// The grid pickers of particular columns, the black-balance confirmation and their registration
// with the camera dialog factory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/devdoc/testing/RecordingDialogFactory.h"
#include "pelmora/setdlg/BBDlg.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerFactory.h"
#include "pelmora/setdlg/tests/PickerTestDoc.h"
#include "platform/window/MessageBox.h"

namespace picker_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;
using Texts = std::vector<std::string>;

DevDialogResult Answer(int code, int value = 0, const std::string& text = {}) {
  DevDialogResult result;
  result.code = code;
  result.value = value;
  result.text = text;
  return result;
}

TEST(ShutterPicker, CustomTimesFoldIntoOneCustomEntryThatOpensTheCustomDialog) {
  ScopedPickerHosts hosts;
  PickerDoc doc;
  doc.lists[6] = {"1/100", "200us", "1/500", "CUSTOM"};
  doc.values[6] = "200us";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  pelmora::testing::RecordingDialogFactory dialogs;
  CShutterDlg picker({&doc}, 0, &link);
  EXPECT_EQ(picker.Values(), (Texts{"1/100", "1/500", "CUSTOM"}));
  picker.EnsureInitialised();
  EXPECT_EQ(picker.GetCheckedIndex(), 2) << "a custom time in force checks \"CUSTOM\"";

  // Shown with "CUSTOM" in force, the custom shutter dialog opens at once; its Cancel changes
  // nothing.
  picker.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::CustomShutter);
  EXPECT_EQ(dialogs.requests[0].docs, std::vector<CDevCtlDoc*>{&doc});
  EXPECT_TRUE(grid.updated.empty());
  EXPECT_TRUE(doc.sets.empty());
  picker.hide();

  // Its OK redraws the camera and tells its frame.
  dialogs.Answer(Answer(kIdOk));
  picker.ClickValue(2);
  EXPECT_EQ(doc.sets, Texts{"6=CUSTOM"});
  EXPECT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(grid.updated, (std::vector<CDevCtlDoc*>{&doc, &doc}));
  EXPECT_EQ(grid.notices, (std::vector<bool>{false, false}));
  picker.HandleParamNotify(1, 2026);
  EXPECT_EQ(grid.refreshes, 1);
}

TEST(ShutterPicker, CollectiveListKeepsEveryStandardValue) {
  // The merged list of two cameras has a custom time between standard values.
  ScopedPickerHosts hosts;
  PickerDoc a, b;
  a.lists[6] = {"1/100", "10us", "CUSTOM"};
  b.lists[6] = {"1/100", "1/500", "CUSTOM"};
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CShutterDlg picker({&a, &b}, 1, &link);
  EXPECT_EQ(picker.Values(), (Texts{"1/100", "1/500", "CUSTOM"}));
  EXPECT_EQ(picker.CurrentIndex(), -1);
}

TEST(TriggerPicker, ListsHeadsAndTheCustomTrigger) {
  ScopedPickerHosts hosts;
  hosts->customTriggerOption = [] { return 1; };
  PickerDoc head1, head2, other;
  head1.Camera(1, "qv8", "7");
  head2.Camera(1, "qv8", "7");
  other.Camera(1, "qv8", "8");
  for (PickerDoc* d : {&head1, &head2, &other}) d->lists[15] = {"START", "CENTER", "BURST", "END", "CUSTOM"};
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CTriggerDlg all(54, {&head1, &head2, &other}, 1, &link);
  EXPECT_EQ(all.Values(), (Texts{"START", "CENTER", "END"})) << "neither BURST nor CUSTOM for all cameras";
  EXPECT_EQ(all.Documents(), (std::vector<CDevCtlDoc*>{&head1, &other})) << "two heads of one camera: once";
  all.EnsureInitialised();
  all.ClickValue(2);
  EXPECT_EQ(head1.sets, Texts{"15=END"});
  EXPECT_TRUE(head2.sets.empty());
  EXPECT_EQ(other.sets, Texts{"15=END"});

  other.values[15] = "CUSTOM";
  pelmora::testing::RecordingDialogFactory dialogs;
  dialogs.Answer(Answer(kIdOk));
  CTriggerDlg one(54, {&other}, 0, &link);
  EXPECT_EQ(one.Values(), (Texts{"START", "CENTER", "END", "CUSTOM"}));
  EXPECT_EQ(one.CurrentIndex(), 3);
  one.EnsureInitialised();
  one.ClickValue(3);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::CustomTrigger);
  EXPECT_EQ(dialogs.requests[0].doc, &other);
  EXPECT_EQ(dialogs.requests[0].option, 1);
  EXPECT_EQ(grid.refreshes, 1);
}

TEST(LowLightPicker, RatesInOrderAndTheSwitchFollowsEveryClick) {
  ScopedPickerHosts hosts;
  std::vector<std::string> batch;
  hosts->setLowLightBatch = [&batch](CDevCtlDoc*, bool on) { batch.push_back(on ? "on" : "off"); };
  hosts->waitPendingCommands = [&batch] { batch.push_back("commands"); };
  hosts->waitCameraEvents = [&batch] { batch.push_back("events"); };
  PickerDoc doc;
  doc.Camera(1, "qv5");
  doc.lists[24] = {"500pps", "333pps", "100pps", "CUSTOM", "250pps"};
  doc.values[24] = "333pps";
  doc.standardRates = {"100pps", "250pps", "500pps"};
  doc.lowLightSwitch = "ON";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CLowLightDlg picker({&doc}, 0, &link);
  picker.EnsureInitialised();
  EXPECT_EQ(picker.Values(), (Texts{"OFF", "100pps", "250pps", "500pps", "333pps", "CUSTOM"}))
      << "\"OFF\" added, rates ascending, the camera's own rate just before CUSTOM";
  EXPECT_EQ(picker.GetCheckedIndex(), 4);

  picker.ClickValue(1);
  picker.ClickValue(0);
  EXPECT_EQ(doc.sets, (Texts{"24=100pps", "switch=ON", "24=OFF", "switch=OFF"}));
  // The switches went out in a batch without their own wait: the cameras' events are awaited
  // after the pending commands.
  EXPECT_EQ(batch, (Texts{"on", "off", "commands", "events", "on", "off", "commands", "events"}));
  EXPECT_EQ(grid.refreshes, 2);

  // "CUSTOM": the custom low-light dialog's rate goes to the QV camera.
  pelmora::testing::RecordingDialogFactory dialogs;
  dialogs.Answer(Answer(kIdOk, 150, "150pps"));
  doc.sets.clear();
  picker.ClickValue(5);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::CustomLowLight);
  EXPECT_EQ(dialogs.requests[0].parent, nullptr);
  EXPECT_EQ(doc.sets, (Texts{"24=CUSTOM", "switch=ON", "24=150pps"}));
  EXPECT_EQ(grid.notices.back(), false);

  // A camera whose low light is switched off has "OFF" in force whatever its rate.
  doc.lowLightSwitch = "OFF";
  doc.values[24] = "250pps";
  CLowLightDlg off({&doc}, 0, &link);
  off.EnsureInitialised();
  EXPECT_EQ(off.GetCurrentText(), "OFF");
}

TEST(SegmentPicker, AsksFirstAndWritesEachCameraOnce) {
  ScopedPickerHosts hosts;
  std::vector<CDevCtlDoc*> subRowsRemoved;
  int stateUpdates = 0;
  PickerDoc head1, head2, jd, elsewhere;
  head1.Camera(1, "qv8", "5");
  head2.Camera(1, "qv8", "5");
  jd.Camera(6, "jdr5", "12");
  elsewhere.Camera(1, "qv8", "9");
  hosts->removeSubRows = [&](CDevCtlDoc* doc) { subRowsRemoved.push_back(doc); };
  hosts->cameraDocs = [&] { return std::vector<CDevCtlDoc*>{&head1, &head2, &jd, &elsewhere}; };
  hosts->updateDocStates = [&](CDevCtlDoc* doc) { stateUpdates += doc == nullptr ? 1 : 100; };
  for (PickerDoc* d : {&head1, &head2, &jd}) d->lists[30] = {"1", "2", "4"};
  elsewhere.m_strSaveStatus = "Saved";
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  CSegCountDlg picker({&head1, &head2, &jd}, 1, &link);
  picker.EnsureInitialised();
  EXPECT_NE(ControlWidget(&picker, 1), nullptr);
  EXPECT_EQ(ControlWidget(&picker, 2), nullptr) << "template 1249 has a single Close button";

  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDCANCEL);
  picker.ClickValue(2);
  EXPECT_TRUE(head1.sets.empty() && jd.sets.empty()) << "Cancel in the question writes nothing";
  EXPECT_EQ(picker.GetCheckedIndex(), -1);

  picker.ClickValue(2);
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[1].text.rfind("Segment size change 4 \n", 0), 0u) << boxes.calls()[1].text;
  EXPECT_EQ(boxes.calls()[1].caption, "Warnning");
  EXPECT_EQ(head1.sets, Texts{"30=4"});
  EXPECT_TRUE(head2.sets.empty()) << "the second head of the camera is not written";
  EXPECT_EQ(subRowsRemoved, std::vector<CDevCtlDoc*>{&head2});
  EXPECT_EQ(jd.sets, Texts{"30=4"});
  for (PickerDoc* d : {&head1, &head2, &jd}) EXPECT_EQ(d->m_strSaveStatus, "Unsaved");
  EXPECT_EQ(elsewhere.m_strSaveStatus, "Saved");
  EXPECT_EQ(stateUpdates, 1);
  EXPECT_EQ(grid.notices, std::vector<bool>{true}) << "every grid camera is told";

  picker.ClickValue(0);
  EXPECT_EQ(boxes.calls()[2].text.rfind("Segment size change: 4 -> 1\n", 0), 0u) << boxes.calls()[2].text;

  // Escape closes without dividing the memory again.
  for (PickerDoc* d : {&head1, &head2, &jd}) d->sets.clear();
  EXPECT_TRUE(picker.DoCancel());
  EXPECT_TRUE(head1.sets.empty() && jd.sets.empty());
}

TEST(IntensifierPickers, CustomValueHiddenAndTheCustomDialogsWriteGateOrGain) {
  ScopedPickerHosts hosts;
  PickerDoc jd;
  jd.Camera(6, "jdr5");
  jd.lists[40] = {"100ns", "200ns", "350ns", "CUSTOM"};
  jd.values[40] = "350ns";
  jd.lists[41] = {"0", "50", "100", "77", "CUSTOM"};
  jd.values[41] = "50";
  jd.gateUnit = "us";
  jd.customGate = 350;
  jd.customGain = 77;
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  pelmora::testing::RecordingDialogFactory dialogs;

  CIIGateRadioDlg gate({&jd}, 0, &link);
  gate.EnsureInitialised();
  EXPECT_EQ(gate.Values(), (Texts{"100ns", "200ns", "CUSTOM"})) << "the camera's custom value is not offered";
  EXPECT_EQ(gate.GetCheckedIndex(), 2);
  EXPECT_EQ(ControlText(&gate, 2), "Close");
  dialogs.Answer(Answer(kIdOk, 1500, "us"));
  gate.ClickValue(2);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::IIGate);
  EXPECT_EQ(dialogs.requests[0].text, "us");
  EXPECT_EQ(dialogs.requests[0].option, 350);
  EXPECT_EQ(jd.sets, (Texts{"40=CUSTOM", "43=1500", "55=1"}));

  jd.sets.clear();
  CIIGainRadioDlg gain({&jd}, 0, &link);
  gain.EnsureInitialised();
  EXPECT_EQ(gain.Values(), (Texts{"0", "50", "100", "CUSTOM"}));
  EXPECT_EQ(gain.GetCheckedIndex(), 1);
  gain.ClickValue(3);  // the dialog's Cancel: only the selection is written
  EXPECT_EQ(dialogs.requests.back().dialog, DevDialog::IICustomGain);
  EXPECT_EQ(dialogs.requests.back().option, 77);
  EXPECT_EQ(jd.sets, Texts{"41=CUSTOM"});
  dialogs.Answer(Answer(kIdOk, 88));
  gain.ClickValue(3);
  EXPECT_EQ(jd.sets, (Texts{"41=CUSTOM", "41=CUSTOM", "44=88"}));

  // Without a JD camera the custom dialogs do not open.
  PickerDoc qv;
  qv.Camera(1, "qv5");
  qv.lists[41] = jd.lists[41];
  CIIGainRadioDlg none({&qv}, 0, &link);
  none.EnsureInitialised();
  const size_t before = dialogs.requests.size();
  none.ClickValue(3);
  EXPECT_EQ(dialogs.requests.size(), before);
}

TEST(IntensifierPickers, CollectiveListsOfferEveryStandardValueAndCustom) {
  // The grid opens the I.I. pickers for all cameras: the merged lists of the cameras.
  struct Case {
    const char* name;
    int column;
    std::vector<Texts> lists;  // one per camera
    Texts shown;
  } cases[] = {
      {"custom gains differ", 41, {{"100", "50", "0", "50", "CUSTOM"}, {"100", "50", "0", "77", "CUSTOM"}},
       {"100", "50", "0", "CUSTOM"}},
      {"custom gate equals a standard gate", 40, {{"1us", "100ns", "1us", "CUSTOM"}}, {"1us", "100ns", "CUSTOM"}},
      {"a camera without I.I.", 40, {{"---"}, {"1us", "100ns", "350ns", "CUSTOM"}}, {"1us", "100ns", "CUSTOM"}},
  };
  for (const Case& c : cases) {
    ScopedPickerHosts hosts;
    std::vector<PickerDoc> docs(c.lists.size());
    std::vector<CDevCtlDoc*> pointers;
    for (size_t i = 0; i < docs.size(); ++i) {
      docs[i].Camera(6, "jdr5");
      docs[i].lists[c.column] = c.lists[i];
      pointers.push_back(&docs[i]);
    }
    GridDouble grid;
    const PickerGridLink link = grid.Link();
    if (c.column == 40) {
      CIIGateRadioDlg gate(pointers, 1, &link);
      EXPECT_EQ(gate.Values(), c.shown) << c.name;
    } else {
      CIIGainRadioDlg gain(pointers, 1, &link);
      EXPECT_EQ(gain.Values(), c.shown) << c.name;
    }
  }
}

TEST(OptionPickers, LutPcLockChromaAutoViewAoiAndLive) {
  ScopedPickerHosts hosts;
  GridDouble grid;
  const PickerGridLink link = grid.Link();
  pelmora::testing::RecordingDialogFactory dialogs;

  // Luminance encoding: the last entry opens the custom LUT dialog on the recorded data.
  PickerDoc lutDoc;
  lutDoc.lists[106] = {"NORMAL", "LINEAR", "CUSTOM"};
  lutDoc.values[106] = "NORMAL";
  lutDoc.playDepth = "10bit";
  CCustomLutRadioDlg lut(106, {&lutDoc}, 0, &link);
  lut.EnsureInitialised();
  lut.ClickValue(2);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].dialog, DevDialog::CustomLut);
  EXPECT_EQ(dialogs.requests[0].doc, &lutDoc);
  EXPECT_EQ(dialogs.requests[0].option, 106);
  EXPECT_EQ(dialogs.requests[0].list, Texts{"10"});
  EXPECT_EQ(dialogs.requests[0].text, lutDoc.lut.Format());

  // PC lock opens with a single value.
  int shown = 0;
  UiHooks h = GetUiHooks();
  h.runModal = [&shown](QDialog&) {
    ++shown;
    return kIdOk;
  };
  ScopedUiHooks modal(h);
  PickerDoc lockDoc;
  lockDoc.lists[80] = {"OFF"};
  CPcLockDlg lock(195, 80, {&lockDoc}, 0, &link);
  EXPECT_EQ(lock.DoModal(), kIdOk);
  EXPECT_EQ(shown, 1);

  // Chroma: sorted by number, the value in force still checked.
  PickerDoc chromaDoc;
  chromaDoc.lists[12] = {"10", "2", "1"};
  chromaDoc.values[12] = "2";
  CChromaRadioBtnDlg chroma(60, 12, {&chromaDoc}, 0, &link);
  chroma.EnsureInitialised();
  EXPECT_EQ(chroma.Values(), (Texts{"1", "2", "10"}));
  EXPECT_EQ(chroma.GetButtonText(chroma.GetCheckedIndex()), "2");

  // Auto view while the automatic download is on: Cancel in the question restores, OK
  // switches the download off.
  bool downloadOn = true;
  hosts->autoDownloadOn = [&downloadOn] { return downloadOn; };
  hosts->switchAutoDownloadOff = [&downloadOn] { downloadOn = false; };
  PickerDoc viewDoc;
  viewDoc.lists[75] = {"OFF", "LOOP", "AUTO"};
  viewDoc.values[75] = "OFF";
  CAutoViewRadioBtnDlg view(169, 75, {&viewDoc}, 0, &link);
  view.EnsureInitialised();
  view.ClickValue(1);
  pw::MessageBoxScript boxes;
  boxes.answer(pw::IDCANCEL);
  EXPECT_TRUE(view.DoOK());
  EXPECT_EQ(viewDoc.sets, (Texts{"75=LOOP", "75=OFF"}));
  EXPECT_TRUE(downloadOn);
  view.ClickValue(2);
  EXPECT_TRUE(view.DoOK());  // OK in the question
  EXPECT_FALSE(downloadOn);
  EXPECT_EQ(boxes.calls().size(), 2u);

  // AE area "CUSTOM": the area windows of the QV and WK cameras, kept only for the active one.
  std::vector<CDevCtlDoc*> hidden;
  PickerDoc qv, wk, jd;
  qv.Camera(1, "qv5");
  wk.Camera(5, "wk1");
  jd.Camera(6, "jdr5");
  for (PickerDoc* d : {&qv, &wk, &jd}) {
    d->lists[65] = {"FULL", "CUSTOM"};
    d->photoArea = "0 0 64 64";
  }
  hosts->isFrameActive = [&qv](CDevCtlDoc* doc) { return doc == &qv; };
  hosts->hideCustomAEArea = [&hidden](CDevCtlDoc* doc) { hidden.push_back(doc); };
  CAoiRadioDlg aoi({&qv, &wk, &jd}, 1, &link);
  aoi.EnsureInitialised();
  aoi.ClickValue(1);
  EXPECT_TRUE(aoi.DoOK());
  EXPECT_EQ(qv.sets, (Texts{"65=CUSTOM", "showArea"}));
  EXPECT_EQ(wk.sets, (Texts{"65=CUSTOM", "showArea"}));
  EXPECT_EQ(jd.sets, Texts{"65=CUSTOM"});
  EXPECT_EQ(hidden, std::vector<CDevCtlDoc*>{&wk});

  // Rotation: the active camera's live images restart after a click and after Cancel.
  PickerDoc live;
  live.lists[56] = {"0", "90", "180"};
  live.values[56] = "0";
  hosts->isFrameActive = [](CDevCtlDoc*) { return true; };
  CYCLiveRadioDlg rotate(851, 56, {&live}, 0, &link);
  rotate.EnsureInitialised();
  rotate.ClickValue(1);
  EXPECT_TRUE(rotate.DoCancel());
  EXPECT_EQ(live.sets, (Texts{"56=90", "restartLive", "56=0", "restartLive"}));
}

TEST(BlackBalanceConfirmation, MessageInPlaceOfTheValues) {
  CBBDlg fresh("OnlineSetup(Collective)");
  CBBDlg dialog("OnlineSetup(Collective)");
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.height(), fresh.height() - CBBDlg::kShrinkPixels) << "the space of the values goes";
  EXPECT_EQ(dialog.width(), fresh.width());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Black Balance Update"));
  EXPECT_EQ(ControlText(&dialog, 1096), "OnlineSetup(Collective)");
  // The message's closing line breaks left out: its line stays in its one-line place.
  EXPECT_EQ(ControlText(&dialog, 1452), "BlackBalance is calculate.");
  EXPECT_EQ(ControlText(&dialog, 1), "Calc");
  EXPECT_TRUE(ControlWidget(&dialog, 1010)->isHidden());
  EXPECT_FALSE(ControlWidget(&dialog, 1452)->isHidden());
  EXPECT_EQ(ControlWidget(&dialog, 1)->pos(), QPoint(15, 75));
  EXPECT_EQ(ControlWidget(&dialog, 2)->pos(), QPoint(115, 75));
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_TRUE(dialog.DoCancel());
}

TEST(PickerFactory, GridCellNamesOpenTheirPickers) {
  ScopedPickerHosts hosts;
  RegisterPickerDialogs();  // outside the program there is no control bar: the pickers' own lists
  PickerDoc doc;
  doc.lists[106] = {"NORMAL", "CUSTOM", "LINEAR"};
  doc.lists[6] = {"1/100", "1/500"};
  std::vector<std::string> opened;
  std::vector<std::string> values;
  UiHooks h = GetUiHooks();
  h.runModal = [&](QDialog& dialog) {
    opened.push_back(dialog.metaObject()->className());
    if (auto* picker = dynamic_cast<CRadioBtnDlg*>(&dialog)) values = picker->Values();
    if (auto* bb = dynamic_cast<CBBDlg*>(&dialog)) values = {bb->Heading()};
    return kIdOk;
  };
  ScopedUiHooks modal(h);
  auto run = [&doc](const char* name, int cellId, int extra = 0) {
    DevDialogRequest request;
    request.dialog = DevDialog::GridCell;
    request.text = name;
    request.docs = {&doc};
    request.option = 1;
    request.headerId = 326;
    request.cellId = cellId;
    request.extra = extra;
    request.caption = "OnlineSetup(Collective)";
    return RunDevDialog(request).code;
  };
  EXPECT_EQ(run("CShutterDlg", 6), kIdOk);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back(), "pelmora::CShutterDlg");
  EXPECT_EQ(run("CRadioBtnDlg", 106, 1), kIdOk);
  EXPECT_EQ(values, (Texts{"NORMAL", "LINEAR"})) << "the collective luminance picker offers no custom LUT";
  EXPECT_EQ(run("CBBDlg", 83), kIdOk);
  EXPECT_EQ(values, Texts{"OnlineSetup(Collective)"});
  const size_t before = opened.size();
  EXPECT_EQ(run("NoSuchDialog", 6), kIdCancel) << "other names go on down the chain";
  EXPECT_EQ(opened.size(), before);
}

}  // namespace
}  // namespace picker_test
