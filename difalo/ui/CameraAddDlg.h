#pragma once
// CCameraAddDlg: the modal "Camera Registration" dialog (template 103). It edits the JD
// cameras of the camera table shared with the main program: nickname, IP address, camera type
// and CID. OK writes the list back (the file's other lines stay where they are); Cancel
// discards every change.

#include <string>

#include "common/CameraTable.h"
#include "common/ui/BaseDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelmora {
class CToolTipListCtrl;
}

namespace difalo {

class CCameraAddDlg : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  // The camera types offered: position -> device-type code.
  static std::string TypeCodeOfIndex(int index);
  static constexpr int kTypeCount = 12;

  explicit CCameraAddDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override { OnSaveTable(); }

  void OnAddCamera();
  void OnDeleteCamera();
  void OnChangeCamera();
  void OnSaveTable();
  void OnClickCameraList();
  void OnSortCameraList(int column);
  // The input checks before Add (skipRow -1) and Change.
  bool ValidateCameraInput(int skipRow);
  bool CheckDuplicateCamera(int skipRow);

  void SetFields(const std::string& name, const std::string& ip, const std::string& type, const std::string& cid);
  pelmora::CToolTipListCtrl* List() const { return list_; }
  QComboBox* TypeBox() const { return type_; }
  std::string RowText(int row, int column) const;
  const std::string& TablePath() const { return path_; }

 private:
  void FillTypeList();
  void LoadTableIntoList();
  void UpdateEditButtons();
  void SetRow(int row, const std::string& name, const std::string& ip, const std::string& model, const std::string& cid);

  pelmora::CToolTipListCtrl* list_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* ip_ = nullptr;
  QComboBox* type_ = nullptr;
  QLineEdit* cid_ = nullptr;
  pelmora::CTormavexJdTbl table_;
  std::string path_;
  int sortColumn_ = 0;
  bool sortDescending_ = true;
};

}  // namespace difalo
