#include "testpeers/v3cam/TtCamera.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace v3cam {

namespace {

// Rows of comma-separated cells: double quotes group and are not kept, line feeds end rows.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"')
        quoted = !quoted;
      else if (c == ',' && !quoted)
        cells.emplace_back();
      else if (c != '\r')
        cells.back() += c;
    }
    if (line.empty()) continue;
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string Cell(const std::vector<std::string>& row, std::size_t i) {
  return i < row.size() ? row[i] : std::string();
}

bool Flag(const std::vector<std::string>& row, std::size_t i) {
  return Cell(row, i).find('v') != std::string::npos;
}

// The tokens of a command text: quoted texts (either quote; a backslash takes the next byte)
// without their quotes, and words.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\r') {
      ++i;
    } else if (c == '"' || c == '\'') {
      std::string token;
      for (++i; i < text.size() && text[i] != '"' && text[i] != '\''; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        token += text[i];
      }
      ++i;
      tokens.push_back(token);
    } else {
      std::string token;
      while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\r') token += text[i++];
      tokens.push_back(token);
    }
  }
  return tokens;
}

// A decimal number with an optional sign, or "$" and hexadecimal digits.
bool IsNumber(const std::string& text) {
  const bool hex = !text.empty() && text[0] == '$';
  std::size_t i = !text.empty() && (hex || text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return false;
  }
  return true;
}

// A text between double quotes; quotes inside are escaped, line ends dropped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == '"' || c == '\'') out += '\\';
    if (c == '\\') continue;
    out += c;
  }
  return out + "\"";
}

// A text between double quotes that keeps its line ends (the debug console's output): quotes
// inside are escaped; a backslash cannot be carried and is dropped.
std::string QuotedLines(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '\r') continue;
    if (c == '"' || c == '\'') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Number(int v) { return std::to_string(v); }

std::string WithLength(const std::string& text) { return std::to_string(text.size()) + " " + text; }

// A name echoed in an error reply: no quotes or line ends.
std::string Clean(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '"' && c != '\'' && c != '\\' && c != '\n' && c != '\r') out += c;
  return out;
}

// An error reply: the code, the command's name and, after one filler byte, the failed command's
// line whole (its length, letters, sequence, name and parameters), as the reader takes it.
std::string ErrorReply(int code, const std::string& name, const std::string& command) {
  std::string line = command;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return WithLength("'E' " + Number(code) + " \"" + Clean(name) + "\" 0 " + line + "\n");
}

}  // namespace

TtCamera::TtCamera(std::string deviceType)
    : deviceType_(std::move(deviceType)),
      frameSizes_{{0, 1000, "1000", "1024x1024", 1024, 1024}, {1, 1000, "1000", "1024x512", 1024, 512},
                  {2, 1000, "1000", "512x512", 512, 512},     {3, 2000, "2000", "1024x512", 1024, 512},
                  {4, 2000, "2000", "512x512", 512, 512},     {5, 2000, "2000", "512x256", 512, 256},
                  {6, 5000, "5000", "512x256", 512, 256},     {7, 5000, "5000", "256x128", 256, 128}},
      blocks_{{0, 0, 99, 0, 99, "2024/01/02", "03:04:05", "COMP"},
              {1, 200, 299, 200, 299, "2024/01/02", "03:05:06", "COMP"}} {}

