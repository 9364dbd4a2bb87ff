#pragma once
// The QV frame readers: the frame converter of frame access for the QV cameras, one class per
// model (and DE-5 head) on the processor and on the graphics card. Each holds the model's
// recording header, raw-frame buffer and frame information; Open builds the QV colour engine
// from a frame setting's header and works out where each frame record keeps its time-stamp
// block, so that only the image reaches the engine.
//
//   CMclFcSDC > CMclQvFcSDC > CMclQv1FcSDC > CMclQv3FcSDC
//                           > CMclQv5_P1V1FcSDC, CMclQv5_B1S4FcSDC, CMclQv8FcSDC
//   and the same below CMclFcGPU with FcGPU names.

#include <cstdint>
#include <memory>
#include <string>

#include "zelov56/FcDL/QvModelTable.h"
#include "zelov56/MCL/MclFc.h"

namespace zelov56 {

// What frame access asks of a QV reader, whichever engine it develops on.
class IMclQvReader {
 public:
  virtual ~IMclQvReader() = default;
  virtual void Open(std::unique_ptr<QvPkvHed> header) = 0;
  // The header of the last frame setting, taken out (null before the first).
  virtual std::unique_ptr<QvPkvHed> ReleaseHeader() = 0;
  virtual bool Matches(const QvPkvHed& h) const = 0;
  virtual void SetRecord(const uint8_t* record, int32_t block, int32_t frame) = 0;
  virtual QvModel Model() const = 0;
  // The frame information of the frame setting can use per-frame time stamps.
  virtual bool TimeStampsUsable() const = 0;
};

// The QV part shared by the processor and the card readers.
template <class Base>
class CMclQvFc : public Base, public IMclQvReader {
 public:
  // Frame setting: takes the complete header of the recording, builds the engine (Open after
  // an earlier one drops the old engine first), the stamp layout, the displayed size at the
  // recording's rotation, and binds the frame information. Raises the engine's exceptions and
  // ulvoException 29 for a header without its sections or a record that cannot hold its stamp
  // block.
  void Open(std::unique_ptr<QvPkvHed> header) override;
  // Open's steps around the engine, for a converter that builds the engine itself: the header
  // checked and taken (the engine dropped), then, once _open has built the engine, the stamp
  // layout, the displayed size and the frame information bound to it.
  void TakeHeader(std::unique_ptr<QvPkvHed> header);
  void BindEngine();
  std::unique_ptr<QvPkvHed> ReleaseHeader() override { return std::move(qvHeader_); }
  void Close() { this->reset(); }
  void _open() override;
  uint32_t raw_frame_bytes() const override;

  // Whether frames whose header is `h` can be read with the current setting: same frame size,
  // bits per pixel and time-stamp setting (else the read ends with result 29).
  bool Matches(const QvPkvHed& h) const override;
  // Hands the image of a frame record to the engine (with the frame's correction phase).
  void SetRecord(const uint8_t* record, int32_t block, int32_t frame) override;

  // Bytes of the time-stamp block of a record: bits per pixel x stamp pixels / 8.
  uint32_t TimeStampBlockBytes() const;
  // What the frame information decodes of it: the block; a quarter of it for the B1S4 head.
  virtual uint32_t InfoStampBytes() const { return TimeStampBlockBytes(); }

  QvModel Model() const override { return model_; }
  int32_t Algorithm() const { return QvAlgorithm(this->params.FcType); }
  const QvPkvHed* QvHeader() const { return qvHeader_.get(); }
  QvFrameInfo& QvInfo() { return *qvInfo_; }
  QvPkvFrmBuf& QvFrameBuffer() { return *qvFrameBuffer_; }
  const QvStampLayout& Stamps() const { return stamps_; }
  bool TimeStampFlag() const { return stamps_.present; }
  bool TimeStampsUsable() const override { return qvInfo_->StampsUsable(); }

 protected:
  CMclQvFc(const CFcParams& p, const ServerConfig& c, QvModel model);

