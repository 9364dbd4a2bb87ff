#include "pelmora/wave/WaveDataSet.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "addin/common/WaveLayout.h"
#include "common/ErrorLog.h"
#include "pelmora/wave/HostTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

// Replaces every `from` by `to` in one pass from left to right.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = text.find(from, pos);
    if (at == std::string::npos) break;
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// English texts of the information text, by string id.
const std::map<int, std::string>& EnglishTexts() {
  static const std::map<int, std::string> texts = {
      {936, "Input Device"},
      {960, "Gradient"},
      {961, "Intercept"},
      {962, "Unused"},
      {963, "Same as Camera"},
      {964, "Rising Edge"},
      {965, "Falling Edge"},
      {966, "+/-10V"},
      {967, "+/-5V"},
      {968, "+/-2.5V"},
      {969, "+/-1.25"},
      {970, "Trigger : %02d/%02d/%02d %02d:%02d:%02d.%03d%03d\n"},
      {971, "Sampling Rate : %d\n"},
      {972, "Use External Clock : %s\n"},
      {973, "Trigger Select : %s\n"},
      {974, "Sampling Time[sec] : %f\n"},
      {975, "Sampling Range[F] : %d -> %d\n"},
      {976, "Edge of Trigger : %s\n"},
      {977, "Input Device : %s\n"},
      {978, "Chan No,Chan Name,Range,Unit,Linear Equation,Offset[sec]\n"},
      {985, "Sampling Range[sec] : %f -> %f\n"},
      {994, "Trigger Signal : %s\n"},
      {995, "Detected"},
      {996, "Undetected"},
  };
  return texts;
}

// Formats one value into a line of the string table. The line is trusted only when its
// conversions are the ones the English text has; otherwise the English text is used.
template <class... Args>
std::string Line(const std::function<std::string(int)>& text, int id, Args... args) {
  const std::string& english = EnglishTexts().at(id);
  std::string pattern = text ? text(id) : std::string();
  auto conversions = [](const std::string& s) {
    std::string c;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      if (s[i] != '%') continue;
      std::size_t j = i + 1;
      while (j < s.size() && std::strchr("0123456789.-+ #l", s[j]) != nullptr) ++j;
      if (j < s.size()) c += s[j];
      i = j;
    }
    return c;
  };
  if (pattern.empty() || conversions(pattern) != conversions(english)) pattern = english;
  if constexpr (sizeof...(Args) == 0) {
    return pattern;
  } else {
    const int n = std::snprintf(nullptr, 0, pattern.c_str(), args...);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern.c_str(), args...);
    return out;
  }
}

std::string FormatLinearEquation(const std::function<std::string(int)>& text, const WaveBlockAccessor& b, int c) {
  if (b.EquationType(c) == 0) return Line(text, 962);
  char value[64];
  std::string out = Line(text, 960) + "=";
  std::snprintf(value, sizeof value, "%f", static_cast<double>(b.StoredGradient(c)));
  out += value;
  out += ", " + Line(text, 961) + "=";
  std::snprintf(value, sizeof value, "%f", static_cast<double>(b.StoredIntercept(c)));
  return out + value;
}

const GraphConfig& EmptyConfig() {
  static const GraphConfig empty;
  return empty;
}

}  // namespace

std::string CommentToProperty(const std::string& comment) {
  // A line break of LF or CR alone (as an editor may leave it) is stored like CR LF: the
  // property text holds no line break, so the comment could not be saved at all.
  const std::string escaped = ReplaceAll(ReplaceAll(comment, "\\n", "\\\\n"), "\r\n", "\\n");
  return ReplaceAll(ReplaceAll(escaped, "\n", "\\n"), "\r", "\\n");
}

std::string CommentFromProperty(const std::string& stored) {
  return ReplaceAll(ReplaceAll(stored, "\\n", "\r\n"), "\\\r\n", "\\n");
}

std::unique_ptr<AIWio> FindWaveFileAddinIn(const std::vector<addin::AIHFT>& tables, const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
  if (extension.empty()) return nullptr;
  for (addin::AIHFT table : tables) {
    auto wrapper = std::make_unique<AIWio>(table);
    if (!wrapper->IsValid()) return nullptr;
    if (::strcasecmp(wrapper->GetExtension(), extension.c_str()) == 0) return wrapper;
  }
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> WaveFileTypesOf(const std::vector<addin::AIHFT>& tables) {
  std::vector<std::pair<std::string, std::string>> types;
  for (addin::AIHFT table : tables) {
    const AIWio wio(table);
    if (!wio.IsValid()) break;
    types.emplace_back(wio.GetFilter(), wio.GetExtension());
  }
  return types;
}

std::string BuildWaveFileFilter(const std::vector<addin::AIHFT>& tables) {
  std::string filter;
  for (addin::AIHFT table : tables) {
    const AIWio wio(table);
    if (!wio.IsValid()) break;
    filter += std::string(wio.GetFilter()) + "|*." + wio.GetExtension() + "|";
  }
  return filter + "All Files (*.*)|*.*|" + "|";
}

std::int64_t SecondsToSamples(double seconds, int rate) {
  const double samples = static_cast<double>(rate) * seconds;
  if (!std::isfinite(samples)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::round(samples), -9.0e18, 9.0e18));
}

