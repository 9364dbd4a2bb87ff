// File names, the window title and the information text of a document.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/TimeInfoExport.h"
#include "common/datetime.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/NumberUtil.h"
#include "ulvolib/Utility/SplitStringEx.h"
#include "ulvolib/Utility/WordList.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kStringNoInformation = 74;
constexpr int kStringInfoWithRate = 73;
constexpr int kStringInfoNoRate = 702;
constexpr int kStringInfoNoImage = 1347;
constexpr int kStringNoImageData = 567;
constexpr int kStringSyncDisplay = 704;
constexpr std::uintmax_t kMaxInfoFileBytes = 4u << 20;
constexpr const char* kFileHeader = "; File Information ------------------------";
constexpr const char* kRecordingHeader = "; Recording Information -------------------";

std::string Trim(const std::string& text) {
  const auto b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

bool StartsGroup(const std::string& line) {
  return line.rfind("Recording Information", 0) == 0 || line.rfind("File Information", 0) == 0 ||
         line.rfind("CONV_PARAM", 0) == 0 || line.rfind("IIGate: ", 0) == 0;
}

}  // namespace

// --- names ---

int CLuvexDoc::SetFileName(const std::string& path, bool derive) {
  fullPath = path;
  drive.clear();
  const auto slash = path.find_last_of('/');
  directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  fileTitle = title;
  extension = ext;
  if (title.empty()) return 0;
  std::string base = title;
  if (derive) {
    // The name of an image of a sequence without its frame number.
    std::size_t end = base.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(base[end - 1]))) --end;
    if (end > 0) base.erase(end);
  }
  baseName = base;
  extensionNoDot = ext.empty() ? ext : ext.substr(1);
  return 1;
}

std::string CLuvexDoc::GetInfoFileName() const {
  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext = "_" + ext.substr(1);
  else if (!ext.empty()) ext = "_" + ext;
  if (!baseName.empty() && baseName.back() == '_' && !ext.empty() && ext.front() == '_') ext.erase(0, 1);
  return baseName + ext + ".txt";
}

std::string CLuvexDoc::GetInfoFilePath() const { return drive + directory + GetInfoFileName(); }

std::string CLuvexDoc::GetPathWithoutExtension() const { return drive + directory + baseName; }

bool CLuvexDoc::ListFiles(std::vector<std::string>& list) const {
  list.clear();
  list.push_back(fullPath);
  std::error_code ec;
  if (std::filesystem::exists(GetInfoFilePath(), ec)) list.push_back(GetInfoFilePath());
  return IsFileOpened();
}

// --- the information text ---

bool CLuvexDoc::FindKeyValue(const std::string& line, const std::string& key, std::string* value) {
  const auto at = line.find(key);
  if (at == std::string::npos) return false;
  const std::string rest = line.substr(at + key.size());
  if (rest.empty()) return false;
  if (value) *value = rest;
  return true;
}

std::string CLuvexDoc::LookupValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines) {
    if (line.rfind(key, 0) == 0) return Trim(line.substr(key.size()));
  }
  return {};
}

void CLuvexDoc::AppendInformationText(std::string& out) const {
  for (const std::string& line : infoLines) {
    if (line.find("BlockInfoUS:") != std::string::npos) continue;
    if (StartsGroup(line)) out += "\n";
    out += line + "\n";
  }
  out += "\n";
}

void CLuvexDoc::RebuildInfoText() {
  WriteOffsetsToInfo();
  infoText.clear();
  AppendInformationText(infoText);
}

int CLuvexDoc::WriteInfoFile() {
  const std::string path = GetInfoFilePath();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << infoText;
  if (out) out.flush();
  if (!out) {
    pw::messageBox(std::string("The information file could not be written: ") + path, LoadString(120),
                   pw::MB_OK | pw::MB_ICONERROR);
    return 0;
  }
  return 1;
}

bool CLuvexDoc::ReadInfoFile(std::vector<std::string>& lines) const {
  const std::string path = GetInfoFilePath();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxInfoFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  lines.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return true;
}

