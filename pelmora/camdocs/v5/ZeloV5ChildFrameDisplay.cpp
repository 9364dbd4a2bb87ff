// CZeloV5ChildFrame: display options, live image size, luminance encoding, keypad and PC lock,
// camera configuration, jumps and the recording-setting files.

#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtrlFrameRecSetting.h"
#include "pelmora/camparam/DisplayParams.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int32_t kV5dFullScale = 16384;
constexpr int kV5dFirstLiveSize = 32888;
constexpr int kV5dFirstMarkColor = 33075;
constexpr int kV5dMarkColorCount = 5;
constexpr int kV5dLutNormal = 33083;
constexpr int kV5dLutLinear = 33084;
constexpr int kV5dLutCustom = 33115;
constexpr int kV5dLutRecordSide = 107;
constexpr int kV5dLutPlaySide = 106;
constexpr int kV5dLockKeypad = 33002;
constexpr int kV5dUnlockKeypad = 33003;
constexpr int kV5dUnlockPc = 33004;
constexpr int kV5dConfigOne = 33093;
constexpr int kV5dStringSettingParameters = 12;
constexpr int kV5dStringOtherCamera = 5897;
constexpr int kV5dStringWriteFailed = 5898;

// The application's last used recording-setting folder, shared by loading and saving and kept
// with the options across runs.
std::string& V5dRecordFolder() { return V5Options().option.workingFolders[kRecParamFolder]; }

void V5dKeepRecordFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) V5dRecordFolder() = path.substr(0, slash + 1);
}

// The luminance-encoding side of a state: 1 the record side (VIEW), 2 the play side (READY),
// 0 none.
int V5dLutSide(CZeloV5Doc* doc) {
  if (doc->IsStateView()) return 1;
  if (doc->IsStateReady()) return 2;
  return 0;
}

bool V5dIsLutText(const std::string& text) { return text == "NORMAL" || text == "LINEAR" || text == "CUSTOM"; }

std::vector<CDevCtlDoc*> V5dLockDocs() {
  std::vector<CDevCtlDoc*> docs;
  if (IZeloV5FrameBar* bar = V5Bar()) {
    docs = bar->GetV5Docs();
    for (CDevCtlDoc* doc : bar->GetV6Docs()) docs.push_back(doc);
  }
  return docs;
}

}  // namespace

// --- display options ---

void CZeloV5ChildFrame::OnReticule() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  doc->m_bShowReticle = doc->m_bShowReticle ? 0 : 1;
  doc->RestartLiveImage();
}

void CZeloV5ChildFrame::OnZoomLabelOption() {
  AppOptions& options = V5Options();
  options.zelo.spiLiveZoomEnable = options.zelo.spiLiveZoomEnable ? 0 : 1;
  if (CZeloV5Doc* doc = GetV5Doc()) doc->RestartLiveImage();
}

void CZeloV5ChildFrame::OnLiveTimeOption() {
  AppOptions& options = V5Options();
  options.zelo.liveTimeDisp = options.zelo.liveTimeDisp ? 0 : 1;
  if (CZeloV5Doc* doc = GetV5Doc()) doc->RestartLiveImage();
}

void CZeloV5ChildFrame::OnLowLightMarkColor(int id) {
  const int index = id - kV5dFirstMarkColor;
  if (index < 0 || index >= kV5dMarkColorCount) return;
  V5Options().option.lowLightDispMarkClr = index;
}

// --- live image size ---

void CZeloV5ChildFrame::OnLiveImageSize(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  const int index = id - kV5dFirstLiveSize;
  if (!doc || index < 0 || index > 2) return;
  CVideoSettingParam setting(doc->GetVideoDisplayText(false));
  setting.scaleX = kV5dFullScale << index;
  setting.scaleY = kV5dFullScale << index;
  const std::string text = setting.Format();
  if (doc->SetVideoDisplayText(text) == 0) {
    pw::messageBox("LiveSettins Failed.\n" + text, {}, pw::MB_OK, this);
  }
  if (IZeloV5FrameBar* bar = V5Bar()) bar->UpdateDocLists(doc);
}

void CZeloV5ChildFrame::OnUpdateLiveImageSize(CCmdUI* ui) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) {
    ui->Enable(false);
    return;
  }
  if (ui->IsPopup()) {
    IZeloV5FrameMain* main = V5Main();
    ui->Enable(!(main && main->IsMeasurementActive(doc)));
    return;
  }
  ui->Enable(doc->IsStateReady() || doc->IsStateView() || doc->IsStatePlay() || doc->IsStateLoop());
  const CVideoSettingParam setting(doc->GetVideoDisplayText(false));
  const int32_t qx = setting.scaleX / kV5dFullScale;
  const int32_t qy = setting.scaleY / kV5dFullScale;
  const int32_t wanted = 1 << (ui->GetID() - kV5dFirstLiveSize);
  ui->SetCheck(qx == qy && qx == wanted);
}

