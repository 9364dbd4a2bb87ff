#include "testpeers/v6cam/TtCamera.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testpeers/v6cam/Recording.h"

namespace v6cam {

namespace {

// Rows of comma-separated fields; double quotes group, line feeds end rows.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) fields.emplace_back();
      else fields.back() += c;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string Field(const std::vector<std::string>& row, size_t i) {
  return i < row.size() ? row[i] : std::string();
}

// The tokens of a command text: quoted texts (without quotes, escapes resolved) and words.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '"' || c == '\'') {
      std::string token;
      ++i;
      while (i < text.size() && text[i] != c) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        token += text[i++];
      }
      ++i;
      tokens.push_back(token);
    } else {
      std::string token;
      while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') token += text[i++];
      tokens.push_back(token);
    }
  }
  return tokens;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') continue;
    out += c;
  }
  return out;
}

std::string WithLength(const std::string& body) { return std::to_string(body.size()) + " " + body; }

// A rotation the camera takes, from the words of a set: the angle 0, 90, 180 or 270 and a
// mirroring word beginning with N, V, H or B in either case. False for any other text.
bool RotationOf(const std::vector<std::string>& params, std::vector<std::string>& out) {
  std::string text;
  for (const std::string& p : params) text += " " + p;
  std::istringstream words(text);
  std::string angle, mirror;
  if (!(words >> angle >> mirror)) return false;
  if (angle != "0" && angle != "90" && angle != "180" && angle != "270") return false;
  const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mirror[0])));
  if (m != 'N' && m != 'V' && m != 'H' && m != 'B') return false;
  out = {angle, std::string(1, m)};
  return true;
}

// The frame sizes the camera offers: index, rate, first and second text, sizes.
const char* const kFrameSizes[] = {"0 1000 1000 64x48 64 48 64 48", "1 1000 1000 64x48 64 48 64 48",
                                   "2 2000 2000 32x24 32 24 32 24", "3 4000 4000 16x12 16 12 16 12"};

}  // namespace

bool TtCamera::Load(const std::string& folder) {
  bool ok = false;
  const auto commands = ReadCsv(folder + "/ttcmd.csv", ok);
  if (!ok) {
    error_ = folder + "/ttcmd.csv cannot be read";
    return false;
  }
  const auto params = ReadCsv(folder + "/ttprm.csv", ok);
  if (!ok) {
    error_ = folder + "/ttprm.csv cannot be read";
    return false;
  }
  std::lock_guard guard(lock_);
  for (const auto& r : commands) {
    TtCommandRow row;
    row.name = Field(r, 1);
    row.category = Field(r, 2).empty() ? ' ' : Field(r, 2)[0];
    row.number = std::atoi(Field(r, 3).c_str());
    row.set = Field(r, 5).find('v') != std::string::npos;
    row.inquiry = Field(r, 8).find('v') != std::string::npos;
    rows_[row.name] = row;
  }
  for (const auto& r : params) {
    auto it = rows_.find(Field(r, 1));
    if (it == rows_.end() || Field(r, 8).find('v') == std::string::npos) continue;
    it->second.values.push_back(Field(r, 6));
    it->second.numeric.push_back(Field(r, 9) == "VAL");
  }
  rows_["G_DEVTYP"].values = {deviceType};
  // The table's value of a row is a placeholder ("0"): a camera has a shutter list, a shutter
  // of that list (for recording and that of the recording in memory) and a black-balance state,
  // or no shutter and no black balance can be set.
  auto placeholder = [this](const char* name, const char* value) {
    auto it = rows_.find(name);
    if (it != rows_.end() && it->second.values.size() == 1 && it->second.values[0] == "0") it->second.values[0] = value;
  };
  placeholder("G_SHUTLST", kDefaultShutterList);
  placeholder("R_SHUTTER", kDefaultShutter);
  placeholder("P_SHUTTER", kDefaultShutter);
  placeholder("G_BB", kDefaultBlackBalance);
  placeholder("R_TSEL", kDefaultTriggerPosition);
  // The video output's magnification is one of the camera's own choices (the live picture's
  // label box shows it).
  placeholder("G_VMAG", "x1");
  // The recording's rotation and that of the recording in memory: an angle and a mirroring.
  for (const char* name : {"R_ROTATION", "P_ROTATION"}) {
    if (auto it = rows_.find(name); it != rows_.end() && it->second.values.size() == 1 && it->second.values[0] == "0") {
      it->second.values = {kDefaultRotationAngle, kDefaultRotationMirror};
      it->second.numeric = {false, false};
    }
  }
  // The auto exposure: switched off, over the whole picture (AOI FULL) at the middle level, and
  // its photometry area (x and y of its lower left corner from the optical centre, upwards, then
  // width and height, in sensor pixels): a centred area of half the frame's sides.
  auto pieces = [this](const char* name, std::vector<std::string> values) {
    auto it = rows_.find(name);
    if (it == rows_.end() || it->second.values.size() != values.size()) return;
    for (const std::string& v : it->second.values)
      if (v != "0") return;
    it->second.numeric.assign(values.size(), false);
    it->second.values = std::move(values);
  };
  pieces("R_AUTOEXP", {"OFF", "FULL", "NORMAL", "0"});
  pieces("P_AUTOEXP", {"OFF", "FULL", "NORMAL", "0"});
  pieces("R_PHOTOAREA", {"-8", "-6", "16", "12"});
  pieces("P_PHOTOAREA", {"-8", "-6", "16", "12"});
  // A white balance is one of the camera's modes or colour temperatures.
  if (auto it = rows_.find("R_WB"); it != rows_.end() && !it->second.values.empty() && it->second.values[0] == "0") {
    it->second.values.assign(1, kDefaultWhiteBalance);
    it->second.numeric.assign(1, false);
  }
  return true;
}

