#pragma once
// The playback tool bar (dialog bar 136): the frame slider, the position fields (current,
// start and end frame and the three block selectors), the playback buttons, the play-rate list,
// the zoom field and the view tools, and the play-state icon. Every button and check box sends
// its command id to the command route; the active child frame fills the bar for its document.

#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "pelmora/shell/ControlBars.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pelmora {

class IFrameSlider;

class CToolBarjd : public PlaybackBar {
  Q_OBJECT
 public:
  // Controls by id.
  enum : int {
    IDC_JUMP_START = 1033,
    IDC_STEP_BACK = 1035,
    IDC_STOP = 1036,
    IDC_PLAY = 1037,
    IDC_STEP_FORWARD = 1038,
    IDC_JUMP_END = 1039,
    IDC_JUMP_TRIGGER = 1044,
    IDC_VIEW_ARM = 1042,
    IDC_CUT_OUT = 1204,
    IDC_REVERSE_PLAY = 1112,
    IDC_SET_START = 1111,
    IDC_SET_END = 1113,
    IDC_CURRENT_FRAME = 1015,
    IDC_START_FRAME = 1107,
    IDC_END_FRAME = 1105,
    IDC_BLOCK_CURRENT = 1233,
    IDC_BLOCK_START = 1234,
    IDC_BLOCK_END = 1235,
    IDC_SLIDER = 1084,
    IDC_RATE = 1295,
    IDC_ZOOM = 1032,
    IDC_ZOOM_SPIN = 1050,
    IDC_HAND = 1045,
    IDC_ZOOM_TOOL = 1046,
    IDC_ZOOM_RECT = 1047,
    IDC_MEASURE = 1088,
    IDC_FIT = 32973,
    IDC_SPEED_ICON = 1199,
    IDC_WHITE_BALANCE = 1012,
  };

  explicit CToolBarjd(QWidget* parent = nullptr);
  ~CToolBarjd() override;

  // Where the bar's commands go (the document manager's route).
  std::function<void(int id)> onCommand;
  // The slider moved by the user: the position to show (the active frame shows it).
  std::function<void(const FramePos& pos)> onSliderMoved;
  // Enter in one of the bar's edits (also a step of the zoom ratio's up-down control, which
  // leaves the focus on the zoom ratio): the active window applies the field.
  std::function<void(int id)> onEditEnter;

  // --- PlaybackBar ---
  void SetSliderBlocks(int mode, const SBILIST& blocks) override;
  void SetSliderPos(int block, int frame) override;
  void SetSliderRange(int beginBlock, int beginFrame, int endBlock, int endFrame) override;
  void SetSliderSubRange(int block, int frame) override;
  void SetSliderEventText(const std::string& text) override;
  void SetSliderEventList(const std::string& text) override;
  void SetComboList(const std::vector<std::string>& texts) override;
  void SetDocNumber(int frameRate) override;
  // Shows the cut-out, the measurement and the block selectors only outside the basic mode.
  void RelayoutForMode(bool basicMode) override;
  QSize sizeHint() const override;

  // --- the bar's own operations ---
  void SetSliderSubRange(const FramePos& start, const FramePos& end);
  void SetSpeedIcon(int choice);
  int SpeedIcon() const { return speedIcon_.load(); }
  void ShowCurrentPos(const FramePos& pos);
  void ShowPosition(const FramePos& pos);
  void MoveTo(const FramePos& pos);
  FramePos ParseFramePos(int controlId, const std::string& text) const;
  void SetRangeStart(const FramePos& pos);
  void SetRangeEnd(const FramePos& pos);
  void RestoreRangeStart();
  void RestoreRangeEnd();
  void EnableBlockSelector(int id, bool enable);
  bool IsLongPressed(int buttonId) const;
  void ClearLongPress(int buttonId);
  void SetNotifyEnabled(bool enabled) { notify_ = enabled; }
  bool NotifyEnabled() const { return notify_; }
  void SetSliderEnable(bool enable);
  void SetThumbVisible(bool visible);
  void SetSamplingTime(int ms);
  void SelectRateText(const std::string& text);
  std::string SelectedRateText() const;

  // Controls by id (null when the bar has no such control).
  QWidget* Control(int id) const;
  void EnableControl(int id, bool enable);
  bool IsControlEnabled(int id) const;
  void SetCheck(int id, bool check);
  bool GetCheck(int id) const;
  void SetControlText(int id, const std::string& text);
  std::string GetControlText(int id) const;
  void SetReadOnly(int id, bool readOnly);
  // The icon id a button or static control shows.
  void SetControlIcon(int id, int iconId);
  int ControlIcon(int id) const;
  IFrameSlider* Slider() const { return slider_.get(); }
  int BlockMode() const { return blocks_.kind; }
  const SBILIST& Blocks() const { return blocks_; }
  // The current sub-range (slider positions turned back into positions).
  FramePos RangeStart() const { return rangeStart_; }
  FramePos RangeEnd() const { return rangeEnd_; }

  // Every command control of the bar (buttons and check boxes).
  std::vector<QAbstractButton*> CommandButtons() const;

 private:
  void Build();
  void Place(QWidget* w, int x, int y, int width, int height);
  int DuX(int units) const;
  int DuY(int units) const;
  QAbstractButton* AddButton(int id, const QString& text, bool checkable);
  void Send(int id);
  int32_t ToSliderPos(const FramePos& pos) const;
  FramePos FromSliderPos(int32_t value) const;
  std::string PosText(int32_t frame) const;
  void StartLongPress(int id);
  void EndLongPress(int id);

  std::unique_ptr<IFrameSlider> slider_;
  std::map<int, QWidget*> controls_;
  std::map<int, int> icons_;
  SBILIST blocks_;
  FramePos rangeStart_;
  FramePos rangeEnd_;
  FramePos first_;
  FramePos last_;
  std::atomic<int> speedIcon_{0};
  bool notify_ = true;
  std::map<int, bool> longPressed_;
  std::map<int, bool> swallowClick_;
  QTimer longPressTimer_;
  int pressedButton_ = 0;
  std::string eventText_;
  int baseX_ = 6;
  int baseY_ = 13;
};

}  // namespace pelmora
