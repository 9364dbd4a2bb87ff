#include "pelmora/docview/LuvexDoc.h"

#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/FrameTime.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/FrameServices.h"
#include "pelmora/shell/MenuResources.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace pw = platform::window;
namespace gdi = platform::gdi;

namespace {

constexpr int kStringMissingFile = 674;
constexpr int kNoImageWidth = 640;
constexpr int kNoImageHeight = 480;

std::string FormatSignedMs(const TimeOffset& o) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%03d", o.sign == '-' ? "-" : "",
                static_cast<long long>(o.seconds), o.milliseconds);
  return buffer;
}

}  // namespace

CLuvexDoc::CLuvexDoc() {
  // File Close, the only command of the document itself.
  OnCommand(kCommandFileClose, [this](int) { OnFileClose(); });
  if (AppOptions* options = DocOptions()) {
    frameDisplayMode = options->option.frameDisp == 1 ? 1 : 0;
    const auto& c = options->conversion;
    conversionSettings.codec = std::to_string(c.fcc);
    conversionSettings.quality = c.quality;
    conversionSettings.keyFrame = c.compKeyFrm;
    conversionSettings.bps = c.compBps;
    conversionSettings.codecText2 = c.compState;
    conversionSettings.codecText3 = c.compStr;
    conversionSettings.applyMjpeg = c.applyMjpeg;
    conversionSettings.applyAvi2 = c.applyAvi2;
    siFontSizeType = c.siFontSizeType;
  }
  // Window, window, window text, highlight, window; the second five keep the defaults.
  const COLORREF system[5] = {0xFFFFFF, 0xFFFFFF, 0x000000, 0xD77800, 0xFFFFFF};
  for (int i = 0; i < 10; ++i) listColors[i] = system[i % 5];
}

CLuvexDoc::~CLuvexDoc() {
  alive_.reset();
  eventMarks.clear();
  DestroyPlayThread();
  DetachWaveLink();
  DeleteFrameBitmap();
}

// --- views and frames ---

CLuvexView* CLuvexDoc::GetLuvexView() const {
  for (CView* view : Views()) {
    if (auto* luvex = dynamic_cast<CLuvexView*>(view)) return luvex;
  }
  return nullptr;
}

CLuvexChildFrame* CLuvexDoc::GetViewFrame() const {
  CLuvexView* view = GetLuvexView();
  return view ? dynamic_cast<CLuvexChildFrame*>(FrameOfView(view)) : nullptr;
}

void CLuvexDoc::DetachFrame(CLuvexChildFrame* frame) {
  if (playThread_ && playThread_->Frame() == frame) playThread_->SetFrame(nullptr);
}

// --- the frame bitmap ---

void CLuvexDoc::DeleteFrameBitmap() {
  std::lock_guard lock(bitmapLock_);
  frameBitmap_.reset();
}

void CLuvexDoc::SetFrameBitmap(gdi::BitmapPtr bitmap) {
  std::shared_ptr<gdi::Bitmap> shared(std::move(bitmap));
  std::lock_guard lock(bitmapLock_);
  frameBitmap_ = std::move(shared);
}

gdi::HBITMAP CLuvexDoc::GetFrameBitmap() const {
  std::lock_guard lock(bitmapLock_);
  return frameBitmap_.get();
}

std::shared_ptr<gdi::Bitmap> CLuvexDoc::GetFrameBitmapShared() const {
  std::lock_guard lock(bitmapLock_);
  return frameBitmap_;
}

bool CLuvexDoc::GetImageSize(int* w, int* h) const {
  auto bitmap = GetFrameBitmapShared();
  int width = 0, height = 0;
  if (!ulvo::GetBitmapSize(bitmap.get(), width, height)) return false;
  if (w) *w = width;
  if (h) *h = height;
  return true;
}

int CLuvexDoc::GetFrameByteSize() const {
  int w = 0, h = 0;
  if (!GetImageSize(&w, &h)) return 0;
  return w * h * 3;
}

