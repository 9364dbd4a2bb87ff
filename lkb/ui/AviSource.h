#pragma once
// AVI files through the AVI filter server: one filter object per window, software MJPEG
// decoding, frames read as device-independent bitmaps.

#include <string>

#include "lkb/ui/MediaSource.h"
#include "platform/com/com_ptr.h"

namespace reelscope {
class IAVIFilter;
}

namespace lkb {

class TveyAVI : public MediaSource {
 public:
  TveyAVI();
  ~TveyAVI() override;

  // False when the file is missing, the server cannot be created or refuses the file.
  bool open(const std::string& file);
  const std::string& fileName() const { return fileName_; }
  bool rangeTest(int index) const;
  int width() const { return width_; }
  int height() const { return height_; }

  int frameCount() const override { return frameCount_; }
  int frameRate() const override { return frameRate_; }
  bool readFrame(int index, QImage& frame) override;

 private:
  void create();

  platform::com::ComPtr<reelscope::IAVIFilter> filter_;
  std::string fileName_;
  int frameCount_ = 0;
  int frameRate_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace lkb
