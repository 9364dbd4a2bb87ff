#include "pkvdconv/ConverterBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/image/Rgb24.h"
#include "pkvdconv/converters/ConverterFromBase.h"
#include "pkvdconv/converters/ConverterToBase.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/StringTableText.h"
#include "ulvolib/Utility/TextListUtil.h"
#include "ulvolib/Utility/WordList.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kHeader = gdi::kInfoHeaderSize;

uint32_t Stride24(int32_t width) { return static_cast<uint32_t>(gdi::dibStride(width, 24)); }

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

gdi::Font MakeTextFont() {
  const bool japanese = ulvo::LanguageFromLocale() == ulvo::kStringTableJapanese;
  // The face is left to fontconfig, which picks a sans-serif face covering the locale's script.
  return gdi::CreateFont(-12, 0, 0, 0, gdi::FW_NORMAL, false, false, false,
                         japanese ? gdi::SHIFTJIS_CHARSET : gdi::ANSI_CHARSET, 3, 2, 1, 0x22, "sans-serif");
}

}  // namespace

ConverterBase::ConverterBase(std::unique_ptr<ConverterFromBase> src, std::unique_ptr<ConverterToBase> dst)
    : source(std::move(src)), destination(std::move(dst)), textFont(MakeTextFont()) {}

ConverterBase::~ConverterBase() {
  try {
    RequestStop();
    Join();
    canvasDc_.reset();
    canvas_.reset();
    parameters.reset();
    source.reset();
    destination.reset();
  } catch (...) {
  }
}

// ---- state ----

void ConverterBase::SetState(int32_t s) { state_.store(s); }

bool ConverterBase::RequestStop() {
  if (!started_.load()) return false;
  int32_t running = kJobRunning;
  state_.compare_exchange_strong(running, kJobStopped);
  return true;
}

bool ConverterBase::Join() {
  std::lock_guard lock(joinLock_);
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
  return started_.load();
}

bool ConverterBase::IsIconType() const {
  switch (conversionType) {
    case 1: case 2: case 13: case 14: case 15: case 19: return true;
    default: return false;
  }
}

bool ConverterBase::IsDvType() const {
  return conversionType == 16 || conversionType == 17 || conversionType == 18 || conversionType == 20;
}

void ConverterBase::GetProgress(int32_t& first, int32_t& last, int32_t& current) const {
  first = destination->firstOutput;
  last = destination->lastOutput;
  current = destination->currentOutput.load();
}

// ---- parameters ----

bool ConverterBase::LoadParameters(const std::string& fcvPath) {
  if (!parameters) parameters = std::make_unique<CConvParam>();
  bool ok = parameters->Read(fcvPath);
  if (!ok && !EndsWith(fcvPath, ".fcv")) ok = parameters->Read(fcvPath + ".fcv");
  pelmora::CSpiParam spi;
  if (parameters->GetSpiParam(spi)) pelmora::SiRItemSet::SetCustomPattern(spi);
  return ok;
}

bool ConverterBase::SetParameters() {
  if (!parameters) return false;
  source->SetParameters(*parameters);
  destination->SetParameters(*parameters);
  return true;
}

// ---- preparation ----

bool ConverterBase::CutOutSelected() const { return parameters->cutSel != -1 && parameters->cutSel != 0; }

void ConverterBase::CutOutRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
  x = parameters->crectX;
  y = parameters->crectY;
  if (parameters->cutSel == 1) {
    w = kDvWidth;
    h = kDvHeight;
  } else {
    w = parameters->crectW;
    h = parameters->crectH;
  }
}

