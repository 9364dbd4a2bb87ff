#include "zeloax3/TcpAdrsFStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"

namespace zeloax3 {

namespace {

constexpr int kFieldCount = 5;
constexpr int kCommentField = 5;  // a '#' moves every later character here: dropped

}  // namespace

bool TcpAdrsFStream::IsUnitCode(const std::string& deviceType) {
  static const char* const kUnits[] = {"jdu5", "jdp5", "jhu5", "jhp5", "jdq5", "jhq5"};
  for (const char* unit : kUnits)
    if (deviceType == unit) return true;
  return false;
}

TcpAdrsFStream::TcpAdrsFStream() {
  std::string path;
  {
    ulvo::CRreg key(kKey);  // RegError when the key is missing
    if (key.ReadText(kValue, path) != platform::registry::kSuccess || path.empty() || path[0] == '\0')
      throw TcpAdrsFileError(__FILE__, __LINE__, errno,
                             std::string("the value ") + kValue + " of " + kKey + " is missing");
  }
  path.resize(std::strlen(path.c_str()));
  // The reader writes nothing: the file is opened for reading only.
  auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
  if (!file->is_open())
    throw TcpAdrsFileError(__FILE__, __LINE__, errno,
                           "the file " + path + " (" + kValue + " of " + kKey + ") cannot be opened");
  in_ = std::move(file);
}

TcpAdrsFStream::TcpAdrsFStream(std::unique_ptr<std::istream> in) : in_(std::move(in)) {}

bool TcpAdrsFStream::ReadLine(std::string& line) {
  line.clear();
  while (in_->good()) {
    char buffer[kMaxLine + 1];
    in_->getline(buffer, sizeof buffer);
    const std::streamsize got = in_->gcount();
    if (got == 0 && in_->eof()) return false;  // nothing left
    ++lineNumber_;
    line.assign(buffer);
    if (in_->fail() && !in_->eof()) {
      // Longer than a line may be: keep its first kMaxLine characters, skip the rest of it and
      // go on with the next line (the stream would otherwise stay failed and every later node
      // would be lost).
      in_->clear();
      std::size_t skipped = 0;
      for (int c = in_->get(); c != EOF && c != '\n'; c = in_->get()) ++skipped;
      if (in_->eof()) in_->clear(std::ios::eofbit);
      char note[96];
      std::snprintf(note, sizeof note, "line %d: %zu characters, the rest skipped", lineNumber_,
                    line.size() + skipped);
      notes_.emplace_back(note);
      ulvo::DebugOutput("TcpAdrsFStream: %s\n", note);
    }
    // A line ended by CR LF: the CR belongs to the line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line.front() == '#' || line.front() == ';')) continue;
    return true;
  }
  return false;
}

bool TcpAdrsFStream::ReadNode(CZeloConnectionNode& node) {
  std::string line;
  const bool read = ReadLine(line);
  ParseLine(line, node);
  return read;
}

void TcpAdrsFStream::ParseLine(const std::string& line, CZeloConnectionNode& node) {
  node.Clear();
  std::string* fields[kFieldCount] = {&node.name, &node.deviceType, &node.third, &node.address,
                                      &node.fifth};
  int index = 0;
  for (const char c : line) {
    if (c == ',') {
      if (index < kCommentField) ++index;
    } else if (c == ' ' || c == '\t') {
      continue;
    } else if (c == '#') {
      index = kCommentField;
    } else if (index < 4) {
      fields[index]->push_back(c);
    } else if (index == 4 && IsUnitCode(node.deviceType)) {
      node.fifth.push_back(c);
    }
  }
}

}  // namespace zeloax3
