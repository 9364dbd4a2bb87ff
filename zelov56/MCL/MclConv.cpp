#include "zelov56/MCL/MclConv.h"

#include <cstring>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "platform/gdi/Dib.h"
#include "zelov56/MCL/MclFc.h"

namespace zelov56 {

namespace {

size_t Pixels(const CMclFc& fc) { return size_t(std::max(fc.OutWidth(), 0)) * size_t(std::max(fc.OutHeight(), 0)); }

template <size_t N, bool Add>
void Put(uint8_t* d, const uint8_t* s) {
  if constexpr (Add) {
    for (size_t i = 0; i < N; i += 2) {
      uint16_t v;
      std::memcpy(&v, s + i, 2);
      v = static_cast<uint16_t>(v + 128);
      std::memcpy(d + i, &v, 2);
    }
  } else {
    std::memcpy(d, s, N);
  }
}

template <size_t N, bool Add>
void Turn(const uint8_t* src, int w, int h, int rotation, uint8_t* dst) {
  const size_t W = size_t(w), H = size_t(h);
  switch (rotation) {
    case 90:
      for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) Put<N, Add>(dst + (x * H + (H - 1 - y)) * N, src + (y * W + x) * N);
      break;
    case 180:
      for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) Put<N, Add>(dst + ((H - 1 - y) * W + (W - 1 - x)) * N, src + (y * W + x) * N);
      break;
    case 270:
      for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) Put<N, Add>(dst + ((W - 1 - x) * H + y) * N, src + (y * W + x) * N);
      break;
    default:
      if constexpr (Add) {
        for (size_t i = 0; i < W * H; ++i) Put<N, Add>(dst + i * N, src + i * N);
      } else {
        std::memcpy(dst, src, W * H * N);
      }
      break;
  }
}

}  // namespace

void TurnCopy(const uint8_t* src, int w, int h, size_t pixelBytes, int rotation, bool add128, uint8_t* dst) {
  switch (pixelBytes) {
    case 1: return Turn<1, false>(src, w, h, rotation, dst);
    case 2: return add128 ? Turn<2, true>(src, w, h, rotation, dst) : Turn<2, false>(src, w, h, rotation, dst);
    case 3: return Turn<3, false>(src, w, h, rotation, dst);
    case 6: return add128 ? Turn<6, true>(src, w, h, rotation, dst) : Turn<6, false>(src, w, h, rotation, dst);
    default: return;
  }
}

MclConvResult mcl_conv::DevelopTurned(int engineKind, size_t pixelBytes, uint8_t* out, size_t space) {
  const size_t bytes = Pixels(fc_) * pixelBytes;
  if (space < bytes || workSize_ < bytes) return MclConvResult::kNoRoom;
  if (fc_.develop(engineKind, work_) != 0) return MclConvResult::kRefused;
  TurnCopy(work_, fc_.OutWidth(), fc_.OutHeight(), pixelBytes, fc_.Rotation(), false, out);
  return MclConvResult::kWritten;
}

size_t mcl_raw::output_size() const { return Pixels(fc_) * 2; }
size_t mcl_luminance::output_size() const { return Pixels(fc_) * 2; }
size_t mcl_luminance8::output_size() const { return Pixels(fc_); }
size_t mcl_rgb48::output_size() const { return Pixels(fc_) * 6; }
size_t mcl_rgb24::output_size() const { return Pixels(fc_) * 3; }

MclConvResult mcl_raw::convert(uint8_t* out, size_t space) {
  const size_t bytes = output_size();
  if (space < bytes) return MclConvResult::kNoRoom;
  const int16_t* samples = fc_.unpack_raw(Pixels(fc_));
  if (samples == nullptr) return MclConvResult::kRefused;
  TurnCopy(reinterpret_cast<const uint8_t*>(samples), fc_.OutWidth(), fc_.OutHeight(), 2, fc_.Rotation(), true, out);
  return MclConvResult::kWritten;
}

size_t mcl_dib::output_size() const {
  jd_pkvd_fc::BitmapInfoHeader h{};
  if (fc_.Engine()) fc_.Engine()->GetBitmapInfo(h);
  const int w = std::abs(h.biWidth), rows = std::abs(h.biHeight);
  return 40 + jd_pkvd_fc::BaseFc::BitmapStride(w) * size_t(rows);
}

MclConvResult mcl_dib::convert(uint8_t* out, size_t space) {
  const size_t bytes = output_size();
  if (space < bytes) return MclConvResult::kNoRoom;
  jd_pkvd_fc::BitmapInfoHeader engine{};
  fc_.Engine()->GetBitmapInfo(engine);
  platform::gdi::BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = std::abs(engine.biWidth);
  h.biHeight = std::abs(engine.biHeight);
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = 0;
  h.biSizeImage = static_cast<uint32_t>(bytes - 40);
  platform::gdi::encodeInfoHeader(h, out);
  fc_.to_dib(out + 40);
  return MclConvResult::kWritten;
}

MclConv::MclConv(CMclFc& fc, uint8_t* work, size_t workSize, int kind) {
  switch (kind) {
    case 0: selected_ = std::make_unique<mcl_raw>(fc, work, workSize); break;
    case 1: selected_ = std::make_unique<mcl_luminance>(fc, work, workSize); break;
    case 2: selected_ = std::make_unique<mcl_luminance8>(fc, work, workSize); break;
    case 3: selected_ = std::make_unique<mcl_rgb48>(fc, work, workSize); break;
    case 4: selected_ = std::make_unique<mcl_rgb24>(fc, work, workSize); break;
    default: selected_ = std::make_unique<mcl_dib>(fc, work, workSize); break;
  }
  if ((kind == 1 || kind == 2) && fc.Engine()) {
    fc.Engine()->SetChromaSel(0);
    fc.chromaCleared = true;
  }
}

}  // namespace zelov56
