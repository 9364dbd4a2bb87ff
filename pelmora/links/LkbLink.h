#pragma once
// The link of a file window to the measurement program LKB: starts LKB when it is not running
// (with the argument list "/ack <answer link>", in the program's folder, with no descriptors
// beyond the standard ones), waits for its ready message on the answer link, writes the
// information file that tells LKB which recording to open at which frame and with which
// conversion settings, keeps the per-recording history of such hand-overs in the user's
// documents folder, and hands LKB the information file's path as a copy-data message tagged
// " LKB". The history dialog lets the user hand over an earlier information file instead.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::window {
class LinkWindow;
struct LinkMessage;
}  // namespace platform::window

namespace pelmora {

class CLkbLink : public QObject {
  Q_OBJECT
 public:
  // The copy-data tag: " LKB" from the lowest byte up.
  static constexpr uint64_t kCopyDataTag = 0x424B4C20;
  // How long the hand-over waits for LKB to take the path.
  static constexpr int kHandOverTimeoutMs = 5000;
  // Hand-overs of one recording in the same second are told apart by a counter; beyond this
  // many the stamp is used as it is.
  static constexpr int kMaxStampCounter = 999;
  // Message texts and string ids.
  static constexpr int kIdsSettingProblem = 4294;
  static constexpr int kIdsFcvFailed = 4295;
  static constexpr int kIdsFolderFailed = 4296;
  static constexpr int kIdsHistoryFailed = 4297;
  static constexpr int kIdsCurrentSettings = 4299;

  // `programPath` and `windowTitle` are the options LKB_EXE_PATH and LKB_TITLE.
  CLkbLink(std::string programPath, std::string windowTitle, QObject* parent = nullptr);
  ~CLkbLink() override;

  // Writes the conversion-parameter file LKB reads at the given path; false when it could not.
  using FcvWriter = std::function<bool(const std::string& path)>;
  // Runs the history dialog; 1 (OK) with the chosen information file (empty: the current
  // settings), else cancel. Tests replace it; unset: CLkbHistoryDlg.
  using HistoryChooser = std::function<int(const std::string& historyFile, const std::string& recording,
                                           std::string& chosen)>;

  // Takes the program path and window title and forgets the recording and the files of the last
  // hand-over (the constructor's start).
  void Init(std::string programPath, std::string windowTitle);

  // Whether the settings let the link run: title and program path set, the program present.
  bool SettingsUsable() const;

  // The file window's Measurement command: with the program's measurement link switched on
  // (option MEASUREMENT) it launches LKB for the recording, or tells the user (string 4294)
  // when the settings cannot start it; switched off it runs `builtIn`, the window's own
  // measurement. True when LKB was launched.
  bool RunMeasurementCommand(bool linkSwitchedOn, const std::string& recordingPath,
                             const std::function<void()>& builtIn);
  // Starts the hand-over of `recordingPath`: the history dialog first when there is a history,
  // then LKB (started when it is not running). Once LKB is ready, `onReady` runs, and the
  // window calls HandOverToLkb from it. False when the dialog was cancelled or LKB could not be
  // started (the user was told).
  bool LaunchLkb(const std::string& recordingPath);
  // Writes the information file (unless an earlier one was chosen), notes it in the history
  // and sends its path to LKB's window. `writeFcv` is given for recorded files.
  void HandOverToLkb(const std::string& baseName, int32_t frameNumber, const FcvWriter& writeFcv);
  // The file windows' hand-over: the same, without the conversion-parameter file unless a
  // writer is given.
  void SendFile(const std::string& fileName, int32_t frameNumber, const FcvWriter& writeFcv = nullptr) {
    HandOverToLkb(fileName, frameNumber, writeFcv);
  }

  // The answer link LKB is told about with "/ack"; made by the first LaunchLkb.
  const std::string& AnswerLink() const { return answerLink_; }
  // Message 5121 with the handshake pair: runs onReady; any other pair is ignored (0).
  int64_t OnLinkMessage(const platform::window::LinkMessage& m);

  const std::string& InformationFile() const { return informationFile_; }
  const std::string& RecordingPath() const { return recordingPath_; }
  const std::string& HistoryListFile() const { return historyListFile_; }
  // The information file written by the last hand-over (kept for the caller and tests).
  const std::string& LastWrittenFile() const { return lastWritten_; }

  // The folder of the history and the information files: <documents>/lkb_history/.
  std::string HistoryFolder() const;
  // The process id of a running program whose executable has the file name of the program
  // path (letter case ignored); 0 when none runs.
  static long FindRunningProgram(const std::string& fileName);

  // Where the history lives; the user's documents folder unless a test sets another.
  std::string documentsFolder;
  // What runs when LKB is ready (the window's hand-over).
  std::function<void()> onReady;
  HistoryChooser chooseHistory;

 private:
  bool EnsureAnswerLink();
  bool StartProgram(std::string& error);
  std::string StampedName(const std::string& baseName, const std::string& infoFolder,
                          const std::string& fcvFolder) const;

  std::string answerLink_;
  std::string programPath_;
  std::string windowTitle_;
  std::string informationFile_;
  std::string recordingPath_;
  std::string historyListFile_;
  std::string lastWritten_;
  platform::window::LinkWindow* link_ = nullptr;
};

// The information file's ini text of a hand-over (section GENERAL: FILE, FCV, FNO).
bool WriteLkbInformationFile(const std::string& path, const std::string& recording, const std::string& fcv,
                             int32_t frameNumber);

// The file windows' name for the link.
using LkbLink = CLkbLink;

}  // namespace pelmora
