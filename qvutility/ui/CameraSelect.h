#pragma once
// "Camera selection": the cameras found by the search, under their registered names from the
// camera table, with type, IP address and CID; the user checks one camera or, for jobs that
// allow it, several. OK hands back the checked QV cameras, after a warning when two of them have
// the same address and CID.

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "qvutility/core/CameraTable.h"
#include "qvutility/core/Settings.h"
#include "qvutility/core/ZeloV5Ctl.h"

class QLabel;
class QPushButton;

namespace pelmora {
class CToolTipListCtrl;
}

namespace qvutility {

class CTormavexJdtblParam2 : public CTormavexJdtblParam {
 public:
  int connectedMarker = 0;  // 1 when the camera reported itself not connected elsewhere
};

class CCameraSelect : public pelmora::CBaseDialog {
  Q_OBJECT
 public:
  // `tablePath`: the camera table (empty: the default file beside the program).
  CCameraSelect(const CQvSettings& settings, std::string tablePath, QWidget* parent = nullptr);

  void SetCandidates(const std::vector<CZeloV5Device>& candidates, bool several);
  bool OnInitDialog() override;
  void OnOK() override;
  // Fills the list from the candidates (what the dialog does once it is shown).
  void Fill();
  void SelectAll(bool checked);

  const std::vector<CTormavexJdtblParam>& Result() const { return result_; }
  const std::vector<CTormavexJdtblParam2>& Rows() const { return rows_; }
  pelmora::CToolTipListCtrl* List() const { return list_; }
  QPushButton* Ok() const { return ok_; }
  // The line under the list that tells that no camera answered the search.
  QLabel* NoCameraText() const { return noCamera_; }
  // The name of a camera not in the table: its type code and the CID in four places, "0"-padded.
  static std::string DefaultName(const std::string& code, const std::string& cid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where a row's check box ends and where its name label begins, right of the icon.
  int CheckBoxRight(int row) const;
  int LabelLeft(int row) const;
  void OnChecked(int row);
  void UpdateOk();

  const CQvSettings& settings_;
  std::string tablePath_;
  std::vector<CZeloV5Device> candidates_;
  bool several_ = false;
  bool initialising_ = false;
  int pressRow_ = -1, pressX_ = 0;
  bool pressChecked_ = false;
  CTormavexJdTbl table_;
  std::vector<CTormavexJdtblParam2> rows_;
  std::vector<CTormavexJdtblParam> result_;
  pelmora::CToolTipListCtrl* list_ = nullptr;
  QLabel* noCamera_ = nullptr;
  QPushButton *ok_ = nullptr, *selectAll_ = nullptr, *clearAll_ = nullptr;
};

}  // namespace qvutility