void CLuvexDoc::MakeNoImageBitmap() {
  auto bitmap = GetFrameBitmapShared();
  gdi::BitmapPtr made;
  gdi::Bitmap* target = bitmap.get();
  int w = 0, h = 0;
  if (!ulvo::GetBitmapSize(target, w, h)) {
    void* bits = nullptr;
    made = ulvo::CreateDibSection(nullptr, kNoImageWidth, kNoImageHeight, 24, &bits);
    if (!made) return;
    target = made.get();
    w = kNoImageWidth;
    h = kNoImageHeight;
  }
  // The "no image" pattern: a grey cross-hatch over a light ground.
  {
    gdi::DC dc;
    dc.SelectObject(target);
    dc.FillRect(gdi::RECT{0, 0, w, h}, gdi::CreateSolidBrush(gdi::RGB(192, 192, 192)));
    dc.FillRect(gdi::RECT{0, 0, w, h}, gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, gdi::RGB(128, 128, 128)));
    dc.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  }
  if (made) SetFrameBitmap(std::move(made));
}

// --- display mode, names, times ---

void CLuvexDoc::SetFrameDisplayMode(int mode) {
  frameDisplayMode = mode;
  if (AppOptions* options = DocOptions()) options->option.frameDisp = mode == 1 ? 1 : 0;
}

void CLuvexDoc::SetSuperimposeFontSize(int type) {
  siFontSizeType = type;
  if (AppOptions* options = DocOptions()) options->conversion.siFontSizeType = type;
}

void CLuvexDoc::GetItemName(std::string* out) const {
  std::string title;
  GetFileTitle(title);
  *out = title.empty() ? GetTitle() : title;
}

void CLuvexDoc::ReportMissingFile(const std::string& path) {
  pw::messageBox(FormatText(LoadString(kStringMissingFile).c_str(), path.c_str()), LoadString(120),
                 pw::MB_OK | pw::MB_ICONWARNING);
}

void CLuvexDoc::GetPositionTimeText(const FramePos& pos, int rate, std::string& out) const {
  out.clear();
  if (!blockList.HasBlocks()) return;
  TimeOffset o;
  if (blockList.kind == SBILIST::kMultiTrigger) {
    o = blockList.FrameToBlockOffset(rate, pos.block, pos.frame);
  } else if (blockList.kind == SBILIST::kBurst) {
    o = blockList.FrameToOffset(rate, pos.frame);
  } else {
    o = TimeOffset(rate, pos.frame, 1);
  }
  out = FormatSignedMs(o);
}

void CLuvexDoc::FormatFrameTime(const FramePos* pos, int rate, std::string* out) const {
  GetPositionTimeText(*pos, rate, *out);
}

void CLuvexDoc::GetCurrentBlockTimeText(std::string& out) const {
  const int block = blockList.kind == SBILIST::kMultiTrigger ? GetCurrentPos().block : 0;
  out = GetBlockTimeText(block);
}

void CLuvexDoc::GetRecordDateTime(std::string* out) const { GetCurrentBlockTimeText(*out); }

int32_t CLuvexDoc::TimeToFrame(double ms, int rate) const {
  return SecondsToFrame(blockList, rate, ms / 1000.0);
}

double CLuvexDoc::FrameToTime(int32_t frame, int rate) const {
  return FrameToSecondsInList(blockList, rate, frame) * 1000.0;
}

int32_t CLuvexDoc::TimeToFrameFloor(double ms) const {
  int32_t frame = TimeToFrame(ms, GetFrameRate());
  const TimeOffset o(GetFrameRate(), frame, 1);
  if (o.ToMilliseconds() > ms) --frame;
  return frame;
}

double CLuvexDoc::PositionTime(const FramePos& pos) const {
  const double t = FrameToTime(pos.frame, GetFrameRate());
  return GetDocType() == 9 ? t * 1000.0 : t;
}

// --- positions ---

int CLuvexDoc::SetCurrentPos(const FramePos& pos) {
  const FramePos before = currentPos.load();
  currentPos.store(pos);
  if (before != pos && PointData() && PointList()) {
    if (IsUiThread()) {
      RefreshPointList();
    } else {
      // The playback thread holds the frame lock here: the point list follows asynchronously.
      PostToUi(aliveToken(), [this] { RefreshPointList(); });
    }
  }
  return 1;
}

