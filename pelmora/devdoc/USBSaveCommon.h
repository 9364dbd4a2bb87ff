#pragma once
// What the two USB save dialogs share: the waveform group (where the A/D data saved beside the
// cameras' memory goes), the progress texts and the rows of the range-differs warning.

#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "common/BlockList.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class IUsbSaveBar;

// Control ids of the waveform group (the same in both dialogs).
inline constexpr int kUsbWaveGroupId = 2129;
inline constexpr int kUsbWaveLabelId = 2127;
inline constexpr int kUsbWaveFolderId = 1765;
inline constexpr int kUsbWaveBrowseId = 2126;
inline constexpr int kUsbWaveNameLabelId = 2128;
inline constexpr int kUsbWaveNameId = 1878;

// The waveform group: shown only while the bar reports waveform acquisition in use.
class UsbWaveGroup {
 public:
  // Builds the six controls as children of parent (hidden until Setup shows them).
  explicit UsbWaveGroup(QWidget* parent);
  QGroupBox* Box() const { return box_; }

  // Shows the group when the bar acquires waveforms: the options' folder and the file name the
  // application derives from it and the recording's date-time text.
  void Setup(IUsbSaveBar& bar, const std::string& dateTime);
  bool IsShown() const { return shown_; }
  void Enable(bool enable);
  // The folder browser on the folder in the edit.
  void Browse(QWidget* owner);
  // Save: while shown, the folder must exist (else the message is shown and false answered); it
  // becomes the options' folder and `path` the folder joined with the file name. Nothing to
  // check (true, `path` untouched) while hidden.
  bool CheckAndTake(IUsbSaveBar& bar, std::string& path, QWidget* owner);

  std::string folder;  // the folder last taken

 private:
  QGroupBox* box_;
  QLineEdit* folderEdit_;
  QLineEdit* nameEdit_;
  QPushButton* browse_;
  bool shown_ = false;
};

// "%dmin %dsec remaining" of a remaining time; empty below one second.
std::string UsbRemainingTimeText(uint32_t remainingMs);

// The row text of a multi-camera save's progress report and the row's new percentage:
// "Interrupt" for -1 and -2 (and any other negative count, an error of the camera), for -10
// "The lack of free space" with code 116 (empty with any other code), else "Saved" (`saved` set) once nothing remains or 100 % is reached, or "%d %%".
// A row without a frame total shows 0 % until it is saved. `percent` is changed only by a
// report with a count.
std::string UsbRowProgressText(int64_t total, int64_t remaining, int code, int& percent, bool& saved);

// A recording position as the dialogs show it: seconds (time display) or a frame number.
std::string UsbPositionText(const SBILIST& blocks, int rate, int32_t frame, bool timeDisplay);
// A cell of the range-differs warning: "%.6f" seconds in time display, else "%d" frames.
std::string UsbWarningCell(const SBILIST& blocks, int rate, int32_t frame, bool timeDisplay);

}  // namespace pelmora