bool TtCamera::IsHeadCommand(const std::string& name) {
  // The recording and playback settings belong to each head; the trigger position, the block
  // count, the recording method, the event modes, the heads' own record and the frame rate and
  // size (one for all heads, which record together) are the camera's.
  static const char* const kShared[] = {"R_TSEL",   "R_MTBLK", "R_ESTMODE", "R_RECMETHOD", "R_ESTVIEW", "P_CAMINFO",
                                        "R_CFSZ",   "P_CFSZ",  "R_IFSZC",   "R_IFSZ",      "R_NFSZ"};
  if (name.rfind("R_", 0) != 0 && name.rfind("P_", 0) != 0) return false;
  for (const char* shared : kShared)
    if (name == shared) return false;
  return true;
}

std::pair<std::string, std::string> TtCamera::FrameRateAndSize() const {
  std::lock_guard guard(lock_);
  std::istringstream in(kFrameSizes[currentSize_]);
  std::string index, rate, first, size;
  in >> index >> rate >> first >> size;
  return {rate, size};
}

int TtCamera::SelectedHeadLocked() const {
  auto it = rows_.find("L_CHP_CMD");
  const int chosen = it != rows_.end() && !it->second.values.empty() ? std::atoi(it->second.values[0].c_str()) : 0;
  if (chosen >= 1) return chosen;
  return attentionHeads.empty() ? 1 : attentionHeads.front();
}

TtCommandRow& TtCamera::RowLocked(TtCommandRow& row, int head) {
  if (!IsHeadCommand(row.name)) return row;
  return headRows_[head].try_emplace(row.name, row).first->second;
}

const TtCommandRow* TtCamera::RowLocked(const std::string& name, int head) const {
  auto it = rows_.find(name);
  if (it == rows_.end()) return nullptr;
  if (!IsHeadCommand(name)) return &it->second;
  auto table = headRows_.find(head);
  if (table == headRows_.end()) return &it->second;
  auto own = table->second.find(name);
  return own == table->second.end() ? &it->second : &own->second;
}

void TtCamera::SetEveryHeadLocked(const std::string& name, const std::vector<std::string>& values) {
  auto it = rows_.find(name);
  if (it == rows_.end()) return;
  it->second.values = values;
  for (auto& [head, table] : headRows_)
    if (auto own = table.find(name); own != table.end()) own->second.values = values;
}

std::string TtCamera::ValueLocked(int head, const std::string& name) const {
  const TtCommandRow* row = RowLocked(name, head);
  if (!row) return {};
  std::string text;
  for (size_t i = 0; i < row->values.size(); ++i) text += (i ? " " : "") + row->values[i];
  return text;
}

std::string TtCamera::Value(const std::string& name) const {
  std::lock_guard guard(lock_);
  return ValueLocked(attentionHeads.empty() ? 1 : attentionHeads.front(), name);
}

std::string TtCamera::Value(int head, const std::string& name) const {
  std::lock_guard guard(lock_);
  return ValueLocked(head, name);
}

void TtCamera::SetValue(const std::string& name, const std::vector<std::string>& pieces) {
  std::lock_guard guard(lock_);
  auto set = [&](TtCommandRow& row) {
    for (size_t i = 0; i < pieces.size() && i < row.values.size(); ++i) row.values[i] = pieces[i];
  };
  auto it = rows_.find(name);
  if (it == rows_.end()) return;
  set(it->second);
  for (auto& [head, table] : headRows_)
    if (auto own = table.find(name); own != table.end()) set(own->second);
}

void TtCamera::SetValue(int head, const std::string& name, const std::vector<std::string>& pieces) {
  std::lock_guard guard(lock_);
  auto it = rows_.find(name);
  if (it == rows_.end()) return;
  TtCommandRow& row = RowLocked(it->second, head);
  for (size_t i = 0; i < pieces.size() && i < row.values.size(); ++i) row.values[i] = pieces[i];
}

uint64_t TtCamera::Attention() const {
  std::lock_guard guard(lock_);
  return attention_;
}

void TtCamera::RaiseAttention(uint64_t bits) {
  std::lock_guard guard(lock_);
  attention_ |= bits;
}

int TtCamera::Blocks() const {
  std::lock_guard guard(lock_);
  return blocks_;
}

int64_t TtCamera::RecordingBytes() const {
  std::lock_guard guard(lock_);
  return recording_ ? static_cast<int64_t>(recording_->size()) : 0;
}

