// Conversion of one packed 10-bit 1280 x 1024 frame into 24-bit pixels by the software board,
// through its ktrbConvert call: a plain primary mosaic, the same with colour matrix, gains,
// fixed-pattern tables and defective pixels, and a monochrome frame. Reports frames/s and
// megapixels/s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "platform/board/ktrb.h"

namespace {

constexpr int kWidth = KTRB_MAX_WIDTH;
constexpr int kHeight = KTRB_MAX_HEIGHT;
constexpr uint32_t kPixels = uint32_t{kWidth} * kHeight;

enum Mode { kMosaic = 0, kMosaicCorrected = 1, kMonochrome = 2 };

// A board set for one mode, with its input frame, output block and tables in board memory.
class Board {
 public:
  explicit Board(Mode mode) : m_board(ktrbOpen(0)) {
    Check(m_board != 0 ? KTRB_OK : KTRB_ERR_HANDLE);
    Check(ktrbSetParam(m_board, KTRB_REG_WIDTH, kWidth));
    Check(ktrbSetParam(m_board, KTRB_REG_HEIGHT, kHeight));
    Check(ktrbAllocateMemory(m_board, kPixels * 10 / 8, &m_input));
    Check(ktrbAllocateMemory(m_board, kPixels * 3, &m_output));
    // A frame of varied levels: every byte of the packed groups differs from its neighbours.
    auto* in = static_cast<uint8_t*>(m_input.address);
    for (uint32_t i = 0; i < m_input.size; ++i) in[i] = static_cast<uint8_t>(i * 37 + (i >> 11));
    if (mode == kMonochrome) Check(ktrbSetParam(m_board, KTRB_REG_COLORF, 3));
    if (mode == kMosaicCorrected) {
      const uint16_t matrix[9] = {150, 0x1f0, 0x1f8, 0x1f0, 144, 0x1f0, 0x1f8, 0x1f0, 150};
      Check(ktrbSetParam(m_board, KTRB_REG_MATRIX_ON, 1));
      for (int k = 0; k < 9; ++k) Check(ktrbSetParam(m_board, KTRB_REG_MATRIX + 4 * k, matrix[k]));
      Check(ktrbSetParam(m_board, KTRB_REG_GAIN_R, 160));
      Check(ktrbSetParam(m_board, KTRB_REG_GAIN_B, 140));
      Check(ktrbSetParam(m_board, KTRB_REG_CONTRAST, 140));
      Check(ktrbSetParam(m_board, KTRB_REG_BRIGHTNESS, 4));
      // Offsets of a few levels with one defective pixel in 4096; gains around 1.0.
      LoadTable(KTRB_FPN_OFFSET, [](uint32_t i) {
        return static_cast<uint16_t>((i % 7) | ((i % 4096) == 99 ? 0x800 : 0));
      });
      LoadTable(KTRB_FPN_GAIN, [](uint32_t i) { return static_cast<uint16_t>(500 + i % 25); });
    }
  }
  ~Board() { ktrbClose(m_board); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  int32_t Convert() { return ktrbConvert(m_board, &m_input, &m_output); }
  const uint8_t* Output() const { return static_cast<const uint8_t*>(m_output.address); }

 private:
  static void Check(int32_t status) {
    if (status != KTRB_OK) throw status;
  }
  template <class Word>
  void LoadTable(int32_t kind, Word word) {
    ktrb_memory table{};
    Check(ktrbAllocateMemory(m_board, kPixels * 2, &table));
    auto* p = static_cast<uint8_t*>(table.address);
    for (uint32_t i = 0; i < kPixels; ++i) {
      const uint16_t w = word(i);
      p[2 * i] = static_cast<uint8_t>(w >> 8);
      p[2 * i + 1] = static_cast<uint8_t>(w);
    }
    Check(ktrbSetFPN(m_board, &table, kind));
    Check(ktrbFreeMemory(m_board, &table));
  }

  ktrb_handle m_board;
  ktrb_memory m_input{};
  ktrb_memory m_output{};
};

void BM_BoardConvert(benchmark::State& state) {
  Board board(static_cast<Mode>(state.range(0)));
  for (auto _ : state) {
    if (board.Convert() != KTRB_OK) {
      state.SkipWithError("ktrbConvert failed");
      break;
    }
    benchmark::DoNotOptimize(board.Output()[0]);
    benchmark::ClobberMemory();
  }
  // Shown per second: frames converted and megapixels converted.
  state.counters["frames"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MP"] =
      benchmark::Counter(kPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BoardConvert)
    ->ArgName("mode")
    ->Arg(kMosaic)
    ->Arg(kMosaicCorrected)
    ->Arg(kMonochrome)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
