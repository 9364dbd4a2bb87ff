// Frame getters, compressed streams, editable streams and the codec-choice dialog hook of the
// AVIFile stand-in. All of them work through the stream interface only.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gdi/Dib.h"
#include "platform/vfw/vfw.h"

namespace platform::vfw {
namespace {

Format StreamFormat(PAVISTREAM s) {
  int32_t size = 0;
  if (s->ReadFormat(0, nullptr, &size) != AVIERR_OK || size <= 0) return {};
  Format f(static_cast<size_t>(size));
  if (s->ReadFormat(0, f.data(), &size) != AVIERR_OK) return {};
  return f;
}

// ---- frame getters ----

class FrameGetter final : public IGetFrame {
 public:
  ~FrameGetter() override {
    if (hic_ != nullptr) {
      ICSendMessage(hic_, ICM_DECOMPRESS_END, 0, 0);
      ICClose(hic_);
    }
    AVIStreamRelease(stream_);
  }

  bool Open(PAVISTREAM stream, const uint8_t* wanted) {
    stream_ = stream;
    stream_->AddRef();
    in_ = StreamFormat(stream);
    const VideoFormatInfo f = ReadVideoFormat(in_);
    if (f.biWidth <= 0 || f.biHeight == 0) return false;
    const bool raw = f.biCompression == 0 || f.biCompression == kFccDIB;
    uint16_t bits = raw ? f.biBitCount : 24;
    if (wanted != nullptr) {
      const VideoFormatInfo w = ReadVideoFormat(wanted, 40);
      if (w.biBitCount != 0 && w.biBitCount != bits) {
        if (!(raw && f.biBitCount == 24 && w.biBitCount == 24)) return false;
      }
      if (w.biCompression != 0 && w.biCompression != kFccDIB) return false;
    }
    if (raw) {
      out_ = in_;
      if (out_.size() >= 40) PutLE32(out_.data() + 16, 0);
    } else {
      hic_ = ICLocate(ICTYPE_VIDEO, f.biCompression, &in_, nullptr, ICMODE_DECOMPRESS);
      if (hic_ == nullptr) return false;
      out_ = ICGetCodec(hic_)->DecompressFormat(in_);
      if (ICSendMessage(hic_, ICM_DECOMPRESS_BEGIN, reinterpret_cast<intptr_t>(&in_),
                        reinterpret_cast<intptr_t>(&out_)) != ICERR_OK)
        return false;
    }
    VideoFormatInfo o = ReadVideoFormat(out_);
    frameBytes_ = FrameBytes(o);
    if (frameBytes_ == 0 || frameBytes_ > platform::gdi::kMaxDibBytes) return false;
    // The packed DIB handed out: 40-byte header, colour table, rows.
    const uint32_t palette = std::min<uint32_t>(PaletteEntries(o), 256);
    headerBytes_ = 40 + 4 * static_cast<size_t>(palette);
    dib_.assign(headerBytes_ + static_cast<size_t>(frameBytes_), 0);
    std::memcpy(dib_.data(), out_.data(), std::min<size_t>(out_.size(), headerBytes_));
    PutLE32(dib_.data(), 40);
    PutLE32(dib_.data() + 16, 0);
    PutLE32(dib_.data() + 20, static_cast<uint32_t>(frameBytes_));
    return true;
  }

  const uint8_t* GetFrame(int32_t pos) override {
    const int64_t first = AVIStreamStart(stream_);
    if (pos < first || pos >= first + AVIStreamLength(stream_)) return nullptr;
    uint8_t* bits = dib_.data() + headerBytes_;
    if (hic_ == nullptr) {
      return ReadSample(pos) && Decode(pos, bits) ? dib_.data() : nullptr;
    }
    // Decode from the nearest key frame unless this is the next frame.
    int32_t from = pos;
    if (pos != last_ + 1 || last_ < 0) {
      while (from > AVIStreamStart(stream_) && !AVIStreamIsKeyFrame(stream_, from)) --from;
    }
    for (int32_t p = from; p <= pos; ++p) {
      if (!ReadSample(p) || !Decode(p, bits)) {
        last_ = -1;
        return nullptr;
      }
    }
    last_ = pos;
    return dib_.data();
  }

