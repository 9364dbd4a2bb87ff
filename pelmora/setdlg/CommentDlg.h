#pragma once
// CCommentDlg (template 375): the comment column of the multi-camera grid for one camera or for
// several at once. OK writes the edit's text as the column's value into every camera; Cancel
// writes back each camera's comment as it was when the dialog opened. A camera that refuses
// the value keeps its comment, and the first refusal of an action is reported once, after
// every camera was written.

#include <string>
#include <vector>

#include "common/ui/DialogBases.h"
#include "pelmora/setdlg/RangeInputDlg.h"

namespace pelmora {

class CDevCtlDoc;
class CCommentEdit;

class CCommentDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 375;
  static constexpr int kIdInfo = 1096;
  static constexpr int kIdGroup = 1010;
  static constexpr int kIdEdit = 1144;
  static constexpr int kStringComment = 82;

  CCommentDlg(int column, const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid);

  void SetInfoText(const std::string& text);
  void SetGroupText(const std::string& text);
  void SetEditText(const std::string& text);
  // Writes the column's value into one camera: 0 without a grid, else the document's answer
  // (online or offline by the grid).
  int WriteValue(CDevCtlDoc* doc, const std::string& text);

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override;

  int m_column = 0;
  std::vector<CDevCtlDoc*> m_docs;
  std::vector<std::string> m_startTexts;
  std::string m_infoText, m_groupText, m_editText;
  CameraGridLink m_grid;
  bool m_hasGrid = false;

 private:
  // Writes one text per camera, reports the first refusal once and redraws the grid page.
  void WriteAll(const std::vector<std::string>& texts);

  CCommentEdit* m_edit = nullptr;
};

}  // namespace pelmora
