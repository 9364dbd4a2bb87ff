#pragma once
// The main window of LKB with its file tool window, the playback bar and the preferences and
// About dialogs. The main window owns the program-wide playback and the list of video windows,
// which are top-level windows of their own that it hides while it is minimised.

#include <QDialog>
#include <QElapsedTimer>
#include "lkb/ui/OwnedForms.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lkb/core/Playback.h"
#include "platform/window/ProgramLink.h"
#include "lkb/ui/Program.h"
#include "lkb/ui/SelectionTrackBar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTimer;

namespace lkb {

class TVideoForm;
class TMaster;

// The fixed pair LKB posts with its ready message to the program that started it (the link
// layer's, shared with the starting program).
inline constexpr uint32_t kHandshakeW = platform::window::kLkbHandshakeW;
inline constexpr uint32_t kHandshakeL = platform::window::kLkbHandshakeL;
inline constexpr int kMessageReady = static_cast<int>(platform::window::kLkbReadyMessage);
inline constexpr int kMessageTakeOver = 5122;
// The per-user lock held by the running LKB for its whole life.
inline constexpr const char* kInstanceLockName = "L.K.BMutex";
// Longest acknowledge link name a later instance may hand over.
inline constexpr size_t kMaxAckNameBytes = 256;

class Tfileform : public QWidget {
  Q_OBJECT
 public:
  explicit Tfileform(TMaster& master);
};

class Tvidtoolbar : public QWidget {
  Q_OBJECT
 public:
  explicit Tvidtoolbar(TMaster& master);
  // Range, position and time label from the playback state (the change handler kept quiet).
  void refresh();
  SelectionTrackBar* trackBar() const { return track_; }
  QLabel* timeLabel() const { return timeLabel_; }

 private:
  TMaster& master_;
  SelectionTrackBar* track_;
  QLabel* timeLabel_;
  QLineEdit* in_;
  QLineEdit* out_;
  bool quiet_ = false;
};

class TpreDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TpreDialog(TMaster& master);
  QSpinBox* speed() const { return speed_; }
  QCheckBox* skip() const { return skip_; }

 private:
  QSpinBox* speed_;
  QCheckBox* skip_;
};

class TAboutform : public QDialog {
  Q_OBJECT
 public:
  // `webAddress`: the maker's web site; no web button without one.
  explicit TAboutform(QWidget* parent, const QString& webAddress = {});
};

// The library version the About box shows ("major.minor.release.build").
const char* lkbVersion();

class TMaster : public TOwnerForm {
  Q_OBJECT
 public:
  explicit TMaster(LkbProgram& program);
  ~TMaster() override;

  LkbProgram& program() { return program_; }
  GlobalPlayback& playback() { return playback_; }
  Tfileform* fileForm() const { return fileForm_; }
  Tvidtoolbar* vidToolbar() const { return toolbar_; }
  const std::vector<TVideoForm*>& videoForms() const { return forms_; }

  // The acknowledge link: the name of the window of the program that started LKB, empty for
  // none. It decides the layout and whether LKB ends with its last video window.
  const std::string& ackName() const { return ackName_; }
  void setAck(const std::string& name);
  bool compact() const { return program_.hasAck; }
  void applyLayout();

  // Open request for a path (a medium or a ".ini" job file); the window opened, or null.
  TVideoForm* openPath(const std::string& path);
  // A copy-data request (tag and data as received); the reply, 1 only when a window opened.
  int copyData(uint32_t tag, std::span<const uint8_t> data);
  // Message 5122 from a later instance: take its acknowledge link name (checked for length).
  bool takeOver(const std::string& ackName);
  void closeSession();
  void openDialog();

  // Playback bar actions.
  void updateRange();
  void setGlobalTime(float t);
  void timeZeroFrame();
  void setPlaySpeed(int fps);
  // "Play" and "Play Backwards" start the timer through this.
  void startPlayTimer();
  QTimer* playTimer() const { return timer_; }

  // Starts the window's program link (copy-data requests and message 5122 from other
  // programs); false when the link cannot be made.
  bool listenLink();
  platform::window::LinkWindow* link() const { return link_; }
  // What the link hands over.
  int64_t onLinkMessage(const platform::window::LinkMessage& m);

  // Registry settings (messages through the program's message box).
  void readSettings();
  void writeSettings();

 signals:
  void videoOpened();
  void lastVideoClosedWithAck();
  // A later start handed over its acknowledge link and the layout has been applied again.
  void tookOver();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void formClosed(TVideoForm* form);

  LkbProgram& program_;
  GlobalPlayback playback_;
  std::string ackName_;
  std::vector<TVideoForm*> forms_;
  bool closingAll_ = false;
  Tfileform* fileForm_ = nullptr;
  QAction* fileFormAction_ = nullptr;
  QWidget* fileBar_ = nullptr;
  Tvidtoolbar* toolbar_ = nullptr;
  QWidget* backImage_ = nullptr;
  QTimer* timer_ = nullptr;
  platform::window::LinkWindow* link_ = nullptr;
  QElapsedTimer tickClock_;
};

}  // namespace lkb