bool TtCamera::Load(const std::string& folder) {
  bool ok = false;
  const auto commandRows = ReadCsv(folder + "/ttcmd.csv", ok);
  if (!ok) {
    error_ = folder + "/ttcmd.csv cannot be read";
    return false;
  }
  const auto parameterRows = ReadCsv(folder + "/ttprm.csv", ok);
  if (!ok) {
    error_ = folder + "/ttprm.csv cannot be read";
    return false;
  }
  std::map<std::string, Command> commands;
  for (const auto& row : commandRows) {
    Command c;
    c.name = Cell(row, 1);
    c.category = Cell(row, 2).empty() ? ' ' : Cell(row, 2)[0];
    c.code = std::atoi(Cell(row, 3).c_str());
    c.setting = Flag(row, 5);
    c.execution = Flag(row, 6);
    c.notification = Flag(row, 7);
    c.inquiry = Flag(row, 8);
    commands[c.name] = c;
  }
  for (const auto& row : parameterRows) {
    const auto it = commands.find(Cell(row, 1));
    if (it == commands.end()) {
      error_ = "ttprm.csv names the command " + Cell(row, 1) + " that ttcmd.csv lacks";
      return false;
    }
    Command& c = it->second;
    const std::string slotCell = Cell(row, 8);
    int slot = -1;
    if (slotCell.size() >= 3 && slotCell[0] == 'r') {
      slot = std::atoi(slotCell.c_str() + 1);
      if (slot < 0 || slot > 64) slot = -1;
    }
    if (slot >= 0) {
      if (c.reply.size() <= static_cast<std::size_t>(slot)) c.reply.resize(slot + 1);
      c.reply[slot].number = slotCell.back() == 'N';
      c.reply[slot].value = Cell(row, 15);
    }
    if (Flag(row, 2) || Flag(row, 3)) c.setSlots.push_back(slot);
  }
  commands["G_DEVTYP"].reply = {{false, deviceType_}};
  commands["P_SEGCNTSTS"].reply = {{true, Number(static_cast<int>(blocks_.size()))}};
  commands["P_SEGCNT"].reply = {{true, Number(static_cast<int>(blocks_.size()))}};
  // The image intensifier's status record: 50 comma-separated figures over the reply's two
  // texts (fields 0 to 24 and 25 to 49), the operating figures among them at their places.
  if (auto ii = commands.find("L_IISTATUS2"); ii != commands.end() && ii->second.reply.size() >= 2) {
    std::vector<std::string> fields(50, "0");
    for (const auto& [index, value] : IiStatusFigures()) fields[index] = value;
    std::string first, second;
    for (size_t i = 0; i < fields.size(); ++i) (i < 25 ? first : second) += (i % 25 ? "," : "") + fields[i];
    ii->second.reply[0] = {false, first};
    ii->second.reply[1] = {false, second};
  }
  std::lock_guard guard(lock_);
  commands_ = std::move(commands);
  return true;
}

bool TtCamera::Loaded() const {
  std::lock_guard guard(lock_);
  return !commands_.empty();
}

std::vector<std::string> TtCamera::Values(const std::string& name) const {
  std::lock_guard guard(lock_);
  std::vector<std::string> values;
  const auto it = commands_.find(name);
  if (it != commands_.end())
    for (const Slot& s : it->second.reply) values.push_back(s.value);
  return values;
}

TtCamera::FrameSize TtCamera::CurrentFrameSize() const {
  std::lock_guard guard(lock_);
  return frameSizes_.at(static_cast<std::size_t>(currentSize_));
}

std::string TtCamera::Reply(const Command& c, char type, const std::string& sequence,
                            const std::vector<std::string>& pieces) const {
  std::string text = std::string("'") + c.category + "' '" + type + "' " + sequence + " 5 \"" + c.name +
                     "\" " + Number(c.code);
  for (const std::string& p : pieces) text += " " + p;
  return WithLength(text + "\n");
}

std::vector<std::string> TtCamera::FrameSizePieces(int index) const {
  const FrameSize& f = frameSizes_.at(static_cast<std::size_t>(index));
  // index, rate, the two texts, the size, the largest size, memory frames, and six numbers
  // the control keeps.
  return {Number(f.index), Number(f.rate), Quoted(f.rateText), Quoted(f.sizeText), Number(f.width),
          Number(f.height), "1024", "1024", "8192", "0", "0", "0", "0", "0"};
}

std::vector<std::string> TtCamera::InquiryPieces(const Command& c, const std::vector<std::string>& args) {
  const int index = args.empty() ? -1 : std::atoi(args[0].c_str());
  const int count = static_cast<int>(frameSizes_.size());
  if (c.name == "R_NFSZ") return {Number(count)};
  if (c.name == "R_IFSZ") {
    if (index < 0 || index >= count) return {};
    const FrameSize& f = frameSizes_[static_cast<std::size_t>(index)];
    return {Number(f.index), Number(f.rate), Quoted(f.rateText), Quoted(f.sizeText), Number(f.width),
            Number(f.height), "0", "0"};
  }
  if (c.name == "R_CFSZ") return FrameSizePieces(currentSize_);
  if (c.name == "P_CFSZ") return FrameSizePieces(playbackSize_);
  // The play range is a block's, as its record reports it: the asked block's, or the play
  // block's. Only a camera with nothing recorded answers the table's range.
  if (c.name == "P_PLAYFRMRANGE" && !blocks_.empty()) {
    const Block* b = index >= 0 ? FindBlock(index) : PlayBlock();
    if (b == nullptr) return {};
    return {Number(b->number), Number(b->playStart), Number(b->playEnd)};
  }
  if (c.name == "P_SEGMENT_INFO" || c.name == "P_RTIME2") {
    const int number = index >= 0 ? index : selectedBlock_;
    if (number < 0 || number >= static_cast<int>(blocks_.size())) return {};
    const Block& b = blocks_[static_cast<std::size_t>(number)];
    std::vector<std::string> pieces = {Number(b.number), Quoted(b.date), Quoted(b.time), Quoted("000")};
    if (c.name == "P_RTIME2") return pieces;
    for (int v : {b.recordedStart, b.recordedEnd, b.playStart, b.playEnd}) pieces.push_back(Number(v));
    pieces.push_back(Quoted(b.state));
    return pieces;
  }
  std::vector<std::string> pieces;
  for (const Slot& s : c.reply)
    pieces.push_back(s.number && IsNumber(s.value) ? s.value : Quoted(s.value));
  return pieces;
}