std::shared_ptr<const std::vector<uint8_t>> TtCamera::Recording() const {
  std::lock_guard guard(lock_);
  return recording_;
}

std::shared_ptr<const std::vector<uint8_t>> TtCamera::Download() const {
  std::lock_guard guard(lock_);
  return download_;
}

std::shared_ptr<const std::vector<uint8_t>> TtCamera::Download(int head) const {
  std::lock_guard guard(lock_);
  const auto own = headDownloads_.find(head);
  return own != headDownloads_.end() ? own->second : download_;
}

uint32_t TtCamera::Recorder(int head) const {
  return standin::RecorderNumber(cameraId, headKinds.empty() ? 0 : head);
}

int64_t TtCamera::DownloadFrames() const {
  std::lock_guard guard(lock_);
  return downloadFrames_;
}

std::vector<FrameRange> TtCamera::RecordedRanges() const {
  std::lock_guard guard(lock_);
  return recordedRanges_;
}

std::vector<FrameRange> TtCamera::SaveRanges() const {
  std::lock_guard guard(lock_);
  return saveRanges_;
}

void TtCamera::TakeRecordingLocked(std::shared_ptr<const std::vector<uint8_t>> recording,
                                   std::vector<FrameRange> ranges, uint32_t frameBytes) {
  recording_ = std::move(recording);
  headRecordings_.clear();
  headDownloads_.clear();
  recordedRanges_ = std::move(ranges);
  saveRanges_ = recordedRanges_;
  frameBytes_ = frameBytes;
  download_ = recording_;
  downloadFrames_ = 0;
  for (const FrameRange& r : recordedRanges_) downloadFrames_ += RangeFrames(r);
  blocks_ = static_cast<int>(recordedRanges_.size());
  SetEveryHeadLocked("P_BLKCNTSTS", {std::to_string(blocks_)});
  rows_["L_BDP_TTLSIZ"].values = {std::to_string(download_ ? download_->size() : 0)};
  // Each head records with its own recording shutter and rotation.
  for (const auto& [recName, playName] : {std::pair{"R_SHUTTER", "P_SHUTTER"}, std::pair{"R_ROTATION", "P_ROTATION"}}) {
    const auto rec = rows_.find(recName), play = rows_.find(playName);
    if (rec == rows_.end() || play == rows_.end()) continue;
    play->second.values = rec->second.values;
    play->second.numeric = rec->second.numeric;
    for (auto& [head, table] : headRows_) {
      const auto own = table.find(recName);
      TtCommandRow& played = RowLocked(play->second, head);
      played.values = own != table.end() ? own->second.values : rec->second.values;
      played.numeric = own != table.end() ? own->second.numeric : rec->second.numeric;
    }
  }
}

bool TtCamera::SetSaveRangeLocked(const std::vector<std::string>& params) {
  int block = 0;
  long first = 0, last = 0;
  char rest = 0;
  // The three numbers as separate pieces or as one text.
  std::string text;
  for (const std::string& p : params) text += (text.empty() ? "" : " ") + p;
  if (std::sscanf(text.c_str(), "%d %ld %ld %c", &block, &first, &last, &rest) != 3) return false;
  if (!recording_) return true;  // nothing to save: the range is only kept
  // The camera saves only frames it holds: a range is clamped into the block's recorded range.
  // A block the recording does not have is left as it is.
  std::vector<FrameRange> save = saveRanges_;
  for (size_t b = 0; b < save.size(); ++b)
    if (block == -1 || static_cast<size_t>(block) == b)
      save[b] = ClampToRecorded({static_cast<int32_t>(first), static_cast<int32_t>(last)}, recordedRanges_[b]);
  std::shared_ptr<const std::vector<uint8_t>> cut = recording_;
  int64_t frames = 0;
  for (const FrameRange& r : save) frames += RangeFrames(r);
  if (save != recordedRanges_) {
    cut = CutToSaveRanges(*recording_, recordedRanges_, save, frameBytes_);
    if (!cut) return false;
  }
  // Every head's recording is cut alike.
  std::map<int, std::shared_ptr<const std::vector<uint8_t>>> headCuts = headRecordings_;
  if (save != recordedRanges_)
    for (auto& [head, recorded] : headCuts)
      if (!(recorded = CutToSaveRanges(*recorded, recordedRanges_, save, frameBytes_))) return false;
  saveRanges_ = std::move(save);
  download_ = std::move(cut);
  headDownloads_ = std::move(headCuts);
  downloadFrames_ = frames;
  rows_["L_BDP_TTLSIZ"].values = {std::to_string(download_->size())};
  return true;
}

void TtCamera::Record(int frames) {
  std::lock_guard guard(lock_);
  RecordLocked(frames);
}

