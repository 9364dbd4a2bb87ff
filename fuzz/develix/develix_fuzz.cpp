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
#include <cstdio>
#include <cstdlib>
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

// Slots for a handle of every device the harness picks (ten codes) at once: Handles keeps them
// open from input to input. With fewer slots every open beyond them cleared a work area of the
// device's largest frame before the context refused it for want of a slot, input after input,
// and inputs of those devices developed nothing.
constexpr int32_t kSlots = 16;

struct Context {
  Context() {
    static const int kCallerData = 1;
    ctx = sdc_init(kSlots, &kCallerData, nullptr);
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

// What an input may change through extras, as a handle held it when it was opened.
struct OpenedState {
  std::vector<uint8_t> defect;
  std::vector<uint8_t> dsp = std::vector<uint8_t>(512);
  std::vector<uint8_t> linear = std::vector<uint8_t>(788);
  std::vector<uint16_t> lut = std::vector<uint16_t>(4096);
  int32_t lutCount = 0;
  int32_t matrix[9] = {};
  int32_t dmin = 0, dmax = 0, gamma = 0, hLpf = 0;

  void Take(int32_t h) {
    if (const sdp_defect_list* list = sdp_get_defect(h)) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(list);
      defect.assign(bytes, bytes + list->first_offset + 4 * size_t{list->count});
    }
    sdp_get_dsp_param(h, dsp.data());
    sdp_get_linearprm(h, linear.data());
    lutCount = static_cast<int32_t>(lut.size());
    sdp_get_lutdat(h, &lutCount, lut.data());
    sdp_get_rgbmatdat(h, matrix);
    dmin = sdp_get_custom_dmin(h);
    dmax = sdp_get_custom_dmax(h);
    gamma = sdp_get_custom_gamma(h);
    hLpf = sdp_get_h_lpf_sw(h);
  }
  void Restore(int32_t h) const {
    if (!defect.empty()) sdp_set_defect(h, defect.data());
    sdp_set_dsp_param(h, dsp.data());
    sdp_set_linearprm(h, linear.data());
    sdp_set_lutdat(h, lutCount, lut.data());
    sdp_set_rgbmatdat(h, matrix);
    sdp_set_custom_lut(h, dmin, dmax, gamma);
    sdp_set_h_lpf_sw(h, -1, hLpf);
  }
};

// One open handle per device, kept from input to input. Opening a handle clears a work area of
// the device's largest frame (tens of megabytes), which under the fuzzer's instrumentation took
// most of an input's time (about 5 inputs a second); the frames fuzzed are small. Before each
// input the handle gets back what it held when it was opened for everything an input's extras
// change, and every input sets the frame size and every setting anew.
class Handles {
 public:
  explicit Handles(int32_t ctx) : ctx_(ctx) {}
  ~Handles() {
    for (const int32_t h : open_)
      if (h > 0) sdp_close(h);
  }
  int32_t Get(int32_t device) {
    int32_t& h = open_[device];
    if (h > 0) {
      opened_[device].Restore(h);
      return h;
    }
    h = sdp_open(ctx_, device);
    if (h > 0) {
      opened_[device].Take(h);
    } else if (h != SDP_ERR_MEMORY) {
      // Every device the harness picks is in the table and has a slot: any other refusal is
      // the harness's own fault, and would leave that device's inputs developing nothing.
      std::fprintf(stderr, "develix_fuzz: sdp_open(%d) refused with %d\n", device, h);
      std::abort();
    }
    return h;
  }

 private:
  int32_t ctx_;
  int32_t open_[16] = {};
  OpenedState opened_[16];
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
  if (sdp_set_fsize(h, w, ht) == 0) {
    Settings(h, in, w, ht);
    Extras(h, in, in.Byte());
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
  return 0;
}