 private:
  bool ReadSample(int32_t pos) {
    int32_t bytes = 0, samples = 0;
    if (AVIStreamRead(stream_, pos, 1, nullptr, 0, &bytes, &samples) != AVIERR_OK || bytes < 0)
      return false;
    sample_.resize(static_cast<size_t>(bytes));
    return AVIStreamRead(stream_, pos, 1, sample_.data(), bytes, &bytes, &samples) == AVIERR_OK;
  }
  bool Decode(int32_t pos, uint8_t* bits) {
    if (hic_ == nullptr) {
      const size_t n = std::min<size_t>(sample_.size(), static_cast<size_t>(frameBytes_));
      if (n > 0) std::memcpy(bits, sample_.data(), n);
      std::memset(bits + n, 0, static_cast<size_t>(frameBytes_) - n);
      return true;
    }
    uint32_t flags = AVIStreamIsKeyFrame(stream_, pos) ? 0 : ICDECOMPRESS_NOTKEYFRAME;
    if (sample_.empty()) flags |= ICDECOMPRESS_NULLFRAME | ICDECOMPRESS_NOTKEYFRAME;
    return ICDecompress(hic_, flags, in_, sample_.data(), sample_.size(), out_, bits,
                        static_cast<size_t>(frameBytes_)) == ICERR_OK;
  }

  PAVISTREAM stream_ = nullptr;
  HIC hic_ = nullptr;
  Format in_, out_;
  uint64_t frameBytes_ = 0;
  size_t headerBytes_ = 0;
  std::vector<uint8_t> dib_;
  std::vector<uint8_t> sample_;
  int32_t last_ = -1;
};

// ---- compressed streams ----

class CompressedStream final : public IAVIStream {
 public:
  CompressedStream(PAVISTREAM source, const AVICOMPRESSOPTIONS& options)
      : source_(source), options_(options) {
    source_->AddRef();
  }
  ~CompressedStream() override {
    ICCompressorFree(&vars_);
    AVIStreamRelease(source_);
  }

  // Opens the codec named by the options (or by the source's handler).
  HRESULT Init() {
    AVISTREAMINFO info;
    if (source_->Info(&info) != AVIERR_OK) return AVIERR_BADHANDLE;
    handler_ = options_.fccHandler != 0 ? options_.fccHandler : info.fccHandler;
    if (handler_ == 0 || handler_ == kFccDIB) return AVIERR_OK;  // frames pass unchanged
    vars_.hic = ICOpen(ICTYPE_VIDEO, handler_, ICMODE_COMPRESS);
    if (vars_.hic == nullptr) return AVIERR_NOCOMPRESSOR;
    vars_.cbSize = sizeof vars_;
    vars_.dwFlags = ICMF_COMPVARS_VALID;
    vars_.fccType = ICTYPE_VIDEO;
    vars_.fccHandler = handler_;
    vars_.lKey = static_cast<int32_t>(options_.dwKeyFrameEvery);
    vars_.lQ = options_.dwQuality == 0 ? ICQUALITY_DEFAULT : static_cast<int32_t>(options_.dwQuality);
    if (options_.lpParms != nullptr && options_.cbParms > 0)
      ICSendMessage(vars_.hic, ICM_SETSTATE, reinterpret_cast<intptr_t>(options_.lpParms),
                    options_.cbParms);
    return AVIERR_OK;
  }

  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Info(AVISTREAMINFO* info) override {
    const HRESULT hr = source_->Info(info);
    if (hr == AVIERR_OK && handler_ != 0) info->fccHandler = handler_;
    return hr;
  }
  HRESULT ReadFormat(int32_t pos, void* format, int32_t* size) override {
    return source_->ReadFormat(pos, format, size);
  }
  // Takes the uncompressed frame format and gives the source the codec's output format.
  HRESULT SetFormat(int32_t pos, const void* format, int32_t size) override {
    if (format == nullptr || size < 40) return AVIERR_BADPARAM;
    const auto* p = static_cast<const uint8_t*>(format);
    Format in(p, p + size);
    if (vars_.hic == nullptr) return source_->SetFormat(pos, format, size);
    ICSeqCompressFrameEnd(&vars_);
    vars_.lpbiOut.clear();
    if (!ICSeqCompressFrameStart(&vars_, in)) return AVIERR_CANTCOMPRESS;
    return source_->SetFormat(pos, vars_.lpbiOut.data(), static_cast<int32_t>(vars_.lpbiOut.size()));
  }
  HRESULT Read(int32_t start, int32_t samples, void* buffer, int32_t bufferSize, int32_t* bytes,
               int32_t* samplesRead) override {
    return source_->Read(start, samples, buffer, bufferSize, bytes, samplesRead);
  }
  HRESULT Write(int32_t start, int32_t samples, const void* buffer, int32_t size, uint32_t flags,
                int32_t* samplesWritten, int32_t* bytesWritten) override {
    if (vars_.hic == nullptr)
      return source_->Write(start, samples, buffer, size, flags, samplesWritten, bytesWritten);
    if (!vars_.started) return AVIERR_BADFORMAT;
    const uint64_t need = FrameBytes(ReadVideoFormat(vars_.lpbiIn));
    if (buffer == nullptr || size < 0 || static_cast<uint64_t>(size) < need) return AVIERR_BADSIZE;
    int32_t key = 0, coded = 0;
    const uint8_t* data = ICSeqCompressFrame(&vars_, 0, buffer, &key, &coded);
    if (data == nullptr) return AVIERR_COMPRESSOR;
    const HRESULT hr = source_->Write(start, 1, data, coded, static_cast<uint32_t>(key),
                                      samplesWritten, bytesWritten);
    return hr;
  }
  HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) override {
    return source_->ReadData(ckid, data, size);
  }
  HRESULT WriteData(FOURCC ckid, const void* data, int32_t size) override {
    return source_->WriteData(ckid, data, size);
  }
  bool IsKeyFrame(int32_t pos) override { return source_->IsKeyFrame(pos); }

