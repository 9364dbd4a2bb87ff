#pragma once
// CMultiCameraTabList: the multi-camera parameter grid. One tab page per group of camera
// settings, one row per camera document and a first, collective row that stands for all of
// them. A column set (CMultiCameraTabListAll, CMultiCameraTabListJd) defines the columns of
// every page and builds each camera's row texts; this base switches and fills pages, keeps the
// column widths and page in the application's settings file, writes only the cells whose text
// changed, and turns clicks into camera selection and double clicks into the column's action.

#include <QColor>
#include <QStringList>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/ui/TabListCtrl.h"
#include "pelmora/camdocs/camgrid/UlvoGridCtrl.h"

namespace pelmora {

class CDevCtlDoc;
class CMultiCameraTabList;

// Page kinds.
enum CameraGridPage : int {
  kGridPageConnect = 0,
  kGridPageRec = 1,
  kGridPageRecII = 2,
  kGridPagePlay1 = 3,
  kGridPagePlay3 = 4,
  kGridPagePlayII = 5,
  kGridPageComps = 6,
  kGridPagePlay2 = 7,
  kGridPageCamEnvironment = 8,
  kGridPageCount = 9,
};

// A cell action: header string id, cell id, target cameras, collective flag, the grid.
using GridCellAction = void (*)(int headerId, int cellId, const std::vector<CDevCtlDoc*>& cameras, int collective,
                                CMultiCameraTabList& grid);

struct CameraColumnDef {
  int headerId = 0;
  std::string header;
  int width = 0;
  int cellId = -1;
  int controlKind = -1;  // -1 or 3: no action
  int viewKind = -1;
  GridCellAction action = nullptr;
};

// One row of the cell table: the camera parameter ids a cell stands for and when it may be set.
class CCameraTabParam {
 public:
  CCameraTabParam(int cell, int jd, int qv, int view, int noImage)
      : cellId(cell), jdParamId(jd), qvParamId(qv), viewFlag(view), noImageFlag(noImage) {}
  virtual ~CCameraTabParam() = default;
  CCameraTabParam(const CCameraTabParam&) = default;
  CCameraTabParam& operator=(const CCameraTabParam&) = default;

  int cellId;
  int jdParamId;
  int qvParamId;
  int viewFlag;     // 1: may be set on a camera in VIEW
  int noImageFlag;  // 0: in READY it needs recorded image data
};

class CAllCameraTabParam {
 public:
  // The cell table in its fixed order.
  void Fill();
  // The first record of the cell id; null when none.
  const CCameraTabParam* Find(int cellId) const;
  bool GetJdParamId(int cellId, int& id) const;
  bool GetQvParamId(int cellId, int& id) const;
  bool GetViewFlag(int cellId, int& flag) const;
  bool GetNoImageFlag(int cellId, int& flag) const;
  const std::vector<CCameraTabParam>& Rows() const { return rows_; }

 private:
  std::vector<CCameraTabParam> rows_;
};

class CMultiCameraTabList : public CTabListCtrl {
  Q_OBJECT
 public:
  static constexpr int kGridChildId = 1;

  explicit CMultiCameraTabList(QWidget* parent = nullptr);
  ~CMultiCameraTabList() override;

  // Window creation: image-intensifier flag, tabs and page maps, columns, saved page, cell table.
  bool Create(QWidget* parent, int id) override;

  virtual void InitColumns();
  // The table of the grid's cells (view and no-image flags per cell).
  void InitCellParams() { cellParams_.Fill(); }
  virtual std::string GetProfilePath() const { return {}; }
  virtual void SetConnectRow(int, CDevCtlDoc&) {}
  virtual void SetPlay1Row(int, CDevCtlDoc&) {}
  virtual void SetPlay2Row(int, CDevCtlDoc&) {}
  virtual void SetPlay3Row(int, CDevCtlDoc&) {}
  virtual void SetPlayIIRow(int, CDevCtlDoc&) {}
  virtual void SetRecRow(int, CDevCtlDoc&) {}
  virtual void SetRecIIRow(int, CDevCtlDoc&) {}
  virtual void SetCamEnvironmentRow(int, CDevCtlDoc&) {}
  virtual void SetCompsRow(int, CDevCtlDoc&) {}

