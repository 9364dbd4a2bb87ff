// Feeds arbitrary bytes as a device's tuning file (JdFcParam.<device type>): every value read
// from it is handed to the JD processor converter, which then develops a small frame with it
// at each gain step. Whatever the file holds, reading it succeeds and the development stays
// defined (no division by a zero denominator, no overflow).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "jd_pkvd_fc/fc/F2JdFcParams.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

using namespace jd_pkvd_fc;

namespace {

struct Scene {
  Scene() {
    testing::JdFixtureOptions o;
    o.width = 32, o.height = 16, o.sensorWidth = 40, o.sensorHeight = 20;
    std::vector<uint16_t> samples(32 * 16);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint16_t>((i * 97) % 1024);
    o.frames = {samples};
    recording = std::make_unique<testing::JdRecording>(o);
    frame = recording->PackFrame(samples);
  }
  std::unique_ptr<testing::JdRecording> recording;
  std::vector<uint8_t> frame;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scene scene;
  fuzz::TempFile(F2JdFcParams::FileName("fuzz"), data, size);
  F2JdFcParams tuning;
  if (!tuning.LoadFromFolders("fuzz", {fuzz::TempFolder()})) std::abort();

  std::unique_ptr<BaseFc> fc = scene.recording->CreateConverter(1);
  fc->tuning = tuning;
  fc->bayer.SetColumnPhase(tuning.sensorOffsetX);
  fc->bayer.SetRowPhase(tuning.sensorOffsetY);
  BitmapInfoHeader header;
  fc->GetBitmapInfo(header);
  std::vector<uint8_t> bits(static_cast<size_t>(header.biWidth) * 4 * 16);
  for (const int gain : {0, 6, 12}) {
    fc->SetGain(gain);
    fc->SetImage(scene.frame);
    fc->conv(bits.data());
  }
  return 0;
}
