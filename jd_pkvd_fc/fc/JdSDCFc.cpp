#include "jd_pkvd_fc/fc/JdSDCFc.h"

#include <cerrno>
#include <cstring>

#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

namespace {

// A context or handle whose upper 16 bits are all ones is one of the library's error codes.
bool IsLibraryError(int32_t value) { return (static_cast<uint32_t>(value) & 0xFFFF0000u) == 0xFFFF0000u; }

int32_t Fixed(double v) { return static_cast<int32_t>(v * 65536); }

void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

JdSDCFc::JdSDCFc(const FcSections& sections, int interpType, int matrix)
    : JdFc(sections, 1, matrix) {
  kind = 2;
  processorPlanes = false;
  OpenLog();
  if (!LoadFromServerFolder(kLibraryName)) {
    const int os = errno;
    CloseLog();
    throw BaseFcException("JdSDCFc", 30, 210, os, "Develix Load error!");
  }
  Bind();
  RefuseIncomplete();
  interpolateType = interpType;
}

JdSDCFc::~JdSDCFc() {
  Trace("JdSDCFc::~JdSDCFc()\n");
  if (handle) {
    Trace("sdp_close()\n");
    if (p_sdp_close) p_sdp_close(handle);
    handle = 0;
  }
  if (context) {
    Trace("sdc_term()\n");
    if (p_sdc_term) p_sdc_term(context);
    context = 0;
  }
  Clear();
  FreeModule();
  CloseLog();
}

bool JdSDCFc::DeviceCode(const std::string& t, int& code, int& colorFilter) {
  static const char* const kT3[] = {"jd3 ", "jd3r", "jdr3", "jdr4", "jdr5", "jdu5", "jhr5", "jhu5"};
  static const char* const k6000[] = {"jdr6", "jhr6", "jd6 "};
  const std::string type = t.substr(0, 4);
  for (const char* name : kT3)
    if (type == name) return code = 1, colorFilter = 1, true;
  for (const char* name : k6000)
    if (type == name) return code = 2, colorFilter = 1, true;
  if (type == "jdp5" || type == "jhp5") return code = 4, colorFilter = 2, true;
  if (type == "jdt4" || type == "jdt5") return code = 5, colorFilter = 1, true;
  if (type == "jdq5" || type == "jhq5") return code = 9, colorFilter = 1, true;
  return false;
}

std::vector<uint8_t> JdSDCFc::BuildDefectRecord(uint16_t p1, uint16_t p2, uint16_t p3,
                                                const std::vector<DefectPoint>& points,
                                                int areaWidth, int areaHeight) {
  // The record's size and count fields are 16 bits: a longer list is cut to what they hold.
  const size_t count = std::min<size_t>(points.size(), 0xFFFF / 4);
  std::vector<uint8_t> record(20 + 4 * count, 0);
  PutLe16(record, 0, p1);
  PutLe16(record, 2, p2);
  PutLe16(record, 4, p3);
  PutLe16(record, 6, static_cast<uint16_t>(4 * count));
  PutLe16(record, 8, static_cast<uint16_t>(count));
  PutLe16(record, 10, static_cast<uint16_t>(areaWidth));
  PutLe16(record, 12, static_cast<uint16_t>(areaHeight));
  PutLe16(record, 14, 20);
  for (size_t i = 0; i < count; ++i) {
    PutLe16(record, 20 + 4 * i, static_cast<uint16_t>(static_cast<int16_t>(points[i].x)));
    PutLe16(record, 22 + 4 * i, static_cast<uint16_t>(static_cast<int16_t>(points[i].y)));
  }
  return record;
}

int32_t JdSDCFc::Check(const char* call, int32_t result) {
  if (checking_ && result != 0 && refusedCall_.empty()) {
    refusedCall_ = call;
    refusedResult_ = result;
  }
  return result;
}

bool JdSDCFc::Halved() {
  const int b = __get_binning_type();
  return b == 1 || b == 2;
}

// ---- geometry ----

int JdSDCFc::SetConvOffs(int x, int y) {
  Trace("JdSDCFc::SetConvOffs()\n");
  Trace("        input x, y = %d, %d\n", x, y);
  const int result = BaseFc::SetConvOffs(x, y);
  Trace("        SDP set rect point = %d, %d, size = %d, %d\n", convX, convY, convWidth, convHeight);
  Check("sdp_set_brect", p_sdp_set_brect(handle, convX, convY, convWidth, convHeight));
  UpdateOutputSize();
  return result;
}

void JdSDCFc::SetConvSize(int w, int h) {
  Trace("JdSDCFc::SetConvSize()\n");
  Trace("        input w, h = %d, %d\n", w, h);
  BaseFc::SetConvSize(w, h);
  Trace("        SDP set rect point = %d, %d, size = %d, %d\n", convX, convY, convWidth, convHeight);
  Check("sdp_set_brect", p_sdp_set_brect(handle, convX, convY, convWidth, convHeight));
  UpdateOutputSize();
}

bool JdSDCFc::SetRotate(int angle) {
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
  rotate = static_cast<int16_t>(angle);
  UpdateOutputSize();
  return true;
}

void JdSDCFc::UpdateOutputSize() {
  int w = convWidth;
  int h = fsz->ToDispRows(convHeight);
  if (rotate == 90 || rotate == 270) std::swap(w, h);
  if (Halved()) {
    w /= 2;
    h /= 2;
  }
  bitmapHeader.biWidth = w;
  bitmapHeader.biHeight = h;
}

void JdSDCFc::GetBitmapInfo(BitmapInfoHeader& header) {
  Trace("JdSDCFc::GetBitmapInfo()\n");
  header = bitmapHeader;
  if (rotate == 90 || rotate == 270) {
    int w = fsz->ToDispRows(convHeight);
    int h = convWidth;
    if (Halved()) {
      w /= 2;
      h /= 2;
    }
    header.biWidth = (w + 3) & ~3;
    header.biHeight = h;
  }
}

// ---- life cycle ----

void JdSDCFc::init() {
  const int maxOpen = ReadMaxOpenCount();
  Trace("JdSDCFc::init()\n");
  Trace("        sdc_init()\n");
  context = p_sdc_init(maxOpen, GetDeviceTable(), reinterpret_cast<const void*>(p_sdp_cs));
  if (context == 0 || IsLibraryError(context)) {
    context = 0;
    throw ulvo::ulvoExceptionEx(211, "sdc_init error!", errno, 0, "JdSDCFc", 74);
  }
  int code = 0, colorFilter = 0;
  if (!DeviceCode(DeviceType(), code, colorFilter))
    throw BaseFcException("JdSDCFc", 93, 213, errno, "Not support Device Type!");
  Trace("        sdp_open()\n");
  const int32_t opened = p_sdp_open(context, code);
  if (IsLibraryError(opened))
    throw ulvo::ulvoExceptionEx(212, "sdp_open error!", errno, opened, "JdSDCFc", 98);
  handle = opened;
  if (IsMonochrome()) colorFilter = 3;
  if (interpolateType != -1 && !SetInterpolateType(interpolateType))
    throw BaseFcException("", 0, 3002, 0, "not support conversion class.");

  checking_ = true;
  refusedCall_.clear();
  try {
    JdFc::init();
    Check("sdp_set_fsize", p_sdp_set_fsize(handle, frameWidth, frameHeight));
    Check("sdp_set_brect", p_sdp_set_brect(handle, 0, 0, frameWidth, frameHeight));
    Check("sdp_set_btype", p_sdp_set_btype(handle, 2));
    Check("sdp_set_colorf", p_sdp_set_colorf(handle, colorFilter));
  } catch (...) {
    checking_ = false;
    throw;
  }
  if (IsJdp5())
    for (auto& curve : toneCurve) curve = std::make_unique<ViGamma>(0);

  bitmapHeader = BitmapInfoHeader{};
  bitmapHeader.biSize = 40;
  bitmapHeader.biWidth = frameWidth;
  bitmapHeader.biHeight = fsz->ToDispRows(frameHeight);
  bitmapHeader.biPlanes = 1;
  bitmapHeader.biBitCount = 24;

  for (int p : {0, 1, 2, 3, 4, 5, 7}) {
    WBParam& preset = wbPreset[static_cast<size_t>(p)];
    int32_t in[3] = {Fixed(preset.red), Fixed(preset.green), Fixed(preset.blue)};
    int32_t out[3] = {65536, 65536, 65536};
    Check("sdp_rb2rgbgain", p_sdp_rb2rgbgain(handle, in, out));
    preset.red = out[0] / 65536.0;
    preset.green = out[1] / 65536.0;
    preset.blue = out[2] / 65536.0;
  }
  SetWB(play->GetWBSel() == 0 ? 5 : wbSel);

  if (!IsJdq5() && defectList && defectList->GetPointCount() != 0 && p_sdp_set_defect) {
    int aw = defectList->GetAreaWidth();
    int ah = defectList->GetAreaHeight();
    if (aw == 0 || ah == 0) {
      aw = frameWidth;
      ah = frameHeight;
    }
    const std::vector<uint8_t> record = BuildDefectRecord(
        defectList->GetDefectParam1(), defectList->GetDefectParam2(),
        defectList->GetDefectParam3(), defectList->GetPoints(), aw, ah);
    Check("sdp_set_defect", p_sdp_set_defect(handle, record.data()));
  }
  checking_ = false;
  if (!refusedCall_.empty())
    throw BaseFcException("JdSDCFc", __LINE__, 218, refusedResult_, refusedCall_ + " error!");
  initialised = true;
}

void JdSDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("JdSDCFc::SetImage()\n");
  TakeFrame(frame);
  MirrorBorders();
}