void CLuvexDoc::SetInfoLine(const std::string& key, const std::string& text, const std::string& section) {
  std::size_t start = 0;
  if (!section.empty()) {
    for (std::size_t i = 0; i < infoLines.size(); ++i) {
      if (infoLines[i].find(section) != std::string::npos) {
        start = i + 1;
        break;
      }
    }
  }
  for (std::size_t i = start; i < infoLines.size(); ++i) {
    if (FindKeyValue(infoLines[i], key, nullptr)) {
      infoLines[i] = text;
      return;
    }
  }
}

void CLuvexDoc::GetInformation(std::string& out) const {
  std::string title;
  GetFileTitle(title);
  title = baseName + extension;
  const std::string type = GetTypeText();
  const std::string path = GetFullPath();
  if (HasNoImageData()) {
    out = FormatText(LoadString(kStringInfoNoImage).c_str(), title.c_str(), type.c_str(), path.c_str(),
                     LoadString(kStringNoImageData).c_str(), GetFrameRate());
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

int CLuvexDoc::ParseEstMode(const std::string& text) {
  if (text == "ON") return 1;
  if (text == "OFF") return 0;
  if (text == "EST1") return 2;
  if (text == "EST2") return 3;
  return -2;
}

std::string CLuvexDoc::EstModeText(int code) {
  switch (code) {
    case 1: return "ON";
    case 0: return "OFF";
    case 2: return "EST1";
    case 3: return "EST2";
    default: return "---";
  }
}

int CLuvexDoc::ParseTriggerMode(const std::string& text) {
  if (text == "START") return 0;
  if (text == "CENTER") return 1;
  if (text == "END") return 2;
  if (text == "CUSTOM") return 3;
  if (text == "BURST") return 4;
  return -1;
}

std::string CLuvexDoc::TriggerModeText(int code) {
  switch (code) {
    case 0: return "START";
    case 1: return "CENTER";
    case 2: return "END";
    case 3: return "CUSTOM";
    case 4: return "BURST";
    default: return {};
  }
}

int CLuvexDoc::GetEstModeFromInfo() const { return ParseEstMode(LookupValue(infoLines, "ESTMode:")); }

bool CLuvexDoc::IsTimeStampOn() const { return LookupValue(infoLines, "TimeStamp :") == "ON"; }

bool CLuvexDoc::IsQvFamilyType(const std::vector<std::string>& lines) {
  const std::string type = LookupValue(lines, "Type: ");
  return type == "TX893" || type.rfind("QV", 0) == 0 || type.rfind("WK", 0) == 0;
}

bool CLuvexDoc::HasMicrosecondBlocks(const std::vector<std::string>& lines, int mode) {
  if (IsQvFamilyType(lines) || LookupValue(lines, "Type: ") == "VOKA") return true;
  const std::string text = LookupValue(lines, "BlockInfoUS:");
  if (text.empty()) return false;
  SBILIST list;
  list.Parse(mode, text, 1);
  return list.HasBlocks();
}

bool CLuvexDoc::UsesWaveLink() const {
  return recordMode.empty() || recordMode == "NORMAL" || recordMode == "EVENT";
}

std::string CLuvexDoc::GetColorModeText(const std::string& text) const {
  if (text.empty()) return {};
  const bool mono = text == "BW";
  const std::string caption = LoadString(mono ? 4115 : 4114);
  if (!caption.empty()) return caption;
  return mono ? "B/W" : "Color";
}

const std::string& CLuvexDoc::SetColorModeCaption(const std::string& filter) {
  colorModeCaption = GetColorModeText(filter);
  return colorModeCaption;
}

std::string CLuvexDoc::DropFirstEntryIfEqual(const std::string& text, long number) {
  std::vector<std::string> fields = ulvo::cmdarg(text).words;
  if (!fields.empty() && ulvo::LeadingNumber(fields[0]) == number) fields.erase(fields.begin());
  std::string out;
  for (const std::string& f : fields) out += f + " ";
  return Trim(out);
}

void CLuvexDoc::UpdateTitle() {
  std::string name;
  if (GetDocType() == 9) {
    SetTitle(LoadString(kStringSyncDisplay));
    return;
  }
  name = GetTitleName();
  if (!titleSuffix.empty()) name += "] - [" + titleSuffix;
  const char* marker = flipTopBottom && flipLeftRight ? "+" : flipTopBottom ? "|" : flipLeftRight ? "-" : " ";
  char tail[64];
  std::snprintf(tail, sizeof tail, "] - [ %s ,%3d", marker, static_cast<int>(rotationAngle));
  SetTitle(name + tail);
}

// --- applying the information lines ---

void CLuvexDoc::CropBlocks(int block, const std::string& text, int32_t start, int32_t end, int rate) {
  blockList.Parse(block, text, blockTextUnit);
  int16_t first = 15, last = 0;
  for (SBIITEM& b : blockList.blocks) {
    if (!b.IsRangeValid()) continue;
    if (b.recEnd < start || b.recStart > end) {
      b.ClearRange();
      continue;
    }
    const int32_t cut = start > b.recStart ? start - b.recStart : 0;
    b.recStart = std::max(b.recStart, start);
    b.recEnd = std::min(b.recEnd, end);
    b.dlStart = std::max(b.dlStart, b.recStart);
    b.dlEnd = std::min(b.dlEnd, b.recEnd);
    if (cut > 0 && rate > 0) b.t0Time = AbsTime(b.t0Time, rate, cut, 3);
    first = std::min(first, b.blockNo);
    last = std::max(last, b.blockNo);
  }
  blockList.firstRangeBlock = first;
  blockList.lastRangeBlock = last;
}

void CLuvexDoc::ApplyInformationLines(const std::vector<std::string>& lines) {
  infoLines = lines;
  // 1. Type, trigger and block count give the block mode.
  typeText = LookupValue(lines, "Type: ");
  const std::string trigger = LookupValue(lines, "TriggerSelect:");
  const long blocks = std::strtol(LookupValue(lines, "Blocks :").c_str(), nullptr, 10);
  if (!trigger.empty()) triggerMode = static_cast<int16_t>(ParseTriggerMode(trigger));
  const int mode = triggerMode == 4 ? SBILIST::kBurst : blocks > 1 ? SBILIST::kMultiTrigger : SBILIST::kSingle;
  // 2.
  blockList.blocks.clear();
  blockList.kind = mode;
  isQvFamilyFile = IsQvFamilyType(lines) ? 1 : 0;
  blockTextUnit = HasMicrosecondBlocks(lines, mode) ? 1 : 0;
  // 3.
  const std::string range = LookupValue(lines, "Conversion Range :");
  const std::string triggerTimesText = LookupValue(lines, "TriggerTimeList : ");
  const std::string blockInfo = LookupValue(lines, "ConversionBlockInfo :");
  flipTopBottom = LookupValue(lines, "TB_REVERS=") == "1" ? 1 : 0;
  flipLeftRight = LookupValue(lines, "LR_REVERS=") == "1" ? 1 : 0;
  const long angle = std::strtol(LookupValue(lines, "CONVERT_ANGLE=").c_str(), nullptr, 10);
  rotationAngle = static_cast<int16_t>(angle == 90 || angle == 180 || angle == 270 ? angle : 0);
  // 4.
  std::string blockText = LookupValue(lines, "BlockInfoUS:");
  if (blockText.empty() || blockTextUnit == 0) blockText = LookupValue(lines, "BlockInfo:");
  // 5.
  std::map<int16_t, int32_t> offsets;
  ReadT0OffsetKeys(offsets);
  SBILIST source;
  if (mode == SBILIST::kMultiTrigger) {
    // 6.
    SBILIST parsed;
    parsed.Parse(SBILIST::kMultiTrigger, blockText, blockTextUnit);
    ApplyBlockShifts(parsed, offsets);
    source = parsed;
    blockList.kind = SBILIST::kMultiTrigger;
    int16_t first = 32767, last = -32768;
    for (int n = 0; n <= 15; ++n) {
      SBIITEM item;
      if (!parsed.GetBlockByNumber(n, item)) continue;
      const std::string key = n == 0 ? "Conversion Range :" : "Conversion Range" + std::to_string(n + 1) + " :";
      const std::string value = LookupValue(lines, key);
      if (!value.empty()) {
        int s = 0, e = -1;
        ulvo::ParseArrowPair(value, s, e);
        item.recStart = item.dlStart = s;
        item.recEnd = item.dlEnd = e;
        item.dlStartSet = item.dlEndSet = 1;
        first = std::min<int16_t>(first, static_cast<int16_t>(n));
        last = std::max<int16_t>(last, static_cast<int16_t>(n));
      } else {
        item.recStart = item.dlStart = 0;
        item.recEnd = item.dlEnd = -1;
        item.dlStartSet = item.dlEndSet = 0;
      }
      item.attribute = 0;
      blockList.Append(item);
    }
    blockList.firstRangeBlock = first;
    blockList.lastRangeBlock = last;
    fileT0Offsets.clear();
    int16_t index = 0;
    for (int32_t v : ulvo::LeadingNumbers(LookupValue(lines, "TriggerFrameList: "))) fileT0Offsets[index++] = v;
  } else if (!range.empty()) {
    // 7.
    int start = 0, end = -1;
    ulvo::ParseArrowPair(range, start, end);
    const int rate = GetFrameRate();
    int32_t shift = 0;
    bool single = true;
    if (mode == SBILIST::kBurst && !blockText.empty()) {
      source.Parse(SBILIST::kBurst, blockText, blockTextUnit);
      CropBlocks(SBILIST::kBurst, blockText, start, end, rate);
      SetRangeStart(FramePos{0, start});
      SetRangeEnd(FramePos{0, end});
      single = false;
    } else if (mode == SBILIST::kSingle && !blockText.empty()) {
      SBILIST built(SBILIST::kSingle, blockText, blockTextUnit);
      if (built.HasBlocks() && !built.HasNoRangeBlocks()) {
        shift = ApplyBlockShifts(built, offsets);
        source = built;
        std::string time = built.GetFrameAbsTime(rate, 0, 0, 1).text;
        if (auto semi = time.find(';'); semi != std::string::npos) time[semi] = ' ';
        blockList.SetSingleBlock(start, end, time, 0);
        blockList.SetTriggerFrame(0, built.GetTriggerFrame(0));
        single = false;
      }
    }
    if (single) {
      std::string time;
      GetCurrentBlockTimeText(time);
      blockList.SetSingleBlock(start, end, time, 1);
      shift = ApplyBlockShifts(blockList, offsets);
      if (!blockList.blocks.empty()) blockList.blocks[0].frameShift = 0;
      source = blockList;
    }
    // 8. Event frames.
    std::set<long> frames;
    for (int32_t v : ulvo::LeadingNumbers(LookupValue(lines, "EventFrameList:"))) frames.insert(v);
    const long triggerFrame = blockList.GetTriggerFrame(0);
    for (int32_t v : ulvo::LeadingNumbers(LookupValue(lines, "TriggerFrameList: "))) frames.insert(v + triggerFrame);
    std::string text;
    for (long f : frames) text += std::to_string(f) + " ";
    SetEventFramesText(DropFirstEntryIfEqual(Trim(text), start));
    ShiftEventMarks(blockList, shift);
    // 9.
    fileT0Offsets.clear();
    int16_t index = 0;
    for (int32_t v : ulvo::LeadingNumbers(LookupValue(lines, "TriggerFrameList: "))) fileT0Offsets[index++] = v;
  } else {
    // 10.
    RefreshFileBlocks();
    source = blockList;
  }
  // 11.
  ApplyFileT0Offsets();
  (void)triggerTimesText;  // the trigger-time list reads its own text form
  // 12.
  if (mode == SBILIST::kBurst && !blockInfo.empty()) {
    std::vector<std::string> fields;
    ulvo::SplitStringEx(fields, blockInfo, '/', '\0', false);
    for (std::size_t i = 1; i < fields.size(); ++i) {
      long number = -1, start = 0, end = -1;
      std::sscanf(fields[i].c_str(), "%ld %ld..%ld", &number, &start, &end);
      for (SBIITEM& b : blockList.blocks) {
        if (b.blockNo != static_cast<int16_t>(number)) continue;
        b.recStart = b.dlStart = static_cast<int32_t>(start);
        b.recEnd = b.dlEnd = static_cast<int32_t>(end);
      }
    }
  }
  // 13.
  ReloadPositions();
  EnsureInfoSections(infoLines);
  fileBlockList.Clear();
  fileBlockList.CopyValidBlocks(source);
}

void CLuvexDoc::EnsureInfoSections(std::vector<std::string>& lines) {
  std::size_t limit = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "[CONV_PARAM]") {
      limit = i;
      break;
    }
  }
  auto find = [&](const std::string& key) -> long {
    for (std::size_t i = 0; i < limit; ++i) {
      if (lines[i].find(key) != std::string::npos) return static_cast<long>(i);
    }
    return -1;
  };
  // The recording information: rewritten from the blocks when its closing line is missing.
  if (find("Recording Information") < 0 || find("File Type") < 0) {
    static const char* kRemoved[] = {"Recording Mode: ", "Field,", "Top Frame", "Bottom Frame",
                                     "Trigger Frame", "Event(", "Block(", "T0 Frame"};
    const long fileType = find("File Type");
    const std::size_t end = fileType < 0 ? limit : static_cast<std::size_t>(fileType);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bool drop = false;
      if (i < end) {
        for (const char* key : kRemoved) drop = drop || lines[i].find(key) != std::string::npos;
      }
      if (!drop) kept.push_back(lines[i]);
    }
    kept.insert(kept.begin(), kRecordingHeader);
    TimeInfoRequest request;
    request.rate = GetFrameRate();
    request.blocks = &blockList;
    request.eventText = GetEventMarksText();
    request.triggerTimes = &triggerTimes;
    request.eventTimes = &eventTimes;
    std::string exported;
    try {
      if (ExportTimeInfo(request, exported)) {
        std::istringstream in(exported);
        std::string line;
        std::size_t at = 1;
        while (std::getline(in, line)) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          if (!line.empty()) kept.insert(kept.begin() + static_cast<long>(at++), line);
        }
      }
    } catch (const AbsTime::Invalid_arg& e) {
      // A recording without a usable T0 time keeps its lines without the time table (the
      // time code reported the invalid value already).
      std::fprintf(stderr, "Pelmora: no time table for %s: %s\n", fullPath.c_str(), e.what());
    }
    lines = std::move(kept);
    limit = lines.size();
  }
  // The file information header before the second "Recording Mode: " group.
  if (find("File Information") < 0 || find("File Type") < 0) {
    int seen = 0;
    for (std::size_t i = 0; i < limit; ++i) {
      if (lines[i].rfind("Recording Mode: ", 0) == 0 && ++seen == 2) {
        lines.insert(lines.begin() + static_cast<long>(i), kFileHeader);
        ++limit;
        break;
      }
    }
  }
  // One "File T0" line per valid block after the conversion ranges.
  if (find("Conversion Range ") >= 0 && find("File T0 ") < 0) {
    for (const SBIITEM& b : blockList.blocks) {
      if (!b.IsRangeValid()) continue;
      const std::string key = b.blockNo == 0 ? "File T0 :" : "File T0 " + std::to_string(b.blockNo + 1) + " :";
      lines.push_back(key + " " + std::to_string(-static_cast<long>(b.recStart)));
    }
  }
}

}  // namespace pelmora

namespace pelmora {

void CLuvexDoc::UpdateConversionInfo(const SBILIST&) {
  // The conversion ranges of the text stay in the recording's own frame numbers (the "File T0"
  // lines carry the shifts); recorded-file documents write the ranges their user changed.
}

std::function<bool(CLuvexDoc&)>& CLuvexDoc::SaveImageHook() {
  static std::function<bool(CLuvexDoc&)> hook;
  return hook;
}

bool CLuvexDoc::SaveImageAs() {
  // Saving the current image asks for a name in its own dialog, which comes with the image
  // writers; without them nothing is saved.
  const auto& hook = SaveImageHook();
  return hook ? hook(*this) : false;
}

bool CLuvexDoc::SaveBitmapFile(const std::string& path, platform::gdi::HBITMAP bitmap) {
  if (!bitmap || !platform::gdi::Bitmap::isBitmap(bitmap)) return false;
  return platform::gdi::writeBmpFile(path, bitmap->dib()) == platform::gdi::BmpStatus::Ok;
}

}  // namespace pelmora
