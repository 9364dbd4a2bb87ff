// A wave block's fields, channel records and samples read through WaveBlockFields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "addin/common/LittleEndian.h"
#include "addin/common/WaveBlockFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so that a read past it is seen.
  std::vector<std::uint8_t> block(data, data + size);
  const addin::WaveBlockFields fields({block.data(), block.size()});
  // Summed as doubles: the fields are any 32-bit values, and their int sum may overflow.
  volatile double sink = static_cast<double>(fields.SamplingRate()) + static_cast<double>(fields.FirstSample()) +
                         static_cast<double>(fields.LastSample()) + static_cast<double>(fields.DeviceName().size());
  for (int c = -1; c <= fields.ChannelCount(); ++c) {
    sink = sink + fields.ChannelNumber(c) + fields.RangeCode(c) + fields.Gradient(c) + fields.Intercept(c) +
           fields.InputRange(c) + static_cast<double>(fields.ChannelName(c).size() + fields.ChannelUnit(c).size());
    const std::uint8_t* column = fields.SampleColumn(c);
    if (column == nullptr) continue;
    const std::size_t stride = 8 * static_cast<std::size_t>(fields.ChannelCount());
    for (int j = 0; j < fields.SampleCount(); ++j) sink = sink + addin::LoadF64(column + static_cast<std::size_t>(j) * stride);
  }
  sink = sink + addin::SamplesToSeconds(fields.LastSample(), fields.SamplingRate());
  (void)sink;
  return 0;
}
