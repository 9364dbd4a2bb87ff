#pragma once
// The saved docking layout of the main frame's control bars in the options ini file, under a
// profile name: a summary section "<profile>-Summary" (key Bars, the number of bars listed) and
// one section "<profile>-Bar%d" per bar (0, 1, ...) with its id, visibility, place and size.
// A text value reads back at most 4095 characters; a longer State is simply not applied.

#include <string>
#include <vector>

namespace pelmora::detail {

// Dock areas, as the frame's dock sides.
enum class DockSide { Left = 1, Right = 2, Top = 4, Bottom = 8 };

struct BarPlacement {
  int barId = 0;
  bool visible = false;
  bool floating = false;
  DockSide side = DockSide::Bottom;
  int x = 0;  // docked: position in the frame; floating: position on the screen
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const BarPlacement&) const = default;
};

struct BarLayout {
  std::vector<BarPlacement> bars;
  // The frame's own record of the docking rows (base64), kept in the summary as "State";
  // empty when unknown. The per-bar sections stay authoritative for visibility and side.
  std::string state;
  const BarPlacement* Find(int barId) const;
};

// A layout listing more bars than this is taken as damaged.
inline constexpr int kMaxSavedBars = 19;

enum class LayoutLoad { Missing, Loaded, Damaged };

// Reads the layout. `listedCount` is the summary's bar count (0 when missing). A bar section
// whose id is missing or not positive is skipped; numbers outside their range are clamped.
LayoutLoad LoadBarLayout(const std::string& iniPath, const std::string& profile,
                         BarLayout& out, int& listedCount);
// Writes the summary and one section per bar, and removes the sections of bars that an older,
// longer layout had listed. False when a write failed.
bool SaveBarLayout(const std::string& iniPath, const std::string& profile,
                   const BarLayout& layout);
// Removes the sections "<profile>-Bar0" to "<profile>-Bar<count-1>".
bool DeleteBarSections(const std::string& iniPath, const std::string& profile, int count);

}  // namespace pelmora::detail
