#pragma once
// CSceneListCtrl: the list of recorded scenes of the continuous download dialog (layout 1, 14
// columns) and the media save dialog (layout 2, 11 columns): a first row "Collective" that
// stands for all scenes, then one row per scene with its check box, identity, recorded range,
// range to save, target and progress. The list changes no scene itself: clicks and double
// clicks become requests to the owner (sceneMessage with the SLM_* numbers, row and column),
// edits of the file name (layout 1) go through beginLabelEdit and endLabelEdit, and the owner
// writes new texts back through the cell setters.
//
// Both layouts share one table of 14 column widths, kept in the options file under
// "DownLoadListWidth". Times show as seconds when the program shows recording positions as
// seconds (FRAME_DISP), else as frame numbers; the unset markers show as "---".

#include <QPointer>

#include <array>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/datetime.h"
#include "common/ui/ChkBoxListCtrl.h"

namespace pelmora {

// Requests to the owner (WM_APP + n, kept as numbers).
inline constexpr unsigned SLM_EDITRANGE = 0x8000 + 0x101;     // posted: row, column
inline constexpr unsigned SLM_SELECTTYPE = 0x8000 + 0x102;    // posted: row, column
inline constexpr unsigned SLM_SELECTFOLDER = 0x8000 + 0x103;  // posted: row, column
inline constexpr unsigned SLM_CHECKCLICK = 0x8000 + 0x104;    // sent: row, requested check (1 or 0)
inline constexpr unsigned SLM_GETTIP = 0x8000 + 0x110;        // sent: row, column; the tip text

// What a scene row shows. The download plan's owner fills it from its scene.
struct SceneListRow {
  std::string name;
  std::string type;
  int camera = 0;
  int segment = 0;
  double recordedStart = kUnsetBeginTime;
  double recordedEnd = kUnsetEndTime;
  int frameRate = 0;
  double saveStart = kUnsetBeginTime;
  double saveEnd = kUnsetEndTime;
  // Printed instead of the save times, as frames, when the block list was read in mode 1.
  int32_t saveStartFrame = 0;
  int32_t saveEndFrame = 0;
  SBILIST blockList;
  std::string saveType;  // layout 1: the output extension, or "pkv"
  std::string fileName;
  std::string saveFolder;
  std::string status;        // layout 1
  std::string progress;      // layout 2, result 0
  std::string downloadable;  // frames that can be downloaded
  bool checked = true;
  int result = 0;  // layout 2: 0 ready, 114 and 115 no media, 116 no free space, others an error
};

// The colours the owner gives the range and target cells.
class SceneListOwner {
 public:
  virtual ~SceneListOwner() = default;
  virtual COLORREF WindowColour() const = 0;
  virtual COLORREF SaveStartColour() const = 0;
  virtual COLORREF SaveEndColour() const = 0;
};

class CSceneListCtrl : public ChkBoxListCtrl {
  Q_OBJECT
 public:
  static constexpr int kColumnCount = 14;
  static constexpr const char* kWidthSection = "DownLoadListWidth";
  static constexpr int kCellTextLimit = 127;  // characters of a cell text

  explicit CSceneListCtrl(QWidget* parent = nullptr);
  ~CSceneListCtrl() override;

  // Set before SetupColumns: 1 continuous download (default), 2 media save.
  void SetLayout(int layout) { layout_ = layout; }
  int Layout() const { return layout_; }
  // The owner of a layout, alive while its window exists.
  void SetOwner(int layout, SceneListOwner* owner, QWidget* window);
  bool enabled = true;

  // Columns of the layout with the shared widths (after reading the stored ones).
  void SetupColumns();
  const std::vector<std::string>& Titles() const { return titles_; }
  static std::array<int, kColumnCount>& SharedWidths();

  void Fill(const std::vector<SceneListRow>& scenes);
  void AddCollectiveRow();
  void AddScene(const SceneListRow& scene);

  void SetFileNameText(int row, const std::string& text);
  void SetSaveFolderText(int row, const std::string& text);
  void SetStatusText(int row, const std::string& text);
  void SetDownloadableText(int row, const std::string& text);
  void SetSaveTypeText(int row, const std::string& text);
  // "---" for the side's own marker (the start marker, the end marker), else the time in
  // seconds or as "%.0f".
  void SetSaveStartTime(int row, double seconds);
  void SetSaveEndTime(int row, double seconds);
  // Column 0 inserts the row; other columns set the cell.
  void SetCellText(int row, int column, const std::string& text);

  // The rectangle of the in-place editor over a cell.
  QRect GetCellEditRect(int row, int column) const;
  // Whether the cell under the point (the cursor when none) may be edited for that row: not
  // row 0, and only the columns the layout edits (layout 1: the file name). The column
  // found is written back.
  bool CanEditCell(int row, int& column, const QPoint* viewportPos = nullptr) const;
  void BeginCellEdit(int row, int column);
  void EndCellEdit();
  bool IsEditing() const { return editing_; }
  CEditInPlace* Editor() const { return editor_; }

  // The column's request on double click in the layout (0: none).
  unsigned DoubleClickRequest(int column) const;
  // What the mouse does (for the list and for tests).
  void ClickAt(const QPoint& viewportPos);
  void DoubleClickAt(const QPoint& viewportPos);

  std::string GetCellTip(int row, int column) const override;
  void GetCellBkColor(int row, int column, COLORREF* color) const override;
  void GetCellTextColor(int row, int column, COLORREF* color) const override;

 signals:
  void sceneMessage(unsigned message, int wParam, int lParam);
  void tipRequest(int row, int column, std::string* tip) const;
  // The owner answers by calling CanEditCell and BeginCellEdit.
  void beginLabelEdit(int row, int column);
  // False in *accept keeps the cell as it was.
  void endLabelEdit(int row, int column, const QString& text, bool* accept);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int ColumnOf(int layout1Column, int layout2Column) const;
  // A time of a scene row: seconds, or its frame in the scene's blocks; "---" for either marker
  // in frames.
  std::string TimeText(double seconds, const SceneListRow& scene) const;
  // A save time set afterwards: "---" for the side's own marker, else seconds or "%.0f".
  static std::string SaveTimeText(double seconds, double marker);
  void CommitEdit();
  SceneListOwner* LivingOwner(int layout) const;
  void Post(unsigned message, int wParam, int lParam);

  int layout_ = 1;
  bool editing_ = false;
  QPointer<CEditInPlace> editor_;
  int editRow_ = -1;
  int editColumn_ = -1;
  std::vector<std::string> titles_;
  SceneListOwner* owner1_ = nullptr;
  SceneListOwner* owner2_ = nullptr;
  QPointer<QWidget> owner1Window_;
  QPointer<QWidget> owner2Window_;
};

// The tip of a time cell: "---" for the unset markers, else the time and the frame offset
// ("+1.500000 ( -30 )"), with the extra text on a second line.
std::string FormatTimeTip(double seconds, int32_t frameOffset, const std::string& extra);

}  // namespace pelmora