void TtCamera::RecordWk(const WkRecordingOptions& options) {
  auto wk = std::make_shared<WkRecording>(BuildWkRecording(options));
  std::lock_guard guard(lock_);
  int frames = 0;
  for (int n : options.blockFrames) frames += n;
  recordedFrames = frames;
  TakeRecordingLocked(std::shared_ptr<const std::vector<uint8_t>>(wk, &wk->file), wk->ranges, wk->frameBytes);
  wk_ = std::move(wk);
  // The recording's mode and, for event recordings, the first frames of its marked blocks.
  if (auto method = rows_.find("P_RECMETHOD"); method != rows_.end() && !method->second.values.empty())
    SetEveryHeadLocked("P_RECMETHOD", {WkRecordMethodText(options.recordType)});
  if (auto events = rows_.find("P_EVTFRM"); events != rows_.end() && !events->second.values.empty()) {
    std::string list;
    for (int b : options.eventBlocks) list += (list.empty() ? "" : " ") + std::to_string(WkRecording::FirstFrame(b));
    SetEveryHeadLocked("P_EVTFRM", {list});
  }
  RaiseAttentionLocked(0x4 | 0x8 | 0x20 | 0x1);
}

void TtCamera::RecordBuilt(std::shared_ptr<const WkRecording> wk) {
  std::lock_guard guard(lock_);
  recordedFrames = static_cast<int>(wk->FrameCount());
  TakeRecordingLocked(std::shared_ptr<const std::vector<uint8_t>>(wk, &wk->file), wk->ranges, wk->frameBytes);
  wk_ = std::move(wk);
  RaiseAttentionLocked(0x4 | 0x8 | 0x20 | 0x1);
}

std::shared_ptr<const WkRecording> TtCamera::WkRecordingData() const {
  std::lock_guard guard(lock_);
  return wk_;
}

void TtCamera::RecordLocked(int frames) {
  wk_.reset();
  recordedFrames = frames;
  const RecordingBuilder build = recordingBuilder ? recordingBuilder : BuildRecording;
  // Each head records its own picture; the camera's recording is its first head's.
  std::map<int, std::shared_ptr<const std::vector<uint8_t>>> heads;
  if (frames > 0)
    for (const auto& [head, kind] : headKinds)
      heads[head] = std::make_shared<const std::vector<uint8_t>>(
          build(deviceType, frames, frameWidth, frameHeight, frameBits, RecordedBy{Recorder(head), kind}));
  const int first = attentionHeads.empty() ? 0 : attentionHeads.front();
  std::shared_ptr<const std::vector<uint8_t>> recording;
  if (frames > 0)
    recording = heads.count(first) ? heads[first]
                                   : std::make_shared<const std::vector<uint8_t>>(build(
                                         deviceType, frames, frameWidth, frameHeight, frameBits, RecordedBy{Recorder(0), 0}));
  TakeRecordingLocked(recording, {{0, frames - 1}}, 0);
  headRecordings_ = heads;
  headDownloads_ = std::move(heads);
  RaiseAttentionLocked(0x4 | 0x8 | 0x20 | 0x1);
}

void TtCamera::SetMode(const std::string& mode) {
  // Called with the lock held.
  rows_["L_MODE"].values = {mode};
  // In the camera's word and in the entry of every head: a server that polls the list of
  // attentions learns the new mode as one that polls the word.
  RaiseAttentionLocked(mode == "ARM" ? 0x1 | 0x2 : 0x1);
}

std::string TtCamera::Reply(const TtCommandRow& row, char type, int32_t seq,
                            const std::vector<std::string>& params) {
  std::string body = std::string("'") + row.category + "' '" + type + "' " + std::to_string(seq) +
                     " 5 \"" + row.name + "\" " + std::to_string(row.number);
  for (const std::string& p : params) body += " " + p;
  return WithLength(body + "\r");
}

