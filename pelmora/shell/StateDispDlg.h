#pragma once
// The "Recording Status" window (template 528): one large word that tells, readable from a
// distance, what the connected cameras are doing (STANDBY, ARM, WAITING TRIGGER, ...), each
// state with its own text, colours and beep from the status text file ("RecStatusStr.ini"),
// and an error blink between a state's colours and the error colours. The main frame owns it
// for the program's life and shows or hides it (command 33200).

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/shell/StateDispDlgFile.h"

namespace pelmora {

class AppOptions;

class CStateDispDlg : public QDialog {
  Q_OBJECT
 public:
  using COLORREF = std::uint32_t;
  static constexpr int kTemplateId = 528;
  static constexpr int kBlinkTimerId = 4113;

  using Entry = StateDispEntry;

  // `statusFile` is the status text file; a name without a folder lies beside the program.
  CStateDispDlg(std::string statusFile, AppOptions& options, QWidget* parent = nullptr);
  ~CStateDispDlg() override;

  // The window icon (call before CreateModeless).
  void LoadStateIcon(int iconId);
  // Reads the status file, builds the state table and places the window at the saved
  // rectangle (at 60, 50 when that lies on no screen). The window stays hidden.
  void CreateModeless();

  // Shows the state of a combined status value. A value outside the status byte has no state
  // of its own and shows UNCONNECTED.
  void SetState(int value);
  void StartBlink();
  void StopBlink();
  void SetBlink(bool on) { on ? StartBlink() : StopBlink(); }
  // The alarm of the window: it blinks while on.
  void SetAlarm(bool on) { SetBlink(on); }
  void ShowDialogWindow();
  void HideDialogWindow();

  // The state code of a status byte.
  int StateCode(int statusByte) const;
  // The OR of the cameras' status bits (bits, connected), with bit 0x01 added when some
  // connected camera has 0x40, every connected one has it, and a camera that is not connected
  // has bits of 0x80 or above.
  static int CombineStatusBits(const std::vector<std::pair<int, bool>>& cameras);

  // What the window shows.
  int CurrentState() const { return current_; }
  const std::string& Text() const { return text_; }
  COLORREF Background() const { return background_; }
  COLORREF TextColour() const { return textColour_; }
  const std::string& FontFace() const { return fontFace_; }
  bool IsBlinking() const { return blinkTimer_ != 0; }
  // The file the texts were read from.
  const std::string& StatusFile() const { return file_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void ReadStatusFile();
  void BuildStateTable();
  void Display(const std::string& text, COLORREF background, COLORREF textColour, bool beep);
  void SaveRectangle();

  AppOptions& options_;
  int current_ = -1;
  std::string file_;
  COLORREF background_ = 0x00FF00FF;
  COLORREF textColour_ = 0x0000FF00;
  std::string text_;
  std::vector<int> table_;
  std::map<int, Entry> entries_;
  std::string fontFace_;
  COLORREF errorBackground_ = 0;
  COLORREF errorText_ = 255;
  bool errorBeep_ = true;
  int blinkPeriodMs_ = 500;
  int blinkTimer_ = 0;
  bool blinkPhase_ = false;
  bool created_ = false;
};

}  // namespace pelmora
