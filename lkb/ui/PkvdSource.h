#pragma once
// Recorded files through the conversion server: one server object per window, its Converted
// event bound to the window's frame, the conversion-parameter file put into the server after
// Open, and every developed frame flipped, mirrored, turned, cut out and scaled as the file
// says.

#include <cstdint>
#include <string>

#include "lkb/core/Fcv.h"
#include "lkb/core/FramePostProcess.h"
#include "lkb/ui/MediaSource.h"
#include "platform/com/com_ptr.h"

namespace jd_pkvd_fc {
class IJdPkvdFc;
}

namespace lkb {

class ConvertedSink;

// The main program's colour-matrix setting for JD recordings unless its options change it
// ([CONVERSION] RGB_MATRIX of its options file): off.
inline constexpr int32_t kMainProgramRgbMatrix = 0;

class PkvdSource : public MediaSource {
 public:
  PkvdSource();
  ~PkvdSource() override;

  // Opens the recording, with the parameter file when one is named and loads. False (with
  // error()) when the server cannot be made or refuses the file.
  bool open(const std::string& path, const std::string& fcvFile);
  const std::string& error() const { return error_; }
  bool fcvLoaded() const { return !fcv_.fileName().empty(); }
  const TFcv& fcv() const { return fcv_; }
  const PostProcess& postProcess() const { return post_; }

  int frameCount() const override { return frameCount_; }
  int frameRate() const override { return frameRate_; }
  int recordedBegin() const { return recordedBegin_; }
  int recordedEnd() const { return recordedEnd_; }
  // Frame size before post-processing, turned for quarter turns.
  int width() const { return width_; }
  int height() const { return height_; }
  bool readFrame(int index, QImage& frame) override;

  // The server's settings shown on the window's conversion page.
  struct Settings {
    int gain = 0, gamma = 0, enhance = 0, conversionClass = 0, whiteBalance = 0, chroma = 0,
        knee = 0;
  };
  Settings settings() const;
  // Puts one setting by property name; false when the server refuses it.
  bool put(const char* property, int value);
  // A new conversion method: the file is closed, the class set and the file opened again; a
  // class the server refuses is put back (and the file opened with it). False when refused.
  bool changeMethod(int conversionClass);
  bool setAwbSamplePos(int x, int y);
  // The next frame read develops the frame again even when it is the same.
  void invalidate() { arrived_ = false; }

  // Called by the sink with the server's bitmap (valid during the call only).
  void converted(int64_t bitmapHandle);
  jd_pkvd_fc::IJdPkvdFc* server() const { return server_.get(); }

 private:
  // After an open without a parameter file: the settings the main program develops with.
  void applyMainProgramSettings();

  platform::com::ComPtr<jd_pkvd_fc::IJdPkvdFc> server_;
  platform::com::ComPtr<ConvertedSink> sink_;
  uint32_t cookie_ = 0;
  TFcv fcv_;
  PostProcess post_;
  std::string error_;
  bool opened_ = false;
  std::string path_;
  bool arrived_ = false;
  QImage frame_;
  int frameCount_ = 0, frameRate_ = 0, recordedBegin_ = 0, recordedEnd_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace lkb