  void AddColumn(int page, int headerId, int width, int cellId, int controlKind, int viewKind,
                 GridCellAction action, const char* englishCaption = nullptr);
  void ClearColumns();
  void SetRowTexts(int row, const std::vector<std::string>& texts);

  void OnSelectTab(int tab) override { SelectPage(tab, 0); }
  void SelectPage(int tab, int horizontalScroll);
  void RefreshPage();
  void UpdateCamera(CDevCtlDoc* doc);
  void ReselectPage();
  int GetTabOfPage(int kind) const;
  int GetPageOfTab(int tab) const;
  void SavePageWidths(int tab);
  void NotifyParamChanged(bool allRows);
  void OnGridClick();
  void OnGridDblClick();
  void SelectActiveCameraRow();

  const CameraColumnDef* GetColumnDef(int tab, int column) const;
  GridCellAction GetCellAction(int tab, int column) const;
  CDevCtlDoc* GetRowDocument(int row) const;
  bool IsSettableInView(int cellId) const;
  bool IsSettableWithoutImage(int cellId) const;
  const CAllCameraTabParam& CellParams() const { return cellParams_; }
  const std::vector<CameraColumnDef>& PageColumns(int kind) const { return columns_[static_cast<size_t>(kind)]; }

  // The camera documents (not owned), assigned by the control bar.
  void SetDocuments(const std::vector<CDevCtlDoc*>& docs) { docs_ = docs; }
  const std::vector<CDevCtlDoc*>& Documents() const { return docs_; }
  void SetControlMode(int mode) { controlMode_ = mode; }
  int ControlMode() const { return controlMode_; }
  // 1 or 4: the fourth connection column is "IP Address"; otherwise "FC-AL Node Name".
  void SetConnectionKind(int kind) { connectionKind_ = kind; }
  int ConnectionKind() const { return connectionKind_; }
  int CurrentTab() const { return currentTab_; }
  int LastCell() const { return lastCell_; }
  bool HasIntensifierPages() const { return intensifier_; }
  // The frame-setting dialog a record-page action keeps open while it runs.
  void SetFrameSettingOpen(bool open) { frameSettingOpen_ = open; }
  bool IsFrameSettingOpen() const { return frameSettingOpen_; }
  CUlvoGridCtrl* UlvoGrid() const;
  // Cells written since the grid was made (cells whose text changed).
  int CellWrites() const { return cellWrites_; }

  static QColor PageColor(int kind);
  static const char* PageSection(int kind);

 protected:
  CToolTipListCtrl* CreateGrid(QWidget* parent) override;
  void FillRows(int tab, CDevCtlDoc* doc);
  void FillCameraRow(CDevCtlDoc* doc) { FillRows(currentTab_, doc); }
  // Header text of a column of the page shown.
  std::string HeaderText(int column) const;

 private:
  void BuildRow(int kind, int row, CDevCtlDoc& doc);
  void SetCollectiveRow(int tab);
  void SetPageColumns(int tab);
  void ShowPage(int tab);
  void LoadSettings();
  void SaveColumnWidths(int kind);
  int FindRow(CDevCtlDoc* doc) const;

  std::vector<CDevCtlDoc*> docs_;
  std::array<std::vector<CameraColumnDef>, kGridPageCount> columns_;
  std::vector<int> tabToPage_;
  std::map<int, int> pageToTab_;
  CAllCameraTabParam cellParams_;
  int currentTab_ = 0;
  int controlMode_ = 0;
  int connectionKind_ = 1;
  int combinedAddress_ = 1;
  bool intensifier_ = false;
  int lastCell_ = -1;
  bool frameSettingOpen_ = false;
  int cellWrites_ = 0;
  bool filling_ = false;
};

// True when the document's low-light rate text is not empty.
bool HasLowLightText(CDevCtlDoc& doc);

// Replaces each "%s" of the format in turn with the next text (missing texts: empty). Texts
// from outside never act as a format.
std::string FormatGridText(const std::string& format, const std::vector<std::string>& texts);

}  // namespace pelmora