void JdSDCFc::conv(uint8_t* bits) {
  Trace("JdSDCFc::conv()\n");
  BitmapInfoHeader header = bitmapHeader;
  header.biWidth = convWidth;
  header.biHeight = convHeight;
  if (Halved()) {
    header.biWidth /= 2;
    header.biHeight /= 2;
  }
  int32_t result;
  if (fsz->GetVerticalStretch()) {
    result = p_sdp_sd2dib(handle, Raw(), &header, stretchBuffer.data());
    if (result == 0) StretchVertically(bits, stretchBuffer.data());
  } else {
    // Develix develops upright; a turned bitmap is turned from the converter's own buffer.
    uint8_t* upright =
        UprightTarget(bits, BitmapStride(header.biWidth) * static_cast<size_t>(std::max(header.biHeight, 0)));
    result = p_sdp_sd2dib(handle, Raw(), &header, upright);
    if (result == 0) TurnUpright(bits, upright, header.biWidth, header.biHeight);
  }
  Trace("        sdp_sd2dib(bmp.biWidth=%d, bmp.biHeight=%d)\n", header.biWidth, header.biHeight);
  if (result != 0) throw BaseFcException("JdSDCFc", __LINE__, 218, result, "sdp_sd2dib error!");
}

int JdSDCFc::conv2(int bitmapType, void* target) {
  Trace("JdSDCFc::conv2()\n");
  LibSetBitmapType(bitmapType);
  Trace("        __sd2rgb(btype=%d)\n", bitmapType);
  int result = 333;
  if (!fsz->GetVerticalStretch() && LibHasSd2rgb()) result = p_sdp_sd2rgb(handle, Raw(), target);
  LibResetBitmapType();
  return result;
}

