// The codec registry and the built-in codecs: "DIB " (uncompressed), "MJPG" (one JPEG image per
// frame) and "VMJP" (two-field JPEG frames), all over the utility library's JPEG coder.

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/Dib.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/JpegCodec.h"

namespace platform::vfw {

// ---- format helpers ----

VideoFormatInfo ReadVideoFormat(const uint8_t* p, size_t size) {
  VideoFormatInfo f;
  if (p == nullptr || size < 40) return f;
  f.biSize = GetLE32(p);
  f.biWidth = static_cast<int32_t>(GetLE32(p + 4));
  f.biHeight = static_cast<int32_t>(GetLE32(p + 8));
  f.biPlanes = GetLE16(p + 12);
  f.biBitCount = GetLE16(p + 14);
  f.biCompression = GetLE32(p + 16);
  f.biSizeImage = GetLE32(p + 20);
  f.biClrUsed = GetLE32(p + 32);
  return f;
}

int32_t FrameRows(const VideoFormatInfo& f) {
  return platform::gdi::dibRows(f.biHeight);
}

VideoFormatInfo ReadVideoFormat(const Format& format) {
  return ReadVideoFormat(format.data(), format.size());
}

uint32_t PaletteEntries(const VideoFormatInfo& f) {
  if (f.biClrUsed != 0) return f.biClrUsed;
  return f.biBitCount <= 8 ? (1u << f.biBitCount) : 0;
}

uint64_t FrameBytes(const VideoFormatInfo& f) {
  if (f.biWidth <= 0 || f.biHeight == 0 || f.biBitCount == 0 || f.biBitCount > 32) return 0;
  const uint64_t row = ((static_cast<uint64_t>(f.biWidth) * f.biBitCount + 31) / 32) * 4;
  const int64_t h = f.biHeight < 0 ? -static_cast<int64_t>(f.biHeight) : f.biHeight;
  return row * static_cast<uint64_t>(h);
}

Format MakeDibFormat(int32_t width, int32_t height, uint16_t bitCount) {
  Format f;
  AppendLE32(f, 40);
  AppendLE32(f, static_cast<uint32_t>(width));
  AppendLE32(f, static_cast<uint32_t>(height));
  AppendLE16(f, 1);
  AppendLE16(f, bitCount);
  AppendLE32(f, 0);
  VideoFormatInfo i;
  i.biWidth = width;
  i.biHeight = height;
  i.biBitCount = bitCount;
  AppendLE32(f, static_cast<uint32_t>(FrameBytes(i)));
  for (int k = 0; k < 4; ++k) AppendLE32(f, 0);
  return f;
}

Format MakeGreyFormat(int32_t width, int32_t height) {
  Format f = MakeDibFormat(width, height, 8);
  PutLE32(f.data() + 32, 256);
  for (int i = 0; i < 256; ++i) {
    const uint8_t q[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                          static_cast<uint8_t>(i), 0};
    AppendBytes(f, q, 4);
  }
  return f;
}

Format Codec::DecompressFormat(const Format& in) const {
  const VideoFormatInfo f = ReadVideoFormat(in);
  return MakeDibFormat(f.biWidth, f.biHeight, 24);
}

namespace {

bool IsUncompressed(uint32_t compression) { return compression == 0 || compression == kFccDIB; }

// True when `out` is empty or asks for an uncompressed frame of `width` × `height` at `bits`.
bool OutputMatches(const Format& out, int32_t width, int32_t height, uint16_t bits) {
  if (out.empty()) return true;
  const VideoFormatInfo o = ReadVideoFormat(out);
  return IsUncompressed(o.biCompression) && o.biBitCount == bits && o.biWidth == width &&
         (o.biHeight == height || o.biHeight == -height);
}

// Quality 0 to 10000 (the codec scale) as libjpeg's 1 to 100; default 75.
int JpegQuality(int32_t quality) {
  if (quality < 0) return 75;
  return std::clamp(quality / 100, 1, 100);
}

// ---- "DIB " ----

class DibCodec : public Codec {
 public:
  ICINFO Info() const override {
    ICINFO i;
    i.fccType = ICTYPE_VIDEO;
    i.fccHandler = kFccDIB;
    i.szName = "DIB";
    i.szDescription = "Full Frames (Uncompressed)";
    i.szDriver = "built-in";
    return i;
  }
  Format CompressFormat(const Format& in) const override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    if (!IsUncompressed(f.biCompression) || FrameBytes(f) == 0) return {};
    return in;
  }
  bool CompressBegin(const Format& in, const Format&) override {
    frameBytes_ = FrameBytes(ReadVideoFormat(in));
    return frameBytes_ != 0;
  }
  bool Compress(const uint8_t* bits, size_t size, int32_t, std::vector<uint8_t>& out,
                bool& key) override {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, frameBytes_));
    out.assign(bits, bits + n);
    key = true;
    return true;
  }
  bool DecompressQuery(const Format& in, const Format& out) const override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    return IsUncompressed(f.biCompression) && FrameBytes(f) != 0 &&
           OutputMatches(out, f.biWidth, f.biHeight, f.biBitCount);
  }
  Format DecompressFormat(const Format& in) const override {
    Format out = in;
    if (out.size() >= 40) PutLE32(out.data() + 16, 0);
    return out;
  }
  int32_t Decompress(uint32_t, const Format& in, const uint8_t* data, size_t size,
                     const Format&, uint8_t* bits, size_t capacity) override {
    const uint64_t need = FrameBytes(ReadVideoFormat(in));
    if (need == 0 || need > capacity) return ICERR_BADSIZE;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, need));
    if (n > 0) std::memcpy(bits, data, n);
    if (n < need) std::memset(bits + n, 0, static_cast<size_t>(need - n));
    return ICERR_OK;
  }

 private:
  uint64_t frameBytes_ = 0;
};

