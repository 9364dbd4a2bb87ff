// The layout bitmaps of multi-head cameras (one control per camera kind, keyed by device type
// and camera-table key), their head labels and placeholder pictures, and the JD camera list
// file that the V3 control and the suite's other programs read.
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camparam/Conversions.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kPlaceholderWidth = 640;
constexpr int kPlaceholderHeight = 480;
constexpr int kPlaceholderTile = 16;

std::string TrimLayoutText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The picture of a head without a live image: 640 x 480, 24 bits, tiled with a grey check.
platform::gdi::BitmapPtr MakeHeadPlaceholder() {
  platform::gdi::BITMAPINFOHEADER header;
  header.biWidth = kPlaceholderWidth;
  header.biHeight = kPlaceholderHeight;
  header.biBitCount = 24;
  void* bits = nullptr;
  platform::gdi::BitmapPtr bitmap = platform::gdi::CreateDIBSection(header, nullptr, &bits);
  if (!bitmap) return bitmap;
  const size_t stride = bitmap->dib().stride();
  auto* rows = static_cast<uint8_t*>(bits);
  for (int y = 0; y < kPlaceholderHeight; ++y) {
    uint8_t* row = rows + static_cast<size_t>(y) * stride;
    for (int x = 0; x < kPlaceholderWidth; ++x) {
      const bool light = ((x / kPlaceholderTile) + (y / kPlaceholderTile)) % 2 == 0;
      std::memset(row + 3 * x, light ? 0xC0 : 0x80, 3);
    }
  }
  return bitmap;
}

// One line of the JD camera list: NICKNAME, DEV_TYPE, CID, IPADDRESS and the head number when
// the entry has one.
std::string JdCameraListLine(const CTormavexJdtblParam& entry) {
  std::string line = entry.name + "," + entry.devType + "," + entry.cid + "," + entry.ipAddress;
  if (entry.camNo != -1) line += "," + (entry.camNoText.empty() ? std::to_string(entry.camNo) : entry.camNoText);
  return line;
}

}  // namespace

std::string CZeloBar::LayoutKey(const std::string& devType, const std::string& cid) {
  return TrimLayoutText(TrimLayoutText(devType) + "," + cid);
}

KelvBmpCtrl* CZeloBar::FindLayoutBitmap(const std::string& devType, const std::string& cid) const {
  const auto it = m_layoutBitmaps.find(LayoutKey(devType, cid));
  return it == m_layoutBitmaps.end() ? nullptr : it->second.get();
}

platform::gdi::Bitmap* CZeloBar::GetLayoutBitmapHandle(const std::string& devType, const std::string& cid) const {
  KelvBmpCtrl* control = FindLayoutBitmap(devType, cid);
  return control ? control->GetBitmap() : nullptr;
}

void CZeloBar::DrawLayoutHead(const std::string& devType, const std::string& cid, int head,
                              const platform::gdi::Bitmap* picture, const std::string& label, bool flag) {
  if (head <= 0) return;
  KelvBmpCtrl* control = FindLayoutBitmap(devType, cid);
  if (control == nullptr) return;
  const std::string text = label.empty() ? LayoutHeadLabel(devType, cid, head, control->heads) : label;
  control->DrawChip(static_cast<int16_t>(head), picture, text, flag);
}

std::string CZeloBar::LayoutHeadLabel(const std::string& devType, const std::string& cid, int head,
                                      const CTormavexJdTbl& heads) {
  std::string text = FormatBarText("%-4s%04s", {devType, cid});
  for (const CTormavexJdtblParam& entry : heads.entries) {
    if (entry.camNo == head) {
      text = entry.name;
      break;
    }
  }
  return FormatBarText("%s[%d]", {text, int64_t{head}});
}

void CZeloBar::ResetLayoutHeads(const std::string& devType, const std::string& cid) {
  KelvBmpCtrl* control = FindLayoutBitmap(devType, cid);
  if (control == nullptr || control->ChipCells().empty()) return;
  const platform::gdi::BitmapPtr placeholder = MakeHeadPlaceholder();
  std::vector<int16_t> heads;
  for (const auto& [head, cell] : control->ChipCells()) heads.push_back(head);
  for (int16_t head : heads) DrawLayoutHead(devType, cid, head, placeholder.get(), std::string(), false);
}

void CZeloBar::UpdateLayoutBitmap(const std::string& devType, const std::string& cid, const std::string& version,
                                  const CChpSelParam& layout, const CTormavexJdTbl& table) {
  const std::string key = LayoutKey(devType, cid);
  auto it = m_layoutBitmaps.find(key);
  if (it == m_layoutBitmaps.end()) {
    std::unique_ptr<KelvBmpCtrl> control;
    if (CompareVersion(version, "1.24") < 0)
      control = std::make_unique<KelvBmpCtrl>();
    else
      control = std::make_unique<KelvBmpCtrlVer124>();
    control->heads = table;
    it = m_layoutBitmaps.emplace(key, std::move(control)).first;
  }
  it->second->SetSelection(layout);
}

bool CZeloBar::WriteJdCameraListFile(const CTormavexJdTbl& table) {
  if (table.entries.empty()) return false;
  std::string path;
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\ZELO_V3", ulvo::HKEY_LOCAL_MACHINE, ulvo::KEY_READ);
    key.QueryString("S/NFile", path);
  } catch (...) {
    return false;  // the key cannot be opened: no message
  }
  path = path.substr(0, path.find('\0'));
  if (path.empty()) {
    pw::messageBox("Error Zelo Reg Read Error.", {}, pw::MB_OK, BoxOwner());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    pw::messageBox(path + ": " + std::strerror(errno), {}, pw::MB_OK, BoxOwner());
    return false;
  }
  m_cameraTable.entries.clear();
  int lines = 0;
  for (const CTormavexJdtblParam& entry : table.entries) {
    if (!entry.IsJdSeries()) continue;
    // Text-mode lines as the suite's Windows readers expect them (its readers take LF too).
    out << JdCameraListLine(entry) << "\r\n";
    m_cameraTable.entries.push_back(entry);
    ++lines;
  }
  out.close();
  if (!out) {
    pw::messageBox(path + ": " + std::strerror(errno), {}, pw::MB_OK, BoxOwner());
    return false;
  }
  return lines > 0;
}

}  // namespace pelmora