std::vector<std::pair<std::string, bool>> TtCamera::InquiryReply(
    TtCommandRow& row, const std::vector<std::string>& args) {
  std::vector<std::pair<std::string, bool>> out;
  const int index = args.empty() ? 0 : std::atoi(args[0].c_str());
  auto text = [&](const std::string& t) { out.emplace_back(t, false); };
  auto number = [&](const std::string& t) { out.emplace_back(t, true); };
  if (row.name == "L_ATTENTION") {
    char flags[20];
    std::snprintf(flags, sizeof flags, "%016llX", static_cast<unsigned long long>(attention_));
    attention_ = 0;  // read and cleared
    text(flags);
    number("0");
    number("0");
    text("24/01/02 03:04:05.000000");
    text(rows_["L_MODE"].values.at(0));
  } else if (row.name == "R_NFSZ") {
    number(std::to_string(sizeof kFrameSizes / sizeof kFrameSizes[0]));
  } else if (row.name == "R_IFSZ") {
    if (index < 0 || index >= static_cast<int>(sizeof kFrameSizes / sizeof kFrameSizes[0])) {
      out.clear();
      return out;
    }
    std::istringstream in(kFrameSizes[index]);
    std::string piece;
    while (in >> piece) text(piece);
  } else if (row.name == "R_CFSZ" || row.name == "P_CFSZ") {
    std::istringstream in(kFrameSizes[currentSize_]);
    std::string idx, rate, first, second, w, h, w2, h2;
    in >> idx >> rate >> first >> second >> w >> h >> w2 >> h2;
    // Field 8 is the bytes a recorded frame takes: those of the recording in memory, or those its
    // frames take at the camera's frame size before it recorded.
    const int64_t stored = frameBytes_ != 0 ? frameBytes_
                                           : static_cast<int64_t>(frameWidth) * frameHeight * std::max(1, frameBits / 8);
    for (const std::string& p : {idx, std::string("0"), rate, second, w, h, w2, h2, std::to_string(stored),
                                 std::string("0"), std::string("0"), std::string("0"), std::string("0"),
                                 std::string("0")})
      text(p);
  } else if (row.name == "P_BLOCK_INFO" || row.name == "P_BLOCK_INFO_NS" || row.name == "P_RTIME2" ||
             row.name == "P_RTIME3") {
    const bool ns = row.name == "P_BLOCK_INFO_NS" || row.name == "P_RTIME3";
    // The block's time as the camera gives it: yymmddhhmmss, milliseconds, sub-milliseconds (and
    // nanoseconds in the _NS forms); then its recorded range, its play range (the recorded one)
    // and its save range.
    std::string time = kRecordingTime;
    time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
    std::vector<std::string> pieces = {std::to_string(index), kRecordingDate + time, "000", "000"};
    if (ns) pieces.push_back("000");
    const bool held = index >= 0 && static_cast<size_t>(index) < recordedRanges_.size();
    const FrameRange recorded = held ? recordedRanges_[size_t(index)] : FrameRange{0, recordedFrames - 1};
    const FrameRange save = held ? saveRanges_[size_t(index)] : recorded;
    for (int32_t v : {recorded.first, recorded.second, recorded.first, recorded.second, save.first, save.second})
      pieces.push_back(std::to_string(v));
    pieces.push_back(index < blocks_ ? "COMP" : "NONE");
    for (const std::string& p : pieces) text(p);
  } else if (row.name == "P_SAVEFRMRANGE" && !args.empty() && index >= 0 &&
             static_cast<size_t>(index) < saveRanges_.size()) {
    // The save range of the block asked for.
    for (int32_t v : {index, saveRanges_[size_t(index)].first, saveRanges_[size_t(index)].second})
      text(std::to_string(v));
  } else if (row.name == "L_MCH_ATTENTIONS") {
    if (invalidAttentionList) {
      text("1 12-3 0 0");  // a number the list reader refuses
    } else {
      // One text: the heads' entries separated by commas.
      std::string list;
      for (int head : attentionHeads) {
        char entry[160];
        std::snprintf(entry, sizeof entry, "%d \"%016llX\" 0 0 \"24/01/02 03:04:05.000000\" \"%s\"", head,
                      static_cast<unsigned long long>(headAttention_[head]), rows_["L_MODE"].values.at(0).c_str());
        headAttention_[head] = 0;  // read and cleared
        list += (list.empty() ? "" : ",") + std::string(entry);
      }
      if (attentionHeads.size() > 1) ++multiHeadLists_;
      text(list);
    }
  } else if (row.name == "P_TMSDAT") {
    text(args.size() > 0 ? args[0] : "0");
    text(args.size() > 1 ? args[1] : "0");
    text(args.size() > 2 ? args[2] : "0");
    if (deviceType.rfind("qv", 0) == 0 || deviceType == "DA2_" || wk_) {
      if (malformedStamps) {
        text("XYZ");
        text("12");
      } else {
        const auto bytes = TimeStampBytes(args.size() > 1 ? std::atoi(args[1].c_str()) : 0,
                                          args.size() > 2 ? std::atol(args[2].c_str()) : 0);
        for (size_t i = 0; i < bytes.size(); i += 2) {
          char group[8];
          std::snprintf(group, sizeof group, "%02X%02X", bytes[i], bytes[i + 1]);
          text(group);
        }
      }
    } else {
      text(std::string(64, '0'));
    }
  } else {
    for (size_t i = 0; i < row.values.size(); ++i) out.emplace_back(row.values[i], row.numeric[i]);
  }
  return out;
}

std::vector<uint8_t> TimeStampBytes(int block, long frame) {
  std::vector<uint8_t> bytes(32);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(block * 31 + frame * 7 + static_cast<long>(i) * 13);
  return bytes;
}

void TtCamera::RaiseFrameSizeChangeLocked() {
  // A camera that took a new frame rate and size (standard or custom) tells so in its attention
  // word and in the entry of each head it lists, whichever of the two the server polls.
  attention_ |= kFrameSizeChangeAttention;
  for (int head : attentionHeads) headAttention_[head] |= kFrameSizeChangeAttention;
}

void TtCamera::RunBlackBalanceLocked() {
  rows_["G_BB"].values = {"VALID"};
  attention_ |= kBlackBalanceAttention;
  for (int head : attentionHeads) headAttention_[head] |= kBlackBalanceAttention;
}

void TtCamera::RaiseAttentionLocked(uint64_t bits) {
  attention_ |= bits;
  for (int head : attentionHeads) headAttention_[head] |= bits;
}

void TtCamera::RaiseHeadAttention(int head, uint64_t bits) {
  std::lock_guard guard(lock_);
  headAttention_[head] |= bits;
}

