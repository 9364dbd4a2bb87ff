#pragma once
// tt command texts: the tokenizer (ttCmdReader) and the parsed command (ttCommandV3).
//
// A command is "<length> '<category>' '<type>' <sequence> <arg> \"<NAME>\" <number> <params>",
// parameters being decimal, $-hexadecimal or quoted texts. Error replies have the category E:
// "<length> 'E' <number> \"<NAME>\" ..." with the failed command's text after the name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/CxState.h"
#include "zelov56/Commands/TtDb.h"

namespace zelov56 {

// Command types.
enum : int { kCmdSet = 1, kCmdExecute = 2, kCmdInquiry = 3, kCmdNotify = 4 };

class ttCmdReader {
 public:
  ttCmdReader();
  ~ttCmdReader();
  ttCmdReader(const ttCmdReader&) = delete;
  ttCmdReader& operator=(const ttCmdReader&) = delete;

  // Splits a text into tokens (numbers keep their sign or '$', texts their opening quote and
  // lose the closing one). Throws ttCmdBadFormat ("hex" or "dec" followed by
  // " tt cmd bad format ") for a malformed number. Always true otherwise.
  bool Read(const std::string& text);
  const std::vector<std::string>& Tokens() const { return tokens_; }

 private:
  class State;
  std::vector<std::string> tokens_;
  std::unique_ptr<State> idle_, hex_, dec_, text_;
};

class ttCommandV3 {
 public:
  ttCommandV3() = default;
  ttCommandV3(char category, int cmdType, int16_t cmdNo, int32_t seqNo, int32_t arg)
      : Category(category), CmdType(cmdType), SeqNo(seqNo), Arg(arg), CmdNo(cmdNo) {}
  // Parses the text (throws ttCmdBadFormat).
  explicit ttCommandV3(const std::string& text) { SetCommandText(text); }
  ttCommandV3(const ttCommandV3& other);
  ttCommandV3& operator=(const ttCommandV3& other);

  void SetCommandText(const std::string& text);
  // The letter of a command type (S, X, I, N), ' ' for none.
  static char TypeLetter(int cmdType);

  int32_t Length = 16;
  char Category = ' ';
  int CmdType = 0;
  int32_t SeqNo = 0;
  int32_t Arg = 5;
  std::string Name;
  int16_t CmdNo = 0;
  std::vector<std::unique_ptr<ttParam>> Params;
  std::string Text;
};

}  // namespace zelov56
