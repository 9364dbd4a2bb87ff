#include "zelov56/FcDL/QvFileInfo.h"

#include <cstdint>
#include <cstdio>

#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"

namespace zelov56 {

namespace {

// Recorded frame numbers of a block in the converted sequence.
struct QvConvertedNumbers {
  QvConvertedNumbers(const QvGnBlks& b, uint32_t recordRate, uint32_t limit)
      : blocks(b), rate(static_cast<int32_t>(recordRate)), pps(static_cast<int32_t>(limit)),
        thinned(limit != 0 && recordRate != 0 && limit < recordRate) {}
  // The first frame of a range: one more when its converted number maps back below it.
  int32_t First(int32_t frame, int32_t block) const {
    if (!thinned) return frame;
    const int32_t g = ScaleDownInBlocks(frame, rate, pps, block, blocks);
    return g < INT32_MAX && ScaleUpInBlocks(g, rate, pps, block, blocks) < frame ? g + 1 : g;
  }
  int32_t Last(int32_t frame, int32_t block) const {
    return thinned ? ScaleDownInBlocks(frame, rate, pps, block, blocks) : frame;
  }
  const QvGnBlks& blocks;
  const int32_t rate, pps;
  const bool thinned;
};

}  // namespace

std::string QvCreatePropety::MakeText(const std::string& extension, const QvPkvHed& h, const CFcParams& p) const {
  const jd_pkvd_fc::QvPlay* play = h.GetQvPlay();
  const QvGnBlks* blocks = h.GetBlocks();
  if (!play || !blocks) return {};
  const uint32_t rate = play->GetRecordRate();
  const uint32_t limit = p.FcConvPps;
  const QvConvertedNumbers n(*blocks, rate, limit);
  const bool span = play->GetTriggerMode() == 4;
  const int32_t count = blocks->GetBlockCount();
  char line[160];
  std::string text = "File Type : ." + extension + "\n";
  std::snprintf(line, sizeof line, "Frame_Rate: %ld\n", long(limit != 0 && rate >= limit ? limit : rate));
  text += line;
  if (span) {
    const int32_t b1 = blocks->NextSaveBlock(0);
    int32_t b2 = b1;
    for (int32_t b = b1; b >= 0; b = blocks->NextSaveBlock(b + 1)) b2 = b;
    const long first = b1 >= 0 ? long(n.First(blocks->GetSaveRange(b1).first, b1)) : 0;
    const long last = b2 >= 0 ? long(n.Last(blocks->GetSaveRange(b2).second, b2)) : -1;
    std::snprintf(line, sizeof line, "%s %ld  -> %ld\n", "Conversion Range :", first, last);
    text += line;
  } else {
    for (int32_t b = blocks->NextSaveBlock(0); b >= 0; b = blocks->NextSaveBlock(b + 1)) {
      const auto [f1, f2] = blocks->GetSaveRange(b);
      const std::string label = b == 0 ? "Conversion Range : " : "Conversion Range" + std::to_string(b + 1) + " : ";
      std::snprintf(line, sizeof line, "%s%d  -> %d\n", label.c_str(), int(n.First(f1, b)), int(n.Last(f2, b)));
      text += line;
    }
  }
  text += "ConversionBlockInfo :" + std::to_string(count);
  for (int32_t i = 0; i < count; ++i) {
    const bool has = blocks->GetSaveFrameCount(i) > 0;
    const auto [f1, f2] = has ? blocks->GetSaveRange(i) : std::pair<int32_t, int32_t>{0, -1};
    std::snprintf(line, sizeof line, "/%d %ld..%ld", int(i), long(has ? n.First(f1, i) : 0), long(has ? n.Last(f2, i) : -1));
    text += line;
  }
  text += "\n";
  if (!FrameZeroTimes()) return text;
  text += "File T0 :0";
  if (!span)
    for (int32_t i = 1; i < count; ++i)
      if (blocks->GetSaveFrameCount(i) > 0) text += "\nFile T0 " + std::to_string(i + 1) + " :0";
  return text + "\n";
}

std::string QvFileInformationText(const std::string& extension, const QvPkvHed& header, const CFcParams& params,
                                  bool chunkForm) {
  return chunkForm ? QvCreateChunkProp().MakeText(extension, header, params)
                   : QvCreatePropety().MakeText(extension, header, params);
}

}  // namespace zelov56
