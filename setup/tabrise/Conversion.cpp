#include "setup/tabrise/Conversion.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>

#include "platform/window/MessageBox.h"
#include "setup/tabrise/ProjectStore.h"
#include "ulvolib/Utility/StringTableText.h"

namespace tabrise {

extern const char* const kTabriseTable1041;

std::string Text(int id) {
  static const std::map<int, std::string> table = ulvo::ParseStringTableText(kTabriseTable1041);
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

void ShowConversionError(void* owner, const std::string& text) {
  platform::window::messageBox(text, Text(kCaption), platform::window::MB_ICONERROR, owner);
}

int32_t IsConvert(void* owner, const std::string& store) {
  const StoreVersionFile file = ReadStoreVersion(store);
  if (!file.exists) return 1;
  if (file.readOnly) {
    ShowConversionError(owner, Text(kReadOnly));
    return -1;
  }
  if (file.version.NewerThan(kCurrentVersion)) {
    ShowConversionError(owner, Text(kCannotConvert));
    return -1;
  }
  return file.version == kCurrentVersion ? 1 : 0;
}

int32_t ConversionRun::CheckStoreVersion() {
  {
    const StoreVersionFile file = ReadStoreVersion(store_);
    if (file.readOnly) {
      ShowConversionError(view_.Owner(), Text(kReadOnly));
      return -1;
    }
    if (file.version.NewerThan(kCurrentVersion)) {
      ShowConversionError(view_.Owner(), Text(kCannotConvert));
      return -1;
    }
    if (file.version == kCurrentVersion) return 1;
  }
  list_.clear();
  try {
    CollectProjects(store_, list_);
  } catch (const SCnvErr&) {
    ShowConversionError(view_.Owner(), Text(kReadOnlyProjects));
    return -1;
  }
  count_ = list_.size();
  return 0;
}

void ConversionRun::UpdateProgress() {
  view_.SetPosition(count_ == 0 ? 0 : static_cast<int>(index_ * 100 / count_));
}

uint64_t ConversionRun::SpaceNeeded() const {
  uint64_t total = 0;
  std::set<std::string> counted;
  for (const std::string& p : list_)
    if (counted.insert(p).second) total += ProjectSpaceNeeded(store_, p);
  return total;
}

int32_t ConversionRun::RunConversion() {
  view_.ShowBar();
  const int32_t check = CheckStoreVersion();
  if (check < 0) return -1;
  if (check == 1) return 1;
  const uint64_t free = freeSpace ? freeSpace(store_) : FreeSpaceAvailable(store_);

  // Space pass (each project appears twice in the list and counts once).
  const uint64_t needed = SpaceNeeded();
  for (index_ = 0; index_ < count_; ++index_) {
    UpdateProgress();
    view_.PumpOne();
  }
  if (!(free > needed)) {
    char text[512];
    std::snprintf(text, sizeof text, Text(kNotEnoughSpace).c_str(), static_cast<long long>(needed / 1024));
    ShowConversionError(view_.Owner(), text);
    return -2;
  }

  for (index_ = 0; index_ < count_; ++index_) {
    const int32_t result = ConvertProject(store_, list_[index_], templateJob_);
    if (result != 0) {
      char text[1024];
      std::snprintf(text, sizeof text, Text(kProjectFailed).c_str(), list_[index_].c_str(),
                    static_cast<unsigned>(result));
      ShowConversionError(view_.Owner(), text);
      return -3;
    }
    UpdateProgress();
    view_.PumpOne();
  }
  if (!WriteStoreVersion(store_)) {
    ShowConversionError(view_.Owner(), Text(kVersionNotWritten));
    return -4;
  }
  return 0;
}

}  // namespace tabrise