  QvModel model_;
  std::unique_ptr<QvPkvHed> qvHeader_;
  std::unique_ptr<QvPkvFrmBuf> qvFrameBuffer_;
  std::unique_ptr<QvFrameInfo> qvInfo_;
  QvStampLayout stamps_;
  uint16_t timeStampWord_ = 0;
};

class CMclQvFcSDC : public CMclQvFc<CMclFcSDC> {
 protected:
  using CMclQvFc<CMclFcSDC>::CMclQvFc;
};
class CMclQvFcGPU : public CMclQvFc<CMclFcGPU> {
 protected:
  using CMclQvFc<CMclFcGPU>::CMclQvFc;
};

#define ZELO_QV_READER(Name, Parent, ModelValue)                                                       \
  class Name : public Parent {                                                                         \
   public:                                                                                             \
    explicit Name(const CFcParams& p, const ServerConfig& c = ServerConfig::V5()) : Parent(p, c, ModelValue) {} \
                                                                                                       \
   protected:                                                                                          \
    using Parent::Parent;                                                                              \
  };

ZELO_QV_READER(CMclQv1FcSDC, CMclQvFcSDC, QvModel::kQv1)
ZELO_QV_READER(CMclQv1FcGPU, CMclQvFcGPU, QvModel::kQv1)
ZELO_QV_READER(CMclQv5_P1V1FcSDC, CMclQvFcSDC, QvModel::kQv5_P1V1)
ZELO_QV_READER(CMclQv5_P1V1FcGPU, CMclQvFcGPU, QvModel::kQv5_P1V1)
ZELO_QV_READER(CMclQv8FcSDC, CMclQvFcSDC, QvModel::kQv8)
ZELO_QV_READER(CMclQv8FcGPU, CMclQvFcGPU, QvModel::kQv8)
#undef ZELO_QV_READER

class CMclQv3FcSDC : public CMclQv1FcSDC {
 public:
  explicit CMclQv3FcSDC(const CFcParams& p, const ServerConfig& c = ServerConfig::V5())
      : CMclQv1FcSDC(p, c, QvModel::kQv3) {}
};
class CMclQv3FcGPU : public CMclQv1FcGPU {
 public:
  explicit CMclQv3FcGPU(const CFcParams& p, const ServerConfig& c = ServerConfig::V5())
      : CMclQv1FcGPU(p, c, QvModel::kQv3) {}
};
class CMclQv5_B1S4FcSDC : public CMclQvFcSDC {
 public:
  explicit CMclQv5_B1S4FcSDC(const CFcParams& p, const ServerConfig& c = ServerConfig::V5())
      : CMclQvFcSDC(p, c, QvModel::kQv5_B1S4) {}
  uint32_t InfoStampBytes() const override { return TimeStampBlockBytes() / 4; }
};
class CMclQv5_B1S4FcGPU : public CMclQvFcGPU {
 public:
  explicit CMclQv5_B1S4FcGPU(const CFcParams& p, const ServerConfig& c = ServerConfig::V5())
      : CMclQvFcGPU(p, c, QvModel::kQv5_B1S4) {}
  uint32_t InfoStampBytes() const override { return TimeStampBlockBytes() / 4; }
};

// The result of a frame-access request whose camera model and head no reader serves.
inline constexpr int32_t kMclNoQvReader = 5;

// The reader of a camera model text and head type text for the conversion type of `params`
// (the card's for 4, 7 and 8); null when the pair has no row in the model table (the request
// then ends with kMclNoQvReader).
std::unique_ptr<CMclFc> MakeMclQvFc(const CFcParams& params, const std::string& modelText,
                                    const std::string& headText, const ServerConfig& config = ServerConfig::V5());

// The QV part of a reader made by MakeMclQvFc (null for any other reader).
CMclQvFcSDC* AsQvSDC(CMclFc* fc);
CMclQvFcGPU* AsQvGPU(CMclFc* fc);
IMclQvReader* AsQvReader(CMclFc* fc);

}  // namespace zelov56
