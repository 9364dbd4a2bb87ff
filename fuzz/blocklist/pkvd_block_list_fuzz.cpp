// Feeds arbitrary bytes as what the conversion server tells of a recorded file (one answer a
// line: family, time accuracy, block count, trigger selection, recording method, first and last
// recorded frames, recording time, block text, play-range text) to the recorded-file document's
// block lists (PkvdFileData::ReadBlockList, ReadBlockLists). A recording time that cannot be read
// is the only failure that may be thrown, as RecordedTimeError; a server answer that fails (an
// empty line for a number) leaves the lists as they were.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/pkvdfiles/PkvdFileData.h"

namespace {

class ScriptedDriver : public pelmora::PkvdFileDriver {
 public:
  explicit ScriptedDriver(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  std::string DrpType() override { return Text(0); }
  int16_t JdTimeAccuracy() override { return static_cast<int16_t>(Number(1)); }
  int16_t NumBlocks() override { return static_cast<int16_t>(Number(2)); }
  int16_t TriggerSelect() override { return static_cast<int16_t>(Number(3)); }
  std::string RecMethod() override { return Text(4); }
  int32_t RecordedBegin() override { return static_cast<int32_t>(Number(5)); }
  int32_t RecordedEnd() override { return static_cast<int32_t>(Number(6)); }
  std::string RecordedTime() override { return Text(7); }
  std::string BlockInfo() override { return Text(8); }
  std::string BlockPlayRange() override { return Text(9); }
  std::string RecordedTime_ns() override { return Text(10); }

 private:
  // A missing answer is a failing server call.
  std::string Text(size_t i) const {
    if (i >= answers_.size()) throw std::runtime_error("no answer");
    return answers_[i];
  }
  long long Number(size_t i) const {
    const std::string text = Text(i);
    if (text.empty()) throw std::runtime_error("no number");
    return std::strtoll(text.c_str(), nullptr, 10);
  }
  std::vector<std::string> answers_;
};

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back().push_back(static_cast<char>(data[i]));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedDriver driver(Lines(data, size));
  pelmora::PkvdFileData file(&driver);
  try {
    const int accuracy = file.GetTimeAccuracy();
    file.ReadBlockLists(accuracy);
    pelmora::SBILIST list;
    pelmora::PkvdFileData::ReadBlockList(&driver, accuracy, "0", list);
    pelmora::PkvdFileData::ReadOutputBlockList(&driver, accuracy, 0, 9, "0", list);
  } catch (const pelmora::RecordedTimeError&) {
    // the recording time of a one-block list could not be read: told to the user
  }
  return 0;
}