bool TtCamera::SetSpecial(const Command& c, const std::vector<std::string>& args, std::string& failure) {
  const int count = static_cast<int>(frameSizes_.size());
  const int value = args.empty() ? -1 : std::atoi(args[0].c_str());
  if (c.name == "R_CFSZ" || c.name == "P_CFSZ") {
    if (value < 0 || value >= count) {
      failure = "2 \"no such frame size\"";
      return true;
    }
    (c.name == "R_CFSZ" ? currentSize_ : playbackSize_) = value;
    return true;
  }
  if (c.name == "P_SEGMENT_INFO") {
    selectedBlock_ = value;
    return true;
  }
  if (c.name == "P_PLAYFRMRANGE" && args.size() >= 3) {
    // Block number, first and last frame: the block's play range, which its record then
    // reports, and the block becomes the play block. The reply slots keep the values written
    // too.
    Block* block = FindBlock(value);
    if (block == nullptr) {
      failure = "2 \"no such block\"";
      return true;
    }
    block->playStart = std::atoi(args[1].c_str());
    block->playEnd = std::atoi(args[2].c_str());
    playBlock_ = value;
  } else if (c.name == "P_PLAYFRMRANGE" && !args.empty() && FindBlock(value) != nullptr) {
    playBlock_ = value;  // the block number alone chooses the play block
  }
  return false;
}

TtCamera::Block* TtCamera::FindBlock(int number) {
  const auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.number == number; });
  return it == blocks_.end() ? nullptr : &*it;
}

const TtCamera::Block* TtCamera::PlayBlock() {
  if (const Block* b = FindBlock(playBlock_)) return b;
  if (const Block* b = FindBlock(selectedBlock_)) return b;
  return blocks_.empty() ? nullptr : &blocks_.front();
}

std::string TtCamera::Answer(const std::string& command, int refusal) {
  const std::vector<std::string> t = Tokens(command);
  if (t.size() < 7) return WithLength("'E' 99 \"?\" 0 0 5 0\n");
  std::lock_guard guard(lock_);
  const std::string sequence = IsNumber(t[3]) ? t[3] : "0";
  const auto it = commands_.find(t[5]);
  if (it == commands_.end()) return ErrorReply(98, t[5], command);
  Command& c = it->second;
  const char type = t[2].empty() ? ' ' : t[2][0];
  if (refusal == kTtErrorReply)
    return ErrorReply(97, c.name, command);
  if (type != 'S' && type != 'X' && type != 'I')
    return ErrorReply(96, c.name, command);
  if (refusal == kTtErrResult) return Reply(c, type, sequence, {"\"@ERR\"", "3", "\"refused\""});
  const std::vector<std::string> args(t.begin() + 7, t.end());
  if (type == 'I') {
    if (!c.inquiry) return Reply(c, 'I', sequence, {"\"@ERR\"", "4", "\"not supported\""});
    const std::vector<std::string> pieces = InquiryPieces(c, args);
    if (pieces.empty() &&
        (c.name == "R_IFSZ" || c.name == "P_SEGMENT_INFO" || c.name == "P_RTIME2" || c.name == "P_PLAYFRMRANGE"))
      return Reply(c, 'I', sequence, {"\"@ERR\"", "2", "\"no such index\""});
    return Reply(c, 'I', sequence, pieces);
  }
  if ((type == 'S' && !c.setting) || (type == 'X' && !c.execution))
    return Reply(c, type, sequence, {"4", "\"not supported\""});
  std::string failure;
  if (SetMode(c, args)) return Reply(c, type, sequence, {"0", "\"OK\""});
  if (!SetSpecial(c, args, failure)) {
    for (std::size_t i = 0; i < args.size() && i < c.setSlots.size(); ++i) {
      const int slot = c.setSlots[i];
      if (slot >= 0 && static_cast<std::size_t>(slot) < c.reply.size()) c.reply[slot].value = args[i];
    }
  }
  if (!failure.empty()) return Reply(c, type, sequence, {failure});
  if (c.name == "L_RDBG_SEND" && type == 'S') console_ += RunConsole(args.empty() ? std::string() : args[0]);
  // A changed parameter is announced too.
  if (c.notification) notices_.push_back(NoticeOf(c, InquiryPieces(c, {})));
  // A move to another segment is announced (L_SEGCHG): the segment's recording is another.
  if (c.name == "G_CURSEG" && !c.reply.empty()) {
    EnterSegment(std::atoi(c.reply[0].value.c_str()));
    const auto change = commands_.find("L_SEGCHG");
    if (change != commands_.end()) notices_.push_back(NoticeOf(change->second, InquiryPieces(change->second, {})));
  }
  // A camera that moves to another memory segment, or divides its memory anew, reports READY
  // once its memory is ready again.
  if (c.name == "G_CURSEG" || c.name == "G_SEGCNT2") {
    const auto mode = commands_.find("L_MODE");
    if (mode != commands_.end() && !mode->second.reply.empty() && mode->second.reply[0].value == "READY")
      notices_.push_back(NoticeOf(mode->second, {"\"READY\""}));
  }
  return Reply(c, type, sequence, {"0", "\"OK\""});
}

