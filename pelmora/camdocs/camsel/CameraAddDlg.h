#pragma once
// CCameraAddDlg, dialog 101 "Camera Registration": the operator keeps the camera table file in
// a list of registered cameras (nickname, IP address, camera type, CID/ID), adding, changing and
// deleting rows; nothing is written before OK, which writes the table back keeping the lines it
// did not take at their places. The input checks are methods a test calls without clicking.

#include <string>
#include <vector>

#include "common/CameraTable.h"
#include "common/ui/BaseDialog.h"
#include "common/ui/ToolTipListCtrl.h"
#include "pelmora/camdocs/camsel/CamSelSettings.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelmora {

// One camera type of the type box: its icon resource number and device-type code.
struct CAddDevParam {
  int icon = 0;
  std::string code;
};

class CCameraAddDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 101;
  static constexpr int kNicknameId = 1000;
  static constexpr int kTypeId = 1002;
  static constexpr int kCidId = 1004;
  static constexpr int kAddId = 1006;
  static constexpr int kDeleteId = 1008;
  static constexpr int kChangeId = 1009;
  static constexpr int kIpAddressId = 1011;
  static constexpr int kListId = 1043;
  static constexpr int kHelpId = 1202;
  static constexpr int kCidMaxLength = 4;

  explicit CCameraAddDlg(QWidget* parent = nullptr, CamSelSettings settings = CurrentCamSelSettings());
  ~CCameraAddDlg() override;

  // The camera types in the order of the type box.
  static std::vector<CAddDevParam> CameraTypes(bool withWk1);
  // Four dot-separated numbers become "%d.%d.%d.%d" of their values (true); other texts stay.
  static bool NormalizeIpText(std::string& text);
  // Four dot-separated parts of digits only, of any value.
  static bool IsDottedNumbers(const std::string& text);
  // A text of digits and dots only is an address: four numbers of 0 to 255. Any other text is
  // taken as a host name and accepted here.
  static bool IsAcceptableAddress(const std::string& text);

  bool OnInitDialog() override;
  void OnOK() override;

  // --- the operations behind the controls ---
  void UpdateFieldStates();
  void OnListClick();
  bool ValidateInput(int changedRow);
  bool CheckDuplicates(int changedRow);
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnColumnClick(int column);
  void OnHelp();

  // The first row that is selected or has the focus, -1 when none; selecting a row clears the
  // others.
  int SelectedRow() const;
  void SelectRow(int row);
  // Picks a type by its shown text (exact); false when there is none.
  bool SelectType(const std::string& text);
  std::string TypeText() const;
  void SetInput(const std::string& nickname, const std::string& ipAddress, const std::string& cid);

  CToolTipListCtrl* List() const { return list_; }
  QComboBox* TypeBox() const { return types_; }
  const std::string& Nickname() const { return nickname_; }
  const std::string& IpAddress() const { return ipAddress_; }
  const std::string& Cid() const { return cid_; }
  const CTormavexJdTbl& Table() const { return table_; }

 private:
  void ReadEdits();
  void WriteEdits();
  void UpdateButtons();
  void SetRow(int row);
  QPushButton* Button(int id) const;

  CamSelSettings settings_;
  QComboBox* types_ = nullptr;
  CToolTipListCtrl* list_ = nullptr;
  QLineEdit* nicknameEdit_ = nullptr;
  QLineEdit* cidEdit_ = nullptr;
  QLineEdit* ipEdit_ = nullptr;
  std::string nickname_;
  std::string cid_;
  std::string ipAddress_;
  int sortColumn_ = 0;
  bool sortDescending_ = true;
  std::vector<CAddDevParam> cameraTypes_;
  CTormavexJdTbl table_;
  // Entries of the file that make no row (a field left empty); written back as they were.
  std::vector<CTormavexJdtblParam> unlisted_;
};

}  // namespace pelmora