 private:
  uint32_t refs_ = 1;
  PAVISTREAM source_;
  AVICOMPRESSOPTIONS options_;
  FOURCC handler_ = 0;
  COMPVARS vars_;
};

// ---- editable streams ----

struct Segment {
  PAVISTREAM source;  // referenced
  int32_t start;      // in the source's positions
  int32_t length;
};

class EditableStream final : public IAVIStream {
 public:
  EditableStream() = default;
  ~EditableStream() override {
    for (Segment& s : segments_) AVIStreamRelease(s.source);
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  int32_t Length() const {
    int64_t n = 0;
    for (const Segment& s : segments_) n += s.length;
    return static_cast<int32_t>(n);
  }
  HRESULT Info(AVISTREAMINFO* info) override {
    if (info == nullptr) return AVIERR_BADPARAM;
    *info = info_;
    info->dwStart = 0;
    info->dwLength = static_cast<uint32_t>(Length());
    return AVIERR_OK;
  }
  HRESULT ReadFormat(int32_t pos, void* format, int32_t* size) override {
    if (segments_.empty()) return AVIERR_NODATA;
    const Segment* s = Find(pos, &pos);
    if (s == nullptr) s = &segments_.front();
    return s->source->ReadFormat(pos, format, size);
  }
  HRESULT SetFormat(int32_t, const void*, int32_t) override { return AVIERR_UNSUPPORTED; }
  HRESULT Read(int32_t start, int32_t samples, void* buffer, int32_t bufferSize, int32_t* bytes,
               int32_t* samplesRead) override {
    int32_t at = 0;
    const Segment* s = Find(start, &at);
    if (s == nullptr) return AVIERR_NODATA;
    const int64_t left = static_cast<int64_t>(s->start) + s->length - at;
    if (samples > left) samples = static_cast<int32_t>(left);
    return s->source->Read(at, samples, buffer, bufferSize, bytes, samplesRead);
  }
  HRESULT Write(int32_t, int32_t, const void*, int32_t, uint32_t, int32_t*, int32_t*) override {
    return AVIERR_UNSUPPORTED;
  }
  HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) override {
    if (segments_.empty()) return AVIERR_NODATA;
    return segments_.front().source->ReadData(ckid, data, size);
  }
  HRESULT WriteData(FOURCC, const void*, int32_t) override { return AVIERR_UNSUPPORTED; }
  bool IsKeyFrame(int32_t pos) override {
    int32_t at = 0;
    const Segment* s = Find(pos, &at);
    return s != nullptr && s->source->IsKeyFrame(at);
  }