std::vector<TtCamera::Block> TtCamera::BlocksNow() const {
  std::lock_guard guard(lock_);
  return blocks_;
}

std::uint64_t TtCamera::PlayRangeBytes() const {
  std::lock_guard guard(lock_);
  if (playbackSize_ < 0 || static_cast<std::size_t>(playbackSize_) >= frameSizes_.size()) return 0;
  const FrameSize& f = frameSizes_[static_cast<std::size_t>(playbackSize_)];
  const std::uint64_t frame = static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(f.height) * 10 / 8;
  std::uint64_t frames = 0;
  for (const Block& b : blocks_)
    if (b.playEnd >= b.playStart) frames += static_cast<std::uint64_t>(b.playEnd - b.playStart) + 1;
  return frames * frame;
}

std::string TtCamera::NoticeOf(const Command& c, const std::vector<std::string>& pieces) const {
  return Reply(c, 'N', "0", pieces);
}

bool TtCamera::SetMode(Command& c, const std::vector<std::string>& args) {
  if (c.name != "L_MODE" || args.empty() || c.reply.empty()) return false;
  const std::string word = Clean(args[0]);
  if (holdMode_) return true;
  const auto announce = [&](const std::string& mode) { notices_.push_back(NoticeOf(c, {"\"" + mode + "\""})); };
  if (word == "REC") {
    // The recording the camera serves, or one of 100 frames after the last block; then back to
    // READY.
    playBlock_ = -1;
    if (!recordedBlocks_.empty()) {
      blocks_ = recordedBlocks_;
    } else {
      const int start = blocks_.empty() ? 0 : blocks_.back().recordedEnd + 101;
      blocks_.push_back({static_cast<int>(blocks_.size()), start, start + 99, start, start + 99,
                         "2024/01/03", "04:05:06", "COMP"});
    }
    for (const char* count : {"P_SEGCNTSTS", "P_SEGCNT"}) {
      const auto it = commands_.find(count);
      if (it != commands_.end() && !it->second.reply.empty())
        it->second.reply[0].value = Number(static_cast<int>(blocks_.size()));
    }
    announce("REC");
    announce("REC_END");
    announce("READY");  // back where the recording started from
    c.reply[0].value = "READY";
  } else if (word == "PLAY") {
    announce("PLAY");
    AnnouncePlayFrames();
    announce("PLAY_END");
    announce("READY");
    c.reply[0].value = "READY";
  } else {
    c.reply[0].value = word;
    announce(word);
  }
  return true;
}

void TtCamera::AnnouncePlayFrames() {
  const auto it = commands_.find("P_CURFN");
  if (it == commands_.end() || it->second.reply.size() < 2 || blocks_.empty()) return;
  Command& c = it->second;
  const std::size_t index = selectedBlock_ >= 0 && static_cast<std::size_t>(selectedBlock_) < blocks_.size()
                                ? static_cast<std::size_t>(selectedBlock_)
                                : 0;
  const Block& block = blocks_[index];
  for (int frame : {block.playStart, (block.playStart + block.playEnd) / 2, block.playEnd}) {
    c.reply[0].value = Number(block.number);
    c.reply[1].value = Number(frame);
    notices_.push_back(NoticeOf(c, InquiryPieces(c, {})));
  }
}

