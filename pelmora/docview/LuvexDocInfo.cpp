// File names, window title and the information text of a document.
#include <cstdio>
#include <filesystem>

#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kStringNoInformation = 74;
constexpr int kStringInfoWithRate = 73;
constexpr int kStringInfoNoRate = 702;
constexpr int kStringInfoNoImage = 1347;
constexpr int kStringNoImageData = 567;

std::string Trim(const std::string& text) {
  const auto b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

}  // namespace

std::string CLuvexDoc::GetInfoFileName() const {
  std::string name = baseName;
  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext = "_" + ext.substr(1);
  else if (!ext.empty()) ext = "_" + ext;
  if (!name.empty() && name.back() == '_' && !ext.empty() && ext.front() == '_') ext.erase(0, 1);
  return name + ext + ".txt";
}

std::string CLuvexDoc::GetPathWithoutExtension() const { return drive + directory + baseName; }

bool CLuvexDoc::ListFiles(std::vector<std::string>& list) const {
  list.clear();
  list.push_back(fullPath);
  const std::string info = drive + directory + GetInfoFileName();
  std::error_code ec;
  if (std::filesystem::exists(info, ec)) list.push_back(info);
  return IsFileOpened();
}

void CLuvexDoc::GetInformation(std::string& out) const {
  const std::string title = baseName + extension;
  const std::string type = GetTypeText();
  const std::string path = GetFullPath();
  if (HasNoImageData()) {
    out = FormatText(LoadString(kStringInfoNoImage).c_str(), title.c_str(), type.c_str(),
                     path.c_str(), LoadString(kStringNoImageData).c_str(), GetFrameRate());
  } else {
    int w = 0, h = 0;
    GetImageSize(&w, &h);
    out = hasFrameRateInfo
              ? FormatText(LoadString(kStringInfoWithRate).c_str(), title.c_str(), type.c_str(),
                           path.c_str(), static_cast<long>(w), static_cast<long>(h), GetFrameRate())
              : FormatText(LoadString(kStringInfoNoRate).c_str(), title.c_str(), type.c_str(),
                           path.c_str(), static_cast<long>(w), static_cast<long>(h));
  }
  std::string extra;
  GetExtraInformation(extra);
  if (!extra.empty()) out += extra + "\n";
}

void CLuvexDoc::GetExtraInformation(std::string& out) const { out = LoadString(kStringNoInformation); }

int CLuvexDoc::GetEstModeFromInfo() const {
  for (const std::string& line : infoLines) {
    if (line.rfind("ESTMode:", 0) != 0) continue;
    const std::string value = Trim(line.substr(8));
    if (value == "ON") return 1;
    if (value == "OFF") return 0;
    if (value == "EST1") return 2;
    if (value == "EST2") return 3;
    return -2;
  }
  return -2;
}

void CLuvexDoc::AppendInformationText(std::string& out) const {
  for (const std::string& line : infoLines) {
    const bool group = line.rfind("Recording Information", 0) == 0 ||
                       line.rfind("File Information", 0) == 0 || line.rfind("CONV_PARAM", 0) == 0 ||
                       line.rfind("IIGate: ", 0) == 0;
    if (line.find("BlockInfoUS:") != std::string::npos) continue;
    if (group) out += "\n";
    out += line + "\n";
  }
  out += "\n";
}

void CLuvexDoc::UpdateConversionInfo(const SBILIST&) {}

void CLuvexDoc::WriteOffsetsToInfo() {}

bool CLuvexDoc::SaveImageAs() { return false; }

bool CLuvexDoc::SaveBitmapFile(const std::string&, platform::gdi::HBITMAP) { return false; }

}  // namespace pelmora