  // The segment holding `pos` and the position in its source.
  const Segment* Find(int32_t pos, int32_t* at) const {
    if (pos < 0) return nullptr;
    int64_t base = 0;
    for (const Segment& s : segments_) {
      if (pos < base + s.length) {
        *at = static_cast<int32_t>(s.start + (pos - base));
        return &s;
      }
      base += s.length;
    }
    return nullptr;
  }

  // The segments covering [start, start + length), split at the edges.
  std::vector<Segment> Range(int32_t start, int32_t length) const {
    std::vector<Segment> out;
    int64_t base = 0;
    const int64_t end = static_cast<int64_t>(start) + length;
    for (const Segment& s : segments_) {
      const int64_t a = std::max<int64_t>(base, start), b = std::min<int64_t>(base + s.length, end);
      if (a < b)
        out.push_back({s.source, static_cast<int32_t>(s.start + (a - base)),
                       static_cast<int32_t>(b - a)});
      base += s.length;
    }
    return out;
  }

  void SetSegments(std::vector<Segment> segs) {
    for (Segment& s : segs) s.source->AddRef();
    for (Segment& s : segments_) AVIStreamRelease(s.source);
    segments_ = std::move(segs);
    Merge();
  }

  void Merge() {
    std::vector<Segment> merged;
    for (Segment& s : segments_) {
      if (s.length <= 0) {
        AVIStreamRelease(s.source);
        continue;
      }
      if (!merged.empty() && merged.back().source == s.source &&
          static_cast<int64_t>(merged.back().start) + merged.back().length == s.start) {
        merged.back().length += s.length;
        AVIStreamRelease(s.source);
      } else {
        merged.push_back(s);
      }
    }
    segments_ = std::move(merged);
  }

  EditableStream* CloneRange(int32_t start, int32_t length) const {
    auto* e = new EditableStream;
    e->info_ = info_;
    e->SetSegments(Range(start, length));
    e->info_.dwEditCount = 0;
    return e;
  }

  uint32_t refs_ = 1;
  AVISTREAMINFO info_{};
  std::vector<Segment> segments_;
};

EditableStream* AsEditable(PAVISTREAM s) { return dynamic_cast<EditableStream*>(s); }

bool SameFormat(PAVISTREAM a, PAVISTREAM b) { return StreamFormat(a) == StreamFormat(b); }

std::mutex& DialogMutex() {
  static std::mutex m;
  return m;
}
SaveOptionsDialog& Dialog() {
  static SaveOptionsDialog d;
  return d;
}

}  // namespace

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const uint8_t* wanted) {
  if (stream == nullptr) return nullptr;
  auto g = std::make_unique<FrameGetter>();
  if (!g->Open(stream, wanted)) return nullptr;
  return g.release();
}

const uint8_t* AVIStreamGetFrame(PGETFRAME getter, int32_t pos) {
  return getter == nullptr ? nullptr : getter->GetFrame(pos);
}

HRESULT AVIStreamGetFrameClose(PGETFRAME getter) {
  delete getter;
  return AVIERR_OK;
}

HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source,
                                const AVICOMPRESSOPTIONS* options, const void*) {
  if (compressed == nullptr || source == nullptr || options == nullptr) return AVIERR_BADPARAM;
  *compressed = nullptr;
  auto* s = new CompressedStream(source, *options);
  const HRESULT hr = s->Init();
  if (hr != AVIERR_OK) {
    s->Release();
    return hr;
  }
  *compressed = s;
  return AVIERR_OK;
}

