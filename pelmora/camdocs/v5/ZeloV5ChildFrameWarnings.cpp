// CZeloV5ChildFrame: the camera's errors and warnings and the parameter hooks.

#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameUtil.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameWarningText.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;
using namespace v5frame;

namespace {

constexpr int kV5wParamWarningDisplay = 1087;  // G_WARNING_DISP

}  // namespace

// --- errors ---

void CZeloV5ChildFrame::ShowCameraErrors(const std::string& title) {
  std::string text = title.substr(0, title.find('\n')) + "\n";
  for (const std::string& line : m_errorTexts) text += line + "\n";
  IDevFrameMain* main = V5DevMain();
  QWidget* owner = main && main->Window() ? main->Window() : this;
  pw::messageBox(text, title, pw::MB_OK | pw::MB_ICONERROR | pw::MB_TASKMODAL, owner);
  m_errorTexts.clear();
}

// --- warnings ---

void CZeloV5ChildFrame::OnCameraWarning(const std::string& text) { QueueCameraWarning(text); }

bool CZeloV5ChildFrame::IsWarningNumberEnabled(int number) {
  const int bit = WarningOptionBit(number);
  if (bit >= 0 && (V5Options().option.warningDisp & (1 << bit)) == 0) return false;
  CZeloV5Doc* doc = GetV5Doc();
  IZeloV5FrameBar* bar = V5Bar();
  if (!doc || !bar) return true;
  const int32_t flags = static_cast<int32_t>(std::strtol(doc->GetParamText(kV5wParamWarningDisplay).c_str(), nullptr, 10));
  return bar->IsWarningShown(number, flags);
}

bool CZeloV5ChildFrame::IsWarningEnabled(const std::string& line) {
  CameraWarningText warning;
  return ParseCameraWarning(line, warning) && IsWarningNumberEnabled(warning.number);
}

bool CZeloV5ChildFrame::FormatWarning(CDevCtlDoc* doc, const std::string& text, std::string& out) {
  CameraWarningText warning;
  if (!doc || !ParseCameraWarning(text, warning) || !IsWarningNumberEnabled(warning.number)) return false;
  out = "[" + doc->GetDisplayName() + "]" + warning.name + "," + warning.value + "\n";
  return true;
}

std::string CZeloV5ChildFrame::FormatWarningLine(const std::string& line) {
  std::string out;
  return FormatWarning(GetV5Doc(), line, out) ? out : std::string();
}

// --- parameter hooks ---

void CZeloV5ChildFrame::RegisterParamHandlers() {
  CDevCtrlChildFrame::RegisterParamHandlers();
  CParamHookMap& map = *m_pParamHooks;
  auto v5 = [](CDevCtlDoc* doc) { return dynamic_cast<CZeloV5Doc*>(doc); };
  auto quick = [this](std::initializer_list<int> ids) {
    std::vector<int> list(ids);
    return [this, list](CDevCtlDoc*) {
      for (int id : list) UpdateQuickSelect(id);
      return 1;
    };
  };
  auto reread = [v5](void (*step)(CZeloV5Doc&)) {
    return [v5, step](CDevCtlDoc* doc) {
      if (CZeloV5Doc* d = v5(doc)) step(*d);
      return 1;
    };
  };
  for (uint16_t id : {uint16_t{3055}, uint16_t{2055}}) map.Insert(id, nullptr, quick({1570}));
  map.Insert(1070, [this, v5](CDevCtlDoc* doc) {
    if (CZeloV5Doc* d = v5(doc)) d->RefreshChipSelection();
    RefreshSplitLayout();
    return 1;
  }, [](CDevCtlDoc* doc) {
    doc->UpdateAllViews(nullptr);
    return 1;
  });
  map.Insert(1564, reread([](CZeloV5Doc& d) { d.RefreshPoInfo(); }), nullptr);
  map.Insert(1100, [v5](CDevCtlDoc* doc) {
    if (CZeloV5Doc* d = v5(doc)) d->RefreshCamInfo();
    if (IZeloV5FrameBar* bar = V5Bar()) bar->RefreshCameraInfo();
    return 1;
  }, nullptr);
  map.Insert(2062, reread([](CZeloV5Doc& d) { d.UpdateAEAreaDialog(); }), nullptr);
  auto aePost = quick({1780, 1927, 1567});
  map.Insert(2052, reread([](CZeloV5Doc& d) { d.m_aeSetting.Parse(d.GetRecAutoExposureText()); }), aePost);
  map.Insert(3052, nullptr, aePost);
  auto imageTriggerPost = quick({1927, 1567});
  map.Insert(2063, reread([](CZeloV5Doc& d) { d.m_imageTrigger.Parse(d.GetImageTriggerText()); }), imageTriggerPost);
  map.Insert(3063, nullptr, imageTriggerPost);
  map.Insert(1543, [v5](CDevCtlDoc* doc) {
    CZeloV5Doc* d = v5(doc);
    if (!d) return 1;
    d->GetLockText(true);
    // The list icon shows the lock: a new icon is kept, and the list row and the main frame's
    // panels follow it.
    IZeloV5FrameBar* bar = V5Bar();
    if (!bar) return 1;
    const int icon = bar->EvaluateDocState(d);
    if (icon == d->m_nStatusCode) return 1;
    d->m_nStatusCode = icon;
    bar->UpdateDocumentState(d);
    if (IZeloV5FrameMain* main = V5Main()) main->RefreshPanels(d);
    return 1;
  }, nullptr);
  map.Insert(1538, [](CDevCtlDoc* doc) {
    if (IZeloV5FrameBar* bar = V5Bar()) {
      const uintptr_t wParam = (static_cast<uintptr_t>(doc->GetCurrentSegment() & 0xFFFF) << 16) | doc->m_nNode;
      bar->PostRefreshRequest(wParam, 6);
    }
    return 1;
  }, nullptr);
  map.Insert(1088, reread([](CZeloV5Doc& d) { d.m_strVideoMag = d.GetVideoMagText(); }), nullptr);
  auto estPost = [this](CDevCtlDoc*) {
    RefreshMainImageInfo();
    return 1;
  };
  map.Insert(2036, reread([](CZeloV5Doc& d) { d.GetESTParam(); }), estPost);
  map.Insert(3036, nullptr, estPost);
  for (uint16_t id : {uint16_t{2053}, uint16_t{3053}}) map.Insert(id, nullptr, quick({1569}));
  for (uint16_t id : {uint16_t{2061}, uint16_t{3061}}) map.Insert(id, nullptr, quick({1571}));
  map.Insert(3001, nullptr, [v5](CDevCtlDoc* doc) {
    CZeloV5Doc* d = v5(doc);
    if (!d) return 1;
    const FramePos pos = d->GetCurrentCameraPos();
    d->ApplyPendingReticle();
    // With the live display on, the live images carry the position; with it off the camera's
    // current frame is shown.
    if (!V5Options().liveDisplay) d->ShowPositionInBar(pos);
    return 1;
  });
}

}  // namespace pelmora
