#pragma once
// CCameraSelect: the modal "Select Camera" dialog (template 158) of Connect. It lists the JD
// cameras of the camera table (unit cameras once per unit), asks the discovery server
// "FindKelv.CFindKelvCtrl" which of them answer on the configured connection, marks each as
// found or not, and lets the user check the cameras to connect. A list of exactly one row
// whose camera answered selects it and closes by itself.

#include <vector>

#include "common/ui/BaseDialog.h"
#include "common/ui/ToolTipListCtrl.h"
#include "difalo/core/CameraEntry.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/WindowTarget.h"

namespace difalo {

// The list of the selection: a click on a row, away from its check box, toggles its check.
class CCamSelList : public pelmora::CToolTipListCtrl {
  Q_OBJECT
 public:
  explicit CCamSelList(QWidget* parent = nullptr) : pelmora::CToolTipListCtrl(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class CCameraSelect : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  // The message the dialog posts to itself when it opens.
  static constexpr unsigned kListCamerasMessage = 1524;  // WM_USER + 500

  explicit CCameraSelect(QWidget* parent = nullptr);
  ~CCameraSelect() override;

  // The caller's current selection: its cameras come up checked when their line still matches.
  void SetTable(const CameraList& entries) { selection_ = entries; }
  // The chosen cameras; their number.
  int GetTable(CameraList& entries) const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnListCameras();
  void SetAllChecks(bool checked);
  int CountCheckedRows() const;
  void OnCameraItemChanged();

  CCamSelList* List() const { return list_; }
  const CameraList& Listed() const { return listed_; }
  bool HasFinder() const { return finder_.isAttached(); }

 private:
  CCamSelList* list_ = nullptr;
  CameraList listed_;
  CameraList selection_;
  platform::com::DispatchDriver finder_;
  platform::window::WindowTarget window_;
  bool initialising_ = false;
};

}  // namespace difalo