void ConverterBase::ApplyCutOut() {
  if (source->sourceType != kSourcePkvd || !CutOutSelected()) return;
  int32_t x, y, w, h;
  CutOutRect(x, y, w, h);
  const int scale = resizeMode == kResizeHalf ? 2 : resizeMode == kResizeQuarter ? 4 : 1;
  x = x * scale / 4 * 4;
  y = y * scale / 4 * 4;
  w = w * scale / 4 * 4;
  h = h * scale / 4 * 4;
  const int32_t W = source->width / 4 * 4, H = source->height / 4 * 4;
  // The rectangle is given on the output's orientation: back through the rotation, then the
  // mirrors, into the source's frame.
  int32_t sx = x, sy = y, sw = w, sh = h;
  switch (parameters->convertAngle) {
    case 90:
      sx = y;
      sy = H - x - w;
      sw = h;
      sh = w;
      break;
    case 180:
      sx = W - x - w;
      sy = H - y - h;
      break;
    case 270:
      sx = W - y - h;
      sy = x;
      sw = h;
      sh = w;
      break;
    default: break;
  }
  if (parameters->lrRevers) sx = W - sx - sw;
  if (parameters->tbRevers) sy = H - sy - sh;
  int32_t left = sx < 0 ? 0 : sx, top = sy < 0 ? 0 : sy;
  int32_t right = sx + sw - 1, bottom = sy + sh - 1;
  if (right > W - 1) right = W - 1;
  if (bottom > H - 1) bottom = H - 1;
  source->SetCutOut(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                    static_cast<int16_t>(bottom));
}

bool ConverterBase::MakeFrameMap(int32_t a, int32_t b, int32_t first, int32_t last, const std::vector<int32_t>& events,
                                 ConvFnoBlock& map) const {
  map.records.clear();
  if (a <= 0 || b <= 0) return false;
  const double r = static_cast<double>(b) / a;
  const int64_t from = static_cast<int64_t>(first * r - 1), to = static_cast<int64_t>(last * r + 1);
  size_t pending = 0;
  bool t0Seen = false;
  for (int64_t i = from; i <= to; ++i) {
    const double exact = static_cast<double>(i) * a / b;
    const int64_t k = static_cast<int64_t>(exact < 0 ? std::ceil(exact - 0.5) : std::floor(exact + 0.5));
    if (k < first || k > last) continue;
    ConvFno rec{static_cast<int32_t>(k), static_cast<int32_t>(i), 0, 0};
    if (i == 0) {
      rec.eventMark = 1;
    } else if (!t0Seen && i == source->frameOffset) {
      rec.t0Mark = 1;
      t0Seen = true;
    } else if (pending < events.size() && k >= events[pending]) {
      rec.eventMark = 1;
      ++pending;
    }
    map.records.push_back(rec);
  }
  return !map.records.empty();
}

std::string ConverterBase::RateText(int32_t rate) const {
  char text[32];
  if (rate >= 1000) {
    const int32_t h = (rate % 1000) / 100;
    if (h != 0)
      std::snprintf(text, sizeof text, "%ld.%dk", static_cast<long>(rate / 1000), h);
    else
      std::snprintf(text, sizeof text, "%ldk", static_cast<long>(rate / 1000));
  } else {
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(rate));
  }
  return text;
}

