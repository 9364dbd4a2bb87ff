// The parts the USB save dialogs share.

#include "pelmora/devdoc/USBSaveCommon.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/FrameTime.h"
#include "common/ui/DialogControls.h"
#include "common/ui/FolderBrowser.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/devdoc/USBSaveBar.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {
constexpr int kUsbCStringNewFolder = 601;
constexpr const char* kUsbCFolderPrompt = "Please specify the folder of a preservation place.";
constexpr const char* kUsbCNoFolderText =
    "The input folder doesn't exist. \n\n\t[%s]\n\nPlease input a correct folder name. ";
constexpr const char* kUsbCInterruptText = "Interrupt";
constexpr const char* kUsbCSavedText = "Saved";
constexpr const char* kUsbCNoFreeSpaceText = "The lack of free space";
constexpr int kUsbCRemainDriveCheckFailed = -10;
constexpr int kUsbCCodeDriveTooSmall = 116;
constexpr int kUsbCStringRemainingTime = 77;
constexpr uint32_t kUsbCMsPerMinute = 60000;
constexpr uint32_t kUsbCMsPerSecond = 1000;
}  // namespace

UsbWaveGroup::UsbWaveGroup(QWidget* parent) {
  box_ = WithId(new QGroupBox(parent), kUsbWaveGroupId);
  auto* grid = new QGridLayout(box_);
  grid->addWidget(WithId(new QLabel(QStringLiteral("Save wave data in"), box_), kUsbWaveLabelId), 0, 0);
  folderEdit_ = WithId(new QLineEdit(box_), kUsbWaveFolderId);
  grid->addWidget(folderEdit_, 0, 1);
  browse_ = WithId(new QPushButton(QStringLiteral("..."), box_), kUsbWaveBrowseId);
  browse_->setMaximumWidth(32);
  grid->addWidget(browse_, 0, 2);
  grid->addWidget(WithId(new QLabel(QStringLiteral("Wave data file name"), box_), kUsbWaveNameLabelId), 1, 0);
  nameEdit_ = WithId(new QLineEdit(box_), kUsbWaveNameId);
  grid->addWidget(nameEdit_, 1, 1, 1, 2);
  box_->hide();
  QObject::connect(browse_, &QPushButton::clicked, box_, [this, parent] { Browse(parent); });
}

void UsbWaveGroup::Setup(IUsbSaveBar& bar, const std::string& dateTime) {
  shown_ = bar.IsWaveAcquisitionInUse();
  box_->setVisible(shown_);
  if (!shown_) return;
  folder = bar.Options().waveFolder;
  folderEdit_->setText(Q(folder));
  nameEdit_->setText(Q(bar.MakeWaveFileName(folder, dateTime)));
}

void UsbWaveGroup::Enable(bool enable) {
  if (shown_) box_->setEnabled(enable);
}

void UsbWaveGroup::Browse(QWidget* owner) {
  CSHBFolder browser(S(folderEdit_->text()));
  CSHBFolder::SetNewFolderText(LoadString(kUsbCStringNewFolder).c_str());
  std::string chosen;
  if (browser.Browse(kUsbCFolderPrompt, chosen, owner)) folderEdit_->setText(Q(chosen));
}

bool UsbWaveGroup::CheckAndTake(IUsbSaveBar& bar, std::string& path, QWidget* owner) {
  if (!shown_) return true;
  const std::string typed = S(folderEdit_->text());
  std::error_code error;
  if (typed.empty() || !std::filesystem::is_directory(typed, error)) {
    platform::window::messageBox(FormatText(kUsbCNoFolderText, typed.c_str()), {},
                                 platform::window::MB_OK | platform::window::MB_ICONWARNING, owner);
    return false;
  }
  folder = typed;
  bar.StoreWaveFolder(folder);
  path = JoinPath(folder, S(nameEdit_->text()));
  return true;
}

std::string UsbRemainingTimeText(uint32_t remainingMs) {
  if (remainingMs < kUsbCMsPerSecond) return {};
  std::string format = LoadString(kUsbCStringRemainingTime);
  if (format.empty()) format = "%dmin %dsec remaining";
  return FormatText(format.c_str(), static_cast<int>(remainingMs / kUsbCMsPerMinute),
                    static_cast<int>((remainingMs / kUsbCMsPerSecond) % 60));
}

std::string UsbRowProgressText(int64_t total, int64_t remaining, int code, int& percent, bool& saved) {
  saved = false;
  if (remaining == kUsbCRemainDriveCheckFailed) return code == kUsbCCodeDriveTooSmall ? kUsbCNoFreeSpaceText : "";
  // A negative count is the camera's error (-1 and -2 its interruptions): the row is not saved.
  if (remaining < 0) return kUsbCInterruptText;
  // Without a frame total nothing can be measured yet: 0 % until the camera reports the end.
  int64_t p = 0;
  if (total > 0) p = (total - remaining) * 100 / total;
  if (remaining <= 0) p = std::max<int64_t>(p, 100);
  percent = static_cast<int>(std::clamp<int64_t>(p, 0, 100));
  if (remaining <= 0 || p >= 100) {
    saved = true;
    return kUsbCSavedText;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", percent);
  return text;
}

std::string UsbPositionText(const SBILIST& blocks, int rate, int32_t frame, bool timeDisplay) {
  if (!timeDisplay) return std::to_string(frame);
  return UiFormatSeconds(FrameToSecondsInList(blocks, rate, frame));
}

std::string UsbWarningCell(const SBILIST& blocks, int rate, int32_t frame, bool timeDisplay) {
  if (!timeDisplay) return std::to_string(frame);
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", FrameToSecondsInList(blocks, rate, frame));
  return text;
}

}  // namespace pelmora
