#pragma once
// CCameraSelect, dialog 168 "Attach the camera" of Open Camera: merges the registered cameras
// of the camera table with the QV and WK cameras the camera servers' searches found, the JD
// cameras the discovery server finds now and the VOKA Eye cameras that answer an ICMP echo;
// lists them with one icon per kind and state, found cameras checked and first, and hands the
// checked ones back as a camera table. The dialog stays hidden until its list is complete; when
// the only registered camera was found it ends by itself with that camera.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QRect>

#include "common/CameraTable.h"
#include "common/camctl/CamDevice.h"
#include "common/ui/BaseDialog.h"
#include "common/ui/ToolTipListCtrl.h"
#include "pelmora/camdocs/camsel/CamSelSettings.h"
#include "platform/com/dispatch_driver.h"

class QMouseEvent;

class QPushButton;

namespace pelmora {

class CIcmp;

// The camera list: a check-box list where one click anywhere on a row toggles its box once.
class CCamSelList : public CToolTipListCtrl {
  Q_OBJECT
 public:
  explicit CCamSelList(QWidget* parent = nullptr) : CToolTipListCtrl(parent) {}

  // Where the check box of a row lies (the list toggles it itself on a click there); empty
  // when there is no such row.
  QRect CheckBoxRect(int row);
  // The row whose full bounds (every column) hold the point in viewport coordinates; -1 when
  // none does.
  int RowFromPoint(const QPoint& point) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class CCameraSelect : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 168;
  static constexpr int kListId = 1043;
  static constexpr int kSelectAllId = 1102;
  static constexpr int kClearAllId = 3;
  static constexpr int kListCamerasMessage = 0x0400 + 500;  // WM_USER+500
  // The echo probe of a VOKA Eye: tries, and the time-out of each receive and send.
  static constexpr int kVokaEchoTries = 4;
  static constexpr uint32_t kVokaEchoTimeoutMs = 1000;
  static constexpr const char* kDiscoveryProgId = "FindKelv.CFindKelvCtrl";

  // Creates the discovery object; when it cannot be made the user is told and the dialog
  // goes on without a JD camera search.
  explicit CCameraSelect(QWidget* parent = nullptr, CamSelSettings settings = CurrentCamSelSettings());
  ~CCameraSelect() override;

  // --- set-up by the caller and the result ---
  void SetFoundDevices(std::vector<CZeloV5Device> v5, std::vector<CZeloV6Device> v6);
  void SetTable(const CTormavexJdTbl& table) { result_ = table; }
  // Copies the result table; its entry count.
  int GetTable(CTormavexJdTbl& table) const;

  // --- the merge ---
  // Reorders the registered table: VOKA Eye, QV and head models, WK, JD other than unit and ZR
  // codes, JD unit and ZR codes; every other type leaves the working table.
  static void SortRegisteredTable(CTormavexJdTbl& table);
  // One entry per found record, named after the registered camera it matches.
  static void MergeV5Devices(const std::vector<CZeloV5Device>& found, const CTormavexJdTbl& registered,
                             CTormavexJdTbl& merged);
  static void MergeV6Devices(const std::vector<CZeloV6Device>& found, const CTormavexJdTbl& registered,
                             CTormavexJdTbl& merged);
  // The registered JD cameras with the discovery server's verdict (not found without it).
  void FindJdCameras(const CTormavexJdTbl& registered, CTormavexJdTbl& merged);
  // The registered VOKA Eye cameras, found when they answer an echo request.
  void PingVokaCameras(const CTormavexJdTbl& registered, CTormavexJdTbl& merged);
  void MergeFoundCameras(const std::vector<CZeloV5Device>& v5, const std::vector<CZeloV6Device>& v6,
                         const CTormavexJdTbl& registered, CTormavexJdTbl& merged);
  // A nickname composed from a device-type code and a CID ("%s%04s", the CID padded with
  // zeros), with every character a file name may not hold replaced by "_".
  static std::string ComposeNickname(const std::string& devType, const std::string& cid);

  // --- the list ---
  // A JD unit: one row per port.
  static bool IsJdUnitEntry(const CTormavexJdtblParam& entry);
  // The icon-table index of a merged entry (kind and state).
  static int IconIndex(const CTormavexJdtblParam& entry);
  // Found first; then QV before JD; then QV and JD before any other type.
  static int CompareRows(const CTormavexJdtblParam& a, const CTormavexJdtblParam& b);

  bool OnInitDialog() override;
  // Merges, fills and sorts the list, then either ends with the automatic choice or shows the
  // dialog. Runs once.
  void OnListCameras();
  void OnOK() override;
  // The checked rows as the result table; its entry count.
  int BuildResultTable();
  // The duplicate warning's text for the checked rows (empty: none).
  std::string DuplicateWarningText() const;
  void CheckAll(bool checked);

  CCamSelList* List() const { return list_; }
  const CTormavexJdTbl& Registered() const { return registered_; }
  const CTormavexJdTbl& Merged() const { return merged_; }
  const CTormavexJdTbl& Result() const { return result_; }
  bool HasDiscovery() const { return finder_.isAttached(); }
  bool AutomaticChoice() const { return automatic_; }
  // Whether the dialog was ever made visible to the user.
  bool WasShown() const { return shown_; }

  // The echo of the VOKA Eye probe (tests put in their own transport).
  std::function<std::unique_ptr<CIcmp>()> makeIcmp;
  // Called when the dialog ends with OK (the program greys the main window's close button).
  std::function<void()> onAccepted;

 private:
  void AddListRow(int row, CTormavexJdtblParam& entry, size_t index);
  void UpdateOkButton();
  QPushButton* Button(int id) const;

  CamSelSettings settings_;
  CCamSelList* list_ = nullptr;
  CTormavexJdTbl registered_;
  CTormavexJdTbl merged_;
  CTormavexJdTbl result_;
  platform::com::DispatchDriver finder_;
  std::vector<CZeloV5Device> foundV5_;
  std::vector<CZeloV6Device> foundV6_;
  bool initialising_ = true;
  bool listed_ = false;
  bool automatic_ = false;
  bool shown_ = false;
};

}  // namespace pelmora
