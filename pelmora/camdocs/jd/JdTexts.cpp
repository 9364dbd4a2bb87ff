#include "pelmora/camdocs/jd/JdTexts.h"

#include "pelmora/shell/StringTable.h"

namespace pelmora::jdtext {
namespace {

struct JdTextRow {
  int id;
  const char* english;
  const char* japanese;  // null: the English text
};

constexpr JdTextRow kJdTextRows[] = {
    {kMicroseconds, "%ldus", nullptr},
    {kFlipTopBottom, "TopBottom", nullptr},
    {kFlipLeftRight, "LeftRight", nullptr},
    {kFlipAll, "All", nullptr},
    {kIrig, "IRIG", "IRIG"},
    {kNoneIrig, "NONE IRIG", "IRIGなし"},
    {kInternalSyncTime, "Internal Sync Time", "カメラ内部時刻"},
    {kIrigSyncTime, "IRIG Sync Time", "IRIG時刻"},
    {kIrigKHubTime, "IRIG/K-HUB Time", "IRIG・K-HUB時刻"},
    {kTrigger, "Trigger", "トリガー時刻"},
    {kExposure, "Exposure", "露光時刻"},
    {kDegree, " ", "°"},
    {kFlipNone, "None", nullptr},
    {kT3Compatible, "T3 Compatible", "T3 互換"},
    {kT4Compatible, "T4 Compatible", "T4 互換"},
    {kEstSync, "EST Sync", "EST同期"},
    {kQnNative, "QN Native", "QN設定"},
    {kInternalSync, "Internal Sync", "内部同期"},
};

}  // namespace

std::string Text(int id) {
  const bool japanese = CurrentLanguage() == kLangJapanese;
  for (const JdTextRow& row : kJdTextRows)
    if (row.id == id) return japanese && row.japanese != nullptr ? row.japanese : row.english;
  return {};
}

}  // namespace pelmora::jdtext