bool ConverterBase::Prepare() {
  CConvParam& p = *parameters;
  if (p.imageType != "BW" && p.imageType != "RGB" && p.imageType != "RAW2") return false;
  // The job counts frames from T0_OFFSET: job frame j reads the recording's frame j + T0_OFFSET.
  const int32_t t0 = p.t0Offset;
  const int32_t sourceFirst = source->firstFrame - t0, sourceLast = source->lastFrame - t0;
  int32_t low = sourceFirst, high = sourceLast;
  int32_t b = 0, e = 0;
  if (p.GetBeginFrame(b) && p.GetEndFrame(e)) {
    low = b;
    high = e;
  }
  if (p.bpc == 16) p.cutSel = -1;
  int16_t resize = 0;
  if (p.GetResizeSel(resize)) resizeMode = p.bpc == 16 ? int32_t{kResizeNone} : int32_t{resize};
  if (IsIconType()) {
    p.siType = 0;
    iconWidth = kIconWidth;
    iconHeight = kIconHeight;
    resizeMode = kResizeIcon;
    p.coverBmpFile.clear();
    low = high = 0;
  }
  if (IsDvType()) resizeMode = kResizeDv;
  source->frameOffset = source->sourceType == kSourcePkvd ? source->frameOffset : t0;
  ApplyCutOut();
  if (low < sourceFirst) low = sourceFirst;
  if (low > sourceLast) low = sourceLast;
  if (high < sourceFirst) high = sourceFirst;
  if (high > sourceLast) high = sourceLast;

  // One block over the recording's range.
  std::string when;
  if (source->recordTime.size() > 26) {
    for (size_t at : {2u, 5u, 8u, 11u, 14u, 17u}) when += source->recordTime.substr(at, 2);
    when += source->recordTime.substr(19, 8);
  }
  char range[64];
  std::snprintf(range, sizeof range, " %d..%d", sourceFirst, sourceLast);
  const bool usMode = GetAbsTimeMode(source->deviceName) == 1;
  blockList.Parse(0, "1/0 " + when + range, usMode);

  outputRate = p.frameRate > 0 && p.frameRate < source->frameRate ? p.frameRate : source->frameRate;
  ConvFnoBlock map;
  MakeFrameMap(source->frameRate, outputRate, sourceFirst, sourceLast, {}, map);
  if (!blockList.HasNoValidBlock() && !blockList.items.empty() && !map.records.empty()) {
    blockList.items[0].recStart = map.records.front().frame;
    blockList.items[0].recEnd = map.records.back().frame;
  }
  frameList = ConvFnoBlock{};
  SelectRange(map, low, high, frameList);
  if (frameList.records.empty()) return false;  // nothing to convert: the job is refused
  if (!blockList.items.empty()) {
    blockList.items[0].recStart = frameList.records.front().frame;
    blockList.items[0].recEnd = frameList.records.back().frame;
  }
  destination->SetOutputRange(frameList.records.front().frame, frameList.records.back().frame);
  destination->frameRate = outputRate;
  destination->shutter = source->shutter != 0 ? source->shutter : outputRate;

  // Output size.
  const int angle = p.convertAngle;
  const bool turned = angle == 90 || angle == 270;
  switch (CutOutSelected() ? p.cutSel : 0) {
    case 1: outputWidth = kDvWidth, outputHeight = kDvHeight; break;
    case 2: outputWidth = p.crectW, outputHeight = p.crectH; break;
    case 3: outputWidth = 320, outputHeight = 240; break;
    default:
      outputWidth = resizeMode == kResizeDv ? kDvWidth : source->width;
      outputHeight = resizeMode == kResizeDv ? kDvHeight : source->height;
      if (turned && resizeMode != kResizeDv) std::swap(outputWidth, outputHeight);
      break;
  }
  if (resizeMode == kResizeIcon) outputWidth = kIconWidth, outputHeight = kIconHeight;
  if (outputWidth <= 0 || outputHeight <= 0) return false;
  const uint64_t outputBytes = uint64_t{Stride24(outputWidth)} * static_cast<uint64_t>(outputHeight) + kHeader;
  destination->width = static_cast<uint16_t>(outputWidth);
  destination->height = static_cast<uint16_t>(outputHeight);
  destination->sourcePart = source->GetInfoText();

  if (p.bpc == 8) {
    PrepareDrawing();
    ComposeSuperimpose(frameList.records.front(), false);
  }

  uint64_t size = source->frameSize + (p.bpc == 16 ? kHeader : 0);
  if (outputBytes > size) size = outputBytes;
  if (IsIconType() && size < kIconBufferBytes) size = kIconBufferBytes;
  if (size > UINT32_MAX) return false;
  bufferSize = static_cast<uint32_t>(size);
  frameBuffer.assign(bufferSize, 0);
  if (p.bpc == 16) {
    gdi::BITMAPINFOHEADER h;
    h.biWidth = source->width;
    h.biHeight = source->height;
    h.biBitCount = static_cast<uint16_t>(p.bpc * p.chCount);
    h.biSizeImage = source->frameSize;
    std::memcpy(frameBuffer.data(), &h, sizeof h);
  } else {
    const uint64_t pixels = uint64_t{static_cast<uint32_t>(source->width)} * source->height * 3;
    uint64_t work = uint64_t{static_cast<uint32_t>(outputWidth)} * static_cast<uint32_t>(outputHeight) * 3;
    if (pixels > work) work = pixels;
    if (work < uint64_t{kIconWidth} * kIconHeight * 3) work = uint64_t{kIconWidth} * kIconHeight * 3;
    int32_t cx = 0, cy = 0, cw = 0, ch = 0;
    if (CutOutSelected()) CutOutRect(cx, cy, cw, ch);
    const uint64_t canvas = cw > 0 && ch > 0 ? uint64_t{static_cast<uint32_t>(cw)} * static_cast<uint32_t>(ch) * 3 : 0;
    if (canvas > work) work = canvas;
    workA_.assign(work, 0);
    workB_.assign(work, 0);
  }
  return true;
}