// ---- JPEG codecs ----

class JpegCodecBase : public Codec {
 public:
  explicit JpegCodecBase(FOURCC handler) : handler_(handler) {}
  ~JpegCodecBase() override { ulvo::JpegEncoderClose(encoder_); }

  bool CompressBegin(const Format& in, const Format&) override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    if (f.biBitCount != 24 || !IsUncompressed(f.biCompression) || f.biWidth <= 0 ||
        f.biHeight <= 0)
      return false;
    width_ = f.biWidth;
    height_ = f.biHeight;
    frameBytes_ = FrameBytes(f);
    return true;
  }
  void CompressEnd() override {
    ulvo::JpegEncoderClose(encoder_);
    encoder_ = nullptr;
  }
  bool DecompressQuery(const Format& in, const Format& out) const override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    return Decodes(f.biCompression) && f.biWidth > 0 && f.biHeight != 0 &&
           OutputMatches(out, f.biWidth, FrameRows(f), 24);
  }
  int32_t Decompress(uint32_t flags, const Format& in, const uint8_t* data, size_t size,
                     const Format&, uint8_t* bits, size_t capacity) override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    VideoFormatInfo o = f;
    o.biBitCount = 24;
    o.biHeight = FrameRows(f);
    const uint64_t need = FrameBytes(o);
    if (need == 0 || need > capacity) return ICERR_BADSIZE;
    if (size == 0 || (flags & ICDECOMPRESS_NULLFRAME)) return ICERR_OK;  // keep the picture
    ulvo::JpegInfo info;
    if (ulvo::JpegReadHeader(data, size, info) != 0) return ICERR_BADFORMAT;
    if (info.width != o.biWidth || info.components != 3) return ICERR_BADFORMAT;
    if (info.height != o.biHeight) {
      // One image with two scans: re-label it as two field images first.
      ulvo::CJpeg jpeg;
      if (info.height * 2 != o.biHeight || !jpeg.ParseTwoField(data, size, true))
        return ICERR_BADFORMAT;
      std::vector<uint8_t> fields(2 * size + 2048);
      const size_t n = jpeg.MakeTwoFieldImages(fields.data(), fields.size(), false);
      if (n == 0) return ICERR_BADFORMAT;
      return ulvo::JpegDecodeToDib(fields.data(), bits, n, ulvo::kJpegDctIfast, capacity) == 0
                 ? ICERR_OK
                 : ICERR_ERROR;
    }
    return ulvo::JpegDecodeToDib(data, bits, size, ulvo::kJpegDctIfast, capacity) == 0
               ? ICERR_OK
               : ICERR_ERROR;
  }
  std::vector<uint8_t> GetState() const override {
    std::vector<uint8_t> s;
    AppendLE32(s, static_cast<uint32_t>(stateQuality_));
    return s;
  }
  // The state is the quality (0 to 10000) used when a frame comes without one.
  size_t SetState(const uint8_t* state, size_t size) override {
    if (state == nullptr || size < 4) return 0;
    const auto q = static_cast<int32_t>(GetLE32(state));
    if (q < 0 || q > 10000) return 0;
    stateQuality_ = q;
    return 4;
  }
  void FramesInfo(const ICCOMPRESSFRAMES& info) override {
    if (info.lQuality >= 0) stateQuality_ = info.lQuality;
  }

 protected:
  virtual bool Decodes(uint32_t compression) const = 0;
  int Quality(int32_t quality) const { return JpegQuality(quality < 0 ? stateQuality_ : quality); }
  ICINFO BaseInfo(const char* name, const char* description) const {
    ICINFO i;
    i.fccType = ICTYPE_VIDEO;
    i.fccHandler = handler_;
    i.dwFlags = VIDCF_QUALITY;
    i.szName = name;
    i.szDescription = description;
    i.szDriver = "built-in";
    return i;
  }

  FOURCC handler_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint64_t frameBytes_ = 0;
  int32_t stateQuality_ = 7500;
  ulvo::JpegEncoder* encoder_ = nullptr;
};

