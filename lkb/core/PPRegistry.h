#pragma once
// The program-wide settings kept in the machine part of the registry store under
// "Software\Trevane\LKB\": the open dialog's folder and filter, the play speed, the two
// colour box indexes and whether frames are skipped to keep the speed. Reading never creates the
// key; the first write does.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace lkb {

inline constexpr std::string_view kRegistryKey = "Software\\Trevane\\LKB\\";

struct TPPRegistry {
  std::string Defdir;
  int32_t LastLoad = 0;
  int32_t GSpeed = 0;
  int32_t LineClrIdx = 0;
  int32_t PointClrIdx = 0;
  // "Skip Frame to Maintain Speed" (value SkipFrames, 1 on, 0 off), kept after the five values;
  // a store without it (written before it was kept) keeps the value in effect (off at the
  // start) without a message.
  int32_t SkipFrames = 0;
};

// Opens `key` the way the program's registry class does: a key starting with "\" is taken
// from the root; without `create` it is opened for writing when allowed, else for reading.
platform::registry::Status openLkbKey(std::string_view key, bool create,
                                      platform::registry::Key& out);

using RegistryMessage = std::function<void(const std::string& text)>;

// The message texts in the language of the windows (English by default); the key or the reason
// follows each.
struct RegistryTexts {
  std::string cannotRead = "Cannot read key";
  std::string unableToRead = "Unable to read to registry.\r";
  std::string unableToWrite = "Unable to write to registry.\r";
};

// Reads the five values in order, then SkipFrames (a missing one keeps the value in effect,
// without a message). A missing key shows "Cannot read keySoftware\Trevane\LKB\"
// and reads nothing; a failing value shows "Unable to read to registry.\r" and its reason, the
// values read before it staying in effect. False on either failure.
bool readRegistry(TPPRegistry& settings, const RegistryMessage& show,
                  const RegistryTexts& texts = {});
// Writes the five values in order and SkipFrames, making the key when it is missing; a failing write shows
// "Unable to write to registry.\r" and its reason. A key that can be neither opened nor made
// is not reported. False when nothing or not all could be written.
bool writeRegistry(const TPPRegistry& settings, const RegistryMessage& show,
                   const RegistryTexts& texts = {});

// The conversion server's limit of PKVD files open at once (its own registry value, 16 when
// missing or not positive).
inline constexpr int kDefaultMaxOpenCount = 16;
int pkvdMaxOpenCount();

}  // namespace lkb