void TtCamera::LeaveUnanswered(const std::string& name) {
  std::lock_guard guard(lock_);
  unanswered_ = name;
}

void TtCamera::HoldReplies(const std::string& name) {
  {
    std::lock_guard guard(lock_);
    held_ = name;
  }
  heldWake_.notify_all();
}

void TtCamera::AnswerWithError(const std::string& name) {
  std::lock_guard guard(lock_);
  errorReplyName_ = name;
}

std::vector<TtCamera::SetRequest> TtCamera::Sets() const {
  std::lock_guard guard(lock_);
  return sets_;
}

void TtCamera::ClearSets() {
  std::lock_guard guard(lock_);
  sets_.clear();
}

int TtCamera::ErrorReplies() const {
  std::lock_guard guard(lock_);
  return errorReplies_;
}

std::string TtCamera::Answer(const std::string& command, bool refuse) {
  const std::vector<std::string> t = Tokens(command);
  if (t.size() < 7) return WithLength("'E' 99 \"ERROR\" \"" + Escaped(command) + "\"");
  std::unique_lock guard(lock_);
  if (!held_.empty() && t[5] == held_)
    heldWake_.wait_for(guard, kLongestHold, [&] { return held_.empty() || held_ != t[5]; });
  if (!unanswered_.empty() && t[5] == unanswered_) return {};
  // An error reply carries the failed command's whole text, its length token included: the
  // server reads it back as a command to learn which request failed.
  const std::string errorReply = WithLength("'E' 99 \"ERROR\" \"" + Escaped(command) + "\"");
  auto it = rows_.find(t[5]);
  // A text that skips the length token, and unknown commands, are error replies.
  if (it == rows_.end()) return errorReply;
  if (!errorReplyName_.empty() && t[5] == errorReplyName_) {
    ++errorReplies_;
    return errorReply;
  }
  TtCommandRow& row = RowLocked(it->second, SelectedHeadLocked());
  const char type = t[2].empty() ? ' ' : t[2][0];
  const int32_t seq = std::atoi(t[3].c_str());
  const std::vector<std::string> params(t.begin() + 7, t.end());
  if (type == 'S' || type == 'X') {
    if (sets_.size() >= kKeptSets) sets_.erase(sets_.begin());
    sets_.push_back({SelectedHeadLocked(), row.name, params});
  }
  if (relay) {
    std::vector<std::string> pieces;
    if (relay(row.name, type, params, pieces)) return Reply(row, type, seq, pieces);
  }
  if (std::vector<std::string> pieces; AnswerUsbLocked(row, type, params, pieces)) return Reply(row, type, seq, pieces);
  if (type == 'S' || type == 'X') {
    if (refuse || !row.set) return Reply(row, type, seq, {"3", "\"refused\""});
    if ((row.name == "L_MODE" && !params.empty() && params[0] == "READY") || row.name == "L_STOP") {
      ++stops_;
      if (usbSaving_) {
        usbStop_ = true;  // the save on the drive ends too
        usbWake_.notify_all();
      }
    }
    if (row.name == "L_MODE" && !params.empty()) {
      SetMode(params[0]);
      if (params[0] == "REC") {
        RecordLocked(triggerFrames.load());  // the recording is made at once; the camera is ready again
        rows_["L_MODE"].values = {"READY"};
      }
    } else if (row.name == "R_CFSZ" && !params.empty()) {
      const int index = std::atoi(params[0].c_str());
      if (index < 0 || index >= static_cast<int>(sizeof kFrameSizes / sizeof kFrameSizes[0]))
        return Reply(row, type, seq, {"2", "\"no such size\""});
      currentSize_ = index;
      RaiseFrameSizeChangeLocked();
    } else if (row.name == "L_LOCK" && !params.empty()) {
      // The lock commands change the lock state the camera answers: the keypad (ZIVE) and the
      // PC lock apart or together (BOTH), NONE when neither holds.
      const std::string now = row.values.empty() ? std::string("NONE") : row.values[0];
      bool keypad = now == "ZIVE" || now == "BOTH", pc = now == "PC" || now == "BOTH";
      if (params[0] == "JPLK") keypad = true;
      else if (params[0] == "JPULK") keypad = false;
      else if (params[0] == "PCULK") pc = false;
      else return Reply(row, type, seq, {"2", "\"no such lock command\""});
      row.values.assign(1, keypad && pc ? "BOTH" : keypad ? "ZIVE" : pc ? "PC" : "NONE");
      row.numeric.assign(1, false);
    } else if (row.name == "P_SAVEFRMRANGE") {
      if (!SetSaveRangeLocked(params)) return Reply(row, type, seq, {"2", "\"no such range\""});
      for (size_t i = 0; i < params.size() && i < row.values.size(); ++i) row.values[i] = params[i];
      RaiseAttentionLocked(kBlockStatusAttention);
    } else if (row.name == "R_ROTATION" || row.name == "P_ROTATION") {
      std::vector<std::string> rotation;
      if (!RotationOf(params, rotation)) return Reply(row, type, seq, {"2", "\"no such rotation\""});
      row.values = rotation;
      row.numeric.assign(rotation.size(), false);
    } else if (row.name == "G_ETHCFG" && !params.empty()) {
      // The network setting is written without the MAC address, which stays the camera's own:
      // the answer is the MAC, then the words taken (address/mask and gateway), as one text.
      const std::string current = row.values.empty() ? std::string() : row.values[0];
      std::string text = current.substr(0, current.find(' '));
      for (const std::string& p : params) text += " " + p;
      row.values.assign(1, text);
      row.numeric.assign(1, false);
    } else {
      for (size_t i = 0; i < params.size() && i < row.values.size(); ++i) row.values[i] = params[i];
      if (row.name == "R_IFSZC") RaiseFrameSizeChangeLocked();
      if (row.name == "G_BB") RunBlackBalanceLocked();
      if (row.name == "G_CURSEG_R") RaiseAttentionLocked(kRecordSegmentAttention);
      if (row.name == "G_CURSEG_P") RaiseAttentionLocked(kPlaySegmentAttention);
      if (row.name == "G_SEGCNT") RaiseAttentionLocked(kSegmentCountAttention);
      if (row.name == "R_WB" && !params.empty() && params[0] == "SET") RaiseAttentionLocked(kWhiteBalanceAttention);
      if (row.name == "G_LOWLIGHT" || row.name == "R_LOWLIGHT" || row.name == "G_LLSW")
        RaiseAttentionLocked(kLowLightAttention);
      if (row.name == "G_SYNCMODE") RaiseAttentionLocked(kSyncModeAttention);
      if (row.name == "L_UPDTDRV") RaiseAttentionLocked(kDriverUpdateAttention);
      if (row.name == "R_RESET") RaiseAttentionLocked(kResetAttention);
    }
    return Reply(row, type, seq, {"0", "\"OK\""});
  }
  if (type == 'I') {
    if (refuse || !row.inquiry) return Reply(row, 'I', seq, {"\"@ERR\"", "3", "\"refused\""});
    std::vector<std::string> pieces;
    for (const auto& [value, numeric] : InquiryReply(row, params))
      pieces.push_back(numeric && !value.empty() ? value : "\"" + Escaped(value) + "\"");
    if (pieces.empty()) return Reply(row, 'I', seq, {"\"@ERR\"", "2", "\"no such index\""});
    return Reply(row, 'I', seq, pieces);
  }
  return WithLength("'E' 98 \"ERROR\" \"" + Escaped(command) + "\"");
}