CWaveDataSet::CWaveDataSet(WaveAddinFinder finder) : finder_(std::move(finder)) {}

CWaveDataSet::~CWaveDataSet() {
  WriteBack();
  FreeBlocks();
}

std::unique_ptr<AIWio> CWaveDataSet::FindAddin(const std::string& path) const {
  return finder_ ? finder_(path) : nullptr;
}

void CWaveDataSet::CreateFromBlocks(std::vector<WaveBlockMemory> blocks, const GraphDefaults& defaults) {
  for (WaveBlockMemory& b : blocks) blocks_.push_back(b);
  AddDefaultGraphConfig(defaults);
}

void CWaveDataSet::AddDefaultGraphConfig(const GraphDefaults& defaults) {
  GraphConfig config;
  BuildDefaultGraphConfig(blocks_, config, defaults);
  configs_.push_back(std::move(config));
}

void CWaveDataSet::EnsureGraphConfig(const GraphDefaults& defaults) {
  if (configs_.empty()) AddDefaultGraphConfig(defaults);
}

int CWaveDataSet::LoadFromFile(const std::string& path) {
  loadFailure_ = LoadFailure::kNone;
  loadFailureDetail_.clear();
  std::unique_ptr<AIWio> addin = FindAddin(path);
  if (!addin) {
    loadFailure_ = LoadFailure::kNoAddin;
    return 0;
  }
  addin::WioHandle h = addin->Open(path);
  if (h == nullptr) {
    loadFailure_ = LoadFailure::kRefused;
    if (char* why = addin->GetStringProperty(nullptr, addin::kOpenFailureSection, addin::kOpenFailureKey)) {
      loadFailureDetail_ = why;
      AIFreeMem(why);
    }
    return 0;
  }
  const int blockCount = addin->GetBlockCount(h);
  const int itemCount = addin->GetItemCount(h);
  if (blockCount > 0 && itemCount >= 0) {
    for (int i = 0; i < blockCount; ++i) {
      const int size = addin->GetBlockDataSize(h, i);
      if (size <= 0) continue;
      auto* memory = static_cast<std::uint8_t*>(AllocWaveMemory(static_cast<std::size_t>(size)));
      if (memory == nullptr) continue;
      if (addin->ReadBlockData(h, i, memory) != 0) {
        blocks_.push_back({memory, static_cast<std::size_t>(size)});
      } else {
        FreeWaveMemory(memory);
      }
    }
    for (int i = 0; i < itemCount; ++i) {
      const int size = addin->GetItemSize(h, i);
      if (size <= 0) continue;
      auto* record = static_cast<std::uint8_t*>(AllocWaveMemory(static_cast<std::size_t>(size)));
      if (record == nullptr) continue;
      GraphConfig config;
      if (addin->ReadItem(h, i, record) == 1 && config.FromItemRecord(record, static_cast<std::size_t>(size))) {
        configs_.push_back(std::move(config));
      }
      FreeWaveMemory(record);
    }
    if (char* text = addin->GetStringProperty(h, kCommentSection, kCommentKey)) {
      comment_ = CommentFromProperty(text);
      AIFreeMem(text);
    }
    path_ = path;
  }
  if (blocks_.empty()) loadFailure_ = LoadFailure::kNoBlock;
  return addin->Close(h);
}

int CWaveDataSet::Write(const std::string& path, bool ranged, double start, double end) {
  std::unique_ptr<AIWio> addin = FindAddin(path);
  if (!addin) return 0;
  // The set's counts are 16-bit numbers.
  if (blocks_.size() > 0xFFFF || configs_.size() > 0xFFFF) return 0;
  std::vector<const void*> blocks;
  std::vector<const void*> items;
  blocks.reserve(blocks_.size());
  for (const WaveBlockMemory& b : blocks_) blocks.push_back(b.data);
  bool recordsMade = true;
  for (const GraphConfig& config : configs_) {
    std::uint8_t* record = config.NewItemRecord();
    if (record == nullptr) recordsMade = false;
    else items.push_back(record);
  }
  int result = 0;
  if (recordsMade) {
    const addin::WaveWriteRequest set{blocks.size(), blocks.data(), items.size(), items.data()};
    result = ranged ? addin->WriteRange(path, &set, start, end) : addin->Write(path, &set);
  }
  for (const void* record : items) FreeWaveMemory(const_cast<void*>(record));
  // Only what reached the file counts as saved; a failed write keeps the changes pending.
  if (result == 1) modified_ = false;
  return result;
}