class MjpgCodec : public JpegCodecBase {
 public:
  MjpgCodec() : JpegCodecBase(kFccMJPG) {}
  ICINFO Info() const override { return BaseInfo("MJPG", "Motion JPEG"); }
  Format CompressFormat(const Format& in) const override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    if (f.biBitCount != 24 || !IsUncompressed(f.biCompression) || f.biWidth <= 0 ||
        f.biHeight <= 0)
      return {};
    return MakeMjpegFormat(f.biWidth, f.biHeight);
  }
  bool CompressBegin(const Format& in, const Format& out) override {
    if (!JpegCodecBase::CompressBegin(in, out)) return false;
    ulvo::JpegEncoderClose(encoder_);
    encoder_ = ulvo::JpegEncoderOpen(width_, height_, ulvo::kJpegDctIslow);
    return encoder_ != nullptr;
  }
  bool Compress(const uint8_t* bits, size_t size, int32_t quality, std::vector<uint8_t>& out,
                bool& key) override {
    if (encoder_ == nullptr || size < frameBytes_) return false;
    out.resize(ulvo::JpegBlockSize(width_, height_));
    const uint32_t n = ulvo::JpegEncoderRun(encoder_, bits, out.data(), out.size(), Quality(quality));
    out.resize(n);
    key = true;
    return n != 0;
  }

 protected:
  bool Decodes(uint32_t c) const override {
    return c == kFccMJPG || c == mmioFOURCC('m', 'j', 'p', 'g');
  }
};

class VmjpCodec : public JpegCodecBase {
 public:
  VmjpCodec() : JpegCodecBase(kFccVMJP) {}
  ICINFO Info() const override { return BaseInfo("VMJP", "Two-field Motion JPEG"); }
  Format CompressFormat(const Format& in) const override {
    const VideoFormatInfo f = ReadVideoFormat(in);
    if (f.biBitCount != 24 || !IsUncompressed(f.biCompression) || f.biWidth <= 0 ||
        f.biHeight < 2)
      return {};
    Format out = MakeDibFormat(f.biWidth, f.biHeight, 24);
    PutLE32(out.data() + 16, kFccVMJP);
    return out;
  }
  bool Compress(const uint8_t* bits, size_t size, int32_t quality, std::vector<uint8_t>& out,
                bool& key) override {
    if (size < frameBytes_) return false;
    uint32_t length = 0;
    if (ulvo::JpegEncodeFields(bits, width_, height_, out, length, Quality(quality),
                               ulvo::kJpegDctIslow, 0) != 0)
      return false;
    key = true;
    return true;
  }

 protected:
  bool Decodes(uint32_t c) const override { return c == kFccVMJP || c == kFccVMJG; }
};

// ---- registry ----

struct Entry {
  FOURCC type;
  FOURCC handler;
  CodecFactory factory;
};

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

