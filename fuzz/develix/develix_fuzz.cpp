// Develops arbitrary raw frames with arbitrary settings through Develix's interface: the
// unpacking of samples of any value at each depth and binning, defect lists with coordinates
// anywhere, DSP and linear parameter blocks, lookup tables and colour matrices as the caller
// hands them over. Settings the library refuses are simply refused; whatever it accepts must
// develop within the buffers the interface promises.
//
// Input: 21 bytes of settings (device, frame size, depth, interpolation, binning, output form,
// filter pattern, low-pass, enhancement, gamma, knee, lookup kind, dynamic range, colour
// kind, matrix, rectangle, extras), then the extras (defect entries, DSP block, linear block,
// lookup table) as the extras byte asks, then the samples (16-bit, little-endian; missing
// samples are 0).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "develix/Develix.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // The next n bytes, zero-filled past the end.
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out(n, 0);
    const size_t take = pos_ < size_ ? std::min(n, size_ - pos_) : 0;
    if (take > 0) std::memcpy(out.data(), data_ + pos_, take);
    pos_ += take;
    return out;
  }
  size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

struct Context {
  Context() {
    static const int kCallerData = 1;
    ctx = sdc_init(2, &kCallerData, nullptr);
  }
  ~Context() { sdc_term(ctx); }
  int32_t ctx = 0;
};

void Settings(int32_t h, Input& in, int w, int ht) {
  sdp_set_depth(h, in.Byte() % 16);
  sdp_set_interpolate_type(h, in.Byte() % 4);
  sdp_set_binning_type(h, in.Byte() % 4);
  sdp_set_btype(h, in.Byte() % 8);
  sdp_set_filter_ptn(h, in.Byte() % 8);
  sdp_set_lpf(h, in.Byte() % 4);
  sdp_set_enh(h, static_cast<int8_t>(in.Byte()));
  sdp_set_gamma(h, in.Byte() % 16);
  sdp_set_knee(h, in.Byte() % 4);
  sdp_set_lut(h, in.Byte() % 8);
  sdp_set_dres(h, in.Byte() % 8);
  sdp_set_colorf(h, in.Byte() % 4);
  sdp_set_rgbmatrix(h, in.Byte() & 1);
  const int x = in.Byte() % w, y = in.Byte() % ht;
  sdp_set_brect(h, x, y, 1 + in.Byte() % (w - x), 1 + in.Byte() % (ht - y));
}

void Extras(int32_t h, Input& in, uint8_t extras) {
  if (extras & 1) {
    const uint16_t count = 1 + in.Byte() % 16;
    std::vector<uint8_t> list = in.Bytes(16 + 4 * size_t{count});
    sdp_defect_list header{};
    std::memcpy(&header, list.data(), sizeof header);
    header.count = count;
    header.first_offset = 16;
    std::memcpy(list.data(), &header, sizeof header);
    sdp_set_defect(h, list.data());
  }
  if (extras & 2) sdp_set_dsp_param(h, in.Bytes(512).data());
  if (extras & 4) sdp_set_linearprm(h, in.Bytes(788).data());
  if (extras & 8) {
    const std::vector<uint8_t> table = in.Bytes(2 * 1024);
    std::vector<uint16_t> words(1024);
    std::memcpy(words.data(), table.data(), table.size());
    sdp_set_lutdat(h, 1024, words.data());
  }
  if (extras & 16) {
    int32_t matrix[9];
    for (int32_t& m : matrix) m = static_cast<int8_t>(in.Byte()) * 4;
    sdp_set_rgbmatdat(h, matrix);
  }
  if (extras & 32) sdp_set_custom_lut(h, in.Byte() * 16, in.Byte() * 16, in.Byte());
  if (extras & 64) sdp_set_h_lpf_sw(h, in.Byte(), in.Byte());
}

std::vector<uint8_t> BitmapHeader(int32_t w, int32_t h) {
  std::vector<uint8_t> header(40, 0);
  const int32_t size = 40;
  const int16_t planes = 1, bits = 24;
  std::memcpy(header.data(), &size, 4);
  std::memcpy(header.data() + 4, &w, 4);
  std::memcpy(header.data() + 8, &h, 4);
  std::memcpy(header.data() + 12, &planes, 2);
  std::memcpy(header.data() + 14, &bits, 2);
  return header;
}

// One open handle per device, kept from input to input. Opening a handle clears a work area of
// the device's largest frame (tens of megabytes), which under the fuzzer's instrumentation
// took most of an input's time (about 5 inputs a second); the frames fuzzed are small. Every
// input sets the frame size and every setting anew, and a handle that an input gave extras
// (defect list, parameter blocks, tables, matrix, lookup, low-pass switch) is closed after it,
// so that each input starts from a fresh handle or from one holding nothing but settings it
// replaces.
class Handles {
 public:
  explicit Handles(int32_t ctx) : ctx_(ctx) {}
  ~Handles() {
    for (int32_t& h : open_) Close(h);
  }
  int32_t Get(int32_t device) {
    int32_t& h = open_[device];
    if (h <= 0) h = sdp_open(ctx_, device);
    return h;
  }
  void Drop(int32_t device) { Close(open_[device]); }

 private:
  static void Close(int32_t& h) {
    if (h > 0) sdp_close(h);
    h = 0;
  }
  int32_t ctx_;
  int32_t open_[16] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Context context;
  static Handles handles(context.ctx);
  Input in(data, size);
  // The devices of small frames come up three times as often as the others (code 11 takes the
  // paths of code 7).
  static constexpr int32_t kDevices[16] = {2, 3, 4, 8, 9, 10, 2, 3, 4, 8, 9, 10, 1, 5, 6, 7};
  const int32_t device = kDevices[in.Byte() % 16];
  const int32_t h = handles.Get(device);
  if (h < 0) return 0;
  const int w = 1 + in.Byte() % 64, ht = 1 + in.Byte() % 64;
  uint8_t extras = 0;
  if (sdp_set_fsize(h, w, ht) == 0) {
    Settings(h, in, w, ht);
    extras = in.Byte();
    Extras(h, in, extras);
    const std::vector<uint8_t> bytes = in.Bytes(2 * static_cast<size_t>(w) * ht);
    std::vector<uint16_t> raw(static_cast<size_t>(w) * ht);
    std::memcpy(raw.data(), bytes.data(), bytes.size());

    const int32_t rw = sdp_get_brect_w(h), rh = sdp_get_brect_h(h);
    const bool binning = sdp_get_binning_type(h) == 1 || sdp_get_binning_type(h) == 2;
    const int32_t bw = binning ? rw / 2 : rw, bh = binning ? rh / 2 : rh;
    // The most any output form can take: six bytes a pixel, or padded 24-bit rows.
    std::vector<uint8_t> out(6 * static_cast<size_t>(w) * ht + 4 * static_cast<size_t>(ht) + 16);
    sdp_sd2dib(h, raw.data(), BitmapHeader(bw, bh).data(), out.data());
    sdp_sd2rgb(h, raw.data(), out.data());
    int32_t gains[3];
    sdp_get_frame_wb(h, raw.data(), gains);
    sdp_get_frame_wb2(h, raw.data(), gains);
    sdp_get_area_wb(h, raw.data(), 0, 0, rw, rh, gains);
    std::vector<int16_t> y(static_cast<size_t>(w) * ht);
    sdp_get_ydata(h, w, ht, y.data());
  }
  if (extras != 0) handles.Drop(device);
  return 0;
}
