#pragma once
// The file information of a QV conversion: the output type, the frame rate, the converted
// ranges and the block information, with the frame zero times in the information file
// (QvCreatePropety) and without them in an AVI file's text stream (QvCreateChunkProp). Frame
// numbers are those of the converted sequence when the conversion rate (FcConvPps) thins the
// recording.

#include <cstdint>
#include <string>

#include "zelov56/Util/FcParams.h"

namespace zelov56 {

class QvPkvHed;

class QvCreatePropety {
 public:
  virtual ~QvCreatePropety() = default;
  // The text, each part followed by a line end; empty without the play section and block list.
  virtual std::string MakeText(const std::string& extension, const QvPkvHed& header, const CFcParams& params) const;

 protected:
  virtual bool FrameZeroTimes() const { return true; }
};

class QvCreateChunkProp : public QvCreatePropety {
 protected:
  bool FrameZeroTimes() const override { return false; }
};

// The chunk form or the file form.
std::string QvFileInformationText(const std::string& extension, const QvPkvHed& header, const CFcParams& params,
                                  bool chunkForm);

}  // namespace zelov56
