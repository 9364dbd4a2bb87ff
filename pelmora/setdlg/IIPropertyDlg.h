#pragma once
// CIIPropertyDlg: "I.I.Property" (template 397), seven operating figures of a camera's image
// intensifier in a two-column list (item, value). The caller gives the fields of the camera's
// I.I. property text (split at its commas); rows whose field is missing are left out.

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

namespace pelmora {

class CIIPropertyDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdList = 1482;
  static constexpr int kItemColumnWidth = 220;
  static constexpr size_t kMaxCellChars = 127;

  explicit CIIPropertyDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;

  // The property text's fields, in order.
  std::vector<std::string> m_fields;

  // The rows shown for the fields: (label, value), in the list's order.
  static std::vector<std::pair<std::string, std::string>> Rows(const std::vector<std::string>& fields);
};

}  // namespace pelmora