// ---- the USB drive ----

namespace {

std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

}  // namespace

TtCamera::~TtCamera() { StopUsbSave(); }

void TtCamera::SetUsbDrive(const UsbDrive& drive) {
  std::lock_guard guard(lock_);
  usb_ = drive;
}

UsbDrive TtCamera::GetUsbDrive() const {
  std::lock_guard guard(lock_);
  return usb_;
}

bool TtCamera::UsbSaving() const {
  std::lock_guard guard(lock_);
  return usbSaving_;
}

int TtCamera::UsbSavesFinished() const {
  std::lock_guard guard(lock_);
  return usbFinished_;
}

void TtCamera::StopUsbSave() {
  {
    std::lock_guard guard(lock_);
    if (usbSaving_) usbStop_ = true;
    usbWake_.notify_all();
  }
  if (usbSaver_.joinable()) usbSaver_.join();
}

void TtCamera::HoldUsbSave(long frames) {
  std::lock_guard guard(lock_);
  usbHoldAt_ = frames;
  usbWake_.notify_all();
}

bool TtCamera::UsbSaveHeld() const {
  std::lock_guard guard(lock_);
  return usbHeld_;
}

int64_t TtCamera::UsbFreeBytesLocked() const {
  namespace fs = std::filesystem;
  int64_t used = 0;
  std::error_code ec;
  for (fs::directory_iterator it(usb_.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const uintmax_t size = it->is_regular_file(ec) ? it->file_size(ec) : 0;
    if (!ec) used += static_cast<int64_t>(size);
  }
  return std::max<int64_t>(0, usb_.capacityBytes - used);
}

std::shared_ptr<const std::vector<uint8_t>> TtCamera::HeadDataLocked(
    const std::map<int, std::shared_ptr<const std::vector<uint8_t>>>& byHead,
    const std::shared_ptr<const std::vector<uint8_t>>& camera) const {
  const auto own = byHead.find(SelectedHeadLocked());
  return own != byHead.end() ? own->second : camera;
}

int64_t TtCamera::BytesPerFrameLocked() const {
  const std::shared_ptr<const std::vector<uint8_t>> recording = HeadDataLocked(headRecordings_, recording_);
  if (recording && recordedFrames > 0)
    return std::max<int64_t>(1, (static_cast<int64_t>(recording->size()) + recordedFrames - 1) / recordedFrames);
  return std::max<int64_t>(1, static_cast<int64_t>(frameWidth) * frameHeight * std::max(1, frameBits / 8));
}

void TtCamera::SetDownloadFramesLocked(long remaining, long total) {
  rows_["L_DLFRM"].values = {std::to_string(remaining) + " " + std::to_string(total)};
  rows_["L_DLFRM"].numeric = {false};
  RaiseAttentionLocked(kDownloadFrameAttention);
}

bool TtCamera::AnswerUsbLocked(const TtCommandRow& row, char type, const std::vector<std::string>&,
                               std::vector<std::string>& reply) {
  const bool detected = !usb_.folder.empty() && usb_.state != UsbDriveState::NotDetected;
  // The camera's codes; the server adds 100 (114 in use, 115 no drive, 116 too small).
  const std::vector<std::string> missing = {"15", Quoted("no drive detected")};
  const std::vector<std::string> inUse = {"14", Quoted("the drive is in use")};
  if (row.name == "L_DLFREE" && type == 'I') {
    if (!detected) reply = {Quoted("@ERR"), missing[0], missing[1]};
    else if (usb_.state == UsbDriveState::InUse) reply = {Quoted("@ERR"), inUse[0], inUse[1]};
    else {
      const int64_t free = UsbFreeBytesLocked();
      reply = {Quoted(std::to_string(free) + " " + std::to_string(free / BytesPerFrameLocked()))};
    }
    return true;
  }
  if (type != 'S' && type != 'X') return false;
  if (row.name == "L_UPDTDRV") {
    RaiseAttentionLocked(kDriveInfoAttention);
    reply = {"0", Quoted("OK")};
    return true;
  }
  if (row.name != "L_DOWNLOAD") return false;
  if (!detected) reply = missing;
  else if (usb_.state == UsbDriveState::InUse || usbSaving_) reply = inUse;
  else if (!recording_ || recordedFrames <= 0) reply = {"2", Quoted("no recording")};
  else if (downloadFrames_ <= 0) reply = {"2", Quoted("no frames in the save range")};
  // The head the command connection reaches saves its own recording.
  const std::shared_ptr<const std::vector<uint8_t>> data = HeadDataLocked(headDownloads_, download_);
  if (reply.empty() && UsbFreeBytesLocked() < static_cast<int64_t>(data->size())) reply = {"16", Quoted("the drive is full")};
  if (!reply.empty()) return true;
  // The save ranges of the recording go onto the drive under a name of the camera's own.
  std::string type4 = deviceType;
  type4.erase(std::remove(type4.begin(), type4.end(), ' '), type4.end());
  std::string name;
  for (int n = 1;; ++n) {
    char text[64];
    std::snprintf(text, sizeof text, "%s_%03d.pkv", type4.c_str(), n);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(usb_.folder) / text, ec)) {
      name = text;
      break;
    }
  }
  rows_["L_SAVEFILE"].values = {name};
  rows_["L_SAVEFILE"].numeric = {false};
  const long frames = static_cast<long>(downloadFrames_);
  SetDownloadFramesLocked(frames, frames);
  if (usbSaver_.joinable()) usbSaver_.join();  // the last save has ended: it only returns
  usbSaving_ = true;
  usbStop_ = false;
  usbSaver_ = std::thread(&TtCamera::UsbSaveLoop, this, data,
                          (std::filesystem::path(usb_.folder) / name).string(), static_cast<int>(frames));
  reply = {"0", Quoted("OK")};
  return true;
}

