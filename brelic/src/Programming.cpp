// Programming the board for a handle: parameter registers, tone table and fixed-pattern data.
#include <algorithm>
#include <cmath>

#include "brelic/src/Internal.h"

namespace brelic {
namespace {

// Registers of the full programming sequence, in the order they are sent.
constexpr int kRegisterOrder[] = {0x00, 0x04, 0x0c, 0x10, 0x14, 0x18, 0x1c, 0x20, 0x24, 0x28,
                                  0x2c, 0x30, 0x34, 0x38, 0x3c, 0x40, 0x44, 0x48, 0x4c, 0x50,
                                  0x54, 0x58, 0x74, 0x78, 0x7c, 0x80, 0x84, 0x88, 0x8c, 0x90,
                                  0x94, 0x98, 0x9c, 0xa0, 0xa4, 0xa8, 0xac, 0xb0, 0xb4, 0xb8,
                                  0xbc};

// A value clamped to -256..255 as a 9-bit two's complement.
uint16_t nineBits(int v) { return static_cast<uint16_t>(std::clamp(v, -256, 255) & 0x1ff); }
uint16_t upTo(int v, int top) { return static_cast<uint16_t>(std::clamp(v, 0, top)); }

uint16_t hueRegister(int hue) {
  const int v = hue * 1600 / 256;
  if (v > 2047) return 2047;
  if (v < -2048) return 0x800;
  return static_cast<uint16_t>(v < 0 ? v + 4096 : v);
}

// Writes the frame-sized window, centred in `table`, as big-endian 11-bit values.
void writeFpnBlock(const Handle& h, const std::vector<int16_t>& table, bool withDefects,
                   uint8_t* block) {
  const int maxW = h.type->maxWidth;
  const int ox = (maxW - h.width) / 2;
  const int oy = (h.type->maxHeight - h.height) / 2;
  for (int y = 0; y < h.height; ++y) {
    const int16_t* src = table.data() + static_cast<size_t>(y + oy) * maxW + ox;
    uint8_t* dst = block + static_cast<size_t>(y) * h.width * 2;
    for (int x = 0; x < h.width; ++x) {
      const uint16_t word = static_cast<uint16_t>(std::clamp<int>(src[x], -1024, 1023) & 0x7ff);
      dst[2 * x] = static_cast<uint8_t>(word >> 8);
      dst[2 * x + 1] = static_cast<uint8_t>(word);
    }
  }
  if (!withDefects) return;
  const auto* list = reinterpret_cast<const sdp_defect_list*>(h.defects.data());
  const auto* entries = reinterpret_cast<const uint16_t*>(h.defects.data() + list->first_offset);
  for (int i = 0; i < list->count; ++i) {
    // An entry outside the frame (a reference area larger than the frame, or a later, smaller
    // frame size) has no pixel in this frame.
    int x = 0, y = 0;
    if (!defectInFrame(*list, h, entries[2 * i], entries[2 * i + 1], x, y)) continue;
    block[(static_cast<size_t>(y) * h.width + x) * 2] |= 0x08;
  }
}

}  // namespace

bool defectInFrame(const sdp_defect_list& list, const Handle& h, int x, int y, int& fx, int& fy) {
  const bool reference = list.ref_width != 0 && list.ref_height != 0;
  const int dx = reference ? (list.ref_width - h.width) / 2 : 0;
  const int dy = reference ? (list.ref_height - h.height) / 2 : 0;
  fx = x - dx;
  fy = y - dy;
  return fx >= 0 && fy >= 0 && fx < h.width && fy < h.height;
}

bool frameFitsBoard(int width, int height) {
  return width <= KTRB_MAX_WIDTH && height <= KTRB_MAX_HEIGHT;
}

uint16_t encodeRegister(const Context& ctx, const Handle& h, int reg) {
  const Params& p = h.params;
  if (reg >= 0x38 && reg <= 0x58) return nineBits(p.matrix[(reg - 0x38) / 4]);
  switch (reg) {
    case 0x00: return static_cast<uint16_t>(h.width);
    case 0x04: return static_cast<uint16_t>(h.height);
    case 0x0c: {
      static constexpr uint16_t kSwapped[5] = {0, 2, 1, 4, 3};
      const int ptn = p.filterPtn;
      return ctx.level == 512 && ptn >= 1 && ptn <= 4 ? kSwapped[ptn] : static_cast<uint16_t>(ptn);
    }
    case 0x10: return static_cast<uint16_t>(p.levelTop);
    case 0x14: return static_cast<uint16_t>(h.colorf);
    case 0x18: return 128;
    case 0x1c: return static_cast<uint16_t>(p.borderX);
    case 0x20: return static_cast<uint16_t>(p.borderY);
    case 0x24: return nineBits(p.blackOffset);
    case 0x28: return static_cast<uint16_t>(p.lpf);
    case 0x2c: return static_cast<uint16_t>(p.threshold1);
    case 0x30: return static_cast<uint16_t>(p.threshold2);
    case 0x34: return static_cast<uint16_t>(p.rgbMatrix);
    case 0x74: return upTo(p.gains[0], 255);
    case 0x78: return upTo(p.gains[1], 255);
    case 0x7c: return upTo(p.gains[2], 255);
    case 0x80: return upTo(p.enhH, 511);
    case 0x84: return static_cast<uint16_t>(p.coringH);
    case 0x88: return static_cast<uint16_t>(p.enhType);
    case 0x8c: return upTo(p.enhV, 511);
    case 0x90: return static_cast<uint16_t>(p.coringV);
    case 0x94: return 1023;
    case 0x98: return 0;
    case 0x9c: return upTo(p.chroma, 255);
    case 0xa0: return hueRegister(p.hue);
    case 0xa4: return 255;
    case 0xa8: return 0;
    case 0xac: return static_cast<uint16_t>(h.kneeLevel);
    case 0xb0: return static_cast<uint16_t>(h.pedestal);
    case 0xb4: return static_cast<uint16_t>(h.gain);
    case 0xb8: return static_cast<uint16_t>(h.brightness < 0 ? h.brightness + 4096 : h.brightness);
    case 0xbc: return static_cast<uint16_t>(h.contrast);
    default: return 0;
  }
}

// The 8-bit gamma curve of depth 10 (pedestal 12, white span 220, knee start 232, ceiling
// 254, floor 1), each level in the three low bytes of its entry.
void buildBoardLut(const Handle& h, uint32_t* lut) {
  constexpr double b = 12, l = 220, kneeStart = 232, ceiling = 254, floor = 1;
  const int g = h.gain / 128;
  const double gamma = h.gammaIndex == 0 ? 1.0 : h.gammaIndex == 2 ? 0.7 : 0.45;
  double m, u, f;
  switch (g) {
    case 2: m = 255; u = 752; f = gamma < 0.65 ? 5 : 12; break;
    case 4: m = 127; u = 384; f = gamma < 0.65 ? 3 : 6; break;
    default: m = 511; u = 496; f = gamma < 0.65 ? 10 : 24; break;
  }
  double w, t = 1, r = 1, o = 0;
  if (gamma >= 1) {
    f = m + 1;
    w = l;
  } else if (gamma >= 0.65) {
    w = 2 * l;
    t = 0.65;
    r = 1.05;
    o = 1.05 - 1;
  } else {
    w = std::trunc(4.5 * l);
    t = 0.45;
    r = 1.099;
    o = 1.099 - 1;
  }
  const double c = h.knee ? m + 1 : 1008;
  for (int n = 0; n < KTRB_LUT_ENTRIES; ++n) {
    const double L = n - 16;
    double v;
    if (L < f) v = std::trunc(L * w / m + b + 0.5);
    else if (L < c) v = std::trunc((r * std::pow(L / m, t) - o) * l + b + 0.5);
    else v = std::trunc((L - m) * (ceiling - kneeStart) / u + kneeStart + 0.5);
    const auto level = static_cast<uint32_t>(std::clamp(v, floor, ceiling));
    lut[n] = level * 0x10101u;
  }
}

int32_t loadToneTable(Context& ctx, Handle& h) {
  buildBoardLut(h, ctx.boardLut.data());
  const bool ok = ctx.board.setLut(ctx.boardHandle, ctx.boardLut.data()) == 0;
  if (!ok || ctx.current != h.id) ctx.current = 0;
  return ok ? 0 : PCB_ERR_BOARD_SETUP;
}

int32_t writeRegister(Context& ctx, Handle& h, int reg) {
  const bool ok = ctx.board.setParam(ctx.boardHandle, reg, encodeRegister(ctx, h, reg)) == 0;
  // The board now holds this handle's value: another handle programmed last must be
  // programmed again before its next frame, and so must any handle after a failed write.
  if (!ok || ctx.current != h.id) ctx.current = 0;
  return ok ? 0 : PCB_ERR_BOARD_SETUP;
}

int32_t programBoard(Context& ctx, Handle& h) {
  ctx.current = 0;
  const ktrb_handle board = ctx.boardHandle;
  if (ctx.level == 512 && ctx.board.setAlignment(board, h.alignment) != 0) return PCB_ERR_BOARD_SETUP;
  for (int reg : kRegisterOrder)
    if (ctx.board.setParam(board, reg, encodeRegister(ctx, h, reg)) != 0) return PCB_ERR_BOARD_SETUP;
  buildBoardLut(h, ctx.boardLut.data());
  if (ctx.board.setLut(board, ctx.boardLut.data()) != 0) return PCB_ERR_BOARD_SETUP;
  auto* block = static_cast<uint8_t*>(ctx.fpnBlock.address);
  writeFpnBlock(h, h.fpn1, true, block);
  if (ctx.board.setFpn(board, &ctx.fpnBlock, KTRB_FPN_OFFSET) != 0) return PCB_ERR_BOARD_SETUP;
  writeFpnBlock(h, h.fpn2, false, block);
  if (ctx.board.setFpn(board, &ctx.fpnBlock, KTRB_FPN_GAIN) != 0) return PCB_ERR_BOARD_SETUP;
  h.program = false;
  ctx.current = h.id;
  return 0;
}

}  // namespace brelic