void ConverterBase::PrepareDrawing() {
  const CConvParam& p = *parameters;
  const bool colour = p.imageType != "BW";
  superimpose.ApplyColourScheme(colour);
  superimpose.pictureShown = p.spiImgSet;
  superimpose.pictureSizeMode = p.spiImgSize;
  superimpose.smallWidth = p.spiImgSWidth;
  superimpose.mediumWidth = p.spiImgMWidth;
  superimpose.largeWidth = p.spiImgLWidth;
  superimpose.pictureCorner = p.spiImgPosition;
  superimpose.pictureMargin = p.spiCornorPt;
  bool picture = false;
  if (p.spiImgSet && !p.spiImgFileName.empty()) picture = superimpose.LoadPicture(p.spiImgFileName, colour);
  const bool items = p.siType >= 1 && p.siType <= 3;
  const bool comment = p.siRecComment != 0 && p.siRecComment != -1;
  drawItems_ = items || picture || comment;
  canvasDc_.reset();
  canvas_.reset();
  if (!drawItems_ || resizeMode == kResizeIcon) {
    drawItems_ = false;
    return;
  }
  gdi::BITMAPINFOHEADER h;
  h.biWidth = outputWidth;
  h.biHeight = outputHeight;
  h.biBitCount = 24;
  canvas_ = gdi::CreateDIBSection(h, nullptr, nullptr);
  if (!canvas_) {
    drawItems_ = false;
    return;
  }
  canvasDc_ = std::make_unique<gdi::DC>();
  canvasDc_->SelectObject(canvas_.get());
  canvasDc_->SelectObject(&textFont);
}

void ConverterBase::ReleaseBuffer() {
  frameBuffer.clear();
  frameBuffer.shrink_to_fit();
  bufferSize = 0;
}

// ---- the worker ----

bool ConverterBase::Start() {
  destination->requestedClass = source->requestedClass;
  destination->usedClass = source->usedClass;
  if (started_.load()) return false;
  destination->BeginWrite();
  destination->currentOutput = destination->firstOutput;
  state_.store(kJobRunning);
  // Started before the worker runs: a stop asked for from its first frame on must be taken.
  started_.store(true);
  try {
    worker_ = std::thread([this] { Worker(); });
  } catch (const std::system_error& e) {
    started_.store(false);
    state_.store(kJobFailed);
    threadError = e.code().value();
    return false;
  }
  return true;
}