// --- luminance encoding ---

void CZeloV5ChildFrame::OnLuminanceEncoding(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  const int side = V5dLutSide(doc);
  IZeloV5FrameBar* bar = V5Bar();
  if (id == kV5dLutNormal || id == kV5dLutLinear) {
    if (!doc->IsCameraConnected()) return;
    const std::string text = id == kV5dLutNormal ? "NORMAL" : "LINEAR";
    if (side == 1) doc->SetLutSelect(text);
    else if (side == 2) doc->SetPlayLutSelect(text);
    if (bar) bar->UpdateDocLists(doc);
    return;
  }
  if (id != kV5dLutCustom || side == 0) return;
  const bool record = side == 1;
  const std::string oldText = record ? doc->GetLutSelectText() : doc->GetPlayLutSelectText();
  const std::string depth = record ? doc->GetDepthText() : doc->GetPlayDepthText();
  const CCustomLutParam lut = record ? doc->GetCustomLut() : doc->GetPlayCustomLut();
  // The camera shows the custom curve while the dialog is open.
  if (record) doc->SetLutSelect("CUSTOM");
  else doc->SetPlayLutSelect("CUSTOM");
  DevDialogRequest request;
  request.dialog = DevDialog::CustomLut;
  request.doc = doc;
  request.parent = this;
  request.option = record ? kV5dLutRecordSide : kV5dLutPlaySide;
  request.text = lut.Format();
  request.list = {std::to_string(std::strtol(depth.c_str(), nullptr, 10))};
  if (RunDevDialog(request).code != pw::IDOK) {
    if (record) doc->SetLutSelect(oldText);
    else doc->SetPlayLutSelect(oldText);
  }
  if (bar) bar->UpdateDocLists(doc);
}

void CZeloV5ChildFrame::OnUpdateLuminanceEncoding(CCmdUI* ui) {
  CZeloV5Doc* doc = GetV5Doc();
  ui->SetCheck(false);
  if (!doc || !doc->IsCameraConnected()) {
    ui->Enable(false);
    return;
  }
  const int side = V5dLutSide(doc);
  // The play side counts only for an idle camera with a recording.
  const bool playUsable = side == 2 && doc->IsIdle() && !doc->IsMemoryEmpty();
  if (side == 0 || (side == 2 && !playUsable)) {
    ui->Enable(false);
    return;
  }
  const bool record = side == 1;
  const std::string text = record ? doc->GetLutSelectText() : doc->GetPlayLutSelectText();
  if (ui->GetID() == kV5dLutCustom) {
    const CCustomLutParam lut = record ? doc->GetCustomLut() : doc->GetPlayCustomLut();
    ui->Enable(lut.valid != 0);
    ui->SetCheck(text == "CUSTOM");
    return;
  }
  ui->Enable(V5dIsLutText(text));
  ui->SetCheck(text == (ui->GetID() == kV5dLutNormal ? "NORMAL" : "LINEAR"));
}

// --- keypad and PC lock ---

void CZeloV5ChildFrame::OnLockCommand(int id) {
  const char* command = id == kV5dLockKeypad ? "JPLK" : id == kV5dUnlockKeypad ? "JPULK" : id == kV5dUnlockPc ? "PCULK" : nullptr;
  if (!command) return;
  for (CDevCtlDoc* doc : V5dLockDocs()) {
    if (doc) doc->SetLockText(command);
  }
  if (IZeloV5FrameBar* bar = V5Bar()) bar->UpdateDocStates(nullptr);
}

void CZeloV5ChildFrame::OnUpdateLockCommand(CCmdUI* ui) {
  bool enable = false;
  for (CDevCtlDoc* doc : V5dLockDocs()) {
    if (!doc) continue;
    const std::string text = doc->GetLockText(false);
    switch (ui->GetID()) {
      case kV5dLockKeypad: enable = enable || text == "NONE" || text == "PC"; break;
      case kV5dUnlockKeypad: enable = enable || text == "ZIVE" || text == "BOTH"; break;
      case kV5dUnlockPc: enable = enable || text == "PC" || text == "BOTH"; break;
      default: break;
    }
  }
  ui->Enable(enable);
}

// --- camera configuration ---

void CZeloV5ChildFrame::OnCameraConfiguration(int id) {
  IZeloV5FrameBar* bar = V5Bar();
  CZeloV5Doc* doc = GetV5Doc();
  if (!bar) return;
  if (id == kV5dConfigOne) {
    if (doc) bar->ShowCameraConfiguration({doc});
    return;
  }
  bar->ShowCameraConfiguration(bar->GetV5Docs());
}