int CWaveDataSet::SaveComment(const std::string& path) {
  std::unique_ptr<AIWio> addin = FindAddin(path);
  if (!addin) return 0;
  addin::WioHandle h = addin->Open(path);
  if (h == nullptr) return 0;
  // The file gets the stored form; the comment stays as the user wrote it.
  const int set = addin->SetStringProperty(h, kCommentSection, kCommentKey, CommentToProperty(comment_).c_str());
  const int closed = addin->Close(h);
  const int result = set != 0 && closed != 0 ? 1 : 0;
  if (result == 1) commentModified_ = false;
  return result;
}

void CWaveDataSet::SetComment(const std::string& text, IWaveDataListener* except) {
  if (text == comment_) return;
  comment_ = text;
  NotifyDocumentsExcept(kWaveUpdateComment, except);
  commentModified_ = true;
}

const WaveBlockMemory* CWaveDataSet::GetBlock(int index) const {
  return index >= 0 && index < GetBlockCount() ? &blocks_[static_cast<std::size_t>(index)] : nullptr;
}

WaveBlockAccessor CWaveDataSet::Block(int index) const {
  const WaveBlockMemory* b = GetBlock(index);
  return b ? WaveBlockAccessor(*b) : WaveBlockAccessor(nullptr, 0);
}

const GraphConfig& CWaveDataSet::GetGraphConfig(int index) const {
  if (configs_.empty()) return EmptyConfig();
  return index >= 0 && index < GetGraphConfigCount() ? configs_[static_cast<std::size_t>(index)] : configs_.front();
}

int CWaveDataSet::ReplaceGraphConfig(int index, const GraphConfig& config) {
  if (index < 0 || index >= GetGraphConfigCount()) return 0;
  configs_[static_cast<std::size_t>(index)] = config;
  NotifyDocuments(kWaveUpdateGraphs | kWaveUpdateList);
  modified_ = true;
  return 1;
}

int CWaveDataSet::IsLinearEquationApplied(int block, int channel) const {
  for (const GraphConfig& config : configs_) {
    GchcEntry entry;
    if (config.FindChannelEntry(block, channel, entry)) return entry.applyEquation;
  }
  return 0;
}

int CWaveDataSet::ApplyTimeZero(const std::function<std::int64_t(const WaveBlockAccessor&)>& offsetOf) {
  for (WaveBlockMemory& b : blocks_) {
    WaveBlockAccessor block(b);
    const std::int64_t offset = std::clamp<std::int64_t>(offsetOf(block), INT32_MIN, INT32_MAX);
    block.SetTimeZeroOffset(static_cast<std::int32_t>(offset));
  }
  NotifyDocuments(kWaveUpdateGraphs | kWaveUpdateList);
  modified_ = true;
  return 1;
}

int CWaveDataSet::SetTimeZero(double milliseconds) {
  return ApplyTimeZero([&](const WaveBlockAccessor& b) { return SecondsToSamples(milliseconds / 1000.0, b.SamplingRate()); });
}

int CWaveDataSet::ShiftTimeZero(double milliseconds) {
  return ApplyTimeZero([&](const WaveBlockAccessor& b) {
    return SecondsToSamples(milliseconds / 1000.0, b.SamplingRate()) + b.TimeZeroOffset();
  });
}

int CWaveDataSet::SetTimeZeroSample(std::int32_t samples) {
  return ApplyTimeZero([&](const WaveBlockAccessor&) { return std::int64_t{samples}; });
}

