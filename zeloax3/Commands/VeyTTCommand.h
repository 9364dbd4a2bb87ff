#pragma once
// tt command texts as the camera sends them: the tokenizer and the parsed command.
//
// A text is "<length> '<category>' '<type>' <first> <second> \"<NAME>\" <code> <parameters>",
// with the type letter S (setting), X (execution), I (inquiry) or N (notification) and each
// parameter a decimal number, a "$" hexadecimal number or a quoted text. An error reply has the
// category E: "<length> 'E' <code> \"<NAME>\" ..." with the rest of the text after the name.
//
// The tokenizer is a small state machine driven by the class of each byte: tokens are separated
// by blanks or line feeds; inside quotes blanks and line feeds belong to the token and a
// backslash takes the next byte as it is; outside tokens every byte other than "$", "+", "-",
// digits and quotes is skipped, letters included.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/CxState.h"
#include "zeloax3/Commands/ttParameter.h"

namespace zeloax3 {

// A malformed text: its reason followed by " tt cmd bad format ".
class ttCmdBadFormat : public ulvoException {
 public:
  ttCmdBadFormat(int line, const std::string& reason);
  std::string text;  // the composed message again
};

// Command types.
enum ttCommandType : std::int32_t {
  kTtSetting = 1,
  kTtExecution = 2,
  kTtInquiry = 3,
  kTtNotification = 4,
};

// One state of the tokenizer. The event of a byte is its class; a byte without a transition
// is appended to the token, dropped (the skip test), or refused (the character test).
class ttCmdReadStateBase : public ulvo::CxState {
 public:
  ttCmdReadStateBase(const char* name, std::vector<std::string>& tokens)
      : CxState(name), tokens_(tokens) {}

  // The token becomes the byte that caused the transition.
  void OnEnter(void* data) override;
  // The token is appended to the token list.
  void OnExit(void* data) override;
  void OnEvent(std::int32_t event, void* data) override;

  // Throws ttCmdBadFormat with the state's kind word.
  [[noreturn]] virtual void Error() const;
  virtual bool CharacterTest(char c) const = 0;
  virtual bool SkipTest(char c) const { return false; }
  virtual const char* KindWord() const = 0;
  const std::string& Token() const { return token_; }

 protected:
  std::string token_;
  std::vector<std::string>& tokens_;
};

class State_idle : public ttCmdReadStateBase {
 public:
  explicit State_idle(std::vector<std::string>& tokens) : ttCmdReadStateBase("idle", tokens) {}
  void OnEnter(void*) override {}
  void OnExit(void*) override {}
  void OnEvent(std::int32_t, void*) override {}  // bytes between tokens are ignored
  bool CharacterTest(char) const override { return true; }
  const char* KindWord() const override { return ""; }
};

class State_hex : public ttCmdReadStateBase {
 public:
  explicit State_hex(std::vector<std::string>& tokens) : ttCmdReadStateBase("hex", tokens) {}
  bool CharacterTest(char c) const override;
  const char* KindWord() const override { return "hex"; }
};

class State_dec : public ttCmdReadStateBase {
 public:
  explicit State_dec(std::vector<std::string>& tokens) : ttCmdReadStateBase("dec", tokens) {}
  bool CharacterTest(char c) const override { return c >= '0' && c <= '9'; }
  const char* KindWord() const override { return "dec"; }
};

class State_text : public ttCmdReadStateBase {
 public:
  explicit State_text(std::vector<std::string>& tokens) : ttCmdReadStateBase("text", tokens) {}
  bool CharacterTest(char) const override { return true; }
  bool SkipTest(char c) const override { return c == '\\'; }
  const char* KindWord() const override { return "text"; }
};

// Cuts a text into tokens: a hexadecimal token keeps its "$", a decimal token its sign, a text
// token its opening quote (not the closing one, nor the backslashes).
class ttCmdTokenizer {
 public:
  ttCmdTokenizer();
  ttCmdTokenizer(const ttCmdTokenizer&) = delete;
  ttCmdTokenizer& operator=(const ttCmdTokenizer&) = delete;

  // Throws ttCmdBadFormat ("hex" or "dec") for a malformed number.
  const std::vector<std::string>& Read(const std::string& text);

 private:
  std::vector<std::string> tokens_;
  State_idle idle_;
  State_hex hex_;
  State_dec dec_;
  State_text text_;
};

class ttCommandV3 {
 public:
  // Parses a text; throws ttCmdBadFormat when it is malformed.
  explicit ttCommandV3(const std::string& text);
  // A command with these head fields, length 16, no name, no parameters, no text.
  ttCommandV3(char category, std::int32_t cmdType, std::int16_t code, std::int32_t sequence,
              std::int32_t argument);
  virtual ~ttCommandV3() = default;
  ttCommandV3(const ttCommandV3&) = delete;
  ttCommandV3& operator=(const ttCommandV3&) = delete;
  ttCommandV3(ttCommandV3&&) = default;

  // A token read as a number: after "$" hexadecimal from the character behind the one that
  // follows the "$" (the header numbers skip it), else signed decimal.
  static std::int64_t TokenNumber(const std::string& token);

  std::int32_t length = 16;
  char category = 0;
  std::int32_t cmdType = 0;  // ttCommandType
  std::int16_t code = 0;
  std::int32_t sequence = 0;  // the first number: the request's sequence number
  std::int32_t argument = 0;  // the second number
  std::string name;
  std::vector<std::unique_ptr<ttParam>> params;
  std::string raw;  // the text it was parsed from
};

}  // namespace zeloax3