std::vector<Entry> BuiltIns() {
  return {
      {ICTYPE_VIDEO, kFccDIB, [] { return std::unique_ptr<Codec>(new DibCodec); }},
      {ICTYPE_VIDEO, kFccMJPG, [] { return std::unique_ptr<Codec>(new MjpgCodec); }},
      {ICTYPE_VIDEO, kFccVMJP, [] { return std::unique_ptr<Codec>(new VmjpCodec); }},
  };
}

std::vector<Entry>& Registry() {
  static std::vector<Entry> entries = BuiltIns();
  return entries;
}

CodecFactory FindFactory(FOURCC type, FOURCC handler) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (const Entry& e : Registry())
    if (FourCCEqualNoCase(e.type, type) && FourCCEqualNoCase(e.handler, handler)) return e.factory;
  return {};
}

std::vector<Entry> EntriesOfType(FOURCC type) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  std::vector<Entry> out;
  for (const Entry& e : Registry())
    if (FourCCEqualNoCase(e.type, type)) out.push_back(e);
  return out;
}

}  // namespace

struct ICHandle {
  std::unique_ptr<Codec> codec;
  uint32_t mode = 0;
};

bool ICInstall(FOURCC fccType, FOURCC fccHandler, CodecFactory factory) {
  if (!factory) return false;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (Entry& e : Registry())
    if (FourCCEqualNoCase(e.type, fccType) && FourCCEqualNoCase(e.handler, fccHandler)) {
      e.factory = std::move(factory);
      return true;
    }
  Registry().push_back({fccType, fccHandler, std::move(factory)});
  return true;
}

bool ICRemove(FOURCC fccType, FOURCC fccHandler) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& r = Registry();
  const auto it = std::find_if(r.begin(), r.end(), [&](const Entry& e) {
    return FourCCEqualNoCase(e.type, fccType) && FourCCEqualNoCase(e.handler, fccHandler);
  });
  if (it == r.end()) return false;
  r.erase(it);
  return true;
}

void ICResetBuiltIns() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry() = BuiltIns();
}

bool ICInfo(FOURCC fccType, uint32_t index, ICINFO* info) {
  const auto entries = EntriesOfType(fccType);
  if (index >= entries.size() || info == nullptr) return false;
  *info = entries[index].factory()->Info();
  return true;
}

HIC ICOpen(FOURCC fccType, FOURCC fccHandler, uint32_t mode) {
  const CodecFactory factory = FindFactory(fccType, fccHandler);
  if (!factory) return nullptr;
  auto h = new ICHandle;
  h->codec = factory();
  h->mode = mode;
  return h;
}

int32_t ICClose(HIC hic) {
  if (hic == nullptr) return ICERR_BADPARAM;
  delete hic;
  return ICERR_OK;
}

Codec* ICGetCodec(HIC hic) { return hic == nullptr ? nullptr : hic->codec.get(); }

HIC ICLocate(FOURCC fccType, FOURCC fccHandler, const Format* in, const Format* out,
             uint32_t mode) {
  static const Format none;
  const Format& i = in != nullptr ? *in : none;
  const Format& o = out != nullptr ? *out : none;
  auto fits = [&](HIC h) {
    if (h == nullptr) return false;
    if (mode == ICMODE_COMPRESS) return !h->codec->CompressFormat(i).empty();
    return h->codec->DecompressQuery(i, o);
  };
  if (fccHandler != 0) {
    HIC h = ICOpen(fccType, fccHandler, mode);
    if (fits(h)) return h;
    ICClose(h);
  }
  for (const Entry& e : EntriesOfType(fccType)) {
    HIC h = ICOpen(e.type, e.handler, mode);
    if (fits(h)) return h;
    ICClose(h);
  }
  return nullptr;
}

int32_t ICGetInfo(HIC hic, ICINFO* info, uint32_t size) {
  if (hic == nullptr || info == nullptr) return 0;
  *info = hic->codec->Info();
  return static_cast<int32_t>(std::min<uint32_t>(size, 568));
}

