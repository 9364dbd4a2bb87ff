#pragma once
// CCamCtrl: the camera list bar (dialog bar 135), docked on the left of the main window. Its
// list is the program's register of open documents: every document adds its row when it opens
// and removes it when it closes; cameras add one extra row per memory segment. A click on a
// row brings the document's window to the front, unless the main frame is busy or the row is
// a segment of a camera that is not READY. The lower half carries the buttons of the main
// menu's commands, the camera setting copies of the basic mode and the image-quality group of
// the expert mode, laid out from a table per mode and width.
//
// The main frame, the multi-camera control bar and the child frames are reached through the
// hooks of CamCtrlHosts; a hook left empty skips its step.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/setdlg/CamListItem.h"
#include "pelmora/shell/AppSettings.h"
#include "pelmora/shell/ControlBars.h"

class QWidget;

namespace pelmora {

class CItemListCtrl;
class CLuvexDoc;

// The labels beside the shutter and low-light copies of the basic mode. Their ids are apart
// from those of the camera setting controls: the camera windows look those ids up in this bar
// first, so a label there would hide the parameter bar's control of the same id.
inline constexpr int kIdShutterLabel = 1327;
inline constexpr int kIdLowLightLabel = 1328;

// What the bar reads of the options.
struct CamCtrlOptions {
  int basicMode = 1;          // BASIC_MODE
  int itemToolBarSize = 0;    // ITEM_TOOL_BAR_SIZE (1: wide)
  int frameRatePriority = 1;  // FRATE_PRIORITY
  int baseCtrlX = 0;          // BASE_CTRL_X
  int basicHeight = 605;      // CAMCTRL_BASIC_HEIGHT
  int chgSegDelayMs = 500;    // CHGSEG_DELAY of ZELO
  bool acqAddinLoaded = false;
};

struct CamCtrlHosts {
  std::function<bool()> mainFrameBusy;
  // Brings the document's child frame to the front.
  std::function<void(CLuvexDoc&)> activateFrame;
  // The multi-camera control bar's segment switch (true when the camera is on the segment).
  std::function<bool(CDevCtlDoc&, int segment)> changeSegment;
  // The camera switched segments through a segment row: its frame and segment display refresh.
  std::function<void(CDevCtlDoc&)> segmentChanged;
  // The document set changed (the main frame's menus and counts).
  std::function<void()> documentListChanged;
  // Runs the event loop for a while (milliseconds).
  std::function<void(int)> pumpMessages;
  // The application's frame-rate priority (1 rate, 0 size).
  std::function<void(int)> setFrameRatePriority;
  // The document's context menu at a rectangle in screen coordinates.
  std::function<void(CLuvexDoc&, const QRect&)> showContextMenu;
  // Where the notifications of the bar's buttons, combo boxes and check boxes go (the control's
  // id); unset: the document manager's command routing, to the active window.
  std::function<void(int id)> routeCommand;
};

class CCamCtrl : public CameraListBar, public IDevDocCameraList {
  Q_OBJECT
 public:
  // Edit ranges of the image-quality group's data exchange.
  static constexpr int kBrightnessMin = -200, kBrightnessMax = 200;
  static constexpr int kContrastMin = 0, kContrastMax = 6400;
  // Bit 23 of the state word enables the image-quality controls.
  static constexpr uint32_t kPanelEnabledBit = 0x800000;
  static constexpr uint32_t kStateMask = 0xFFFFFF;
  // The frame widths of a dialog bar (pixels).
  static constexpr int kDlgFrameX = 3, kDlgFrameY = 3;
  static constexpr int kWideBarWidth = 424;

  CCamCtrl(const CamCtrlOptions& options, CamCtrlHosts hosts, QWidget* parent = nullptr);
  ~CCamCtrl() override;

  // Creates the controls and lays them out; 0 (the bar has no way to fail once constructed).
  int Create();

  // --- the document register ---
  void AddDocument(CLuvexDoc* doc, int segment = 0);
  int AddSubRow(CLuvexDoc* doc, int segment, std::unique_ptr<CItemData> data = nullptr);
  int RemoveDocumentRow(CLuvexDoc* doc, int segment);
  int RemoveSubRow(CLuvexDoc* doc, int segment) { return RemoveDocumentRow(doc, segment); }
  void RemoveSubRows(CLuvexDoc* doc);
  void UpdateDocumentState(CLuvexDoc* doc);
  int ResetDocumentItem(CLuvexDoc* doc);
  std::unique_ptr<CItemData> RenewDocumentItem(CLuvexDoc* doc);
  int FindDocumentRow(const CLuvexDoc* doc, int segment) const;
  CLuvexDoc* GetItemDocument(int row) const;
  int GetItemSubNo(int row) const;
  int GetSelectedRow() const;
  CLuvexDoc* GetSelectedDocument() const override;
  int SelectDocument(CLuvexDoc* doc, bool activate);
  bool ActivateRow(int row, bool select);
  int SetAllChecks(bool check);
  void GetCheckedDocuments(std::vector<CLuvexDoc*>& out);
  int GetDocuments(std::vector<CLuvexDoc*>& out) const;
  void GetSubRowNumbers(CLuvexDoc* doc, std::vector<int>& out) const;
  int CollectSubRows(const CLuvexDoc* doc) const;
  void CollectSubRowItems(std::vector<CItemData>& out) const;
  void ListSegmentRows(std::vector<CItemData>& out) const { CollectSubRowItems(out); }
  int GetRowInfo(const CLuvexDoc* doc, int segment, SBILIST& blocks, int& frameRate, int& frameSize) const;
  CLuvexDoc* FindDocumentByTitle(const std::string& name, const std::string& typeText) const;
  bool HasDocument(const std::string& name, const std::string& typeText) const {
    return FindDocumentByTitle(name, typeText) != nullptr;
  }
  CLuvexDoc* FindDocument(const std::string& path, const std::string& typeText) const;
  void SortDocuments(int mode);
  // A click on a column header.
  void OnColumnClick(int column);
  int RowCount() const { return rowCount_; }
  int CheckedCount() const { return checkedCount_; }
  bool SortDescending() const { return sortDescending_; }
  // Writes the list's column widths (the bar does it when it is destroyed).
  void SaveColumnWidths();

