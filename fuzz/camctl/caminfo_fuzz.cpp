// Feeds arbitrary bytes as each of the camera information texts to its record, and as the two
// halves of a G_CAMCFGEX text to the builder. The records must hold no more entries than the
// text can carry (eight for the ','-texts), every grouping and look-up must stay within the
// items, and a built text must read back with one entry per L_POINFO port.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/camctl/CamInfoParams.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Exercise(const CBaseInfoParam& info) {
  std::vector<CQV5CamParam> groups;
  info.GetGroups(groups);
  Check(groups.size() <= static_cast<size_t>(info.GetCount()));
  std::vector<CQV5CamParam> duplicates;
  info.FindDuplicateIds(duplicates);
  Check(duplicates.size() <= groups.size());
  Check(info.CountDistinctIds() <= info.GetCount());
  for (const CQV5CamParam& item : info.GetItems()) {
    Check(item.valid == 1 && IsKnownHeadType(item.type));
    (void)info.FindIdByPort(item.port);
    (void)info.FindPortById(item.id, item.type);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const CPoInfoParam po(text);
  const CCamInfoParam cam(text);
  const CCamcfgExParam cfg(text);
  const CPCamInfoParam recorded(text);
  for (const CBaseInfoParam* info : {static_cast<const CBaseInfoParam*>(&po),
                                     static_cast<const CBaseInfoParam*>(&cam),
                                     static_cast<const CBaseInfoParam*>(&cfg)}) {
    Check(info->GetCount() <= 8);
    Exercise(*info);
  }
  Check(static_cast<size_t>(recorded.GetCount()) <= size);
  Exercise(recorded);

  // The first half as G_CAMINFO, the second as L_POINFO.
  const std::string camInfo = text.substr(0, size / 2);
  const std::string poInfo = text.substr(size / 2);
  const std::string built = BuildCamcfgExText(camInfo, poInfo);
  if (!built.empty()) {
    Check(built.back() == ',');
    // The builder's own entries read back (at most eight are taken), the last one too; an
    // entry taken over from G_CAMINFO reads back when its text is clean.
    size_t entries = 0, own = 0;
    size_t begin = 0;
    for (size_t comma = built.find(','); comma != std::string::npos;
         begin = comma + 1, comma = built.find(',', begin)) {
      const std::string entry = built.substr(begin, comma - begin);
      const std::string port = std::to_string(entries + 1);
      if (entries < 8 && entry == port + " " + port + " NONE 0 0") ++own;
      ++entries;
    }
    const CCamcfgExParam back(built);
    Check(static_cast<size_t>(back.GetCount()) >= own);
    Check(static_cast<size_t>(back.GetCount()) <= std::min<size_t>(entries, 8));
  }
  return 0;
}
