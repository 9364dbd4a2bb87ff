#include "lkb/core/VideoInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "lkb/core/SideFile.h"
#include "platform/com/activation.h"
#include "platform/vfw/vfw.h"

namespace lkb {

namespace fs = std::filesystem;
namespace vfw = platform::vfw;
namespace com = platform::com;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

int32_t integer(const std::string& text) {
  const std::string t = trim(text);
  int32_t v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw EVideoInfo("'" + t + "' is not a valid integer value");
  return v;
}

std::string format(const char* pattern, const std::string& arg) {
  char text[4200];
  std::snprintf(text, sizeof text, pattern, arg.c_str());
  return text;
}

// The sorted search of the side file: the first line not before `key` must contain it.
std::string valueOf(const std::vector<std::string>& sorted, const std::string& key) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), key);
  if (it == sorted.end() || it->find(key) == std::string::npos) return "NoMatch";
  const size_t colon = it->find(':');
  return colon + 2 <= it->size() ? it->substr(colon + 2) : std::string();
}

}  // namespace

TVideoInfo::TVideoInfo(const std::string& file) : fileName(file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) throw EVideoInfoFileNotFound(format("'%s': file not found.", file));
  const std::string ext = lower(fs::path(file).extension().string());
  bool ok = false;
  if (ext == ".avi") ok = readAvi();
  else if (ext == ".pkv") ok = readPkvd();
  else throw EVideoInfo(format("Unknown video type of '%s'", file));
  if (!ok) throw EVideoInfo("Can't create TVideoInfo");
}

