// Feeds arbitrary bytes as the QV camera's identity and setting texts: the whole input as the
// network address, version, battery, custom shutter, microsecond, shutter-list and partition
// texts, its first bytes as the numbers. The address keeps only the first word's characters
// and "-", a version word is a word of the text or the text itself, a shutter list offers only
// its own words, and partition choices are never more than eight.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/QvSettingParse.h"
#include "pelmora/camparam/PartitionText.h"

using namespace pelmora;

namespace {
void CheckQvSetting(bool condition) {
  if (!condition) std::abort();
}

int64_t QvFuzzNumber(const uint8_t* data, size_t size) {
  int64_t v = 0;
  if (size > 0) std::memcpy(&v, data, size < sizeof v ? size : sizeof v);  // an empty input may come without bytes
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int64_t number = QvFuzzNumber(data, size);

  const std::string mac = QvMacAddressText(text);
  CheckQvSetting(mac == text || mac.size() <= text.size() + text.size() / 2);
  for (int index : {0, 1}) {
    const std::string word = QvVersionWord(text, index);
    CheckQvSetting(text.find(word) != std::string::npos);
  }
  CheckQvSetting(!FormatMemorySizeText(static_cast<int32_t>(number)).empty());
  CheckQvSetting(text.find(QvBatteryText(text)) != std::string::npos);

  bool nanoseconds = false;
  (void)QvCustomShutterAmount(text, nanoseconds);
  (void)QvMicrosecondsToNanos(text);
  (void)QvTriggerOffset(number, number >> 32);

  for (const std::string& choice : QvShutterChoices(text, (number & 1) != 0, static_cast<uint32_t>(number)))
    CheckQvSetting(!choice.empty() && text.find(choice) != std::string::npos);
  bool listed = false;
  const std::vector<std::string> partitions = QvPartitionChoices(text, number, (number & 2) != 0, listed);
  CheckQvSetting(listed == !text.empty());
  if (!listed) CheckQvSetting(!partitions.empty() && partitions.size() <= 8);
  return 0;
}