  // --- controls ---
  int UpdateLayout() { return Relayout(); }
  virtual int Relayout();
  QSize CalcFixedLayout();
  // The dock opens at the bar's fixed layout.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void ModifyBarState(uint32_t clearBits, uint32_t setBits);
  void SetPanelState(uint32_t clearBits, uint32_t setBits) { ModifyBarState(clearBits, setBits); }
  uint32_t BarState() const { return barState_; }
  void EnableControl(int id, bool enable);
  void EnableSettingControls(bool enable) override;
  void DisableDocumentControls(bool enable) { EnableSettingControls(enable); }
  void CheckFrameRateOrSize(bool frameRateFirst);
  void ShowBrightness(int16_t raw);
  void ShowContrast(int16_t raw);
  // The tool tip of a control: its string whole when it has no line break, else the part
  // after the break; empty without a string.
  static std::string ToolTipText(int controlId);
  // The bar's layout table (the default built by CamCtrlLayoutTable unless replaced).
  void SetLayoutTable(std::vector<CGuiParam> table) { layout_ = std::move(table); }
  int brightness() const { return brightness_; }
  int contrast() const { return contrast_; }
  void SetImageQualityValues(int brightness, int contrast) { brightness_ = brightness, contrast_ = contrast; }

  CItemListCtrl* List() const { return list_; }
  QWidget* Control(int id) const;
  const CamCtrlOptions& Options() const { return options_; }
  CamCtrlHosts& Hosts() { return hosts_; }

  // --- CameraListBar ---
  void RelayoutForMode(bool basicMode) override;
  void TakeAcquisitionLayout() override;
  void SetFrameRatePriority(int priority) override { CheckFrameRateOrSize(priority == 1); }
  QRect SelectedRowRect() const override;
  bool GetDocuments(std::vector<CDevCtlDoc*>& out) const override;
  void SelectDocumentRow(CDevCtlDoc& doc) override;
  bool GetRowDocuments(std::vector<CLuvexDoc*>& out) const override { return GetDocuments(out), true; }
  bool ActivateDocumentRow(CLuvexDoc& doc) override { return SelectDocument(&doc, true) == 1; }
  bool GetSegmentRows(CLuvexDoc& doc, std::vector<std::pair<int, SBILIST>>& rows) const override;

  // --- IDevDocCameraList ---
  void RemoveSubRows(CDevCtlDoc& doc) override;
  int CountSubRows(const CDevCtlDoc& doc) const override;
  std::vector<std::pair<CDevCtlDoc*, int>> SegmentRows() const override;
  bool RemoveDocumentRow(CDevCtlDoc& doc, int segment) override;
  bool AddSubRow(CDevCtlDoc& doc, int segment, std::unique_ptr<CamListRowItem> item) override;
  std::unique_ptr<CamListRowItem> CopyDocumentItem(const CDevCtlDoc& doc) override;
  void RenewDocumentItem(CDevCtlDoc& doc) override;
  void UpdateDocumentState(CDevCtlDoc& doc) override;

 private:
  void BuildControls();
  void RouteControlCommand(int id);
  void RefreshRow(int row);
  void RecountChecked();
  void StoreRowCount();
  void ExchangeData(bool toControls);
  void DeleteRowData(int row);

  CamCtrlOptions options_;
  CamCtrlHosts hosts_;
  CItemListCtrl* list_ = nullptr;
  QWidget* itemGroup_ = nullptr;
  std::map<int, QWidget*> controls_;
  std::vector<CGuiParam> layout_;
  int brightness_ = 0;
  int contrast_ = 100;
  uint32_t barState_ = 0;
  int checkedCount_ = 0;
  bool sortDescending_ = false;
  int sortMode_ = 0;
  bool activationBusy_ = false;
  int cachedHeight_ = -1;
  int rowCount_ = 0;
  // Snapshots handed out by CopyDocumentItem, taken back by AddSubRow.
  std::map<const CamListRowItem*, CItemData> pendingItems_;
};

// CCamCtrl2: the class the main frame creates; adds the enabling of the black-balance check
// box and the sensor-gain combo.
class CCamCtrl2 : public CCamCtrl {
  Q_OBJECT
 public:
  using CCamCtrl::CCamCtrl;
  static constexpr int kBlackBalanceId = 2090;
  static constexpr int kSensorGainId = 2089;
  void EnableBlackBalance(bool enable) { EnableControl(kBlackBalanceId, enable); }
  void EnableSensorGain(bool enable) { EnableControl(kSensorGainId, enable); }
};

// The layout table of the bar's controls for both modes and widths (CGuiParam: basicMode 1
// basic / 0 expert, flag1 the both-modes flag, flag2 the size kind 0 normal, 1 wide, 2 both).
std::vector<CGuiParam> CamCtrlLayoutTable(bool acqAddinLoaded);

// Installs the bar in the main frame's bar factories (and AttachCameraListBar for every new
// main frame).
void RegisterCameraListBar();
// Joins the bar of a created main frame to the document manager (documents opening and
// closing, re-sorts) and to the main frame's commands (row counts, ticks).
void AttachCameraListBar(CMainFrame& frame);

}  // namespace pelmora