HRESULT CreateEditableStream(PAVISTREAM* editable, PAVISTREAM source) {
  if (editable == nullptr) return AVIERR_BADPARAM;
  auto* e = new EditableStream;
  if (source != nullptr) {
    if (EditableStream* other = AsEditable(source)) {
      e->info_ = other->info_;
      e->SetSegments(other->segments_);
    } else {
      if (source->Info(&e->info_) != AVIERR_OK) {
        e->Release();
        return AVIERR_BADHANDLE;
      }
      e->SetSegments({{source, static_cast<int32_t>(e->info_.dwStart),
                       static_cast<int32_t>(e->info_.dwLength)}});
    }
  }
  *editable = e;
  return AVIERR_OK;
}

static HRESULT CopyOrCut(PAVISTREAM stream, int32_t* start, int32_t* length, PAVISTREAM* result,
                         bool cut) {
  EditableStream* e = AsEditable(stream);
  if (e == nullptr) return AVIERR_UNSUPPORTED;
  if (start == nullptr || length == nullptr) return AVIERR_BADPARAM;
  const int32_t total = e->Length();
  if (*start < 0 || *start > total) return AVIERR_BADPARAM;
  if (*length < 0 || *length > total - *start) *length = total - *start;
  if (result != nullptr) *result = e->CloneRange(*start, *length);
  if (cut) {
    std::vector<Segment> keep = e->Range(0, *start);
    const std::vector<Segment> tail = e->Range(*start + *length, total - *start - *length);
    keep.insert(keep.end(), tail.begin(), tail.end());
    e->SetSegments(keep);
    ++e->info_.dwEditCount;
  }
  return AVIERR_OK;
}

HRESULT EditStreamCut(PAVISTREAM stream, int32_t* start, int32_t* length, PAVISTREAM* result) {
  return CopyOrCut(stream, start, length, result, true);
}

HRESULT EditStreamCopy(PAVISTREAM stream, int32_t* start, int32_t* length, PAVISTREAM* result) {
  return CopyOrCut(stream, start, length, result, false);
}

HRESULT EditStreamPaste(PAVISTREAM stream, int32_t* pos, int32_t* length, PAVISTREAM source,
                        int32_t sourceStart, int32_t sourceLength) {
  EditableStream* e = AsEditable(stream);
  if (e == nullptr) return AVIERR_UNSUPPORTED;
  if (pos == nullptr || source == nullptr) return AVIERR_BADPARAM;
  const int32_t total = e->Length();
  if (*pos < 0 || *pos > total) return AVIERR_BADPARAM;
  if (!e->segments_.empty() && !SameFormat(stream, source)) return AVIERR_BADFORMAT;
  // What is pasted: the source's segments (an editable source) or the source itself.
  std::vector<Segment> insert;
  if (EditableStream* s = AsEditable(source)) {
    const int32_t n = s->Length();
    if (sourceStart < 0 || sourceStart > n) return AVIERR_BADPARAM;
    if (sourceLength < 0 || sourceLength > n - sourceStart) sourceLength = n - sourceStart;
    insert = s->Range(sourceStart, sourceLength);
  } else {
    AVISTREAMINFO info;
    if (source->Info(&info) != AVIERR_OK) return AVIERR_BADHANDLE;
    // (A stream's start and end are positions: both fit an int32.)
    const int64_t first = info.dwStart;
    const int64_t end = first + info.dwLength;
    if (first > INT32_MAX || end > INT32_MAX) return AVIERR_BADFORMAT;
    if (sourceStart < first || sourceStart > end) return AVIERR_BADPARAM;
    if (sourceLength < 0 || sourceLength > end - sourceStart) sourceLength = static_cast<int32_t>(end - sourceStart);
    insert = {{source, sourceStart, sourceLength}};
  }
  int64_t inserted = 0;
  for (const Segment& s : insert) inserted += s.length;
  // The stream's positions must stay 32-bit numbers.
  if (total + inserted > INT32_MAX) return AVIERR_BADPARAM;
  if (e->segments_.empty() && e->info_.fccType == 0) source->Info(&e->info_);
  std::vector<Segment> segs = e->Range(0, *pos);
  segs.insert(segs.end(), insert.begin(), insert.end());
  const std::vector<Segment> tail = e->Range(*pos, total - *pos);
  segs.insert(segs.end(), tail.begin(), tail.end());
  e->SetSegments(segs);
  ++e->info_.dwEditCount;
  if (length != nullptr) *length = static_cast<int32_t>(inserted);
  return AVIERR_OK;
}