std::string CWaveDataSet::GetInformationText(const std::function<std::string(int)>& text) const {
  if (blocks_.empty()) return {};
  const WaveBlockAccessor first = Block(0);
  const auto t = first.TriggerDateTime();
  std::string out = Line(text, 970, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
  out += Line(text, 971, first.SamplingRate());
  out += Line(text, 972, first.ExternalClock() != 0 ? "ON" : "OFF");
  static const char* kSelects[] = {"START", "CENTER", "END", "CUSTOM"};
  const int select = first.TriggerSelect();
  const std::string selectText = select >= 0 && select <= 3 ? kSelects[select] : Line(text, 963);
  out += Line(text, 973, selectText.c_str());
  out += Line(text, 974, static_cast<double>(first.SamplingTime()));
  out += Line(text, 975, first.FirstSample(), first.LastSample());
  const double rate = first.SamplingRate() > 0 ? first.SamplingRate() : 1.0;
  out += Line(text, 985, first.FirstSample() / rate, first.LastSample() / rate);
  out += Line(text, 976, Line(text, first.TriggerEdge() == 0 ? 964 : 965).c_str());
  std::string devices;
  for (int i = 0; i < GetBlockCount(); ++i) devices += (i > 0 ? "," : "") + Block(i).DeviceName();
  out += Line(text, 977, devices.c_str());
  if (first.Version() >= addin::kTriggerDetectedVersion) {
    out += Line(text, 994, Line(text, first.TriggerDetected() != 0 ? 995 : 996).c_str());
  }
  out += "\n";
  const bool several = GetBlockCount() >= 2;
  if (several) out += Line(text, 936) + ",";
  out += Line(text, 978);
  for (int i = 0; i < GetBlockCount(); ++i) {
    const WaveBlockAccessor b = Block(i);
    for (int c = 0; c < b.ChannelCount(); ++c) {
      if (several) out += b.DeviceName() + ",";
      const int range = b.RangeCode(c);
      const std::string rangeText = Line(text, range == 0 ? 966 : range == 1 ? 967 : range == 2 ? 968 : 969);
      char line[512];
      std::snprintf(line, sizeof line, "%d,%s,%s,%s,%s,%f\n", b.ChannelNumber(c), b.ChannelName(c).c_str(),
                    rangeText.c_str(), b.ChannelUnit(c).c_str(), FormatLinearEquation(text, b, c).c_str(),
                    static_cast<double>(b.OffsetSeconds(c)));
      out += line;
    }
  }
  return out;
}

int CWaveDataSet::Attach(IWaveDataListener* document) {
  if (document != nullptr && documents_.insert(document).second) ++refCount_;
  return refCount_;
}

int CWaveDataSet::Detach(IWaveDataListener* document) {
  if (refCount_ <= 0) return 1;
  if (documents_.erase(document) == 0) return refCount_;
  if (--refCount_ > 0) return refCount_;
  delete this;
  return 0;
}

void CWaveDataSet::NotifyDocuments(int flags) const { NotifyDocumentsExcept(flags, nullptr); }

void CWaveDataSet::NotifyDocumentsExcept(int flags, IWaveDataListener* except) const {
  for (IWaveDataListener* d : documents_) {
    if (d != except) d->UpdateWaveViews(flags);
  }
}

void CWaveDataSet::RefreshViews() const {
  for (IWaveDataListener* d : documents_) d->RefreshWaveViews();
}

void CWaveDataSet::FreeBlocks() {
  for (WaveBlockMemory& b : blocks_) FreeWaveMemory(b.data);
  blocks_.clear();
}

bool CWaveDataSet::WriteBack() {
  if (path_.empty() || (!modified_ && !commentModified_)) return true;
  std::string target = path_;
  while (true) {
    bool ok = true;
    if (modified_) ok = Write(target) == 1;
    if (ok && commentModified_) ok = SaveComment(target) == 1;
    if (ok) return true;
    if (errorLog != nullptr) {
      errorLog->Write(CPelmoraErrLog::AppEntry("Error", "the waveform data could not be written to " + target));
    }
    const int answer = pw::messageBox(
        "The waveform data could not be written to\n" + target +
            "\n\nYes: try again.  No: save it in another file.  Cancel: discard the changes.",
        "Warning", pw::MB_YESNOCANCEL | pw::MB_ICONWARNING);
    if (answer == pw::IDYES) continue;
    if (answer == pw::IDNO && chooseOtherPath) {
      const std::string other = chooseOtherPath(target);
      if (!other.empty()) {
        // The whole data set goes to the other file, its comment with it.
        target = other;
        modified_ = true;
        commentModified_ = !comment_.empty();
        continue;
      }
    }
    if (errorLog != nullptr) {
      errorLog->Write(CPelmoraErrLog::AppEntry("Error", "the changes to the waveform data of " + path_ + " were discarded"));
    }
    return false;
  }
}

void RefreshWaveDataOf(const std::vector<CWaveDataSet*>& dataSets) {
  std::set<CWaveDataSet*> done;
  for (CWaveDataSet* d : dataSets) {
    if (d != nullptr && done.insert(d).second) d->RefreshViews();
  }
}

}  // namespace pelmora