int16_t* JdSDCFc::GetYData() {
  if (p_sdp_get_ydata) p_sdp_get_ydata(handle, frameWidth, frameHeight, yData.data());
  return yData.data();
}

// ---- settings ----

void JdSDCFc::SetContrast(int c) {
  Trace("JdSDCFc::SetContrast()\n");
  Trace("        input offset = %ld\n", static_cast<long>(c));
  contrast = static_cast<int16_t>(c);
  const int32_t v = ContrastValue(contrast);
  Trace("        SDP set contrast = %ld\n", static_cast<long>(v));
  Check("sdp_set_contrast", p_sdp_set_contrast(handle, v));
}

void JdSDCFc::SetBrightness(int b) {
  Trace("JdSDCFc::SetBrightness()\n");
  Trace("        input offset = %ld\n", static_cast<long>(b));
  brightness = static_cast<int16_t>(b);
  const int32_t v = BrightnessValue(brightness);
  Trace("        SDP set brightness = %ld\n", static_cast<long>(v));
  Check("sdp_set_brightness", p_sdp_set_brightness(handle, v));
}

void JdSDCFc::SendGains(const double gains[3]) {
  int32_t g[3] = {Fixed(gains[0]), Fixed(gains[1]), Fixed(gains[2])};
  Check("sdp_set_rgbgain", p_sdp_set_rgbgain(handle, g));
  Trace("        sdp_set_rgbgain = %x, %x, %x\n", static_cast<unsigned>(g[0]),
        static_cast<unsigned>(g[1]), static_cast<unsigned>(g[2]));
}

