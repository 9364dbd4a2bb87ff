// Converts arbitrary frames on the software board with arbitrary register values, tone table
// and fixed-pattern tables: whatever the registers hold, a conversion either refuses the frame
// or stays inside the blocks it was given.
//
// Input: frame width and height bytes (32 to 128 by 32, 2 to 64 by 2), a count of register
// writes and that many (register byte, value high, value low) triples, an extras byte (bit 0 a
// tone table of 1024 32-bit entries, bit 1 a fixed-pattern offset table, bit 2 a gain table;
// tables one 16-bit word a pixel), the tables, then the packed frame.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/board/ktrb.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Copies up to n bytes to `to` and zero-fills the rest.
  void Copy(void* to, size_t n) {
    const size_t take = pos_ < size_ ? std::min(n, size_ - pos_) : 0;
    if (take > 0) std::memcpy(to, data_ + pos_, take);
    std::memset(static_cast<uint8_t*>(to) + take, 0, n - take);
    pos_ += take;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

struct Board {
  Board() {
    board = ktrbOpen(0);
    if (board == 0 || ktrbAllocateMemory(board, 0x10000, &input) != KTRB_OK ||
        ktrbAllocateMemory(board, 0x20000, &output) != KTRB_OK || ktrbAllocateMemory(board, 0x10000, &fpn) != KTRB_OK)
      std::abort();
  }
  ~Board() { ktrbClose(board); }
  ktrb_handle board = 0;
  ktrb_memory input{}, output{}, fpn{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Board b;
  Input in(data, size);
  const int w = 32 * (1 + in.Byte() % 4), h = 2 * (1 + in.Byte() % 32);
  const int writes = in.Byte() % 32;
  for (int i = 0; i < writes; ++i) {
    const int reg = 4 * (in.Byte() % KTRB_REG_COUNT);
    const uint16_t value = static_cast<uint16_t>(in.Byte() << 8 | in.Byte());
    if (reg != KTRB_REG_WIDTH && reg != KTRB_REG_HEIGHT) ktrbSetParam(b.board, reg, value);
  }
  if (ktrbSetParam(b.board, KTRB_REG_WIDTH, static_cast<uint16_t>(w)) != KTRB_OK ||
      ktrbSetParam(b.board, KTRB_REG_HEIGHT, static_cast<uint16_t>(h)) != KTRB_OK)
    std::abort();
  const uint8_t extras = in.Byte();
  if (extras & 1) {
    std::vector<uint32_t> lut(KTRB_LUT_ENTRIES);
    in.Copy(lut.data(), lut.size() * sizeof(uint32_t));
    ktrbSetLUT(b.board, lut.data());
  }
  const size_t pixels = static_cast<size_t>(w) * h;
  for (const int kind : {KTRB_FPN_OFFSET, KTRB_FPN_GAIN}) {
    if (!(extras & (kind == KTRB_FPN_OFFSET ? 2 : 4))) continue;
    in.Copy(b.fpn.address, 2 * pixels);
    ktrbSetFPN(b.board, &b.fpn, kind);
  }
  in.Copy(b.input.address, pixels * 10 / 8);
  ktrbConvert(b.board, &b.input, &b.output);
  return 0;
}
