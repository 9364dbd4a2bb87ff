#include "jd_pkvd_fc/fc/PCBFc.h"

#include <algorithm>
#include <cerrno>

namespace jd_pkvd_fc {

namespace {

// `awbFrameName`: the class SetAwbFrame's trace line names.
SDCFeatures BoardFeatures(const char* name, const char* awbFrameName) {
  SDCFeatures f;
  f.name = name;
  f.frameWb2Missing = "not support pcb_get_frame_wb2";
  f.frameWb2MissingCode = 218;
  f.monochromeChromaSent = true;
  f.awbFrameTraceName = awbFrameName;
  f.gainInputTraced = true;
  f.rangeRbGainTraced = true;
  f.loadErrorTraced = true;
  return f;
}

// Brelic's context: a result in -65536 .. -1 (or none) is a failure.
template <class Fc>
void Start(Fc& fc, const char* name) {
  fc.Trace("%s::init()\n", name);
  const int32_t result = fc.p_sdc_init(fc.ReadMaxOpenCount(), fc.GetDeviceTable(),
                                       reinterpret_cast<const void*>(fc.p_sdp_cs));
  if (result == 0 || sdc::IsLibraryError(result)) {
    fc.context = 0;
    fc.Trace("        pcb_init error!\n");
    throw ulvo::ulvoExceptionEx(211, "pcb_init error!", errno, result, name, __LINE__);
  }
  fc.context = result;
}

}  // namespace

JdPCBFc::JdPCBFc(const FcSections& sections)
    : SDCFc<JdFc, BrelicDll>(BoardFeatures("JdPCBFc", "FBalancexSDCFc"), 0, -1, sections, 1, 1) {
  kind = 3;
  interpolateType = -1;
  Trace("JdPCBFc::JdPCBFc()\n");
}

bool JdPCBFc::DeviceCode(const std::string& t, int& code, int& colorFormat) {
  static const char* const kOne[] = {"jd3 ", "jd3r", "jdr3", "jdr4", "jdr5", "jdu5", "jhr5", "jhu5"};
  static const char* const kTwo[] = {"jdr6", "jhr6", "jd6 "};
  colorFormat = 1;
  for (const char* n : kOne)
    if (t == n) return code = 1, true;
  for (const char* n : kTwo)
    if (t == n) return code = 2, true;
  if (t == "jdt4" || t == "jdt5") return code = 5, true;
  return false;
}

void JdPCBFc::StartBoard() { Start(*this, "JdPCBFc"); }

void JdPCBFc::CheckEnvironment() {
  Trace("JdPCBFc::CheckEnvironment()\n");
  std::string problem;
  if (!p_pcb_set_fpn2 && !p_pcb_set_alignment) {
    problem = "Brelic doesn't support the pcb_set_fpn2 function.";
  } else {
    const std::string path = LibraryPath(kBoardLibraryName);
    platform::dynlib::Library board;
    if (!path.empty()) board = platform::dynlib::Library::tryLoad(path);
    if (!board.isLoaded())
      problem = "Ktrb.dll was not able to be loaded.";
    else if (!board.symbol("ktrbGetRevision"))
      problem = "Ktrb doesn't support the ktrbGetRevision function.";
  }
  if (problem.empty()) return;
  Trace("%s\n", problem.c_str());
  throw BaseFcException("JdPCBFc", __LINE__, 218, errno, problem);
}

void JdPCBFc::init() {
  StartBoard();
  int code = 0, colorFormat = 1;
  if (!DeviceCode(DeviceType(), code, colorFormat)) {
    Trace("        Not support Device Type!\n");
    throw BaseFcException("JdPCBFc", __LINE__, 213, errno, "Not support Device Type!");
  }
  if (code == 5) CheckEnvironment();
  const int32_t opened = p_sdp_open(context, code);
  if (sdc::IsLibraryError(opened)) {
    handle = 0;
    throw ulvo::ulvoExceptionEx(212, "pcb_open error!", errno, context, "JdPCBFc", __LINE__);
  }
  handle = opened;
  // Right after opening, the board reports the largest frame of the device type: the size of
  // its correction tables.
  boardWidth_ = p_sdp_get_width ? p_sdp_get_width(handle) : 0;
  boardHeight_ = p_sdp_get_height ? p_sdp_get_height(handle) : 0;
  JdFc::init();
  p_sdp_set_fsize(handle, frameWidth, frameHeight);
  p_sdp_set_brect(handle, 0, 0, frameWidth, frameHeight);
  p_sdp_set_btype(handle, 2);
  p_sdp_set_colorf(handle, IsMonochrome() ? 3 : colorFormat);
  FillBitmapHeader();
  SetFpnEnabled(true);
  ConvertPresets();
  ApplyRecordedWB();
  if (defectList) {
    SendDefects(defectList->GetDefectParam1(), defectList->GetDefectParam2(),
                defectList->GetDefectParam3(), defectList->GetPoints(),
                defectList->GetAreaWidth(), defectList->GetAreaHeight());
  }
  initialised = true;
}

void JdPCBFc::SetAlignment(int value) {
  BaseFc::SetAlignment(value);
  if (!p_pcb_set_alignment) return;
  Trace("JdPCBFc::SetAlignment()\n");
  if (p_pcb_set_alignment(handle, value) != 0)
    throw BaseFcException("JdPCBFc", __LINE__, 218, 0, "pcb_set_alignment() I/F error");
}

void JdPCBFc::SetImage(std::span<const uint8_t> frame) {
  Trace("JdPCBFc::SetImage()\n");
  TakeFrame(frame);
  MirrorBorders();
}

void JdPCBFc::conv(uint8_t* bits) {
  Trace("JdPCBFc::conv()\n");
  BitmapInfoHeader header = bitmapHeader;
  header.biWidth = convWidth;
  header.biHeight = convHeight;
  const bool stretch = fsz->GetVerticalStretch();
  // The board develops upright; a turned bitmap is turned from the converter's own buffer.
  const int rows = fsz->ToDispRows(convHeight);
  uint8_t* target = stretch ? stretchBuffer.data()
                            : UprightTarget(bits, BitmapStride(convWidth) * static_cast<size_t>(std::max({convHeight, rows, 0})));
  const int32_t result = p_pcb_rd2dib(handle, currentFrame.data(), &header, target);
  Trace("        pcb_rd2dib(bmp.nX=%d, bmp.nY=%d)\n", convWidth, convHeight);
  if (result != 0) throw BaseFcException("JdPCBFc", __LINE__, 218, result, "pcb_rd2dib error!");
  if (stretch)
    StretchVertically(bits, stretchBuffer.data());
  else
    TurnUpright(bits, target, convWidth, rows);
}

std::vector<int16_t> JdPCBFc::BoardTable(const int16_t* table, int16_t pad) const {
  const int bw = boardWidth_, bh = boardHeight_;
  std::vector<int16_t> out(static_cast<size_t>(std::max(bw, 0)) * std::max(bh, 0), pad);
  const int sw = fpnFilter->sensorWidth, sh = fpnFilter->sensorHeight;
  if (!table || sw <= 0 || sh <= 0) return out;
  // Board column of sensor column 0: both place the frame in their middle.
  const int dx = (bw - frameWidth) / 2 - (sw - frameWidth) / 2;
  const int dy = (bh - frameHeight) / 2 - (sh - frameHeight) / 2;
  for (int y = 0; y < sh; ++y) {
    const int by = y + dy;
    if (by < 0 || by >= bh) continue;
    for (int x = 0; x < sw; ++x) {
      const int bx = x + dx;
      if (bx >= 0 && bx < bw)
        out[static_cast<size_t>(by) * bw + bx] = table[static_cast<size_t>(y) * sw + x];
    }
  }
  return out;
}

void JdPCBFc::SetFpnEnabled(bool on) {
  Trace("JdPCBFc::SetFpnEnabled()\n");
  const int k = fpnFilter ? fpnFilter->kind : 0;
  const bool tables = (k == 3 || k == 6) && boardWidth_ > 0 && boardHeight_ > 0;
  const int flag = tables && on ? 1 : 0;
  // The board reads tables of its own size: the filter's are laid into tables of that size.
  std::vector<int16_t> first, second;
  if (flag) {
    first = BoardTable(fpnFilter->GetTableA(), 0);
    second = BoardTable(fpnFilter->GetTableB(), 512);
  }
  Trace("        pcb_set_fpn()\n");
  p_pcb_set_fpn(handle, flag, flag ? first.data() : nullptr);
  if (p_pcb_set_fpn2) {
    Trace("        pcb_set_fpn2()\n");
    p_pcb_set_fpn2(handle, flag, flag ? second.data() : nullptr);
  }
  // The switch follows the board: without correction tables it stays off, whatever was asked.
  fpnEnabled = flag != 0;
}

// ---- F2 ----

F2PCBFc::F2PCBFc(const FcSections& sections)
    : SDCFc<F2Fc, BrelicDll>(BoardFeatures("F2PCBFc", "F2PCBFc"), 0, -1, sections, 1) {
  kind = 3;
  interpolateType = -1;
  Trace("F2PCBFc::F2PCBFc()\n");
}

void F2PCBFc::init() {
  Start(*this, "F2PCBFc");
  Trace("        Not support Device Type!\n");
  throw BaseFcException("F2PCBFc", __LINE__, 213, errno, "Not support Device Type!");
}

}  // namespace jd_pkvd_fc
