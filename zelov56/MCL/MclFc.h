#pragma once
// The frame converter of frame access: it keeps the prepared block's recording header, the
// developer engine of the conversion engine built from that header (on the processor through
// Develix, or on the graphics card), the displayed size and the frame information, and develops
// the raw frames that frame access reads.

#include <cstdint>
#include <memory>
#include <vector>

#include "fcdl/DispImgSize.h"
#include "fcdl/FcDstBuf.h"
#include "fcdl/PkvFrmBuf.h"
#include "zelov56/FcDL/WkFrmInfo.h"
#include "zelov56/FcDL/WkPkvdHedBuf.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/Util/FcParams.h"

namespace jd_pkvd_fc {
class BaseFc;
}

namespace zelov56 {

// A displayed size whose recorded width and height are exchanged (sensors mounted on their side).
class CDispImgSizeQV8 : public fcdl::CDispImgSize {
 public:
  void Init(int32_t width, int32_t height, int16_t angle) override {
    fcdl::CDispImgSize::Init(height, width, angle);
  }
};

// The raw-frame buffer of the WK-1 model: the largest frame, 2624 x 1928 pixels of 12 bits.
class Wk1PkvFrmBuf : public fcdl::CPkvFrmBuf {
 public:
  explicit Wk1PkvFrmBuf(const ServerConfig& c = ServerConfig::V6())
      : CPkvFrmBuf(c.frameBufferWidth, c.frameBufferHeight, c.frameBufferBits, 0, 0, 0) {}
};

class CMclFc {
 public:
  static constexpr int kBitDepthFactor = 64;
  static constexpr int kDeviceLibrary = 11;  // the development library
  static constexpr int kDeviceCard = 9;      // the graphics card

  virtual ~CMclFc();
  CMclFc(const CMclFc&) = delete;
  CMclFc& operator=(const CMclFc&) = delete;

  // Takes a complete block header and sets the developer up from it: the engine of the
  // conversion class, the flag, the frame size, the displayed size at the recording's display
  // rotation, and the frame information. Raises the engine's exceptions.
  virtual void prepare(std::unique_ptr<Wk1PkvHed> blockHeader);
  // Creates the engine (the processor or card converter of the conversion class).
  virtual void _open();
  // Drops the engine; the header stays until the next prepare.
  virtual void reset();
  // The engine's 24-bit bitmap of the frame last handed over, into `out`.
  virtual void to_dib(uint8_t* out);
  // The engine's output kind (3 8-bit luminance, 4 16-bit luminance, 5 24-bit, 6 48-bit colour)
  // into `out`; the engine's status (333 when it does not produce the kind).
  virtual int develop(int kind, void* out);
  virtual uint32_t raw_frame_bytes() const;
  virtual int pixel_bytes() const { return bits * kBitDepthFactor / 8; }
  // The display rotation (0, 90, 180, 270) for the engine and the displayed size.
  virtual void apply_rotation(int rotation);
  // Hands a raw frame to the engine (with the frame's correction phase).
  void set_frame(const uint8_t* frame, size_t bytes, int32_t block, int32_t frameNumber);
  // The engine's unpacked 16-bit samples of the frame last handed over; null when it has none
  // of `count` samples.
  const int16_t* unpack_raw(size_t count);

  // The developed size before the turn, and the turn of the outputs.
  int32_t OutWidth() const;
  int32_t OutHeight() const;
  int Rotation() const;
  bool IsCard() const { return deviceKind == kDeviceCard; }
  jd_pkvd_fc::BaseFc* Engine() const { return engine.get(); }
  const Wk1PkvHed* Header() const { return header.get(); }

  CFcParams params;
  Wk1PkvFrmBuf frameBuffer;
  std::unique_ptr<Wk1PkvHed> header;
  WkFrmInfo info;
  bool flag = false;
  int32_t counters[3] = {0, 0, 0};
  fcdl::CFcDstBuf dst;
  std::unique_ptr<jd_pkvd_fc::BaseFc> engine;
  std::vector<int16_t> lut;  // not consulted by frame access
  std::unique_ptr<fcdl::CDispImgSize> display;
  int16_t width = 0, height = 0, bits = 0;
  const int deviceKind;
  // A luminance read has set the chroma selection to 0: the engine's initialisation for the
  // frames of a later read (which takes the recording's settings again) keeps it there.
  bool chromaCleared = false;

 protected:
  CMclFc(const CFcParams& params, const ServerConfig& config, int deviceKind);
  const ServerConfig& config;

 private:
  std::vector<uint16_t> raw_;  // the card's unpacked samples
};

class CMclFcSDC : public CMclFc {
 protected:
  CMclFcSDC(const CFcParams& p, const ServerConfig& c) : CMclFc(p, c, kDeviceLibrary) {}
};
class CMclWkFcSDC : public CMclFcSDC {
 protected:
  using CMclFcSDC::CMclFcSDC;
};
class CMclWk1FcSDC : public CMclWkFcSDC {
 public:
  explicit CMclWk1FcSDC(const CFcParams& p, const ServerConfig& c = ServerConfig::V6()) : CMclWkFcSDC(p, c) {}
};

class CMclFcGPU : public CMclFc {
 protected:
  CMclFcGPU(const CFcParams& p, const ServerConfig& c) : CMclFc(p, c, kDeviceCard) {}
};
class CMclWkFcGPU : public CMclFcGPU {
 protected:
  using CMclFcGPU::CMclFcGPU;
};
class CMclWk1FcGPU : public CMclWkFcGPU {
 public:
  explicit CMclWk1FcGPU(const CFcParams& p, const ServerConfig& c = ServerConfig::V6()) : CMclWkFcGPU(p, c) {}
};

// The frame converter of a conversion class: the card's for 4, 7 and 8, else the library's.
std::unique_ptr<CMclFc> MakeMclFc(const CFcParams& params, const ServerConfig& config = ServerConfig::V6());

}  // namespace zelov56
