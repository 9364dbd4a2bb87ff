#pragma once
// Gatevo's main window (class "GATEVO_CLASS_NAME") and its dialog 102: the log box (1008), the
// start (1111), abort (1110) and exit (1109) buttons. At start the board library and board are
// checked and the update file read from GATEVO.INI; the update runs on a worker thread while a
// one-second timer reports the library's stage every third tick.

#include <QWidget>

#include <atomic>
#include <string>
#include <thread>

#include "setup/gatevo/BoardLibrary.h"
#include "setup/gatevo/UpdateSetting.h"

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace gatevo {

inline constexpr int kTimerIntervalMs = 1000;
inline constexpr int kTicksPerReport = 3;
inline constexpr std::size_t kRevisionBufferSize = 256;

// Texts (resources/strings/gatevo_1041.txt).
std::string Text(int id);
std::string UsageText();

class CGatevoDlg;

class CGatevoWindow : public QWidget {
 public:
  // `programFolder` holds KTRB.so and GATEVO.INI.
  explicit CGatevoWindow(std::string programFolder, QWidget* parent = nullptr);
  ~CGatevoWindow() override;

  CGatevoDlg* Dialog() const { return dialog_; }

 private:
  CGatevoDlg* dialog_;
};

class CGatevoDlg : public QWidget {
 public:
  CGatevoDlg(std::string programFolder, QWidget* parent);
  ~CGatevoDlg() override;

  // Initialising the dialog: the start-up checks and their log lines.
  void OnInitDialog();
  // Commands.
  void OnCommand(int id);
  void OnStart();
  void OnAbort();
  void OnExit();
  // One tick of the timer.
  void OnTimer();

  // The log as appended, with its "\r\n" line ends.
  const std::string& LogText() const { return log_; }
  int ErrorCount() const { return errors_; }
  bool UpdateRunning() const { return stage_.load() != 0; }
  // Waits for the worker thread to end (tests, closing).
  void JoinWorker();

  BoardLibrary& Board() { return board_; }
  QPushButton* Button(int id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Append(const std::string& text);
  void AppendFromWorker(const std::string& text);
  void RunUpdate();

  std::string folder_;
  BoardLibrary board_;
  ktrb_handle handle_ = 0;
  std::atomic<int> stage_{0};
  std::atomic<int> ticks_{0};
  int errors_ = 0;
  std::string updateFile_;
  std::string log_;
  std::thread worker_;
  QPlainTextEdit* logBox_;
  QPushButton* start_;
  QPushButton* abort_;
  QPushButton* exit_;
  QTimer* timer_;
};

}  // namespace gatevo