void JdSDCFc::SendCurrentGains() {
  const WBParam& p = CurrentPreset();
  const double gains[3] = {p.red, p.green, p.blue};
  SendGains(gains);
}

void JdSDCFc::TakeMeasuredGains(WBParam& preset, const int32_t gains[3]) {
  preset.red = static_cast<uint32_t>(gains[0]) / 65536.0;
  preset.green = static_cast<uint32_t>(gains[1]) / 65536.0;
  preset.blue = static_cast<uint32_t>(gains[2]) / 65536.0;
}

void JdSDCFc::SetAwbFrame() {
  Trace("JdSDCFc::SetAwbFrame()\n");
  int32_t gains[3] = {65536, 65536, 65536};
  int32_t result;
  if (GetAwbKind()) {
    result = p_sdp_get_frame_wb(handle, Raw(), gains);
  } else {
    if (!p_sdp_get_frame_wb2) throw BaseFcException("", 0, 217, 0, "not support sdp_get_frame_wb2");
    result = p_sdp_get_frame_wb2(handle, Raw(), gains);
  }
  Trace("        sdp_get_frame_wb = %x, %x, %x\n", static_cast<unsigned>(gains[0]),
        static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]));
  // A refused measurement must not become the automatic preset.
  if (result != 0) throw BaseFcException("JdSDCFc", __LINE__, 218, result, "sdp_get_frame_wb error!");
  TakeMeasuredGains(wbPreset[5], gains);
  if (wbSel == 5 && !IsMonochrome()) {
    Check("sdp_set_rgbgain", p_sdp_set_rgbgain(handle, gains));
    Trace("        sdp_set_rgbgain = %x, %x, %x\n", static_cast<unsigned>(gains[0]),
          static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]));
  }
}

void JdSDCFc::SetAwbSamplePos(int x, int y) {
  Trace("JdSDCFc::SetAwbSamplePos()\n");
  Trace("        input pos = %d, %d\n", x, y);
  BaseFc::SetAwbSamplePos(x, y);
  int32_t gains[3] = {65536, 65536, 65536};
  const int32_t result = p_sdp_get_area_wb(handle, Raw(), x, fsz->ToSensorRows(y),
                                           awbSample->rangeW, awbSample->rangeH, gains);
  Trace("        sdp_get_area_wb = %x, %x, %x\n", static_cast<unsigned>(gains[0]),
        static_cast<unsigned>(gains[1]), static_cast<unsigned>(gains[2]));
  // A position the library refuses (outside the frame) leaves preset 0 as it was.
  if (result != 0) return;
  TakeMeasuredGains(wbPreset[0], gains);
  if (wbSel == 0 && !IsMonochrome()) SendCurrentGains();
}

void JdSDCFc::SetAwbSampleRange(int w, int h) {
  Trace("JdSDCFc::SetAwbSamplePos()\n");
  Trace("        input range = %d, %d\n", w, h);
  if (!IsMonochrome()) awbSample->SetRange(static_cast<int16_t>(w), static_cast<int16_t>(h));
  int32_t gains[3] = {65536, 65536, 65536};
  const int32_t result = p_sdp_get_area_wb(handle, Raw(), awbSample->x,
                                           fsz->ToSensorRows(awbSample->y), w, h, gains);
  if (result != 0) return;
  TakeMeasuredGains(wbPreset[0], gains);
  if (wbSel == 0 && !IsMonochrome()) SendCurrentGains();
}

