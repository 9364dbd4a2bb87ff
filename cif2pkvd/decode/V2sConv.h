#pragma once
// Frame decoders of the kind-'2' and kind-'3' recorders: uncompressed 4:2:2 frames are turned
// into colour pixels; compressed frames (entropy-coded data without a header) get a JPEG header
// of the decoder's own, with quantisation tables scaled by the recorder's value and the frame
// size, and are decoded by libjpeg. The picture is then stretched vertically and reduced to
// grey on request.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cif2pkvd/cartridge/SceneObjects.h"
#include "cif2pkvd/decode/CpuInfo.h"
#include "cif2pkvd/decode/RGBObject.h"

namespace cif2pkvd {

class V2sConv {
 public:
  static constexpr size_t kHeaderBytes = 613;
  // Largest picture side and area the decoders allocate for a frame size read from a cartridge.
  static constexpr int32_t kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  explicit V2sConv(const V2sObject& scene);
  virtual ~V2sConv() = default;
  V2sConv(const V2sConv&) = delete;
  V2sConv& operator=(const V2sConv&) = delete;
  virtual const char* GetRuntimeClassName() const { return "V2sConv"; }

  // Decodes the scene's current frame; always 0. The picture is Result() afterwards (none when
  // the frame, its size or its stream could not be decoded).
  virtual int Decode(const V2sObject& scene, bool grey, bool bgr);
  const RGBObject* Result() const { return m_result.get(); }

  // The 613-byte JPEG header for a scale value (at most 99) and a frame size.
  static std::vector<uint8_t> BuildHeader(int scale, int width, int height);
  // Decodes a JPEG stream from memory into a bottom-up blue-green-red picture of exactly
  // width × height; null when libjpeg refuses the stream or its size differs.
  static std::unique_ptr<RGBObject> DecodeStream(const std::vector<uint8_t>& stream, int width, int height);
  // One 4:2:2 pixel pair into colour bytes.
  void YccToRgb(int y, int cb, int cr, uint8_t* out, bool bgr) const;

 protected:
  std::unique_ptr<RGBObject> DecodeJpeg(const V2sObject& scene, int32_t width, int32_t height, bool reverse,
                                        int scale) const;
  std::unique_ptr<RGBObject> DecodeYuv422(const Block& frame, int64_t pixels, int64_t rows, bool bgr, bool v3Order,
                                          int16_t rowOrder) const;
  static bool frameSize(const V2sObject& scene, int32_t& width, int32_t& height);
  void finish(bool grey, bool bgr, int a, int b);

  std::array<int, 256> m_tr{}, m_tb{}, m_tg1{}, m_tg2{};
  std::unique_ptr<RGBObject> m_result;
  CpuInfo m_cpu;
};

class V3Conv : public V2sConv {
 public:
  using V2sConv::V2sConv;
  const char* GetRuntimeClassName() const override { return "V3Conv"; }
  int Decode(const V2sObject& scene, bool grey, bool bgr) override;

  // The cut-out of a picture with a 4 × 4 checkerboard wherever it leaves the picture.
  static std::unique_ptr<RGBObject> CutOut(const RGBObject& picture, int x, int y, int w, int h);
};

}  // namespace cif2pkvd