void ConverterBase::Worker() {
  size_t i = 0;
  const size_t count = frameList.records.size();
  while (state_.load() == kJobRunning && i < count) {
    const ConvFno entry = frameList.records[i];
    try {
      if (!(i == 0 && WriteCover(entry))) ConvertFrame(entry, false);
    } catch (...) {
      // A converter that throws ends the job as failed; nothing leaves the worker.
      int32_t running = kJobRunning;
      state_.compare_exchange_strong(running, kJobFailed);
    }
    ++i;
  }
  // The job is told done only once its output is whole under its own name; a stopped job keeps
  // the frames it wrote when its output closes whole, a failed one keeps nothing.
  if (const int32_t ended = state_.load(); ended == kJobRunning || ended == kJobStopped) {
    bool finished = false;
    try {
      finished = destination->Finish();
    } catch (...) {
      finished = false;
    }
    int32_t running = kJobRunning;
    state_.compare_exchange_strong(running, finished ? kJobDone : kJobFailed);
  }
  try {
    if (onWorkerEnd) onWorkerEnd(*this);
  } catch (...) {
  }
}

// ---- one frame ----

bool ConverterBase::ConvertFrame(const ConvFno& entry, bool) {
  int32_t frame = entry.position + parameters->t0Offset;
  uint32_t size = bufferSize;
  bool ok = source->ReadFrame(frame, frameBuffer.data(), size);
  if (ok && parameters->bpc == 8) ok = Reshape(entry);
  if (ok) ok = WriteBuffer(entry);
  if (!ok) {
    int32_t running = kJobRunning;
    state_.compare_exchange_strong(running, kJobFailed);
  }
  return ok;
}

