#include "platform/board/LogicFile.h"

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/board/ktrb.h"

namespace platform::board {
namespace {

constexpr std::string_view kHeaderLine = "KTRB-PLD";
constexpr std::string_view kEndWord = "END";
constexpr size_t kCountDigitsLimit = 12;  // more digits than any count the device can hold
constexpr size_t kCheckDigits = 8;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipBlanks(std::string_view line, size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

bool IsBlankLine(std::string_view line) { return SkipBlanks(line, 0) == line.size(); }

// Appends the bytes of one line of bytes; KTRB_OK, or the code of what is wrong with it.
int32_t TakeBytes(std::string_view line, std::vector<uint8_t>& image) {
  for (size_t i = SkipBlanks(line, 0); i < line.size(); i = SkipBlanks(line, i)) {
    const int high = HexValue(line[i]);
    const int low = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
    if (high < 0 || low < 0) return KTRB_ERR_FILE_LAYOUT;
    if (image.size() >= kLogicCapacity) return KTRB_ERR_FILE_SIZE;
    image.push_back(static_cast<uint8_t>(high << 4 | low));
    i += 2;
  }
  return KTRB_OK;
}

// "END <count> <crc>": false when the line has another form.
bool ParseEndLine(std::string_view line, uint64_t& count, uint32_t& check) {
  size_t i = SkipBlanks(line, 0);
  if (line.substr(i, kEndWord.size()) != kEndWord) return false;
  i += kEndWord.size();
  const size_t countAt = SkipBlanks(line, i);
  if (countAt == i) return false;
  count = 0;
  for (i = countAt; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (i - countAt >= kCountDigitsLimit) return false;
    count = count * 10 + static_cast<uint64_t>(line[i] - '0');
  }
  if (i == countAt) return false;
  const size_t checkAt = SkipBlanks(line, i);
  if (checkAt == i || line.size() - checkAt < kCheckDigits) return false;
  check = 0;
  for (i = checkAt; i < checkAt + kCheckDigits; ++i) {
    const int v = HexValue(line[i]);
    if (v < 0) return false;
    check = check << 4 | static_cast<uint32_t>(v);
  }
  return SkipBlanks(line, i) == line.size();
}

constexpr size_t kReadPiece = 64 * 1024;

// The text of a file as ReadLogicFile reads it, without what it ignores: empty lines after the
// first are left out and a run of two blanks or more is written as a blank and the run's last
// character (so a line's closing CR stays where it was). Fed in pieces of any size.
class LogicTextCompactor {
 public:
  void Take(std::string_view piece) {
    for (const char c : piece) {
      if (c == '\n') {
        EndLine();
      } else if (IsBlank(c)) {
        ++blankRun_;
        lastBlank_ = c;
        if (blankRun_ == 1) firstBlank_ = c;
      } else {
        FlushBlanks();
        line_ += c;
        lineHasText_ = true;
      }
    }
  }
  void Finish() {
    if (lineHasText_ || first_) {
      FlushBlanks();
      text_ += line_;
    }
    line_.clear();
  }
  const std::string& Text() const { return text_; }
  // What is held, the line not yet ended included.
  size_t Size() const { return text_.size() + line_.size(); }

 private:
  void FlushBlanks() {
    if (blankRun_ == 1) line_ += firstBlank_;
    else if (blankRun_ > 1) line_ += {' ', lastBlank_};
    blankRun_ = 0;
  }
  void EndLine() {
    // The first line is the header and kept whatever it holds; a later one of blanks only is
    // an empty line.
    if (first_ || lineHasText_) {
      FlushBlanks();
      text_ += line_;
      text_ += '\n';
    }
    blankRun_ = 0;
    line_.clear();
    lineHasText_ = false;
    first_ = false;
  }

  std::string text_;
  std::string line_;
  size_t blankRun_ = 0;
  char firstBlank_ = ' ';
  char lastBlank_ = ' ';
  bool lineHasText_ = false;
  bool first_ = true;
};

}  // namespace

uint32_t LogicCrc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

int32_t ReadLogicFile(std::span<const uint8_t> file, std::vector<uint8_t>& image) {
  image.clear();
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  if (text.find('\0') != std::string_view::npos) return KTRB_ERR_FILE_LAYOUT;
  bool header = true, ended = false;
  uint64_t count = 0;
  uint32_t check = 0;
  int32_t status = KTRB_OK;
  for (size_t at = 0; at < text.size() && status == KTRB_OK;) {
    const size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (line != kHeaderLine) status = KTRB_ERR_FILE_LAYOUT;
      header = false;
    } else if (ended) {
      if (!IsBlankLine(line)) status = KTRB_ERR_FILE_LAYOUT;
    } else if (line.substr(SkipBlanks(line, 0), kEndWord.size()) == kEndWord) {
      if (!ParseEndLine(line, count, check)) status = KTRB_ERR_FILE_LAYOUT;
      ended = true;
    } else {
      status = TakeBytes(line, image);
    }
  }
  if (status == KTRB_OK && !ended) status = KTRB_ERR_FILE_LAYOUT;  // cut short, or no logic file
  if (status == KTRB_OK && (image.empty() || count != image.size())) status = KTRB_ERR_FILE_SIZE;
  if (status == KTRB_OK && LogicCrc32(image) != check) status = KTRB_ERR_FILE_CHECK;
  if (status != KTRB_OK) image.clear();
  return status;
}

int32_t ReadLogicFileAt(const char* path, std::vector<uint8_t>& image) {
  image.clear();
  struct stat st {};
  if (!path || path[0] != '/' || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return KTRB_ERR_FILE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return KTRB_ERR_FILE;
  LogicTextCompactor compact;
  std::vector<char> piece(kReadPiece);
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (in.bad()) return KTRB_ERR_FILE;
    compact.Take(std::string_view(piece.data(), static_cast<size_t>(in.gcount())));
    if (compact.Size() > kLogicFileLimit) return KTRB_ERR_FILE_SIZE;
  }
  compact.Finish();
  const std::string& text = compact.Text();
  return ReadLogicFile(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), image);
}

}  // namespace platform::board
