#pragma once
// The QV camera models the V5 server converts and reads frames of, and what each model's
// converter and frame reader are made of: the recording header class, the raw-frame buffer
// (1280 x 1024 pixels of 8 bits with the model's stamp area), the frame-information class, and
// where a frame record keeps its time-stamp block.
//
// The model comes from the camera model text (blanks around it removed, upper case, compared
// whole) and, for the DE-5, the camera-head type text (compared whole):
//   "QV1", "QV1F"            Qv1         "QV5", "QV5F" + "P1V1"   Qv5_P1V1
//   "QV3"                    Qv3         "QV5", "QV5F" + "B1S4"   Qv5_B1S4
//   "QV8", "QV8F"            Qv8
// Any other pair has no model: no converter and no reader is made for it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fcdl/PkvFrmBuf.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"

namespace jd_pkvd_fc {
struct ConverterSource;
}

namespace zelov56 {

enum class QvModel { kQv1, kQv3, kQv5_P1V1, kQv5_B1S4, kQv8 };

std::optional<QvModel> QvModelOf(const std::string& modelText, const std::string& headText);
// "Qv1", "Qv3", "Qv5_P1V1", "Qv5_B1S4", "Qv8".
const char* QvModelName(QvModel model);

// Conversion types 4, 7 and 8 develop on the graphics card.
bool QvGraphicsCard(int32_t fcType);
// The development algorithm of a conversion type: 2 and 4 give 0, 5 and 7 give 1, 6 and 8
// give 2, every other type -1.
int32_t QvAlgorithm(int32_t fcType);
// The conversion class the engine is built with: the type itself where it names a development
// (2, 5, 6 on the processor, 4, 7, 8 on the card); any other type develops on the processor
// with the first interpolation (class 2).
int32_t QvEngineClass(int32_t fcType);

// Pixels of the stamp area of a frame (64; 256 for the DE-5 B1S4 head).
uint16_t QvStampPixels(QvModel model);

// The raw-frame buffers: 1280 x 1024 pixels of 8 bits and the model's stamp area.
class QvPkvFrmBuf : public fcdl::CPkvFrmBuf {
 public:
  static constexpr int32_t kWidth = 1280, kHeight = 1024;
  static constexpr int16_t kBits = 8;
  explicit QvPkvFrmBuf(uint16_t stampPixels)
      : CPkvFrmBuf(kWidth, kHeight, kBits, static_cast<int16_t>(stampPixels), 0, 0) {}
};
class Qv1PkvFrmBuf : public QvPkvFrmBuf {
 public:
  Qv1PkvFrmBuf() : QvPkvFrmBuf(64) {}
};
class Qv3PkvFrmBuf : public QvPkvFrmBuf {
 public:
  Qv3PkvFrmBuf() : QvPkvFrmBuf(64) {}
};
class Qv5_P1V1PkvFrmBuf : public QvPkvFrmBuf {
 public:
  Qv5_P1V1PkvFrmBuf() : QvPkvFrmBuf(64) {}
};
class Qv5_B1S4PkvFrmBuf : public QvPkvFrmBuf {
 public:
  Qv5_B1S4PkvFrmBuf() : QvPkvFrmBuf(256) {}
};
class Qv8PkvFrmBuf : public QvPkvFrmBuf {
 public:
  Qv8PkvFrmBuf() : QvPkvFrmBuf(64) {}
};

// The parts of a model, freshly made.
std::unique_ptr<QvPkvFrmBuf> MakeQvFrameBuffer(QvModel model);
std::unique_ptr<QvPkvHed> MakeQvHeader(QvModel model, const ServerConfig& config = ServerConfig::V5());
std::unique_ptr<QvFrameInfo> MakeQvFrameInfo(QvModel model);

// What the colour engine is built from: the complete header's sections, the header word at 40
// (the stamp word, handed to the engine as its order word) and the word at 34.
jd_pkvd_fc::ConverterSource QvConverterSource(const QvPkvHed& header);

// Where the time-stamp block of a frame record lies, from the header's time-stamp word (0: no
// block; bit 2 set: the block follows the image, else it precedes it).
struct QvStampLayout {
  bool present = false;
  uint32_t blockBytes = 0;   // bytes of the block in every record
  uint32_t imageOffset = 0;  // record start to image (the block size when the block comes first)
  uint32_t stampOffset = 0;  // record start to the block when it follows the image
  bool after = false;

  // Raises ulvoException (code 29) when a record of `recordBytes` cannot hold the block.
  static QvStampLayout Of(uint16_t timeStampWord, uint32_t blockBytes, uint32_t recordBytes);
  // The block of a record.
  const uint8_t* Block(const uint8_t* record) const { return record + (after ? stampOffset : 0); }
};

// Whether reading a stamp of `length` bytes stays inside a block of `blockBytes`: in one run from
// the block's start (`piece` 0), or every second piece of `piece` bytes from part `index` (the
// part's `length` bytes apart).
bool QvStampReadFits(uint32_t length, uint32_t piece, uint32_t index, uint32_t blockBytes);

}  // namespace zelov56