void JdSDCFc::SetWB(int sel) {
  Trace("JdSDCFc::SetWB()\n");
  Trace("        input whitebalance = %ld\n", static_cast<long>(sel));
  BaseFc::SetWB(sel);
  if (IsMonochrome()) return;
  if (sel >= 0 && sel <= 5) {
    SendCurrentGains();
  } else {
    const double unity[3] = {1.0, 1.0, 1.0};
    SendGains(unity);
  }
}

void JdSDCFc::SetWBGainR(double gain) {
  Trace("JdSDCFc::SetWBGainR()\n");
  Trace("        input gain = %lf\n", gain);
  BaseFc::SetWBGainR(gain);
  if ((wbSel == 0 || wbSel == 5) && !IsMonochrome()) SendCurrentGains();
}

void JdSDCFc::SetWBGainG(double gain) {
  Trace("JdSDCFc::SetWBGainG()\n");
  Trace("        input gain = %lf\n", gain);
  BaseFc::SetWBGainG(gain);
  if ((wbSel == 0 || wbSel == 5) && !IsMonochrome()) SendCurrentGains();
}

void JdSDCFc::SetWBGainB(double gain) {
  Trace("JdSDCFc::SetWBGainB()\n");
  Trace("        input gain = %lf\n", gain);
  BaseFc::SetWBGainB(gain);
  if ((wbSel == 0 || wbSel == 5) && !IsMonochrome()) SendCurrentGains();
}

void JdSDCFc::SetChromaSel(int v) {
  Trace("JdSDCFc::SetChromaSel()\n");
  Trace("        input chroma = %ld\n", static_cast<long>(v));
  if (IsMonochrome()) return;
  chromaSel = chroma = static_cast<int16_t>(v);
  const int32_t value = ChromaValue(v);
  Trace("        SDP set chroma = %ld\n", static_cast<long>(value));
  Check("sdp_set_chroma", p_sdp_set_chroma(handle, value));
}

void JdSDCFc::SetChromaGain(int v) {
  Trace("JdSDCFc::SetChromaGain()\n");
  Trace("        input chroma = %ld\n", static_cast<long>(v));
  if (IsMonochrome()) return;
  chromaGain = chroma = static_cast<int16_t>(v);
  const int32_t value = ChromaValue(v);
  Trace("        SDP set chroma = %ld\n", static_cast<long>(value));
  Check("sdp_set_chroma", p_sdp_set_chroma(handle, value));
}

void JdSDCFc::SetHue(int v) {
  Trace("JdSDCFc::SetHue()\n");
  Trace("        input gain = %ld\n", static_cast<long>(v));
  if (IsMonochrome()) return;
  hue = hueInEffect = static_cast<int16_t>(v % 360);
  const int32_t value = HueValue(v);
  Trace("        SDP set hue = %ld\n", static_cast<long>(value));
  Check("sdp_set_hue", p_sdp_set_hue(handle, value));
}

bool JdSDCFc::IsEnableLPF() {
  Trace("JdSDCFc::IsEnableLPF()\n");
  Trace("        sdp_get_lpf()\n");
  return p_sdp_get_lpf(handle) == 1;
}

void JdSDCFc::SetEnableLPF(uint8_t on) {
  Trace("JdSDCFc::SetEnableLPF()\n");
  Trace("        sdp_set_lpf(val = %d)\n", on);
  Check("sdp_set_lpf", p_sdp_set_lpf(handle, on != 0 ? 1 : 0));
}

void JdSDCFc::SetGain(int sel) {
  Trace("JdSDCFc::SetGain()\n");
  BaseFc::SetGain(sel);
  const int32_t v = (sel == 6 || sel == 12) ? sel : 0;
  Trace("        SDP set gain = %ld\n", static_cast<long>(v));
  Check("sdp_set_gain", p_sdp_set_gain(handle, v));
}

void JdSDCFc::SetGamma(int sel) {
  Trace("JdSDCFc::SetGamma()\n");
  Trace("        input gamma = %ld\n", static_cast<long>(sel));
  gammaSel = sel;
  ApplyColorParams();
  const int32_t v = (sel == 2 || sel == 4) ? sel : 0;
  Trace("        SDP set gamma = %ld\n", static_cast<long>(v));
  Check("sdp_set_gamma", p_sdp_set_gamma(handle, v));
}

