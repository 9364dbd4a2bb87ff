#pragma once
// CCustomMsgDlg (template 116): the program's own message box with a warning icon, a title, a
// message that grows the box to fit its longest line and its line count, one to three buttons
// whose captions the caller chooses, and optional beeping and red blinking (every 500 ms).
// Button mode 1 shows OK alone, centred; mode 2 OK and Cancel side by side around the
// centre; any other mode all three. DoModal answers kIdOk, kIdCancel or 5 (third button).
//
// MBRngWarn (template 384, "Warning"): lists, per recording file and block, the recorded span
// and the conversion start and end (coloured where the chosen range does not cover them) and
// asks whether to take the displayed range; kIdOk accepts.

#include <string>
#include <vector>

#include <QTimer>

#include "common/RangeCheckValues.h"
#include "common/ui/BaseDialog.h"
#include "common/ui/ColorRef.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pelmora {

inline constexpr int kIdThirdButton = 5;

class CCustomMsgDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kBlinkTimerId = 4113;
  static constexpr int kBlinkPeriodMs = 500;

  CCustomMsgDlg(QWidget* parent, const std::string& title, const std::string& message, int mode,
                const std::string& okCaption = {}, const std::string& cancelCaption = {},
                const std::string& thirdCaption = {});

  // Stores the texts and makes the box a modeless window (the owner shows and deletes it).
  bool CreateModeless(const std::string& title, const std::string& message, int mode,
                      const std::string& okCaption = {}, const std::string& cancelCaption = {},
                      const std::string& thirdCaption = {});
  // The consistency checks' question: title, message, "OK" and "Cancel"; 6 for OK, else 7.
  static int AskOkCancel(QWidget* parent, const std::string& title, const std::string& message);

  bool OnInitDialog() override;
  // One blink step (also what the timer does).
  void OnBlinkTimer();

  int beep = 0;
  int blink = 0;
  COLORREF blinkBackground = 0x000000FF;
  COLORREF blinkText = 0;

  bool BlinkPhase() const { return phase_; }
  QPlainTextEdit* MessageEdit() const { return edit_; }
  // The size the template gives before the message grows it.
  static QSize TemplateSize();

 private:
  void ApplyBlinkColours();

  QLabel* icon_;
  QPlainTextEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* third_;
  int mode_;
  bool phase_ = true;
  std::string title_, message_, okCaption_, cancelCaption_, thirdCaption_;
  QTimer timer_;
};

class MBRngWarn : public CBaseDialog {
  Q_OBJECT
 public:
  // The files are not owned and must outlive the dialog.
  explicit MBRngWarn(const std::vector<SceneRangeSts>* files, QWidget* parent = nullptr);

  bool OnInitDialog() override;

  int nameColumn = 0;
  double rangeBegin = 0;
  double rangeEnd = 0;

  const std::vector<int>& ColumnPositions() const { return columns_; }
  int TableTop() const { return tableTop_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<SceneRangeSts>* files_;
  QLabel* sentence_;
  QLabel* note_;
  QLabel* question_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::vector<std::string> headings_;
  std::vector<int> columns_;
  int charWidth_ = 0;
  int lineHeight_ = 0;
  int tableTop_ = 0;
};

}  // namespace pelmora
