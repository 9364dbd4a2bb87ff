#pragma once
// The frame list of a conversion of a whole recording, as a conversion writer builds it, for
// the conversion-information tests.

#include "pelmora/conversion/ConvFrameList.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdinfo/PkvdClientInfoDocument.h"

namespace pelmora::testkit {

class ConversionSource : public ConversionFrameSource {
 public:
  explicit ConversionSource(PkvdClientInfoDocument& document) : document_(document) {}

  SBILIST GetConversionBlockList() override { return document_.GetBlockList(); }
  int64_t GetConversionRanges(std::vector<ConversionRange>& out) override {
    int64_t frames = 0;
    const SBILIST list = document_.GetBlockList();
    for (const SBIITEM& b : list.blocks) {
      if (!b.IsRangeValid()) continue;
      out.push_back({b.blockNo, b.recStart, b.recEnd});
      frames += int64_t{b.recEnd} - b.recStart + 1;
      if (list.kind == SBILIST::kBurst) break;
    }
    return frames;
  }
  std::vector<int32_t> GetEventFrames() override {
    std::vector<int32_t> frames;
    const std::string text = document_.GetClient().GetEventFrameList();
    for (size_t at = 0; at < text.size();) {
      char* end = nullptr;
      const long v = std::strtol(text.c_str() + at, &end, 10);
      if (end == text.c_str() + at) break;
      frames.push_back(static_cast<int32_t>(v));
      at = static_cast<size_t>(end - text.c_str());
    }
    return frames;
  }
  int32_t GetBlockTriggerFrame(int16_t block) override {
    int32_t frame = 0;
    document_.GetBlockTriggerFrame(block, frame);
    return frame;
  }
  int32_t GetAwbFrame() override { return kNoFrameHigh; }
  int32_t GetConvFrameRate() override { return document_.convFrameRateLimit; }
  int32_t GetRecordingFrameRate() override { return document_.GetClient().GetFrameRate(); }
  int32_t GetFirstFrame() override { return document_.GetClient().GetFirstPlayFrame(); }
  int32_t GetLastFrame() override { return document_.GetClient().GetLastPlayFrame(); }
  std::vector<int32_t>& ThinnedTriggers() override { return thinned_; }
  bool GetTimeAccuracy(int& accuracy) override { return document_.GetTimeAccuracy(accuracy); }
  void SetTimeAccuracy(int accuracy) override { document_.SetTimeAccuracy(accuracy); }

 private:
  PkvdClientInfoDocument& document_;
  std::vector<int32_t> thinned_;
};

}  // namespace pelmora::testkit
