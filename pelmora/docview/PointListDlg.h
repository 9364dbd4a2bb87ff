#pragma once
// The point list of a measurement: a tool window that lists the points of the frame on screen
// (number, X, Y), shows the pointer's coordinates, takes every clicked point into the selected
// row and moves the selection on, deletes points, sets the three marker colours, opens and
// saves the coordinates file and zooms the active view. Its logic is in methods a test can
// call; the controls keep their ids as object names.

#include <QDialog>

#include <functional>
#include <string>

#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/CustomToolTip.h"
#include "pelmora/pointdata/FrameData.h"

class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace pelmora {

class CColorBtn;
class CReticleCustomDoc;

class CPointListDlg : public QDialog {
  Q_OBJECT
 public:
  enum : int {
    IDC_LIST = 1250,
    IDC_X = 1252,
    IDC_Y = 1254,
    IDC_DELETE = 1256,
    IDC_COLOR_POINT = 1264,
    IDC_COLOR_CURRENT = 1265,
    IDC_COLOR_AXIS = 1268,
    IDC_SETTINGS = 1273,
    IDC_OPEN = 1290,
    IDC_SAVE = 1291,
    IDC_SAVE_AS = 1292,
    IDC_ZOOM_IN = 1125,
    IDC_ZOOM_OUT = 1127,
    IDC_ACTUAL_SIZE = 32872,
    ID_DELETE_POINT = 32942,
  };

  explicit CPointListDlg(CReticleCustomDoc* document, QWidget* parent = nullptr);
  ~CPointListDlg() override;

  int GetSelectedRow() const;
  void PlacePoint(int row, const CPointData& point);
  void FillList(bool releaseBeforeSelect);
  void SetReference(const PointPair& pair) { reference_ = pair; }
  void SetReferenceAndRedraw(const PointPair& pair);
  void ShowXY(double x, double y);
  void SetFilePath(const std::string& path);
  const std::string& FilePath() const { return filePath_; }
  void ClearModified() { frame_.SetModified(false); }
  CFrameData& CurrentFrame() { return frame_; }
  const CFrameData& CurrentFrame() const { return frame_; }
  const PointPair& Reference() const { return reference_; }
  int pointSelectType = 0;

  void SelectItem(int row);
  void ApplyRow(int row);
  void UpdateRow(int row, const CPointData& point, bool advance);
  // The colour a row's text is drawn in: red for a valid point taken against another origin.
  unsigned RowTextColour(int row) const;
  void OnDelete();
  bool CanDelete() const;
  // "Delete" (32942) is enabled while the selected point holds data.
  void OnUpdateDelete(CCmdUI* ui) const { ui->Enable(CanDelete()); }
  // The list's right click: its context menu at the point.
  void OnListRClick(const QPoint& at);
  // Another row became current: its point is the one edited.
  void OnItemChanged(int row);
  // A key pressed in the list: answered 1; the list handles the key as it always does.
  int OnListKeyDown(int key);
  // The zoom buttons act on the active child frame.
  void OnZoomIn();
  void OnZoomOut();
  void OnActualSize();
  // The list's context menu ("Delete", greyed unless the selected point holds data); null
  // without a selected row. The caller shows and deletes it.
  QMenu* CreateContextMenu();
  void OnColorChanged(int controlId, unsigned colour);
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnSettings();
  // Another runner of the measurement settings sheet (tests answer it); absent: the sheet
  // itself. Answers whether OK was chosen, with the new selection type and RGB switch.
  static std::function<bool(QWidget* owner, int& selectType, int& saveRgb)>& settingsSheet();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetupList();
  // Every row's text in its colour (RowTextColour).
  void OnListCustomDraw();
  // A tool button of the dialog: its id, its image (icon id and text) and its tip (string id).
  QToolButton* SetIconButton(int iconId, int controlId, int tipId, const char* text);

  CustomToolTip toolTip_;
  CFrameData frame_;
  CReticleCustomDoc* document_;
  bool updating_ = false;
  QTableWidget* list_ = nullptr;
  QLineEdit* x_ = nullptr;
  QLineEdit* y_ = nullptr;
  CColorBtn* colours_[3] = {};
  PointPair reference_{0.0, 0.0};
  std::string filePath_;
};

}  // namespace pelmora
