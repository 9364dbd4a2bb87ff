#include "apcmd/core/ApCmdFiles.h"

#include <fstream>
#include <sstream>

#include "apcmd/core/PcCmdTable.h"
#include "apcmd/core/TextFields.h"
#include "apcmd/core/Texts.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/ReplacingFile.h"

namespace qvapcmd {

namespace {

constexpr const char* kJump = "JUMP";

void ShowSystemError(int error) {
  std::string message;
  if (!ulvo::FormatSystemError(error, message)) message = "error " + std::to_string(error);
  platform::window::messageBox(message, {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION);
}

// Writes the text in place of the file; a failure shows the system's message.
bool ReplaceFile(const std::string& path, const std::string& text) {
  ulvo::ReplacingFile file(path);
  if (!file.IsOpen()) return false;
  if (!file.Write(text.data(), text.size()) || !file.Commit()) {
    ShowSystemError(file.Error());
    return false;
  }
  return true;
}

}  // namespace

// ---- PC commands ----

void CPcApCmdData::Parse(const std::string& line) {
  const std::vector<std::string> tokens = SplitFields(line, ' ');
  name = Trim(tokens[0]);
  args.clear();
  for (size_t i = 1; i < tokens.size(); ++i) args.push_back(Trim(tokens[i]));
  argText = JoinArgs(args);
}

std::string CPcApCmdData::JoinArgs(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += a + ' ';
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

std::string CPcApCmdData::MakeLabel() const {
  std::string number = FormatText("%03u", static_cast<unsigned>(index));
  if (number.size() > 3) number = number.substr(number.size() - 3);
  return number + ":" + name;
}

bool CPcApCmd::ReadLine(unsigned number, const std::string& raw, const CQVPcCmdTbl& table) {
  const std::string line = Trim(raw);
  if (IsCommentLine(line)) return true;
  CPcApCmdData command;
  command.Parse(line);
  const CQVPcCmdParam* entry = table.Find(command.name);
  if (!entry) {
    errors.push_back(Format(kIdsUnknownCommand, number, line.c_str()));
    return true;
  }
  if (command.args.size() != entry->args.size()) {
    const std::string text = Format(kIdsParamCount, static_cast<unsigned>(entry->args.size()),
                                    static_cast<unsigned>(command.args.size()));
    errors.push_back(FormatText("%s line(%u):%s", text.c_str(), number, line.c_str()));
    return true;
  }
  for (size_t i = 0; i < command.args.size(); ++i) {
    try {
      entry->args[i].Check(command.args[i]);
      command.args[i] = entry->args[i].Normalize(command.args[i]);
    } catch (const ulvo::ulvoException& e) {
      errors.push_back(FormatText("%s line(%u):%s", e.message.c_str(), number, line.c_str()));
    }
  }
  command.argText = CPcApCmdData::JoinArgs(command.args);
  bool endsFile = false;
  if (command.name == kJump) {
    if (command.argText.empty()) {
      errors.push_back(Format(kIdsFormatError, number, line.c_str()));
      return true;
    }
    const int64_t target = ReadInt64(command.argText);
    if (target < 0 || target >= static_cast<int64_t>(commands.size())) {
      errors.push_back(FormatText("%s line(%u):%s", Text(kIdsOutOfRange).c_str(), number, line.c_str()));
      return true;
    }
    endsFile = true;
  }
  command.index = static_cast<int32_t>(commands.size());
  commands.push_back(std::move(command));
  return !endsFile;
}

bool CPcApCmd::Finish() { return errors.empty() && !commands.empty(); }

bool CPcApCmd::ReadText(const std::string& text, const CQVPcCmdTbl& table) {
  commands.clear();
  errors.clear();
  unsigned number = 0;
  for (const std::string& line : SplitLines(text))
    if (!ReadLine(++number, line, table)) break;
  return Finish();
}

bool CPcApCmd::Read(const std::string& path, const CQVPcCmdTbl& table) {
  commands.clear();
  errors.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  unsigned number = 0;
  while (std::getline(in, line))
    if (!ReadLine(++number, line, table)) break;
  if (in.bad()) ShowSystemError(errno);
  return Finish();
}

// ---- recorder commands ----

std::string CDrpApCmdData::FormatLine() const { return word + " " + label + " " + paramText + "\r\n"; }

void CDrpApCmd::ResolveJump() {
  if (commands.empty() || commands.back().word != kJump) return;
  CDrpApCmdData& jump = commands.back();
  const int32_t target = ReadLong(jump.paramText);
  for (const CDrpApCmdData& c : commands) {
    if (c.pcIndex == target) {
      jump.paramText = FormatText("%u", static_cast<unsigned>(c.index));
      return;
    }
  }
  jump.paramText = FormatText("%u", static_cast<unsigned>(target));
}

std::string CDrpApCmd::Text() const {
  std::string text;
  for (const CDrpApCmdData& c : commands) text += c.FormatLine();
  return text;
}

bool CDrpApCmd::Write(const std::string& path) {
  if (commands.empty()) return false;
  for (size_t i = 0; i < commands.size(); ++i) commands[i].index = static_cast<int32_t>(i);
  ResolveJump();
  return ReplaceFile(path, Text());
}

bool WritePcCommandFile(const std::string& path, const std::vector<std::vector<std::string>>& sequence) {
  std::string text;
  for (const auto& tokens : sequence) {
    for (const std::string& t : tokens) text += t + ' ';
    text += "\r\n";
  }
  return ReplaceFile(path, text);
}

}  // namespace qvapcmd
