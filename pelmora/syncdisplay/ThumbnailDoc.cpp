#include "pelmora/syncdisplay/ThumbnailDoc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>

#include "common/FrameTime.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/UiThread.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace pg = platform::gdi;

namespace {

constexpr int kStringTitle = 704;
constexpr int kStringNoImage = 566;
constexpr int kRecordedFileType = 7;
// A time that is no time: the ends of a range not yet set.
constexpr double kUnsetTime = std::numeric_limits<double>::quiet_NaN();

bool IsCameraType(int type) { return type == 6 || type == 1 || type == 5; }

// Frames whose block holds no frames are left out.
bool IsEmptyBlock(const SBIITEM& b) { return !b.IsRangeValid(); }

int32_t FloorToMultiple(int32_t value, int32_t step) {
  const int64_t q = value >= 0 ? value / step : -((-int64_t{value} + step - 1) / step);
  return static_cast<int32_t>(q * step);
}

AppOptions* Options() {
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

}  // namespace

ISyncDisplayCamera* CThumbnailDoc::CameraOf(CLuvexDoc* member) { return dynamic_cast<ISyncDisplayCamera*>(member); }

CThumbnailDoc::CThumbnailDoc(std::unique_ptr<ISyncPlayButtons> playButtons, std::shared_ptr<ISyncErrorLog> errorLog)
    : playButtons_(std::move(playButtons)), errorLog_(std::move(errorLog)) {
  frameDisplayMode = 1;
  if (AppOptions* options = Options()) {
    stretchMode_ = options->option.thumbImagePri != 0 ? pg::HALFTONE : pg::COLORONCOLOR;
  }
}

CThumbnailDoc::~CThumbnailDoc() {
  // The player calls into this document: it goes while the document is still whole.
  DestroyPlayThread();
  ReleaseShownLinks();
}

bool CThumbnailDoc::OnNewDocument() {
  // The framework's own preparation only: there is no recording to prepare.
  return CReticleCustomDoc::OnNewDocument();
}

void CThumbnailDoc::OnCloseDocument() {
  stopRequested.store(true);
  ReleaseShownLinks();
  CLuvexDoc::OnCloseDocument();
}

void CThumbnailDoc::ShowWaveList() {
  ReleaseShownLinks();
  std::vector<std::pair<IWaveLink*, std::uint32_t>> pairs;
  for (const auto& [doc, colour] : waveColours_) {
    IWaveLink* link = doc->GetWaveLink();
    if (!link || std::any_of(pairs.begin(), pairs.end(), [link](const auto& p) { return p.first == link; })) continue;
    pairs.emplace_back(link, colour);
  }
  CLuvexChildFrame* frame = GetViewFrame();
  if (pairs.empty() || !frame) return;
  // Held, a data set stays while the pane shows it, whichever member closes first.
  for (const auto& [link, colour] : pairs) {
    link->Attach(this);
    shownLinks_.push_back(link);
  }
  frame->AttachWaveListToPane(pairs);
}

void CThumbnailDoc::ReleaseShownLinks() {
  if (shownLinks_.empty()) return;
  // The pane lets go of the data sets before a link may delete its own.
  if (IWaveGraphPane* pane = GetWavePane()) pane->ShowLink(nullptr);
  for (IWaveLink* link : shownLinks_) link->Detach(this);
  shownLinks_.clear();
}

std::unique_ptr<CLuvexPlayThread> CThumbnailDoc::NewPlayThread() {
  return std::make_unique<CMultiPlayThread>("MultiPlayer", this, GetViewFrame());
}

// --- time axis ---

int32_t CThumbnailDoc::TimeToFrame(double ms, int rate) const {
  return SecondsToFrame(SBILIST{}, rate, ms / 1000.0);
}

double CThumbnailDoc::FrameToTime(int32_t frame, int rate) const { return FrameToSeconds(rate, frame) * 1000.0; }

int32_t CThumbnailDoc::TimeToFrameFloor(double ms) const {
  const int rate = GetRecordRate();
  int32_t frame = TimeToFrame(ms, rate);
  if (FrameToTime(frame, rate) > ms) --frame;
  return frame;
}

void CThumbnailDoc::SetRecordRate(int rate) {
  recordRate_.store(rate);
  SetFrameRate(rate);
}

// --- set-up ---

void CThumbnailDoc::SetGrid(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(1, rows);
}

void CThumbnailDoc::SetArea(const pg::RECT& area) { area_ = area; }

void CThumbnailDoc::Setup(CLuvexDoc* active, const std::vector<CLuvexDoc*>& documents) {
  SetTitle(LoadString(kStringTitle));
  if (!documents.empty()) {
    cellWidth_ = std::max(1, (area_.right - area_.left - columns_ - 1) / columns_);
    cellHeight_ = std::max(1, (area_.bottom - area_.top - rows_ - 1) / rows_);
  }
  members_.clear();
  waveColours_.clear();
  int activeIndex = -1;
  int activeRate = 0;
  FramePos activePos{};
  size_t next = 0;
  for (int r = 0; r < rows_ && next < documents.size(); ++r) {
    for (int c = 0; c < columns_ && next < documents.size(); ++c) {
      CLuvexDoc* d = documents[next++];
      if (!d) continue;
      // A member whose playback another source drives (its tick-master flag clear) stops and
      // loops no more; one playing by its own tick plays on.
      if (d->IsPlayActive() && !IsTickMaster(d)) {
        d->Stop();
        d->SetLoopPlaying(false);
      }
      Member m;
      m.doc = d;
      m.alive = d->aliveToken();
      m.cell.left = c * cellWidth_ + c + 1;
      m.cell.top = r * cellHeight_ + r + 1;
      m.cell.right = m.cell.left + cellWidth_;
      m.cell.bottom = m.cell.top + cellHeight_;
      m.start = d->GetCurrentPos();
      m.baseFrame = d->GetBlockBaseFrame(m.start.block);
      m.camera = IsCameraType(d->GetDocType());
      if (d == active) {
        activeIndex = static_cast<int>(members_.size());
        activeRate = d->GetFrameRate();
        activePos = d->GetCurrentPos();
      }
      if (d->HasWaveLink()) {
        const int index = static_cast<int>(waveColours_.size());
        waveColours_.emplace_back(d, waveColour ? waveColour(index) : pg::RGB(255, 0, 0));
      }
      members_.push_back(m);
    }
  }
  MergeBlockLists(true, activeIndex >= 0 ? activeRate : 0);
  DrawBackground();
  CreatePlaceholders();
  fileOpened = 1;
  ShowWaveList();

  if (activeIndex >= 0) {
    FramePos pos = activePos;
    const SBILIST& list = active->GetBlockList();
    if (list.kind == SBILIST::kBurst) {
      for (const SBIITEM& b : list.blocks) {
        if (IsEmptyBlock(b) || pos.frame < b.recStart || pos.frame > b.recEnd) continue;
        pos.block = b.blockNo;
        pos.frame -= b.recStart;
        break;
      }
    }
    const double t = FrameToTime(pos.frame, activeRate);
    const int32_t f = TimeToFrame(t, GetRecordRate());
    SetCurrentPos(FramePos{static_cast<int16_t>(pos.block - members_[activeIndex].blockOffset), f});
  } else {
    SetCurrentPos(GetCurrentPos());
  }
}

bool CThumbnailDoc::IsTickMaster(CLuvexDoc* doc) {
  if (ISyncDisplayCamera* camera = CameraOf(doc)) return camera->IsTickMaster();
  return doc->frameDriven.load() != 0;
}

bool CThumbnailDoc::IsCameraMemberReady(CLuvexDoc* doc) const {
  ISyncDisplayCamera* camera = CameraOf(doc);
  return camera && camera->GetStateString() == "READY" && !camera->IsPlaybackUnavailable();
}

void CThumbnailDoc::MergeBlockLists(bool syncRate, int rate) {
  struct Range {
    double start = kUnsetTime;
    double end = kUnsetTime;
    AbsTime time;
    bool IsSet() const { return !std::isnan(start); }
  };
  std::vector<Range> ranges;
  int e = rate;
  for (Member& m : members_) {
    if (!m.Alive()) continue;
    CLuvexDoc* d = m.doc;
    const int memberRate = d->GetFrameRate();
    if (rate == 0) e = std::max(e, memberRate);
    // A camera document keeps no data-ready flag: its data is the recording of a READY camera.
    if (m.camera ? !IsCameraMemberReady(d) : !d->IsDataReady()) continue;
    if (d->HasNoImageData()) continue;
    const SBILIST list = d->GetBlockList();
    const bool running = list.kind == SBILIST::kBurst;
    size_t valid = 0;
    for (const SBIITEM& b : list.blocks) valid += IsEmptyBlock(b) ? 0 : 1;
    if (ranges.size() < valid) ranges.resize(valid);
    size_t k = 0;
    bool first = true;
    for (const SBIITEM& b : list.blocks) {
      if (IsEmptyBlock(b)) continue;
      if (first) {
        m.blockOffset = b.blockNo;
        first = false;
      }
      Range& range = ranges[k++];
      range.time = b.t0Time;
      int32_t start = b.recStart;
      int32_t end = b.recEnd;
      if (running) {
        end -= start;
        start = 0;
      }
      if (syncRate && memberRate != e && e > 0) {
        const int32_t step = static_cast<int32_t>(static_cast<double>(memberRate) / e + 0.5);
        if (step != 0) {
          start = FloorToMultiple(start, step);
          end = FloorToMultiple(end, step);
        }
      }
      const double ts = FrameToTime(start, memberRate);
      const double te = FrameToTime(end, memberRate);
      if (!range.IsSet()) {
        range.start = ts;
        range.end = te;
      } else {
        range.start = std::min(range.start, ts);
        range.end = std::max(range.end, te);
      }
    }
  }
  if (syncRate) {
    if (e == 0) e = 1000;
    SetRecordRate(e);
  } else {
    e = GetRecordRate();
  }

  SBILIST merged;
  merged.kind = ranges.size() > 1 ? SBILIST::kMultiTrigger : SBILIST::kSingle;
  for (size_t k = 0; k < ranges.size(); ++k) {
    if (!ranges[k].IsSet()) continue;
    SBIITEM item;
    item.blockNo = static_cast<int16_t>(k);
    item.recStart = TimeToFrame(ranges[k].start, e);
    item.recEnd = TimeToFrame(ranges[k].end, e);
    item.t0Time = ranges[k].time;
    merged.blocks.push_back(item);
  }
  merged.declaredCount = static_cast<int16_t>(merged.blocks.size());
  blockList = merged;
  if (merged.blocks.empty()) return;
  const SBIITEM& first = merged.blocks.front();
  const SBIITEM& last = merged.blocks.back();
  currentPos.store(FramePos{first.blockNo, first.recStart});
  SetFirstPos(FramePos{first.blockNo, first.recStart});
  SetLastPos(FramePos{last.blockNo, last.recEnd});
  SetRangeStart(FramePos{first.blockNo, first.recStart});
  SetRangeEnd(FramePos{last.blockNo, last.recEnd});
  ShowBlockList(merged);
}

void CThumbnailDoc::RefreshRange() {
  MergeBlockLists(false, 0);
  for (Member& m : members_) {
    if (!m.Alive() || m.camera) continue;
    const int32_t base = m.doc->GetBlockBaseFrame(m.start.block);
    m.start.frame += base - m.baseFrame;
    m.baseFrame = base;
  }
  CDocManager* manager = CDocManager::Get();
  CMainFrame* frame = manager ? MainFrameOf(*manager) : nullptr;
  if (frame) {
    frame->SetSliderBlocks(blockList.kind, blockList);
    frame->SetSliderRange(GetFirstPos().block, GetFirstPos().frame, GetLastPos().block, GetLastPos().frame);
    frame->SetSliderSubRange(GetRangeStart().block, GetRangeStart().frame);
    frame->SetSliderPos(GetCurrentPos().block, GetCurrentPos().frame);
  }
  // The waveforms' zeros moved with the frames: their cursors go to the shown position again.
  SetWaveTime(FrameToTime(GetCurrentPos().frame, GetRecordRate()));
}

// --- moving ---

const FramePos* CThumbnailDoc::StoreForPlayer(const FramePos& pos) {
  std::lock_guard guard(slotLock_);
  FramePos* slot = &slots_[nextSlot_++ % std::size(slots_)];
  *slot = pos;
  return slot;
}

int CThumbnailDoc::SetCurrentPos(const FramePos& pos) {
  {
    std::lock_guard guard(pendingLock_);
    pending_ = pos;
  }
  if (busy.load()) return 0;
  if (IsPlayActive()) {
    const int r = CLuvexDoc::SetCurrentPos(pos);
    if (CLuvexPlayThread* player = PlayThread()) {
      player->Post(kMsgTick, "CThumbnailDoc", const_cast<FramePos*>(StoreForPlayer(pos)));
    }
    return r;
  }
  const double t = FrameToTime(pos.frame, GetRecordRate());
  // A member may pump messages while it moves: no play click may start meanwhile.
  struct ButtonLock {
    ISyncPlayButtons& buttons;
    explicit ButtonLock(ISyncPlayButtons& b) : buttons(b) { buttons.Lock(); }
    ~ButtonLock() { buttons.Unlock(); }
  } lock(*playButtons_);
  const bool shown = ShowAtTime(pos, t);
  FramePos pending;
  {
    std::lock_guard guard(pendingLock_);
    pending = pending_;
  }
  if (pending != pos) {
    // A newer request arrived while the members moved: ask for it again.
    PostToUi(aliveToken(), [this, pending] {
      if (askPosition) askPosition(pending);
      else SetCurrentPos(pending);
    });
  } else if (shown) {
    RefreshFrame();
  }
  return 0;
}

void CThumbnailDoc::ReadFrameAt(const FramePos& pos) { CLuvexDoc::SetCurrentPos(pos); }

int CThumbnailDoc::Seek(const FramePos& pos) {
  if (busy.load()) return 0;
  if (IsPlayActive()) {
    CLuvexDoc::SetCurrentPos(pos);
    if (CLuvexPlayThread* player = PlayThread()) {
      player->Post(kMsgTick, "CThumbnailDoc", const_cast<FramePos*>(StoreForPlayer(pos)));
    }
    return 0;
  }
  const bool shown = ShowAtTime(pos, FrameToTime(pos.frame, GetRecordRate()));
  if (shown) RefreshFrame();
  return shown ? 1 : 0;
}

void CThumbnailDoc::RefreshFrame() {
  if (CLuvexChildFrame* frame = GetViewFrame()) frame->RefreshDocumentDisplay(this);
}

bool CThumbnailDoc::ShowAtTime(const FramePos& pos, double timeMs) {
  busy.store(true);
  BeginFrameAccess(pos, timeMs);
  bool result = true;
  try {
    for (const Member& m : members_) {
      if (!m.Alive()) continue;
      CLuvexDoc* d = m.doc;
      const int16_t block = static_cast<int16_t>(pos.block + m.blockOffset);
      const int rate = d->GetFrameRate();
      // The sync display's own conversion: the time is one of the sync block, counted from the
      // member block's start, whatever the member's own block list counts its frames from.
      int32_t frame = TimeToFrame(timeMs, rate);
      FramePos used{block, frame};
      d->BeginFrameAccess(used, timeMs);
      bool outOfRange = false;
      bool inRange = false;
      try {
        if (!d->HasNoImageData()) {
          const SBIITEM* item = d->GetBlockList().FindBlock(block);
          if (!item) {
            outOfRange = true;
          } else {
            int32_t start = item->recStart;
            int32_t end = item->recEnd;
            if (d->GetBlockList().kind == SBILIST::kBurst) {
              // A burst's blocks are timed from their own first frame (as the merged block list
              // has them), every block, the first too: the frame is the block's own.
              const int32_t first = start;
              inRange = timeMs >= FrameToTime(0, rate) && timeMs <= FrameToTime(end - first, rate);
              frame += first;
            } else {
              inRange = timeMs >= FrameToTime(start, rate) && timeMs <= FrameToTime(end, rate);
            }
            used.frame = frame;
            outOfRange = !inRange;
          }
        }
        ISyncDisplayCamera* camera = m.camera ? CameraOf(d) : nullptr;
        if (camera) {
          ShowCameraMember(m, *camera, inRange ? &used : nullptr, outOfRange);
        } else {
          if (inRange) d->ReadFrameAt(used);
          if (!stopRequested.load()) DrawCell(m, outOfRange);
        }
      } catch (...) {
        d->EndFrameAccess(used, timeMs);
        throw;
      }
      d->EndFrameAccess(used, timeMs);
      if (stopRequested.load()) {
        result = false;
        break;
      }
    }
    ReadFrameAt(pos);
  } catch (const std::exception& e) {
    ulvo::DebugOutput("CThumbnailDoc::ShowAtTime: %s\n", e.what());
    result = false;
  } catch (...) {
    result = false;
  }
  EndFrameAccess(pos, timeMs);
  PublishComposite();
  busy.store(false);
  return result;
}

void CThumbnailDoc::ShowCameraMember(const Member& m, ISyncDisplayCamera& camera, const FramePos* frame,
                                     bool outOfRange) {
  // A camera reads its frame by showing it as its live image, with waits that run the event
  // loop: on the user-interface thread, also when the player moves the members.
  std::exception_ptr failure;
  SendToUi([&] {
    ++cameraStepDepth_;
    try {
      bool shown = !outOfRange;
      if (frame && camera.ShowRecordedFrame(*frame) == 0) {
        // Its picture is still that of the frame before: it must not pass for this one. A run
        // of such frames (a camera gone while playing) is reported once.
        shown = false;
        if (!m.notShown) {
          errorLog_->Write(FormatText("%s: the camera did not show frame %d of block %d; its cell shows the placeholder",
                                      m.doc->GetDisplayName().c_str(), static_cast<int>(frame->frame),
                                      static_cast<int>(frame->block)));
        }
        m.notShown = true;
      } else if (frame) {
        m.notShown = false;
      }
      if (!stopRequested.load()) {
        camera.SetPkvdLive(true, true);
        DrawCell(m, !shown);
        camera.SetPkvdLive(false, true);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    --cameraStepDepth_;
  });
  if (failure) std::rethrow_exception(failure);
}

void CThumbnailDoc::Stop() {
  // A stop asked for while a camera member waits for its picture (the wait runs the event loop)
  // would wait for the player, which waits for that picture: it is made once the wait is over.
  if (cameraStepDepth_ > 0) {
    PostToUi(aliveToken(), [this] { Stop(); });
    return;
  }
  CLuvexDoc::Stop();
}

void CThumbnailDoc::RestoreMemberPositions(CLuvexDoc* restore) {
  for (const Member& m : members_) {
    if (!m.Alive()) continue;
    try {
      if (m.doc == restore) {
        m.doc->SetCurrentPos(m.doc->GetCurrentPos());
      } else if (!m.camera || IsCameraMemberReady(m.doc)) {
        m.doc->SetCurrentPos(m.start);
      }
    } catch (const std::exception& e) {
      // The member stays where the sync display left it; the others are put back.
      ulvo::DebugOutput("CThumbnailDoc::RestoreMemberPositions: %s\n", e.what());
    }
  }
}

void CThumbnailDoc::OnBeforePlay() {
  for (const Member& m : members_) {
    if (m.Alive()) m.doc->OnBeforePlay();
  }
}

void CThumbnailDoc::OnPlayStopped() {
  for (const Member& m : members_) {
    if (m.Alive()) m.doc->OnPlayStopped();
  }
}

void CThumbnailDoc::SetWaveTime(double t) {
  for (const auto& [doc, colour] : waveColours_) {
    if (const Member* m = Find(doc); m && m->Alive()) m->doc->SetWaveTime(t);
  }
}

void CThumbnailDoc::ClearWaveTime() {
  for (const auto& [doc, colour] : waveColours_) {
    if (const Member* m = Find(doc); m && m->Alive()) m->doc->ClearWaveTime();
  }
}

// --- drawing ---

void CThumbnailDoc::DrawBackground() {
  const int width = std::max(1, area_.right - area_.left);
  const int height = std::max(1, area_.bottom - area_.top);
  pg::BitmapPtr canvas = pg::CreateCompatibleBitmap(width, height);
  if (!canvas) return;
  {
    pg::DC dc;
    dc.SelectObject(canvas.get());
    dc.FillSolidRect(pg::RECT{0, 0, width, height}, kBackground);
    const pg::Brush black = pg::CreateSolidBrush(pg::RGB(0, 0, 0));
    for (const Member& m : members_) {
      dc.FrameRect(pg::RECT{m.cell.left - 1, m.cell.top - 1, m.cell.right + 1, m.cell.bottom + 1}, black);
    }
    dc.Flush();
    dc.SelectObject(static_cast<pg::Bitmap*>(nullptr));
  }
  {
    std::lock_guard guard(canvasLock_);
    canvas_ = std::move(canvas);
  }
  PublishComposite();
}

void CThumbnailDoc::CreatePlaceholders() {
  // A diagonal lattice stands where a member has no frame at the common time.
  const pg::Brush pattern = pg::CreateHatchBrush(pg::HS_DIAGCROSS, pg::RGB(128, 128, 128));
  auto make = [&pattern](int width, int height) {
    pg::BitmapPtr bitmap = pg::CreateCompatibleBitmap(width, height);
    pg::DC dc;
    dc.SelectObject(bitmap.get());
    dc.FillSolidRect(pg::RECT{0, 0, width, height}, pg::RGB(224, 224, 224));
    dc.SetBkMode(pg::TRANSPARENT);
    dc.FillRect(pg::RECT{0, 0, width, height}, pattern);
    dc.Flush();
    dc.SelectObject(static_cast<pg::Bitmap*>(nullptr));
    return bitmap;
  };
  placeholderWide_ = make(kPlaceholderLong, kPlaceholderShort);
  placeholderTall_ = make(kPlaceholderShort, kPlaceholderLong);
}

pg::BitmapPtr CThumbnailDoc::MakeThumbnail(int width, int height, const pg::Bitmap* source,
                                           const std::string& label, bool hasColour,
                                           pg::COLORREF colour) const {
  pg::BitmapPtr thumbnail = pg::CreateCompatibleBitmap(std::max(1, width), std::max(1, height));
  if (!thumbnail) return nullptr;
  pg::DC dc;
  dc.SelectObject(thumbnail.get());
  dc.FillSolidRect(pg::RECT{0, 0, width, height}, kBackground);
  dc.SetBkColor(pg::RGB(255, 255, 255));
  if (source && source->width() > 0 && source->height() > 0) {
    const int sw = source->width();
    const int sh = source->height();
    const float scale = std::min(static_cast<float>(width) / sw, static_cast<float>(height) / sh);
    const int w = static_cast<int>(sw * scale);
    const int h = static_cast<int>(sh * scale);
    // The source is read from its pixels: it may be shown by its own window at the same time.
    const pg::Dib& dib = source->dib();
    std::vector<uint8_t> info(sizeof(pg::BITMAPINFOHEADER) + sizeof(pg::RGBQUAD) * std::max<size_t>(1, dib.palette().size()));
    std::memcpy(info.data(), &dib.header(), sizeof(pg::BITMAPINFOHEADER));
    if (!dib.palette().empty()) {
      std::memcpy(info.data() + sizeof(pg::BITMAPINFOHEADER), dib.palette().data(),
                  dib.palette().size() * sizeof(pg::RGBQUAD));
    }
    dc.SetStretchBltMode(stretchMode_);
    dc.StretchDIBits((width - w) / 2, (height - h) / 2, w, h, 0, 0, sw, sh, dib.bits(),
                     reinterpret_cast<const pg::BITMAPINFO*>(info.data()), pg::DIB_RGB_COLORS, pg::SRCCOPY);
  } else {
    const int previous = dc.SetBkMode(pg::TRANSPARENT);
    pg::RECT all{0, 0, width, height};
    dc.DrawText(LoadString(kStringNoImage), all, pg::DT_CENTER | pg::DT_VCENTER | pg::DT_SINGLELINE);
    dc.SetBkMode(previous);
  }
  dc.SetBkMode(pg::OPAQUE);
  pg::RECT bottom{0, 0, width, height};
  dc.DrawText(label, bottom, pg::DT_CENTER | pg::DT_BOTTOM | pg::DT_SINGLELINE);
  if (hasColour && NeedsWaveColours()) {
    const pg::Pen pen = pg::CreatePen(pg::PS_SOLID, 4, colour);
    const pg::Pen* old = dc.SelectObject(&pen);
    const pg::POINT outline[] = {{0, 0}, {0, height - 1}, {width - 1, height - 1}, {width - 1, 0}, {0, 0}};
    dc.Polyline(outline, 5);
    dc.SelectObject(old);
  }
  dc.Flush();
  dc.SelectObject(static_cast<pg::Bitmap*>(nullptr));
  return thumbnail;
}

void CThumbnailDoc::DrawCell(const Member& m, bool outOfRange) {
  CLuvexDoc* d = m.doc;
  std::string name = d->GetDisplayName();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::string label = name + " [" + d->GetBaseName() + "]";
  std::shared_ptr<pg::Bitmap> frame;
  const pg::Bitmap* source = nullptr;
  if (d->HasNoImageData()) {
    source = nullptr;
  } else if (outOfRange) {
    const bool turned = d->GetDocType() == kRecordedFileType && d->rotationAngle != 0 && d->rotationAngle != 180;
    source = turned ? placeholderTall_.get() : placeholderWide_.get();
  } else {
    frame = d->GetFrameBitmapShared();
    source = frame.get();
  }
  pg::COLORREF colour = 0;
  const bool hasColour = GetWaveColour(d, &colour);
  pg::BitmapPtr thumbnail = MakeThumbnail(m.cell.right - m.cell.left, m.cell.bottom - m.cell.top, source, label,
                                          hasColour, colour);
  if (!thumbnail) return;
  std::lock_guard guard(canvasLock_);
  if (!canvas_) return;
  pg::DC to;
  pg::DC from;
  to.SelectObject(canvas_.get());
  from.SelectObject(thumbnail.get());
  to.BitBlt(m.cell.left, m.cell.top, thumbnail->width(), thumbnail->height(), &from, 0, 0, pg::SRCCOPY);
  to.Flush();
  from.SelectObject(static_cast<pg::Bitmap*>(nullptr));
  to.SelectObject(static_cast<pg::Bitmap*>(nullptr));
}

void CThumbnailDoc::DrawMember(CLuvexDoc* member, bool outOfRange) {
  if (const Member* m = Find(member); m && m->Alive()) DrawCell(*m, outOfRange);
}

void CThumbnailDoc::DrawTile(CLuvexDoc* member) {
  DrawMember(member, false);
  PublishComposite();
}

void CThumbnailDoc::PublishComposite() {
  pg::BitmapPtr copy;
  {
    std::lock_guard guard(canvasLock_);
    if (!canvas_) return;
    copy = std::make_unique<pg::Bitmap>(pg::Dib(canvas_->dib()));
  }
  SetFrameBitmap(std::move(copy));
}

// --- queries ---

const CThumbnailDoc::Member* CThumbnailDoc::Find(const CLuvexDoc* doc) const {
  for (const Member& m : members_) {
    if (m.doc == doc) return &m;
  }
  return nullptr;
}

CLuvexDoc* CThumbnailDoc::MemberAt(const pg::POINT& p) const {
  for (const Member& m : members_) {
    if (m.Alive() && p.x >= m.cell.left && p.x < m.cell.right && p.y >= m.cell.top && p.y < m.cell.bottom) {
      return m.doc;
    }
  }
  return nullptr;
}

bool CThumbnailDoc::GetMemberRect(const CLuvexDoc* member, pg::RECT* rect) const {
  const Member* m = Find(member);
  if (!m) return false;
  if (rect) *rect = m->cell;
  return true;
}

bool CThumbnailDoc::GetWaveColour(const CLuvexDoc* member, pg::COLORREF* colour) const {
  for (const auto& [doc, c] : waveColours_) {
    if (doc != member) continue;
    if (colour) *colour = c;
    return true;
  }
  return false;
}

bool CThumbnailDoc::NeedsWaveColours() const {
  return waveColours_.size() >= 2 || (waveColours_.size() == 1 && waveColours_.size() < members_.size());
}

bool CThumbnailDoc::CameraMembersReady() const {
  bool anyCamera = false;
  for (const Member& m : members_) {
    if (!m.camera || !m.Alive()) continue;
    anyCamera = true;
    ISyncDisplayCamera* camera = CameraOf(m.doc);
    if (camera && camera->GetStateString() == "READY") return true;
  }
  return !anyCamera;
}

std::vector<CLuvexDoc*> CThumbnailDoc::Members() const {
  std::vector<CLuvexDoc*> list;
  for (const Member& m : members_) {
    if (m.Alive()) list.push_back(m.doc);
  }
  return list;
}

std::vector<CLuvexDoc*> CThumbnailDoc::CameraMembers() const {
  std::vector<CLuvexDoc*> list;
  for (const Member& m : members_) {
    if (m.Alive() && m.camera) list.push_back(m.doc);
  }
  return list;
}

int16_t CThumbnailDoc::BlockOffset(const CLuvexDoc* member) const {
  const Member* m = Find(member);
  return m ? m->blockOffset : 0;
}

FramePos CThumbnailDoc::StartPosition(const CLuvexDoc* member) const {
  const Member* m = Find(member);
  return m ? m->start : FramePos{};
}

}  // namespace pelmora
