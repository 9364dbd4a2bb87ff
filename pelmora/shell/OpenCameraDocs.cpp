#include "pelmora/shell/OpenCameraDocs.h"

#include <filesystem>
#include <system_error>


namespace pelmora {

namespace {

bool DevTypeHas(const CTormavexJdtblParam& entry, const char* word) {
  return entry.devType.find(word) != std::string::npos;
}

int QvTemplateOf(const CTormavexJdtblParam& entry) {
  if (DevTypeHas(entry, "qv8")) return kTemplateQV8;
  // A head of a DE-5 camera: a QV entry naming its head, or the head model as device type.
  if (entry.IsQvWithHead() || entry.IsHeadModel()) return kTemplateQV5;
  if (DevTypeHas(entry, "qv2")) return kTemplateQV2;
  return kTemplateZeloV5;
}

}  // namespace

int ChooseCameraTemplate(const CTormavexJdtblParam& entry, SeriesOrder order) {
  if (order == SeriesOrder::JdFirst && entry.IsJdSeries()) return kTemplateJd;
  // The heads of a QV camera carry their head model ("B1S4", "Q-HED", ...) as device type.
  if (entry.IsQvSeries() || entry.IsHeadModel()) return QvTemplateOf(entry);
  if (entry.IsWkSeries()) return kTemplateWK1;
  if (entry.IsJdSeries()) return kTemplateJd;
  if (DevTypeHas(entry, "voka")) return kTemplateV4;
  return kNoCameraTemplate;
}

std::string TypeColourName(int docType) {
  switch (docType) {
    case 0: return "V4";
    case 1: return "QV";
    case 6: return "JD";
    case 7: return "PKV";
    case 8: return "AVI";
    case 10: return "BMP";
    case 11: return "JPG";
    case 12: return "TIF";
    default: return {};
  }
}

bool GetTypeColours(const ModeColorMap& colours, const std::string& name, std::array<ColorRef, 5>& out) {
  const auto it = colours.find(name);
  if (it == colours.end()) return false;
  out = {it->second.background, it->second.textBackground, it->second.text, 0, 0};
  return true;
}

std::string FindCameraTableFile(const std::string& folder, bool debug) {
  if (!debug) return {};
  namespace fs = std::filesystem;
  for (const char* name : {"TORMAVEX.tbl", "TORMAVEX.tbl.lnk", "TORMAVEXjd.tbl", "TORMAVEXjd.tbl.lnk"}) {
    const fs::path path = fs::path(folder) / name;
    std::error_code ec;
    const bool shortcut = std::string(name).ends_with(".lnk");
    if (!shortcut) {
      if (fs::is_regular_file(path, ec)) return path.string();
      continue;
    }
    // A shortcut is a symbolic link; it counts when its target exists.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) continue;
    const fs::path target = fs::canonical(path, ec);
    if (!ec && fs::is_regular_file(target, ec)) return target.string();
  }
  return {};
}

}  // namespace pelmora