HRESULT EditStreamClone(PAVISTREAM stream, PAVISTREAM* result) {
  EditableStream* e = AsEditable(stream);
  if (e == nullptr) return AVIERR_UNSUPPORTED;
  if (result == nullptr) return AVIERR_BADPARAM;
  EditableStream* c = e->CloneRange(0, e->Length());
  c->info_.dwEditCount = e->info_.dwEditCount;
  *result = c;
  return AVIERR_OK;
}

HRESULT EditStreamSetInfo(PAVISTREAM stream, const AVISTREAMINFO* info, int32_t size) {
  EditableStream* e = AsEditable(stream);
  if (e == nullptr) return AVIERR_UNSUPPORTED;
  if (info == nullptr || size < static_cast<int32_t>(sizeof(AVISTREAMINFO))) return AVIERR_BADPARAM;
  // The fields an edit may change: priority, language, scale and rate, quality, frame, name.
  e->info_.wPriority = info->wPriority;
  e->info_.wLanguage = info->wLanguage;
  if (info->dwScale != 0 && info->dwRate != 0) {
    e->info_.dwScale = info->dwScale;
    e->info_.dwRate = info->dwRate;
  }
  e->info_.dwQuality = info->dwQuality;
  e->info_.rcFrame = info->rcFrame;
  std::memcpy(e->info_.szName, info->szName, sizeof e->info_.szName);
  e->info_.szName[sizeof e->info_.szName - 1] = '\0';
  ++e->info_.dwEditCount;
  return AVIERR_OK;
}

HRESULT EditStreamSetName(PAVISTREAM stream, const std::string& name) {
  EditableStream* e = AsEditable(stream);
  if (e == nullptr) return AVIERR_UNSUPPORTED;
  const size_t n = std::min(name.size(), sizeof e->info_.szName - 1);
  std::memcpy(e->info_.szName, name.data(), n);
  e->info_.szName[n] = '\0';
  ++e->info_.dwEditCount;
  return AVIERR_OK;
}

void SetSaveOptionsDialog(SaveOptionsDialog dialog) {
  std::lock_guard<std::mutex> lock(DialogMutex());
  Dialog() = std::move(dialog);
}

int AVISaveOptions(void* parent, uint32_t flags, int streamCount, PAVISTREAM* streams,
                   AVICOMPRESSOPTIONS** options) {
  SaveOptionsDialog d;
  {
    std::lock_guard<std::mutex> lock(DialogMutex());
    d = Dialog();
  }
  if (!d || streamCount <= 0 || streams == nullptr || options == nullptr) return 0;
  return d(parent, flags, streamCount, streams, options);
}

namespace {

CompressorChooser& Chooser() {
  static CompressorChooser chooser;
  return chooser;
}

}  // namespace

void SetCompressorChooser(CompressorChooser chooser) {
  std::lock_guard<std::mutex> lock(DialogMutex());
  Chooser() = std::move(chooser);
}

bool HasCompressorChooser() {
  std::lock_guard<std::mutex> lock(DialogMutex());
  return static_cast<bool>(Chooser());
}

int ICCompressorChoose(void* owner, COMPVARS* vars) {
  CompressorChooser chooser;
  {
    std::lock_guard<std::mutex> lock(DialogMutex());
    chooser = Chooser();
  }
  if (!chooser || vars == nullptr) return 0;
  return chooser(owner, vars);
}

HRESULT AVISaveOptionsFree(int streamCount, AVICOMPRESSOPTIONS** options) {
  if (options == nullptr) return AVIERR_BADPARAM;
  for (int i = 0; i < streamCount; ++i) {
    AVICOMPRESSOPTIONS* o = options[i];
    if (o == nullptr) continue;
    std::free(o->lpFormat);
    std::free(o->lpParms);
    o->lpFormat = nullptr;
    o->cbFormat = 0;
    o->lpParms = nullptr;
    o->cbParms = 0;
  }
  return AVIERR_OK;
}

}  // namespace platform::vfw
