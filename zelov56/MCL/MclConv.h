#pragma once
// The output converters of frame access: each copies one developed frame into the caller's
// buffer in its pixel format, turned to the display orientation:
//   0 raw          the engine's unpacked samples, each plus 128 (16-bit)
//   1 luminance    16-bit luminance
//   2 luminance8   8-bit luminance
//   3 RGB48        three 16-bit values per pixel
//   4 RGB24        three 8-bit values per pixel
//   5 DIB          a 40-byte bitmap information header and the engine's 24-bit bitmap
// Kinds 0 to 4 are developed unturned by both engines and turned while copied; the bitmap comes
// turned from the engine. MclConv holds one of each and selects by kind.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zelov56 {

class CMclFc;

// What convert did.
enum class MclConvResult { kWritten, kNoRoom, kRefused };

class mcl_conv {
 public:
  mcl_conv(CMclFc& fc, uint8_t* work, size_t workSize) : fc_(fc), work_(work), workSize_(workSize) {}
  virtual ~mcl_conv() = default;
  // Develops the frame the engine holds (handed over by the caller) into `out`; nothing is
  // written when `space` (or, for kinds 1 to 4, the work buffer) is smaller than one frame, or
  // when the engine does not produce the kind.
  virtual MclConvResult convert(uint8_t* out, size_t space) = 0;
  // Bytes of one output frame.
  virtual size_t output_size() const = 0;

 protected:
  // Develops kind `engineKind` into the work buffer and copies it turned (`pixelBytes` a pixel).
  MclConvResult DevelopTurned(int engineKind, size_t pixelBytes, uint8_t* out, size_t space);

  CMclFc& fc_;
  uint8_t* work_;
  size_t workSize_;
};

class mcl_raw : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override;
  size_t output_size() const override;
};
class mcl_luminance : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override { return DevelopTurned(4, 2, out, space); }
  size_t output_size() const override;
};
class mcl_luminance8 : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override { return DevelopTurned(3, 1, out, space); }
  size_t output_size() const override;
};
class mcl_rgb48 : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override { return DevelopTurned(6, 6, out, space); }
  size_t output_size() const override;
};
class mcl_rgb24 : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override { return DevelopTurned(5, 3, out, space); }
  size_t output_size() const override;
};
class mcl_dib : public mcl_conv {
 public:
  using mcl_conv::mcl_conv;
  MclConvResult convert(uint8_t* out, size_t space) override;
  size_t output_size() const override;
};

class MclConv {
 public:
  // Selecting luminance or luminance8 first sets the engine's chroma selection to 0, where it
  // stays for the later reads of the block.
  MclConv(CMclFc& fc, uint8_t* work, size_t workSize, int kind);
  mcl_conv& Selected() { return *selected_; }

 private:
  std::unique_ptr<mcl_conv> selected_;
};

// Copies a w x h picture of `pixelBytes`-byte pixels (rows top first, packed) turned by
// `rotation` (0, 90, 180, 270): source (x, y) goes to row y, column x at 0; row x, column
// h - 1 - y at 90; row h - 1 - y, column w - 1 - x at 180; row w - 1 - x, column y at 270.
// With `add128` every 16-bit value gets 128 added on the way. Other pixel sizes copy nothing.
void TurnCopy(const uint8_t* src, int w, int h, size_t pixelBytes, int rotation, bool add128, uint8_t* dst);
// The same for pixels of `components` (1 or 3) 16-bit samples.
inline void TurnCopy16(int angle, int w, int h, int components, const int16_t* src, int16_t* dst, bool add128) {
  TurnCopy(reinterpret_cast<const uint8_t*>(src), w, h, 2 * size_t(components), angle, add128,
           reinterpret_cast<uint8_t*>(dst));
}

}  // namespace zelov56
