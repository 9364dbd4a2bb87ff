#include "pelmora/shell/src/BarLayout.h"

#include <algorithm>

#include "platform/profile/profile.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::detail {

namespace {

constexpr int kMaxCoordinate = 100000;
// More sections than this are never looked at, whatever a damaged summary claims.
constexpr int kMaxSectionsToDelete = 4096;

std::string BarSection(const std::string& profile, int index) {
  return profile + "-Bar" + std::to_string(index);
}
std::string SummarySection(const std::string& profile) { return profile + "-Summary"; }

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

DockSide SideFromInt(int v) {
  switch (v) {
    case 1: return DockSide::Left;
    case 2: return DockSide::Right;
    case 4: return DockSide::Top;
    default: return DockSide::Bottom;
  }
}

}  // namespace

const BarPlacement* BarLayout::Find(int barId) const {
  for (const auto& b : bars) {
    if (b.barId == barId) return &b;
  }
  return nullptr;
}

LayoutLoad LoadBarLayout(const std::string& iniPath, const std::string& profile,
                         BarLayout& out, int& listedCount) {
  out.bars.clear();
  ulvo::RIniFile ini(iniPath);
  listedCount = ini.GetInt(SummarySection(profile), "Bars", -1);
  if (listedCount <= 0) {
    listedCount = 0;
    return LayoutLoad::Missing;
  }
  if (listedCount > kMaxSavedBars) return LayoutLoad::Damaged;
  out.state = ini.GetString(SummarySection(profile), "State", "");
  for (int i = 0; i < listedCount; ++i) {
    const std::string section = BarSection(profile, i);
    BarPlacement bar;
    bar.barId = ini.GetInt(section, "BarID", 0);
    if (bar.barId <= 0) continue;
    bar.visible = ini.GetInt(section, "Visible", 1) != 0;
    bar.floating = ini.GetInt(section, "Floating", 0) != 0;
    bar.side = SideFromInt(ini.GetInt(section, "DockSide", 8));
    bar.x = Clamp(ini.GetInt(section, "XPos", 0), -kMaxCoordinate, kMaxCoordinate);
    bar.y = Clamp(ini.GetInt(section, "YPos", 0), -kMaxCoordinate, kMaxCoordinate);
    bar.width = Clamp(ini.GetInt(section, "Width", 0), 0, kMaxCoordinate);
    bar.height = Clamp(ini.GetInt(section, "Height", 0), 0, kMaxCoordinate);
    out.bars.push_back(bar);
  }
  return LayoutLoad::Loaded;
}

bool SaveBarLayout(const std::string& iniPath, const std::string& profile,
                   const BarLayout& layout) {
  ulvo::RIniFile reader(iniPath);
  const int oldCount = reader.GetInt(SummarySection(profile), "Bars", 0);
  ulvo::WIniFile ini(iniPath);
  bool ok = true;
  const int count = static_cast<int>(layout.bars.size());
  for (int i = 0; i < count; ++i) {
    const BarPlacement& bar = layout.bars[static_cast<size_t>(i)];
    const std::string section = BarSection(profile, i);
    ok &= ini.WriteInt(section, "BarID", bar.barId);
    ok &= ini.WriteInt(section, "Visible", bar.visible ? 1 : 0);
    ok &= ini.WriteInt(section, "Floating", bar.floating ? 1 : 0);
    ok &= ini.WriteInt(section, "DockSide", static_cast<int>(bar.side));
    ok &= ini.WriteInt(section, "XPos", bar.x);
    ok &= ini.WriteInt(section, "YPos", bar.y);
    ok &= ini.WriteInt(section, "Width", bar.width);
    ok &= ini.WriteInt(section, "Height", bar.height);
  }
  for (int i = count; i < std::min(oldCount, kMaxSectionsToDelete); ++i) {
    ok &= platform::profile::writeString(iniPath, BarSection(profile, i).c_str(), nullptr,
                                         nullptr);
  }
  if (layout.state.empty()) {
    ok &= platform::profile::writeString(iniPath, SummarySection(profile).c_str(), "State",
                                         nullptr);
  } else {
    ok &= ini.WriteString(SummarySection(profile), "State", layout.state);
  }
  ok &= ini.WriteInt(SummarySection(profile), "Bars", count);
  return ok;
}

bool DeleteBarSections(const std::string& iniPath, const std::string& profile, int count) {
  bool ok = true;
  for (int i = 0; i < std::min(count, kMaxSectionsToDelete); ++i) {
    ok &= platform::profile::writeString(iniPath, BarSection(profile, i).c_str(), nullptr,
                                         nullptr);
  }
  return ok;
}

}  // namespace pelmora::detail
