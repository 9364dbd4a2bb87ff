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
#include "pelmora/docview/src/DialogUnits.h"
#include "pelmora/shell/ControlBars.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pelmora {

class AppOptions;
class CLuvexDoc;
class IFrameSlider;

// The text of the combo box's selected item; false, text unchanged, when none is selected.
bool GetComboSelectedText(const QComboBox* combo, std::string& text);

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
  // The commands the step buttons send while held (a fast run) and when released after a hold.
  enum : int {
    kStepForwardHeld = 1393,
    kStepBackHeld = 1394,
    kStepForwardReleased = 1395,
    kStepBackReleased = 1396,
  };

  // The application's options: [SLIDER] UPDATE is read each time a position is shown.
  explicit CToolBarjd(const AppOptions& options, QWidget* parent = nullptr);
  ~CToolBarjd() override;

  // Where the bar's commands go (the document manager's route).
  std::function<void(int id)> onCommand;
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
  // The same for the application's basic-mode option as it stands.
  void ShowOptionalControls();
  QSize sizeHint() const override;

  // --- the bar's own operations ---
  void SetSliderSubRange(const FramePos& start, const FramePos& end);
  void SetSpeedIcon(int choice);
  int SpeedIcon() const { return speedIcon_.load(); }
  void ShowCurrentPos(const FramePos& pos);
  void ShowPosition(const FramePos& pos);
  void MoveTo(const FramePos& pos);
  // The block selectors 1233, 1234 and 1235: the chosen block (1-based text) with the frame of
  // the current position, the range start or the range end clamped into that block's recorded
  // range becomes the current position, the range start or the range end of bar and document.
  void ApplyCurrentBlock(CLuvexDoc& document);
  void ApplyStartBlock(CLuvexDoc& document);
  void ApplyEndBlock(CLuvexDoc& document);
  FramePos ParseFramePos(int controlId, const std::string& text) const;
  // The sub-range start (end) from a position, checked: it must lie in the slider's range
  // and not after the end (before the start). A refused value leaves the old one, which is
  // reported again, and selects the edit's text for correction.
  void SetRangeStart(const FramePos& pos);
  void SetRangeEnd(const FramePos& pos);
  // A position's block and frame texts into the block selector and the frame edit of the
  // current position, the range start or the range end.
  void SetCurrentBlockFrame(const std::string& blockText, const std::string& frameText);
  void SetStartBlockFrame(const std::string& blockText, const std::string& frameText);
  void SetEndBlockFrame(const std::string& blockText, const std::string& frameText);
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
  // The play-related buttons (jumps, steps, stop, play, view/arm, trigger jump and the range
  // marks) disabled; answers each one's state before, for RestorePlayButtons.
  std::vector<std::pair<int, bool>> LockPlayButtons();
  void RestorePlayButtons(const std::vector<std::pair<int, bool>>& states);

  // --- positions shown and typed for the main frame ---
  // Where the bar's changes go (the main frame applies them to the active document); an unset
  // one is skipped.
  std::function<void(const FramePos& pos)> onMoveActiveDocTo;
  std::function<void(const FramePos& pos)> onNoteActivePos;
  std::function<void(const FramePos& pos)> onSetActiveRangeStart;
  std::function<void(const FramePos& pos)> onSetActiveRangeEnd;
  std::function<void()> onBeginWaitCursor;
  std::function<void()> onEndWaitCursor;
  // Posts a main-frame message held back while a range edit was committed.
  std::function<void(int message)> onPostFrameMessage;

  // "%+09ld" of the frame, or with a time base (DocNumber) its time "%c%04ld.%03ld%03ld".
  std::string FormatFrame(int32_t frame) const;
  // The block text ("%d" of block + 1 with several blocks, else "1") and the frame text; true
  // when the position is shown with its block.
  bool FormatPos(const FramePos& pos, std::string& blockText, std::string& frameText) const;
  // The recording's block list: the block selectors (several blocks) and the slider's marks.
  void SetBlockList(int kind, const SBILIST& blocks);
  // The slider's range; with one block the slider counts from the block's first frame and
  // names its positions from there (the trigger offset).
  void SetFrameRange(const FramePos& begin, const FramePos& end);
  // The slider names position p as frame p + offset and marks the trigger (frame 0) at -offset.
  void SetTriggerOffset(int32_t offset);
  // The position in the current-frame edit and on the slider, without moving the document.
  void ShowPos(const FramePos& pos);
  void ShowPosAndNotify(const FramePos& pos);
  // Moves the slider to the position; the document follows through the slider's event.
  void GoToPos(const FramePos& pos);
  // The range in the start and end edits and as the slider's sub-range; an empty range
  // (frames 0 and -1 of one block) shows as nothing at the slider's first frame.
  void SetRangeDisplay(const FramePos& begin, const FramePos& end);
  // The three edits from the slider's positions, and the unit labels.
  void RefreshEdits();
  // Event frames strictly inside the recorded frames, as slider positions.
  void SetEventFrames(const std::string& text);
  void SetEventFrames2(const std::string& text);
  void SetEventFramesOfKind(int kind, const std::string& text);
  // The event marks as last given, and how: 1 plain frames, 2 block:frame pairs (which keep the
  // slider's blocks). A block list drops them.
  std::string GetEventFrameText() const { return eventText_; }
  int GetEventFrameKind() const { return eventKind_; }
  // Icon 284 for state 1, 285 for 2, 202 otherwise; nothing for the state shown already.
  void SetDropFrameState(int state);
  int DropFrameState() const { return dropFrameState_; }
  int FillPlayRates(const std::vector<std::string>& texts);
  // 1 when an item of the play-rate list has exactly that text (it is selected), else 0.
  int SelectComboText(const std::string& text);
  void EnableBlockCombos(bool enable);
  // "[sec]" (string 854) or "[F]" (855) over the three edits.
  void SetUnitLabels(bool times) { SetTimeUnitLabels(times); }
  // The most characters the three frame edits take.
  void SetEditLimit(int count);
  // Read-only switch of an edit; 0 when the bar has no edit of that id.
  int SetItemReadOnly(int id, bool readOnly);
  void EnableSlider(bool enable) { SetSliderEnable(enable); }
  void ShowSliderThumb(bool visible) { SetThumbVisible(visible); }
  int32_t GetSliderPos() const;
  // Whether a step button (1035, 1038) or a play button (1037, 1112) is held; 0 for any other
  // id and for an id the bar has no control of.
  int IsButtonHeld(int id) const;
  void ResetButtonHeld(int id);
  // 1233 to 1235: enabled only when asked and the selector offers more than one block.
  void EnableBlockCombo(int id, bool enable);

  // --- the frame edits ---
  // While off, focus changes of the edits commit nothing.
  void SetEditsActive(bool active) { editsActive_ = active; }
  bool EditsActive() const { return editsActive_; }
  // A main-frame message (1124) that arrived while a range edit was committed.
  void SetPendingFrameMessage(int message) { pendingFrameMessage_ = message; }
  int PendingFrameMessage() const { return pendingFrameMessage_; }
  bool IsCommitting() const { return committing_; }
  FramePos ParseEdit(int editId, const std::string& text) const;
  // The number at the start of the text (a time in seconds with a time base) as a frame.
  int32_t ParseFrameText(const std::string& text) const;
  int32_t TimeToFrame(double seconds) const;
  // Applies a typed current frame; text that does not read to its end shows the current
  // position again. Returns the position now current.
  FramePos CommitCurrentText(const std::string& blockText, const std::string& frameText, bool asTime);
  // Applies a typed start (end); returns the frame now asked for.
  int32_t CommitStartText(const std::string& blockText, const std::string& frameText, bool asTime);
  int32_t CommitEndText(const std::string& blockText, const std::string& frameText, bool asTime);
  // The same for the bar's users, the typed frame read as the edits read it (a time with a time
  // base).
  FramePos GotoTypedPosition(const std::string& blockText, const std::string& frameText) {
    return CommitCurrentText(blockText, frameText, true);
  }
  int32_t SetStartFromText(const std::string& blockText, const std::string& frameText) {
    return CommitStartText(blockText, frameText, true);
  }
  int32_t SetEndFromText(const std::string& blockText, const std::string& frameText) {
    return CommitEndText(blockText, frameText, true);
  }
  // What leaving an edit does (the focus rules).
  void OnEditFocusIn(int editId);
  void OnEditFocusOut(int editId);

 private:
  void Build();
  void Place(QWidget* w, int x, int y, int width, int height);
  int DuX(int units) const;
  int DuY(int units) const;
  QAbstractButton* AddButton(int id, const QString& text, bool checkable);
  void Send(int id);
  int32_t ToSliderPos(const FramePos& pos) const;
  FramePos FromSliderPos(int32_t value) const;
  std::string PosText(const FramePos& pos) const;
  void StartLongPress(int id);
  void EndLongPress(int id);
  bool eventFilter(QObject* watched, QEvent* event) override;
  FramePos SliderToPos(int32_t index) const { return FromSliderPos(index); }
  // Reads "<number><rest>": false when characters remain after the number.
  bool ReadTyped(const std::string& blockText, const std::string& frameText, bool asTime, FramePos& pos) const;
  void SelectBlockText(int comboId, const std::string& text);
  void SetBlockFrameTexts(int comboId, int editId, const std::string& blockText, const std::string& frameText);
  void NotifyRangeEnd(bool start, int32_t index);
  void OnSubRangeMoved(bool start, int32_t index);
  // With `always` the accepted value is reported even when it is the slider's already, so that an
  // edit holding a text that was not applied shows the value in force again.
  void SetRangeEdge(bool start, const FramePos& pos, bool always = false);
  // Nothing usable was typed into a range edit: both ends are reported again as they are.
  void RestoreRangeEdits(const FramePos& start, const FramePos& end);

  void OnSliderMoved(int32_t index);
  // The thumb to a slider index without an event, as a shown frame moves it.
  void ShowSliderAt(int32_t index);

  const AppOptions& options_;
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
  int eventKind_ = 1;
  // The characters the frame edits take from the keyboard.
  int editLimit_ = 12;
  int dropFrameState_ = -1;
  bool editsActive_ = true;
  bool asyncSliderEvents_ = true;
  bool committing_ = false;
  int pendingFrameMessage_ = 0;
  DialogUnits units_;
};

}  // namespace pelmora
