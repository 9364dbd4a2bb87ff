#include "addin/wave_acq/ui/CtmCbListCtrl.h"

#include "addin/wave_acq/ui/Texts.h"
#include "ulvolib/Utility/IniFile.h"

namespace quillon {

namespace {
constexpr const char* kWidthSection = "ChannelListWidth";
constexpr int kColumnNameIds[CtmCbListCtrl::kColumns] = {5001, 5003, 5002, 5004, 5005};
constexpr int kCollectiveTextId = 5006;
constexpr int kMaxStoredWidths = 64;
}  // namespace

CtmCbListCtrl::CtmCbListCtrl(std::string iniPath, QWidget* parent)
    : CComboListCtrl(parent), iniPath_(std::move(iniPath)) {}

CtmCbListCtrl::~CtmCbListCtrl() { SaveWidths(); }

void CtmCbListCtrl::SetupList() {
  int widths[kColumns] = {kDefaultWidth, kDefaultWidth, kDefaultWidth, kDefaultWidth, kDefaultWidth};
  names_.clear();
  if (!iniPath_.empty()) {
    const ulvo::RIniFile ini(iniPath_);
    const int items = std::min(ini.GetInt(kWidthSection, "Items", 0), kMaxStoredWidths);
    std::vector<int> read;
    for (int i = 0; i < items; ++i) {
      const std::string key = "ItemWidth" + std::to_string(i);
      const int w = ini.GetInt(kWidthSection, key.c_str(), -1);
      if (w >= 0) read.push_back(w);
    }
    for (std::size_t i = 0; i < read.size() && i < kColumns; ++i) widths[i] = read[i];
  }
  for (int c = 0; c < kColumns; ++c) {
    names_.push_back(Text(kColumnNameIds[c]));
    InsertColumn(c, names_.back(), 0, widths[c]);
  }
  SetEditColumn(1, false, true);
  SetComboColumn(2, true, true);
  SetEditColumn(3, true, true);
  SetDblClkColumn(4, true, true);
  InitList();
  InitFirstRow(Text(kCollectiveTextId).substr(0, 127), false);
  m_cellBkColor = pelmora::Rgb(192, 192, 192);
}

bool CtmCbListCtrl::CheckAll(bool state) {
  const int rows = std::max(1, GetItemCount());
  for (int r = 0; r < rows; ++r) SetCheck(r, state);
  if (onCheckChanged) onCheckChanged(0, state);
  return true;
}

bool CtmCbListCtrl::CheckRow(int row, bool state) {
  SetCheck(row, state);
  if (onCheckChanged) onCheckChanged(row, state);
  return true;
}

bool CtmCbListCtrl::SaveWidths() const {
  if (iniPath_.empty() || columnCount() != static_cast<int>(names_.size()) || names_.empty()) return false;
  ulvo::WIniFile ini(iniPath_);
  ini.WriteInt(kWidthSection, "Items", columnCount());
  for (int i = 0; i < columnCount(); ++i) {
    ini.WriteString(kWidthSection, "ItemName" + std::to_string(i), names_[static_cast<std::size_t>(i)]);
    ini.WriteInt(kWidthSection, "ItemWidth" + std::to_string(i), columnWidth(i));
  }
  return true;
}

}  // namespace quillon