intptr_t ICSendMessage(HIC hic, uint32_t msg, intptr_t p1, intptr_t p2) {
  if (hic == nullptr) return ICERR_BADPARAM;
  Codec& c = *hic->codec;
  const auto* in = reinterpret_cast<const Format*>(p1);
  switch (msg) {
    case ICM_COMPRESS_GET_FORMAT:
    case ICM_DECOMPRESS_GET_FORMAT: {
      if (in == nullptr) return ICERR_BADPARAM;
      const Format f = msg == ICM_COMPRESS_GET_FORMAT ? c.CompressFormat(*in) : c.DecompressFormat(*in);
      if (f.empty()) return ICERR_BADFORMAT;
      if (p2 == 0) return static_cast<intptr_t>(f.size());
      *reinterpret_cast<Format*>(p2) = f;
      return ICERR_OK;
    }
    case ICM_COMPRESS_QUERY:
      return in != nullptr && !c.CompressFormat(*in).empty() ? ICERR_OK : ICERR_BADFORMAT;
    case ICM_DECOMPRESS_QUERY:
    case ICM_DECOMPRESS_BEGIN: {
      static const Format none;
      const auto* out = reinterpret_cast<const Format*>(p2);
      if (in == nullptr) return ICERR_BADPARAM;
      const bool ok = msg == ICM_DECOMPRESS_QUERY ? c.DecompressQuery(*in, out ? *out : none)
                                                  : c.DecompressBegin(*in, out ? *out : none);
      return ok ? ICERR_OK : ICERR_BADFORMAT;
    }
    case ICM_DECOMPRESS_END:
      c.DecompressEnd();
      return ICERR_OK;
    case ICM_SETSTATE:
      return static_cast<intptr_t>(
          c.SetState(reinterpret_cast<const uint8_t*>(p1), static_cast<size_t>(p2)));
    case ICM_GETSTATE: {
      const std::vector<uint8_t> s = c.GetState();
      if (p1 != 0) *reinterpret_cast<std::vector<uint8_t>*>(p1) = s;
      return static_cast<intptr_t>(s.size());
    }
    case ICM_COMPRESS_FRAMES_INFO:
      if (p1 == 0) return ICERR_BADPARAM;
      c.FramesInfo(*reinterpret_cast<const ICCOMPRESSFRAMES*>(p1));
      return ICERR_OK;
    default:
      return ICERR_UNSUPPORTED;
  }
}

int32_t ICDecompress(HIC hic, uint32_t flags, const Format& in, const void* data, size_t size,
                     const Format& out, void* bits, size_t capacity) {
  if (hic == nullptr || bits == nullptr || (data == nullptr && size != 0)) return ICERR_BADPARAM;
  return hic->codec->Decompress(flags, in, static_cast<const uint8_t*>(data), size, out,
                                static_cast<uint8_t*>(bits), capacity);
}

bool ICSeqCompressFrameStart(COMPVARS* vars, const Format& in) {
  if (vars == nullptr || vars->hic == nullptr) return false;
  Codec& c = *vars->hic->codec;
  vars->lpbiIn = in;
  if (vars->lpbiOut.empty()) vars->lpbiOut = c.CompressFormat(in);
  if (vars->lpbiOut.empty() || !c.CompressBegin(in, vars->lpbiOut)) return false;
  vars->started = true;
  vars->frame = 0;
  vars->lKeyCount = 0;
  return true;
}

const uint8_t* ICSeqCompressFrame(COMPVARS* vars, uint32_t, const void* bits, int32_t* key,
                                  int32_t* size) {
  if (vars == nullptr || !vars->started || bits == nullptr) return nullptr;
  const uint64_t frameBytes = FrameBytes(ReadVideoFormat(vars->lpbiIn));
  bool isKey = false;
  if (!vars->hic->codec->Compress(static_cast<const uint8_t*>(bits), frameBytes, vars->lQ,
                                  vars->output, isKey))
    return nullptr;
  ++vars->frame;
  if (key != nullptr) *key = isKey ? static_cast<int32_t>(AVIIF_KEYFRAME) : 0;
  if (size != nullptr) *size = static_cast<int32_t>(vars->output.size());
  return vars->output.data();
}

void ICSeqCompressFrameEnd(COMPVARS* vars) {
  if (vars == nullptr || !vars->started) return;
  if (vars->hic != nullptr) vars->hic->codec->CompressEnd();
  vars->started = false;
}

void ICCompressorFree(COMPVARS* vars) {
  if (vars == nullptr) return;
  ICSeqCompressFrameEnd(vars);
  if (vars->hic != nullptr && (vars->dwFlags & ICMF_COMPVARS_VALID)) ICClose(vars->hic);
  vars->hic = nullptr;
}

}  // namespace platform::vfw
