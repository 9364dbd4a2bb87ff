#include "testpeers/v6cam/Recording.h"

#include "jd_pkvd_fc/pkvd/tests/WkFixture.h"

namespace v6cam {

using jd_pkvd_fc::testing::PkvdFileBuilder;
using jd_pkvd_fc::testing::WkPlayRecord;

std::vector<uint8_t> BuildRecording(const std::string& deviceType, int frames, int width,
                                    int height, int bits) {
  const uint32_t frameBytes = static_cast<uint32_t>(int64_t{width} * height * bits / 8);
  WkPlayRecord play(false);
  play.Blocks(1).Block(0, 0, frames - 1);
  play.Stamp(0, 2024, 1, 2, 3, 4, 5, 123, 456, 700);
  play.Frame(1000, static_cast<uint16_t>(width), static_cast<uint16_t>(height), frameBytes,
             static_cast<uint32_t>(frames), static_cast<uint16_t>(bits));
  std::vector<uint8_t> data(static_cast<size_t>(frameBytes) * static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k)
    for (uint32_t i = 0; i < frameBytes; ++i)
      data[size_t(k) * frameBytes + i] = RecordedByte(k, i);
  const std::string type = (deviceType + "    ").substr(0, 4);
  PkvdFileBuilder file;
  file.Add("GENP", 0x50000, jd_pkvd_fc::testing::WkGenRecord(type.c_str()));
  file.Add("PLAY", 0x50000, play.Build());
  file.Add("FPNP", 0x50000, jd_pkvd_fc::testing::EmptyFpnRecord());
  file.Add("FRAM", 0x50000, std::move(data));
  return file.Build();
}

}  // namespace v6cam