void JdSDCFc::SetKnee(int sel) {
  Trace("JdSDCFc::SetKnee()\n");
  Trace("        input knee = %ld\n", static_cast<long>(sel));
  kneeSel = sel;
  ApplyColorParams();
  const int32_t v = sel == 1 ? 1 : 0;
  Trace("        SDP set knee = %ld\n", static_cast<long>(v));
  Check("sdp_set_knee", p_sdp_set_knee(handle, v));
}

void JdSDCFc::SetEnh(int level) {
  Trace("JdSDCFc::SetEnh()\n");
  Trace("        input enhance = %ld\n", static_cast<long>(level));
  JdFc::SetEnh(level);
  const int32_t v = (level == 2 || level == 4 || level == 6) ? level : 0;
  Trace("        SDP set enhance = %ld\n", static_cast<long>(v));
  Check("sdp_set_enh", p_sdp_set_enh(handle, v));
}

void JdSDCFc::SetMatrixCorrect(int m) {
  Trace("JdSDCFc::SetMatrixCorrect()\n");
  Trace("        input value = %ld\n", static_cast<long>(m));
  matrixCorrect = m;
  if (!p_sdp_set_rgbmatrix) throw BaseFcException("", 0, 100, 0, "not support rgbmatrix");
  if (IsMonochrome()) return;
  Trace("        SDP set rgbmatrix = %ld\n", static_cast<long>(m));
  Check("sdp_set_rgbmatrix", p_sdp_set_rgbmatrix(handle, m));
}

void JdSDCFc::SetLutSel(int sel) {
  Trace("JdSDCFc::SetLutSel()\n");
  Trace("       input value = %d\n", sel);
  lutSel = static_cast<int16_t>(sel);
  if (!p_sdp_set_lut) {
    lutSel = -1;
    return;
  }
  const int32_t v = sel == 1 ? 7 : (sel == 2 ? 9 : (sel == 3 ? 10 : 4));
  Check("sdp_set_lut", p_sdp_set_lut(handle, v));
}

int JdSDCFc::SetLutTable(int count, const uint16_t* entries) {
  if (BaseFc::SetLutTable(count, entries) && p_sdp_set_lutdat)
    return Check("sdp_set_lutdat", p_sdp_set_lutdat(handle, count, entries));
  return 0;
}

int JdSDCFc::GetInterpolateType() {
  Trace("JdSDCFc::GetInterpolateType()\n");
  int type = 0;
  return LibGetInterpolateType(type) ? type : 0;
}

bool JdSDCFc::SetInterpolateType(int type) {
  Trace("JdSDCFc::SetInterpolateType()\n");
  return LibSetInterpolateType(type) || type == 0;
}

int JdSDCFc::__get_binning_type() {
  if (IsJdp5() || !p_sdp_get_binning_type) return -1;
  const int type = p_sdp_get_binning_type(handle);
  Trace("JdSDCFc __get_binning_type(type=%d)\n", type);
  return type;
}

bool JdSDCFc::__set_binning_type(int type) {
  Trace("JdSDCFc __set_binning_type(type=%d)\n", type);
  if (IsJdp5() || !p_sdp_set_binning_type) return false;
  return p_sdp_set_binning_type(handle, type) == 0;
}

int JdSDCFc::CollectZeroPixels() {
  int aw = 0, ah = 0;
  const std::vector<DefectPoint> found = FindZeroPixels(aw, ah);
  if (!found.empty() && p_sdp_set_defect) {
    // Without a defect section the header words are 0.
    const uint16_t p1 = defectList ? defectList->GetDefectParam1() : 0;
    const uint16_t p2 = defectList ? defectList->GetDefectParam2() : 0;
    const uint16_t p3 = defectList ? defectList->GetDefectParam3() : 0;
    const std::vector<uint8_t> record = BuildDefectRecord(p1, p2, p3, found, aw, ah);
    p_sdp_set_defect(handle, record.data());
  }
  return static_cast<int>(found.size());
}

}  // namespace jd_pkvd_fc