bool ConverterBase::WriteBuffer(const ConvFno& entry) {
  gdi::BITMAPINFOHEADER h;
  std::memcpy(&h, frameBuffer.data(), sizeof h);
  uint64_t image = h.biSizeImage;
  if (image == 0 && h.biBitCount != 0)
    image = gdi::dibStride(h.biWidth, h.biBitCount) * static_cast<uint64_t>(h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
  const uint64_t size = kHeader + 4ull * gdi::colorTableEntries(h) + image;
  if (size > bufferSize) return false;
  return destination->WriteFrame(entry.frame, frameBuffer.data(), static_cast<uint32_t>(size));
}

bool ConverterBase::Reshape(const ConvFno& entry) {
  const CConvParam& p = *parameters;
  gdi::BITMAPINFOHEADER h;
  std::memcpy(&h, frameBuffer.data(), sizeof h);
  if (h.biBitCount != 24 || h.biCompression != gdi::BI_RGB || h.biWidth <= 0 || h.biHeight <= 0) {
    // Another depth: converted through a device-independent bitmap (rare; allocates).
    gdi::Dib dib;
    if (!gdi::Dib::fromPacked(frameBuffer.data(), bufferSize, dib)) return false;
    const std::vector<uint8_t> packed = dib.convertTo(24).toPacked();
    if (packed.size() > bufferSize) return false;
    std::memcpy(frameBuffer.data(), packed.data(), packed.size());
    std::memcpy(&h, frameBuffer.data(), sizeof h);
    if (h.biHeight <= 0) return false;
  }
  int32_t w = h.biWidth, ht = h.biHeight;
  if (uint64_t{Stride24(w)} * static_cast<uint64_t>(ht) + kHeader > bufferSize) return false;

  const bool cutSet = CutOutSelected();
  int32_t cx = 0, cy = 0, cw = 0, ch = 0;
  if (cutSet) CutOutRect(cx, cy, cw, ch);
  const bool cut = cutSet && resizeMode != kResizeIcon && cw > 0 && ch > 0 && source->sourceType != kSourcePkvd;
  const bool dv = resizeMode == kResizeDv;
  const bool reshape = dv || cut || p.tbRevers || p.lrRevers || p.convertAngle > 0 ||
                       resizeMode == kResizeIcon || cutSet;
  if (!reshape && !drawItems_) return true;  // the frame goes as it came

  const uint64_t need = uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(ht) * 3;
  if (need > workA_.size()) {
    workA_.resize(need);
    workB_.resize(need);
  }
  uint8_t* a = workA_.data();
  uint8_t* b = workB_.data();
  UnpackDibRows(a, frameBuffer.data() + kHeader, w, ht);
  if (dv) {
    StretchRgb24(b, kDvWidth, kDvHeight, a, w, ht);
    std::swap(a, b);
    w = kDvWidth, ht = kDvHeight;
  } else {
    if (cut) {
      const int32_t x = cx < 0 ? 0 : cx, y = cy < 0 ? 0 : cy;
      const int32_t rw = x >= w ? 0 : std::min(cw, w - x), rh = y >= ht ? 0 : std::min(ch, ht - y);
      if (rw > 0 && rh > 0 && (rw < w || rh < ht)) {
        // Picture rows count from the top; memory rows from the bottom.
        CropRgb24(b, a, w, ht, x, ht - y - rh, x + rw, ht - y);
        std::swap(a, b);
        w = rw, ht = rh;
      }
    }
    if (p.tbRevers) {
      FlipRgb24(b, a, w, ht);
      std::swap(a, b);
    }
    if (p.lrRevers) {
      MirrorRgb24(b, a, w, ht);
      std::swap(a, b);
    }
    if (p.convertAngle > 0) {
      // Rows lie bottom-up in memory, so the memory rotation runs the other way round.
      const int memoryAngle = p.convertAngle == 90 ? 270 : p.convertAngle == 270 ? 90 : p.convertAngle;
      if (RotateRgb24(b, a, memoryAngle, w, ht) == 0) {
        std::swap(a, b);
        if (p.convertAngle != 180) std::swap(w, ht);
      }
    }
    if (cutSet && (resizeMode == kResizeHalf || resizeMode == kResizeQuarter)) {
      const int32_t f = resizeMode == kResizeHalf ? 2 : 4;
      const int32_t nw = std::max(1, w / f), nh = std::max(1, ht / f);
      StretchRgb24(b, nw, nh, a, w, ht);
      std::swap(a, b);
      w = nw, ht = nh;
    }
    if (resizeMode == kResizeIcon) {
      const double s = std::min(static_cast<double>(kIconWidth) / w, static_cast<double>(kIconHeight) / ht);
      const int32_t sw = std::max(1, static_cast<int32_t>(w * s)), sh = std::max(1, static_cast<int32_t>(ht * s));
      StretchRgb24(b, sw, sh, a, w, ht);
      // The picture centred on a black icon; memory rows count from the bottom.
      FillRgb24(a, kIconWidth, kIconHeight, 0, 0, 0);
      BlitRgb24(a, kIconWidth, (kIconWidth - sw) / 2, kIconHeight - (kIconHeight - sh) / 2 - sh, b, sw, sh);
      w = kIconWidth, ht = kIconHeight;
    } else if (cutSet && cw > 0 && ch > 0 && (w < cw || ht < ch)) {
      const int32_t ox = cx < 0 ? -cx : 0, oy = cy < 0 ? -cy : 0;
      const int32_t pw = std::min(w, cw - std::min(ox, cw)), ph = std::min(ht, ch - std::min(oy, ch));
      if (uint64_t{static_cast<uint32_t>(cw)} * static_cast<uint32_t>(ch) * 3 > workB_.size()) return false;
      FillRgb24(b, cw, ch, 0, 0, 0);
      for (int32_t r = 0; r < ph; ++r)
        std::memcpy(b + (static_cast<size_t>(ch - oy - ph + r) * static_cast<size_t>(cw) + static_cast<size_t>(ox)) * 3,
                    a + static_cast<size_t>(ht - ph + r) * static_cast<size_t>(w) * 3, static_cast<size_t>(pw) * 3);
      std::swap(a, b);
      w = cw, ht = ch;
    }
  }

  const uint64_t out = uint64_t{Stride24(w)} * static_cast<uint64_t>(ht);
  if (out + kHeader > bufferSize) return false;
  h = gdi::BITMAPINFOHEADER{};
  h.biWidth = w;
  h.biHeight = ht;
  h.biBitCount = 24;
  h.biSizeImage = static_cast<uint32_t>(out);
  std::memcpy(frameBuffer.data(), &h, sizeof h);
  uint8_t* pixels = frameBuffer.data() + kHeader;
  if (drawItems_ && canvas_ && !dv) {
    if (canvas_->width() != w || canvas_->height() != ht) {
      canvasDc_.reset();
      gdi::BITMAPINFOHEADER ch24;
      ch24.biWidth = w;
      ch24.biHeight = ht;
      ch24.biBitCount = 24;
      canvas_ = gdi::CreateDIBSection(ch24, nullptr, nullptr);
      if (!canvas_) return false;
      canvasDc_ = std::make_unique<gdi::DC>();
      canvasDc_->SelectObject(canvas_.get());
      canvasDc_->SelectObject(&textFont);
    }
    PackDibRows(canvas_->bits(), a, w, ht);
    ComposeSuperimposeByValue(entry);
    superimpose.Draw(*canvasDc_, w, ht);
    std::memcpy(pixels, canvas_->bits(), out);
  } else {
    PackDibRows(pixels, a, w, ht);
  }
  return true;
}

bool ConverterBase::WriteCover(const ConvFno& entry) {
  const CConvParam& p = *parameters;
  if (p.coverBmpFile.empty() || Lower(source->extension) != "pkv") return false;
  const size_t slash = source->path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : source->path.substr(0, slash + 1);
  gdi::Dib dib;
  if (gdi::readBmpFile(folder + p.coverBmpFile, dib) != gdi::BmpStatus::Ok) return false;
  try {
    if (dib.bitCount() != 24 || !dib.isBottomUp()) dib = dib.convertTo(24);
  } catch (const std::exception&) {
    return false;
  }
  const std::vector<uint8_t> packed = dib.toPacked();
  if (packed.size() > bufferSize) return false;
  std::memcpy(frameBuffer.data(), packed.data(), packed.size());
  if (p.imageType == "BW") {
    const int32_t w = dib.width(), ht = dib.height();
    const uint32_t stride = Stride24(w);
    for (int32_t y = 0; y < ht; ++y) {
      uint8_t* row = frameBuffer.data() + kHeader + static_cast<size_t>(y) * stride;
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* px = row + 3 * static_cast<size_t>(x);
        const uint8_t g = static_cast<uint8_t>((px[2] * 19595u + px[1] * 38470u + px[0] * 7471u) / 65536u);
        px[0] = px[1] = px[2] = g;
      }
      std::memset(row + 3 * static_cast<size_t>(w), 0, stride - 3 * static_cast<size_t>(w));
    }
  }
  return WriteBuffer(entry);
}