std::vector<std::string> TtCamera::TakeNotices() {
  std::lock_guard guard(lock_);
  std::vector<std::string> taken;
  taken.swap(notices_);
  return taken;
}

std::string TtCamera::RunConsole(const std::string& line) const {
  const std::size_t start = line.find_first_not_of(' ');
  const std::string command = start == std::string::npos ? std::string() : line.substr(start);
  const std::string word = command.substr(0, command.find(' '));
  std::string out;
  if (word == "ver") {
    const auto version = commands_.find("G_DEVVER");
    const std::string number =
        version == commands_.end() || version->second.reply.empty() ? std::string() : version->second.reply[0].value;
    out = deviceType_ + " " + number + "\n";
  } else if (word == "mode") {
    const auto mode = commands_.find("L_MODE");
    out = (mode == commands_.end() || mode->second.reply.empty() ? std::string() : mode->second.reply[0].value) + "\n";
  } else if (word == "echo") {
    out = (command.size() > 5 ? command.substr(5) : std::string()) + "\n";
  } else if (!word.empty()) {
    out = "unknown command: " + word + "\n";
  }
  return out + "> ";
}

std::vector<std::string> TtCamera::TakeConsoleNotices(std::size_t chunk) {
  std::lock_guard guard(lock_);
  std::vector<std::string> taken;
  const auto it = commands_.find("L_RDBG_RECV");
  if (it == commands_.end()) {
    console_.clear();
    return taken;
  }
  const std::size_t piece = chunk == 0 || chunk > kConsoleChunkMax ? kConsoleChunkMax : chunk;
  for (std::size_t at = 0; at < console_.size(); at += piece)
    taken.push_back(NoticeOf(it->second, {QuotedLines(console_.substr(at, piece))}));
  console_.clear();
  return taken;
}

void TtCamera::SetValue(const std::string& name, std::size_t slot, const std::string& value) {
  std::lock_guard guard(lock_);
  const auto it = commands_.find(name);
  if (it != commands_.end() && slot < it->second.reply.size()) it->second.reply[slot].value = value;
}

void TtCamera::SetBlocks(std::vector<Block> blocks) {
  std::lock_guard guard(lock_);
  blocks_ = std::move(blocks);
  playBlock_ = -1;
  for (const char* count : {"P_SEGCNTSTS", "P_SEGCNT"}) {
    const auto it = commands_.find(count);
    if (it != commands_.end() && !it->second.reply.empty())
      it->second.reply[0].value = Number(static_cast<int>(blocks_.size()));
  }
}

void TtCamera::SetRecordedBlocks(std::vector<Block> blocks) {
  std::lock_guard guard(lock_);
  recordedBlocks_ = std::move(blocks);
}

void TtCamera::SetSegmentBlocks(std::vector<std::vector<Block>> segments) {
  std::lock_guard guard(lock_);
  segmentBlocks_ = std::move(segments);
  const auto current = commands_.find("G_CURSEG");
  EnterSegment(current == commands_.end() || current->second.reply.empty()
                   ? 1
                   : std::atoi(current->second.reply[0].value.c_str()));
}

void TtCamera::EnterSegment(int segment) {
  if (segmentBlocks_.empty()) return;
  const int last = static_cast<int>(segmentBlocks_.size());
  blocks_ = recordedBlocks_ = segmentBlocks_[static_cast<std::size_t>(std::clamp(segment, 1, last) - 1)];
  playBlock_ = -1;
  for (const char* count : {"P_SEGCNTSTS", "P_SEGCNT"}) {
    const auto it = commands_.find(count);
    if (it != commands_.end() && !it->second.reply.empty())
      it->second.reply[0].value = Number(static_cast<int>(blocks_.size()));
  }
}

void TtCamera::EnterMode(const std::string& mode) {
  std::lock_guard guard(lock_);
  const auto it = commands_.find("L_MODE");
  if (it == commands_.end() || it->second.reply.empty()) return;
  it->second.reply[0].value = mode;
  notices_.push_back(NoticeOf(it->second, {"\"" + mode + "\""}));
}

std::string TtCamera::Mode() const {
  std::lock_guard guard(lock_);
  const auto it = commands_.find("L_MODE");
  return it == commands_.end() || it->second.reply.empty() ? std::string() : it->second.reply[0].value;
}

std::string TtCamera::Notification(const std::string& name) {
  std::lock_guard guard(lock_);
  const auto it = commands_.find(name);
  if (it == commands_.end()) return {};
  return Reply(it->second, 'N', "0", InquiryPieces(it->second, {}));
}

}  // namespace v3cam