void CLuvexDoc::SetExposureDisplay(int mode) {
  exposureDisplay = mode;
  SetCurrentPos(GetCurrentPos());
  UpdateAllViews(nullptr);
}

void CLuvexDoc::SetExposureDisplayAll(int mode) {
  if (CDocManager* manager = CDocManager::Get()) {
    for (CLuvexDoc* doc : manager->AllDocuments()) doc->SetExposureDisplay(mode);
  }
}

void CLuvexDoc::RefreshAtCurrentPos(int argument) {
  refreshArgument = argument;
  SetCurrentPos(GetCurrentPos());
}

void CLuvexDoc::RefreshAllDocuments(int argument) {
  if (CDocManager* manager = CDocManager::Get()) {
    for (CLuvexDoc* doc : manager->AllDocuments()) doc->RefreshAtCurrentPos(argument);
  }
}

std::unique_ptr<SBILIST> CLuvexDoc::GetBlockListCopy() const {
  auto copy = std::make_unique<SBILIST>();
  CopyBlockListTo(*copy);
  return copy;
}

void CLuvexDoc::SetBlockListFromText(int mode, const std::string& text) {
  blockList.Parse(mode, text, blockTextUnit);
}

// --- framework ---

bool CLuvexDoc::OnNewDocument() { return CReticleCustomDoc::OnNewDocument(); }

void CLuvexDoc::OnFileClose() {
  if (IFrameServices* frame = DocFrameServices()) frame->SetSystemCloseEnabled(true);
  if (SaveModified()) OnCloseDocument();
}

void CLuvexDoc::OnCloseDocument() {
  if (!DocFrameServices()) return;
  // The playback must not reach the windows that go away next.
  Stop();
  if (IsMeasuring()) {
    if (CLuvexChildFrame* frame = GetViewFrame()) frame->DropMeasurementDisplay(this);
  }
  ReleaseWaveLink();
  CReticleCustomDoc::OnCloseDocument();
}

std::unique_ptr<QMenu> CLuvexDoc::MakeContextMenu() {
  // Menu 185: one sub-menu per document family, chosen by the document; its commands go to the
  // document's window (its view, the document, its frame).
  CLuvexView* view = GetLuvexView();
  const MenuResource* resource = FindMenuResource(kMenuDocumentContext);
  const int index = GetContextMenuIndex();
  if (!view || !resource || index < 0 || index >= static_cast<int>(resource->popups.size())) return nullptr;
  CLuvexChildFrame* frame = GetViewFrame();
  QPointer<CLuvexChildFrame> target(frame);
  // The menu has no parent: a command of it may close the document and its view. A command
  // the window does not take goes on to the main frame and the application.
  std::unique_ptr<QMenu> menu(BuildPopupMenu(resource->popups[static_cast<size_t>(index)], nullptr,
                                             [target](int id) {
                                               if (!target) return;
                                               if (CDocManager* manager = CDocManager::Get())
                                                 manager->RouteCommandFrom(target.data(), id);
                                               else
                                                 target->OnCmdMsg(id, nullptr);
                                             }));
  // The document's positions are those of the sub-menu as it stands: grey them before the
  // document adjusts the menu, which may take entries out.
  std::vector<int> disabled;
  GetDisabledMenuItems(disabled);
  int position = 0;
  for (QAction* action : menu->actions()) {
    if (std::find(disabled.begin(), disabled.end(), position++) != disabled.end()) action->setEnabled(false);
  }
  PrepareContextMenu(menu.get());
  // As in the menu bar, a command that nobody along the window's route carries out is greyed.
  if (CDocManager* manager = CDocManager::Get()) {
    for (QAction* action : menu->findChildren<QAction*>()) {
      const QString name = action->objectName();
      if (!name.startsWith(QLatin1String("id"))) continue;
      if (!manager->IsCommandBoundFrom(frame, name.mid(2).toInt())) action->setEnabled(false);
    }
  }
  return menu;
}

void CLuvexDoc::ShowContextMenu(int left, int bottom) {
  std::unique_ptr<QMenu> menu = MakeContextMenu();
  if (!menu) return;
  menu->exec(GetLuvexView()->GetWidget()->mapToGlobal(QPoint(left, bottom)));
}

}  // namespace pelmora
