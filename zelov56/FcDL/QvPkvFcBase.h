#pragma once
// The frame converters of a QV download with conversion, one per camera model and DE-5 head,
// on the processor (QvFcSDC ...) and on the graphics card (QvFcGPU ...). They are the frame
// conversion base (CPkvFcBase) driven by the model's QV frame reader: the reader builds the QV
// colour engine from the recording header and knows where each frame record keeps its
// time-stamp block; the converter develops the image, decodes the frame's stamp (from the
// alternative record when one is given) into the frame information, superimposes, and writes.
//
//   CFcSDC > QvFcSDC > Qv1FcSDC > Qv3FcSDC;  QvFcSDC > Qv5_P1V1FcSDC, Qv5_B1S4FcSDC, Qv8FcSDC
//   and the same below CFcGPU with FcGPU names.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "zelov56/FcDL/PkvFcBase.h"
#include "zelov56/FcDL/QvModelTable.h"
#include "zelov56/FcDL/QvSI.h"
#include "zelov56/MCL/MclQvFc.h"

namespace zelov56 {

// The QV part shared by the processor and the card converters; Begin, the frame thinning and
// the texts are the conversion base's (Converter()).
class QvPkvFc {
 public:
  virtual ~QvPkvFc() = default;
  // Builds the engine, stamp layout, displayed size, writer and frame thinning for the complete
  // header. Raises the engine's exceptions and ulvoException 29 for a header it cannot use.
  virtual void Open(std::unique_ptr<QvPkvHed> header) = 0;
  // Develops and writes one frame record: `second` the next record (its stamp is decoded as the
  // second stamp), `retry` asks for the automatic white balance when the recording has none,
  // `arg` goes to the frame information, `alternative` the record whose stamp belongs to the
  // frame (null: `data`'s own). The bytes the writer reports.
  virtual int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second, bool retry,
                               uint32_t arg, const uint8_t* alternative) = 0;
  // Bytes a frame's stamp decode reads: the stamp block, a quarter of it for B1S4.
  virtual uint32_t StampReadLength() const = 0;
  virtual const QvPkvHed* QvHeader() const = 0;
  virtual QvFrameInfo& QvInfo() = 0;
  virtual CPkvFcBase& Converter() = 0;
};

// The conversion base with the QV parts of the recording: the QV header and frame reader, the
// stamps decoded from the records, the QV superimposition and texts.
template <class FcBase>
class CQvPkvFc : public FcBase, public QvPkvFc {
 public:
  void Open(std::unique_ptr<QvPkvHed> header) override;
  using FcBase::ConvertFrame;
  int64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second, bool retry,
                       uint32_t arg, const uint8_t* alternative) override;
  std::string InfoText(bool chunkForm) const override;
  const CGnBlks* Blocks() const override;
  uint32_t StampReadLength() const override { return reader().InfoStampBytes(); }
  const QvPkvHed* QvHeader() const override { return reader().QvHeader(); }
  QvFrameInfo& QvInfo() override { return reader().QvInfo(); }
  CPkvFcBase& Converter() override { return *this; }
  // Bytes the time-stamp block takes in each record.
  uint32_t TimeStampBytes() const { return reader().TimeStampBlockBytes(); }
  const QvStampLayout& Stamps() const { return reader().Stamps(); }
  QvPkvFrmBuf& QvFrameBuffer() { return reader().QvFrameBuffer(); }

 protected:
  using Reader = CMclQvFc<std::conditional_t<std::is_same_v<FcBase, CFcGPU>, CMclFcGPU, CMclFcSDC>>;
  using typename FcBase::FrameRecords;
  CQvPkvFc(const CFcParams& params, std::unique_ptr<CMclFc> reader);
  Reader& reader() const { return static_cast<Reader&>(*this->engine_); }

  bool NeedsAutoWhite() const override;
  void PrepareSuperimposition() override;
  void LoadFrame(int32_t block, int32_t frame, const uint8_t* data) override;
  // The frame's times (the block's trigger stamp, the frame's stamp, the second record's) and
  // the QV superimposition.
  void MarkFrame(FcPicture& picture, int32_t block, int32_t frame, const FrameRecords& records) override;

 private:
  // The frame's stamp record out of a record (32 bytes, or null without stamps).
  const uint8_t* DecodeStamp(const uint8_t* record, uint8_t* out);

  std::unique_ptr<QvSI> qvSi_;
};

class QvFcSDC : public CQvPkvFc<CFcSDC> {
 protected:
  using CQvPkvFc<CFcSDC>::CQvPkvFc;
};
class QvFcGPU : public CQvPkvFc<CFcGPU> {
 protected:
  using CQvPkvFc<CFcGPU>::CQvPkvFc;
};

#define ZELO_QV_CONVERTER(Name, Parent, ReaderClass)                                                  \
  class Name : public Parent {                                                                        \
   public:                                                                                            \
    explicit Name(const CFcParams& p, const ServerConfig& c = ServerConfig::V5())                     \
        : Parent(p, std::make_unique<ReaderClass>(p, c)) {}                                           \
                                                                                                      \
   protected:                                                                                         \
    using Parent::Parent;                                                                             \
  };

ZELO_QV_CONVERTER(Qv1FcSDC, QvFcSDC, CMclQv1FcSDC)
ZELO_QV_CONVERTER(Qv1FcGPU, QvFcGPU, CMclQv1FcGPU)
ZELO_QV_CONVERTER(Qv3FcSDC, Qv1FcSDC, CMclQv3FcSDC)
ZELO_QV_CONVERTER(Qv3FcGPU, Qv1FcGPU, CMclQv3FcGPU)
ZELO_QV_CONVERTER(Qv5_P1V1FcSDC, QvFcSDC, CMclQv5_P1V1FcSDC)
ZELO_QV_CONVERTER(Qv5_P1V1FcGPU, QvFcGPU, CMclQv5_P1V1FcGPU)
ZELO_QV_CONVERTER(Qv5_B1S4FcSDC, QvFcSDC, CMclQv5_B1S4FcSDC)
ZELO_QV_CONVERTER(Qv5_B1S4FcGPU, QvFcGPU, CMclQv5_B1S4FcGPU)
ZELO_QV_CONVERTER(Qv8FcSDC, QvFcSDC, CMclQv8FcSDC)
ZELO_QV_CONVERTER(Qv8FcGPU, QvFcGPU, CMclQv8FcGPU)
#undef ZELO_QV_CONVERTER

// The converter of a class name ("Qv1FcSDC" ... "Qv8FcGPU", as ChooseImcConverter names
// them); null for any other name.
std::unique_ptr<CPkvFcBase> MakeQvConverter(const std::string& className, const CFcParams& params,
                                            const ServerConfig& config = ServerConfig::V5());
// The converter of a camera model text and head type text for the conversion type of
// `params`; null when the pair has no row in the model table.
std::unique_ptr<CPkvFcBase> MakeQvConverter(const CFcParams& params, const std::string& modelText,
                                            const std::string& headText, const ServerConfig& config = ServerConfig::V5());
// The QV part of a converter made here (null for any other).
QvPkvFc* AsQvConverter(CPkvFcBase* converter);

}  // namespace zelov56