// ---- superimposed texts ----

std::string ConverterBase::GetBurstBlockText() {
  std::vector<int> starts;
  bool first = true;
  for (const SBIITEM& item : blockList.items) {
    if (!item.IsRangeValid()) continue;
    if (first) {
      first = false;
      continue;
    }
    starts.push_back(item.recStart);
  }
  std::string text;
  ulvo::JoinNumbers(starts, ' ', text);
  return text;
}

std::string ConverterBase::GetEventFrameText() {
  if (source->triggerMode == 4) return GetBurstBlockText();
  const ulvo::cmdarg words(source->eventFrameText);
  std::string text;
  for (size_t i = 0; i < words.words.size(); ++i) {
    if (i == 0 && std::strtol(words.words[0].c_str(), nullptr, 10) == source->firstFrame) continue;
    if (!text.empty()) text += ' ';
    text += words.words[i];
  }
  return text;
}

void ConverterBase::ComposeSuperimpose(const ConvFno& entry, bool frameOnly) {
  const CConvParam& p = *parameters;
  pelmora::SiRItemSet& items = superimpose.Items();
  const int32_t sourceFrame = entry.position + p.t0Offset;
  char text[64];
  switch (p.siFrameType == -1 ? 0 : p.siFrameType) {
    case 0:
      std::snprintf(text, sizeof text, "%+09ld", static_cast<long>(entry.frame));
      items.SetFrame("Frame", text);
      break;
    case 2: {
      std::string value;
      try {
        value = blockList.FrameDateTime(source->frameRate, 0, sourceFrame, 3).text;
      } catch (const std::exception&) {
      }
      items.SetFrame("Time", value);
      break;
    }
    case 1:
    case 3: {
      const int layout = p.siFrameType == 1 ? 2 : 6;
      std::string value;
      std::string now, zero;
      int32_t num = 0, den = 0;
      bool fromSource = false;
      try {
        if (source->GetBlockInfo(0, sourceFrame, now, num, den) && source->GetBlockInfo(0, p.t0Offset, zero, num, den)) {
          TimeOffset d = DateTimeDifference(DateTime::ParseFraction(now, 0, 2), DateTime::ParseFraction(zero, 0, 2));
          value = d.Format(layout);
          fromSource = true;
        }
      } catch (...) {
        fromSource = false;
      }
      if (!fromSource) value = TimeOffset(source->frameRate, entry.position, layout).text;
      items.SetFrame("Time", value);
      break;
    }
    default: items.SetFrame("", ""); break;
  }
  std::string recTime;
  if (!blockList.GetBlockTimeText(0, recTime) || blockList.GetBlock(0).blockTime.HasDate() == false)
    recTime = "----/--/-- --:--:--";
  items.SetTriggerTime(recTime);

  bool mark = entry.eventMark != 0;
  if (blockList.kind == 2) {
    SBIITEM item;
    if (entry.position == 0 && eventBlockList.GetBlockByNumber(0, item)) mark = true;
  } else {
    superimpose.LoadEventPositions(GetEventFrameText());
    if (superimpose.HasEvent(pelmora::FramePos{0, entry.position})) mark = true;
  }
  items.SetEventMark(mark);
  int16_t flags = 0;
  source->GetFrameEvents(0, sourceFrame, flags);
  const bool irig = p.irigLockEvent2 != 0;
  // The two lowest bits are the lock state: 1 locked, 2 locked with a poor time source.
  const int lockBits = flags & 3;
  superimpose.lockValue = !irig ? "" : lockBits == 1 ? "1" : lockBits == 2 ? "2" : "0";
  if (!p.dspEvtMkPresent)
    superimpose.eventValue = (flags & 64) != 0 || mark ? "1" : "0";
  else if (p.dspEvtMk != 0)
    superimpose.eventValue = sourceFrame == 0 ? "1" : "0";
  else
    superimpose.eventValue.clear();
  const bool debug = irig && p.spiEventDebug != 0;
  superimpose.bit4Value = debug ? ((flags & 4) ? "1" : "0") : "";
  superimpose.bit8Value = debug ? ((flags & 8) ? "1" : "0") : "";
  superimpose.bit16Value = debug ? ((flags & 16) ? "1" : "0") : "";
  superimpose.bit32Value = irig ? ((flags & 32) ? "1" : "0") : "";
  if (frameOnly) return;

  items.SetId(source->id);
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(source->sceneNumber));
  items.SetScene(text);
  items.SetTrigger(TriggerModeText(source->triggerMode, true));
  items.SetNickname(p.nodeName);
  items.SetCid(source->deviceName == "voka" ? std::string() : source->cid);
  items.SetRec(RateText(outputRate));
  superimpose.SetShutterValue(source->FormatShutterText(outputRate));
  superimpose.SetCameraType(source->deviceName);
  items.SetComment(p.spiTestNo != 0 ? p.spiTestNoStr : source->comment);
  items.SetSize(p.siFontSizeType < 0 ? int16_t{0} : p.siFontSizeType);
  items.SetPattern(p.siType >= 1 && p.siType <= 3 ? p.siType : 0);
  items.SetCommentMode(p.siRecComment != 0 && p.siRecComment != -1, p.siCommentPos);
}

}  // namespace pkvdconv