bool TVideoInfo::readAvi() {
  type = 0;
  vfw::PAVIFILE avi = nullptr;
  if (vfw::AVIFileOpen(&avi, fileName, 0) != 0 || !avi)
    throw EVideoInfoFileOpen(format("Failed to open AVI file: %s", fileName));
  struct Release {
    vfw::PAVIFILE f;
    vfw::PAVISTREAM s = nullptr;
    ~Release() {
      if (s) vfw::AVIStreamRelease(s);
      vfw::AVIFileRelease(f);
    }
  } release{avi};
  vfw::AVIFILEINFO fi;
  if (vfw::AVIFileInfo(avi, &fi, sizeof fi) != 0)
    throw EVideoInfoFileOpen(format("Can't get AVI FileInfo from '%s'", fileName));
  if (vfw::AVIFileGetStream(avi, &release.s, vfw::streamtypeVIDEO, 0) != 0 || !release.s)
    throw EVideoInfoFileOpen(format("Failed to open video stream from '%s'", fileName));
  vfw::AVISTREAMINFO si;
  if (vfw::AVIStreamInfo(release.s, &si, sizeof si) != 0)
    throw EVideoInfoFileOpen(
        format("Can't get AVIStreamInfo from a video stream of '%s'", fileName));
  width = static_cast<int32_t>(fi.dwWidth);
  height = static_cast<int32_t>(fi.dwHeight);
  frameRateNumerator = static_cast<int32_t>(si.dwRate);
  frameRateDivisor = static_cast<int32_t>(si.dwScale);
  firstFrame = 0;
  lastFrame = static_cast<int32_t>(si.dwLength) - 1;

  fs::path side = fs::path(fileName);
  side.replace_extension();
  side += "_avi.txt";
  fs::path plain = fs::path(fileName);
  plain.replace_extension(".txt");
  std::error_code ec;
  if (fs::exists(side, ec)) {
    if (fs::file_size(side, ec) > kMaxSideFileSize) return false;
    std::ifstream in(side, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return readAviSideText(std::move(lines));
  }
  // A plain ".txt" beside the file is some other text, not this file's information.
  return !fs::exists(plain, ec);
}

bool TVideoInfo::readAviSideText(std::vector<std::string> lines) {
  if (lines.empty()) return false;
  std::sort(lines.begin(), lines.end());
  cameraType = valueOf(lines, "Type:");
  const std::string rate = valueOf(lines, "Frame_Rate:");
  if (rate != "NoMatch") {
    frameRateNumerator = integer(rate);
    frameRateDivisor = 1;
  }
  shutterSpeed = valueOf(lines, "ShutterSpeed:");
  if (const std::string t = valueOf(lines, "TopFrame:"); t != "NoMatch") topFrame = integer(t);
  if (const std::string b = valueOf(lines, "BottomFrame:"); b != "NoMatch")
    bottomFrame = integer(b);
  triggerSelect = valueOf(lines, "TriggerSelect:");
  triggerValue = valueOf(lines, "TriggerValue:");
  recordingTime = valueOf(lines, "Rec_Time:");
  // Two-digit years get their century.
  if (recordingTime.size() > 2 && recordingTime.find('/') == 2 &&
      std::isdigit(static_cast<unsigned char>(recordingTime[0])) &&
      std::isdigit(static_cast<unsigned char>(recordingTime[1])))
    recordingTime = (std::stoi(recordingTime.substr(0, 2)) >= 90 ? "19" : "20") + recordingTime;
  const std::string range = valueOf(lines, "Conversion Range :");
  if (range != "NoMatch") {
    const size_t arrow = range.find("->");
    if (arrow == std::string::npos) throw EVideoInfo("'" + range + "' is not a valid range");
    conversionBegin = integer(range.substr(0, arrow));
    conversionEnd = integer(range.substr(arrow + 2, 10));
    triggerFrame = -conversionBegin;
    firstFrame = conversionBegin;
    lastFrame = conversionEnd;
    const long long product = static_cast<long long>(conversionBegin) * conversionEnd;
    timeZeroFrame = product > 0 ? firstFrame : triggerFrame;
  }
  return true;
}

std::string pkvdRecordingTime(const std::string& t) {
  if (t.size() < 9 || t[t.size() - 4] != ' ') return {};
  const char* last3 = t.data() + t.size() - 3;
  int n = 0;
  const auto r = std::from_chars(last3, last3 + 3, n);
  if (r.ec != std::errc() || r.ptr != last3 + 3) return {};
  char ms[16];
  std::snprintf(ms, sizeof ms, "%03d", static_cast<int>(std::trunc(n / 0.84)));
  // "… hh:mm:ss mmm nnn": the milliseconds stand just before the last blank.
  return t.substr(0, t.size() - 8) + "." + t.substr(t.size() - 7, 3) + ms;
}

bool TVideoInfo::readPkvd() {
  type = 1;
  const std::string failure = format("Can't open PKVD file '%s'", fileName);
  try {
    com::ComPtr<jd_pkvd_fc::IJdPkvdFc> server;
    if (com::failed(com::createInstance(jd_pkvd_fc::kJdPkvdFcVersionIndependentProgId, server)) ||
        !server)
      throw EVideoInfoFileOpen(failure);
    server->Open(fileName);
    int32_t disp = 0, begin = 0, end = 0, rate = 0, shutter = 0, trigger = 0;
    int16_t select = 0;
    std::string drp, recorded;
    server->get_DispPixcels(&disp);
    server->get_RecordedBegin(&begin);
    server->get_RecordedEnd(&end);
    server->get_DrpType(&drp);
    server->get_FrameRate(&rate);
    server->get_ShutterSpeed(&shutter);
    server->get_TriggerSelect(&select);
    server->get_TriggerValue(&trigger);
    server->get_RecordedTime(&recorded);
    width = static_cast<int32_t>(static_cast<uint32_t>(disp) >> 16);
    height = disp & 0xFFFF;
    firstFrame = begin;
    lastFrame = end;
    cameraType = drp;
    frameRateNumerator = rate;
    frameRateDivisor = 1;
    shutterSpeed = shutter == 0 ? "OPEN" : std::to_string(static_cast<uint32_t>(shutter));
    static const char* const kSelects[] = {"START", "CENTER", "END", "CUSTOM", "BURST"};
    triggerSelect = select >= 0 && select <= 4 ? kSelects[select] : std::to_string(select);
    triggerValue = std::to_string(trigger);
    recordingTime = pkvdRecordingTime(recorded);
    conversionBegin = begin;
    conversionEnd = end;
    triggerFrame = 0;
    timeZeroFrame = static_cast<long long>(begin) * end > 0 ? firstFrame : triggerFrame;
    server->Close();
  } catch (const EVideoInfoFileOpen&) {
    throw;
  } catch (...) {
    throw EVideoInfoFileOpen(failure);
  }
  return true;
}

}  // namespace lkb