void TtCamera::UsbSaveLoop(std::shared_ptr<const std::vector<uint8_t>> data, std::string path, int frames) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  size_t written = 0;
  long saved = 0;
  bool stopped = false;
  bool holdSpent = false;
  std::unique_lock guard(lock_);
  while (saved < frames) {
    // A hold is waited for once in a save, at most kLongestHold.
    const auto heldHere = [&] { return usbHoldAt_ >= 0 && saved >= usbHoldAt_; };
    if (!holdSpent && heldHere()) {
      usbHeld_ = true;
      holdSpent = !usbWake_.wait_for(guard, kLongestHold, [&] { return usbStop_ || !heldHere(); });
      usbHeld_ = false;
      if (usbStop_) {
        stopped = true;
        break;
      }
    }
    const auto step = std::chrono::milliseconds(std::max(1, usb_.stepMs));
    if (usbWake_.wait_for(guard, step, [this] { return usbStop_; })) {
      stopped = true;
      break;
    }
    long next = saved + std::max(1, usb_.framesPerStep);
    if (!holdSpent && usbHoldAt_ > saved) next = std::min(next, usbHoldAt_);  // the hold's frame is not passed over
    saved = std::min<long>(frames, next);
    const size_t upTo = static_cast<size_t>(static_cast<uint64_t>(data->size()) * saved / frames);
    guard.unlock();
    out.write(reinterpret_cast<const char*>(data->data()) + written, static_cast<std::streamsize>(upTo - written));
    written = upTo;
    if (saved == frames) out.close();
    else out.flush();
    guard.lock();
    SetDownloadFramesLocked(frames - saved, frames);
  }
  if (stopped) {
    // A stopped save ends where it was: what it wrote stays on the drive under the file's name,
    // cut short (the camera removes nothing of it).
    guard.unlock();
    out.close();
    guard.lock();
    SetDownloadFramesLocked(-1, frames);
  } else {
    ++usbFinished_;
  }
  usbSaving_ = false;
  usbStop_ = false;
}

}  // namespace v6cam
