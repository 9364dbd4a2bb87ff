#include "pelmora/pkvdfiles/PkvdFileData.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "common/datetime.h"

namespace pelmora {
namespace {

bool IsTimeStampFamily(const std::string& drpType) {
  std::string lower = drpType;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.rfind("qv", 0) == 0 || lower.rfind("wk", 0) == 0 || lower == "voka";
}

}  // namespace

RecordedTimeError::RecordedTimeError(const std::string& recordedTime)
    : std::runtime_error("Invalid ABS Time \nGetRecordedTime()\n" + recordedTime),
      recordedTime_(recordedTime) {}

PkvdFileData::PkvdFileData(PkvdFileDriver* d, platform::com::IUnknown* s, uint32_t c)
    : driver(d), sink(s), cookie(c) {}

void PkvdFileData::Reset() { *this = PkvdFileData(); }

int PkvdFileData::GetTimeAccuracy() const {
  if (!driver) return 0;
  int accuracy = 0;
  std::string type;
  // Any failure of the server (its own errors are no std::exception) leaves the defaults.
  try {
    accuracy = driver->JdTimeAccuracy();
  } catch (...) {
    accuracy = 0;
  }
  try {
    type = driver->DrpType();
  } catch (...) {
    type.clear();
  }
  // Compared as they stand: these families always carry microsecond times.
  const std::string two = type.substr(0, 2);
  if (two == "qv" || two == "wk" || type == "voka") return 1;
  return accuracy;
}

std::string RecordModeText(PkvdFileDriver* driver) {
  if (!driver) return {};
  std::string text = "NORMAL";
  try {
    const int blocks = driver->NumBlocks();
    if (driver->TriggerSelect() == 4)
      text = "BURST";
    else if (blocks > 1)
      text = "MULTI";
    if (std::string method = driver->RecMethod(); !method.empty()) text = method;
  } catch (...) {
    // A failing server call leaves the text reached so far.
  }
  return text;
}

std::string PkvdFileData::GetRecordModeText() const { return RecordModeText(driver); }

namespace {

// The text of one block from `begin` to `end` at the recording time `recorded` of a file of
// `type`; throws RecordedTimeError when the time cannot be read.
std::string OneBlockText(int32_t begin, int32_t end, const std::string& recorded, const std::string& type,
                         int timeAccuracy) {
  std::string timeText;
  try {
    AbsTime time(recorded, 1, 1, timeAccuracy);
    timeText = time.Format(IsTimeStampFamily(type) ? 2 : 1);
  } catch (const AbsTime::Invalid_arg&) {
    throw RecordedTimeError(recorded);
  } catch (const YMDhms::Invalid_arg&) {
    throw RecordedTimeError(recorded);
  }
  if (timeText.size() == 25)
    timeText[21] = ' ';
  else if (timeText.size() != 24)
    timeText.clear();
  SBILIST single;
  single.SetSingleBlock(begin, end, timeText, 0);
  return single.ToTextInUnit(timeAccuracy);
}

bool HasNoBlockText(const std::string& text) { return text.empty() || text == "0"; }

// Parses a block text in the kind of the file's record mode.
void ParseInRecordMode(PkvdFileDriver* driver, const std::string& blockText, int timeAccuracy, SBILIST& list) {
  const std::string mode = RecordModeText(driver);
  const int modeCode = mode.find("BURST") != std::string::npos   ? SBILIST::kBurst
                       : mode.find("MULTI") != std::string::npos ? SBILIST::kMultiTrigger
                                                                 : SBILIST::kSingle;
  list.Parse(modeCode, blockText, timeAccuracy);
}

}  // namespace

int PkvdFileData::ReadBlockList(PkvdFileDriver* driver, int timeAccuracy, std::string blockText,
                                SBILIST& list) {
  if (!driver) return 0;
  if (HasNoBlockText(blockText)) {
    int32_t begin = 0, end = 0;
    std::string recorded, type;
    try {
      begin = driver->RecordedBegin();
      end = driver->RecordedEnd();
      recorded = driver->RecordedTime();
      type = driver->DrpType();
    } catch (...) {
      return 0;
    }
    blockText = OneBlockText(begin, end, recorded, type, timeAccuracy);
  }
  ParseInRecordMode(driver, blockText, timeAccuracy, list);
  return 1;
}

int PkvdFileData::ReadOutputBlockList(PkvdFileDriver* driver, int timeAccuracy, int32_t firstPlay,
                                      int32_t lastPlay, std::string blockText, SBILIST& list) {
  if (!driver) return 0;
  if (HasNoBlockText(blockText)) {
    std::string recorded, type;
    try {
      type = driver->DrpType();
      // A WK file keeps its recording time to the nanosecond where it has one.
      if (type.rfind("wk", 0) == 0) recorded = driver->RecordedTime_ns();
      if (recorded.empty()) recorded = driver->RecordedTime();
    } catch (...) {
      return 0;
    }
    blockText = OneBlockText(firstPlay, lastPlay, recorded, type, timeAccuracy);
  }
  ParseInRecordMode(driver, blockText, timeAccuracy, list);
  return 1;
}

PkvdFileData::BuiltLists PkvdFileData::ReadBothLists(int timeAccuracy) {
  if (!driver) return {};
  // A text the server could not give builds no list.
  auto read = [&](std::string (PkvdFileDriver::*text)(), SBILIST& target) {
    std::string blockText;
    try {
      blockText = (driver->*text)();
    } catch (...) {
      return false;
    }
    SBILIST built;
    if (ReadBlockList(driver, timeAccuracy, blockText, built) != 1) return false;
    target = built;
    return true;
  };
  BuiltLists result;
  result.blockList = read(&PkvdFileDriver::BlockInfo, blockList);
  result.playRangeList = read(&PkvdFileDriver::BlockPlayRange, playRangeList);
  return result;
}

bool PkvdFileData::ReadBlockLists(int timeAccuracy) {
  return ReadBothLists(timeAccuracy).playRangeList;
}

bool PkvdFileData::LoadBlockLists(int timeMode) { return ReadBothLists(timeMode).blockList; }

}  // namespace pelmora