void CZeloV5ChildFrame::OnUpdateCameraConfiguration(CCmdUI* ui) {
  auto usable = [](CDevCtlDoc* d) {
    return d && d->IsCameraConnected() && d->IsSplitDisplayCamera() && d->IsStateReady();
  };
  if (ui->GetID() == kV5dConfigOne) {
    ui->Enable(usable(GetV5Doc()));
    return;
  }
  bool any = false;
  if (IZeloV5FrameBar* bar = V5Bar()) {
    for (CDevCtlDoc* d : bar->GetV5Docs()) any = any || usable(d);
  }
  ui->Enable(any);
}

// --- jumps ---

void CZeloV5ChildFrame::OnJump(int id) {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  const bool toStart = id == 1033 || id == 1969;
  if (doc->GetChipSelection().chips.size() <= 1) {
    auto it = m_commonJumps.find(id);
    if (it != m_commonJumps.end() && it->second) it->second(id);
    return;
  }
  FramePos pos = toStart ? doc->GetRangeStart() : doc->GetRangeEnd();
  FramePos first, last;
  if (doc->GetPlayRangeBounds(first, last)) pos = toStart ? first : last;
  if (IZeloV5FrameMain* main = V5Main()) main->JumpToPosition(pos);
}

// --- recording-setting files ---

void CZeloV5ChildFrame::LoadRecordSettings() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  BeginWait();
  IDevFrameMain* main = V5DevMain();
  const std::string path = main ? main->ChooseRecordSettingFile() : std::string();
  if (path.empty()) {
    EndWait();
    return;
  }
  CRecParam loaded;
  if (!loaded.Load(path)) {
    EndWait();
    // Nothing was set: the user learns why.
    pw::messageBox(RecordFileUnreadText(doc->GetDisplayName(), loaded.lastError), {}, pw::MB_OK | pw::MB_ICONWARNING,
                   this);
    return;
  }
  V5dKeepRecordFolder(path);
  if (!doc->IsCameraConnected() || !(doc->IsStateReady() || doc->IsStateView())) {
    EndWait();
    if (main) main->ShowStatusText(RecordSettingsNotReadyText(doc->GetDisplayName()));
    return;
  }
  if (main) {
    main->ShowMessageWindow(Fill(Text(kV5dStringSettingParameters, "Setting parameters to '%s' ..."), doc->GetDisplayName()));
  }
  // The record read above is the one applied (the file is not read again), and only to the
  // camera it names: the document's own record, shown while the camera is away, stays otherwise.
  int applied = CZeloV5Doc::kRejectedRecParam;
  if (doc->IsOwnRecParam(loaded)) {
    doc->RecParam() = loaded;
    applied = doc->ApplyRecParam(std::string());
  }
  RefreshCameraControls();
  RefreshMainImageInfo();
  EndWait();
  if (main) main->CloseMessageWindow();
  if (applied == 1 && main) main->ShowStatusText(RecordSettingsSetText(doc->GetDisplayName(), path));
  if (applied != 1 && applied != CZeloV5Doc::kRejectedRecParam) {
    // Some settings went to the camera, not all: the user learns which were not set.
    pw::messageBox(RecordSettingsNotAllSetText(doc->GetDisplayName(), path, doc->RecParam().unsetKeys), {},
                   pw::MB_OK | pw::MB_ICONWARNING, this);
  }
  if (applied == CZeloV5Doc::kRejectedRecParam) {
    // Nothing was set: the user learns which camera the file names.
    auto item = [&loaded](int index) {
      std::string text;
      loaded.GetItem(index, text);
      return text;
    };
    pw::messageBox(FormatText(Text(kV5dStringOtherCamera,
                                   "The recording parameter file is for another camera:\n%s (%s, %s, CID %s)\nNothing was set to %s.")
                                  .c_str(),
                              item(0).c_str(), item(4).c_str(), item(1).c_str(), item(2).c_str(),
                              doc->GetDisplayName().c_str()),
                   {}, pw::MB_OK | pw::MB_ICONWARNING, this);
  }
}

void CZeloV5ChildFrame::SaveRecordSettings() {
  CZeloV5Doc* doc = GetV5Doc();
  if (!doc) return;
  BeginWait();
  IZeloV5FrameMain* main = V5Main();
  const std::string path = main ? main->ChooseRecordSettingSaveFile(V5dRecordFolder()) : std::string();
  if (!path.empty()) {
    if (doc->StoreRecParam(path)) {
      V5dKeepRecordFolder(path);
    } else {
      pw::messageBox(FormatText(Text(kV5dStringWriteFailed, "The recording parameter file could not be written:\n%s").c_str(),
                                path.c_str()),
                     {}, pw::MB_OK | pw::MB_ICONERROR, this);
    }
  }
  EndWait();
}

}  // namespace pelmora
