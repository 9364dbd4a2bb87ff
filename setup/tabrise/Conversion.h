#pragma once
// The version-up run of a project store: the version check, the space check and the conversion
// of every project, with its Japanese messages and a progress display.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tabrise {

// Message texts (string ids of resources/strings/tabrise_1041.txt).
inline constexpr int kCaption = 1;
inline constexpr int kReadOnly = 2;
inline constexpr int kCannotConvert = 3;
inline constexpr int kReadOnlyProjects = 4;
inline constexpr int kNotEnoughSpace = 5;
inline constexpr int kProjectFailed = 6;
inline constexpr int kVersionNotWritten = 7;
inline constexpr int kConverting = 8;
std::string Text(int id);

// Where the run shows its progress.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void ShowBar() {}
  virtual void SetPosition(int percent) { (void)percent; }
  // Handles at most one waiting message of the thread.
  virtual void PumpOne() {}
  // The window messages belong to (a QWidget*), or null.
  virtual void* Owner() { return nullptr; }
};

// Shows a message with the caption and the error icon, owned by `owner` (a QWidget* or null).
void ShowConversionError(void* owner, const std::string& text);

// 1 nothing to convert (current, or no readable version file), 0 needs converting, -1 read-only
// or newer (a message was shown).
int32_t IsConvert(void* owner, const std::string& store);

// The conversion of a store with its progress.
class ConversionRun {
 public:
  ConversionRun(std::string store, std::string templateJob, ProgressView& view)
      : store_(std::move(store)), templateJob_(std::move(templateJob)), view_(view) {}
  // 0 converted, 1 nothing to convert, -1 version check or read-only projects, -2 not enough
  // space, -3 a project failed, -4 the version could not be written.
  int32_t RunConversion();
  int32_t CheckStoreVersion();
  void UpdateProgress();
  // The space the conversion needs: every project counted once.
  uint64_t SpaceNeeded() const;

  const std::vector<std::string>& List() const { return list_; }

  // The free space of the store's file system (replaced in tests).
  std::function<uint64_t(const std::string&)> freeSpace;

 private:
  std::string store_;
  std::string templateJob_;
  ProgressView& view_;
  std::vector<std::string> list_;
  size_t count_ = 0;
  size_t index_ = 0;
};

}  // namespace tabrise
