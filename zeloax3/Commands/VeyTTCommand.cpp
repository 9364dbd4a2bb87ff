#include "zeloax3/Commands/VeyTTCommand.h"

#include <cstdlib>

namespace zeloax3 {

namespace {

constexpr const char* kSource = "Commands/VeyTTCommand";

// Byte classes, the events of the tokenizer.
enum CharClass : std::int32_t {
  kBlank = 0,
  kDollar = 1,
  kMinus = 2,
  kPlus = 3,
  kDigit = 4,
  kHexLetter = 5,
  kQuote = 6,
  kLineFeed = 7,
  kOther = 9,
  kEnd = 13,
};

std::int32_t ClassOf(char c, char before) {
  if (c == ' ') return kBlank;
  if (c == '$') return kDollar;
  if (c == '+') return kPlus;
  if (c == '-') return kMinus;
  if (c >= '0' && c <= '9') return kDigit;
  if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return kHexLetter;
  if ((c == '"' || c == '\'') && before != '\\') return kQuote;
  if (c == '\n') return kLineFeed;
  return kOther;
}

[[noreturn]] void BadFormat(int line, const std::string& reason) { throw ttCmdBadFormat(line, reason); }

}  // namespace

ttCmdBadFormat::ttCmdBadFormat(int line, const std::string& reason)
    : ulvoException(kSource, line, 0, 0, reason + " tt cmd bad format "), text(message) {}

// ---- tokenizer ----

void ttCmdReadStateBase::OnEnter(void* data) { token_.assign(1, *static_cast<const char*>(data)); }

void ttCmdReadStateBase::OnExit(void*) { tokens_.push_back(token_); }

void ttCmdReadStateBase::OnEvent(std::int32_t, void* data) {
  const char c = *static_cast<const char*>(data);
  if (!CharacterTest(c)) Error();
  if (SkipTest(c)) return;
  token_ += c;
}

void ttCmdReadStateBase::Error() const { BadFormat(__LINE__, KindWord()); }

bool State_hex::CharacterTest(char c) const {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

ttCmdTokenizer::ttCmdTokenizer() : idle_(tokens_), hex_(tokens_), dec_(tokens_), text_(tokens_) {
  idle_.SetTransition(kDollar, &hex_);
  for (std::int32_t e : {kMinus, kPlus, kDigit}) idle_.SetTransition(e, &dec_);
  idle_.SetTransition(kQuote, &text_);
  for (std::int32_t e : {kBlank, kLineFeed, kEnd}) {
    hex_.SetTransition(e, &idle_);
    dec_.SetTransition(e, &idle_);
  }
  for (std::int32_t e : {kQuote, kEnd}) text_.SetTransition(e, &idle_);
}

const std::vector<std::string>& ttCmdTokenizer::Read(const std::string& text) {
  tokens_.clear();
  ulvo::CxState* state = &idle_;
  char before = 0;
  for (char c : text) {
    state = state->HandleEvent(ClassOf(c, before), &c);
    before = c;
  }
  char end = 0;
  state->HandleEvent(kEnd, &end);
  return tokens_;
}

// ---- command ----

ttCommandV3::ttCommandV3(char category, std::int32_t cmdType, std::int16_t code,
                         std::int32_t sequence, std::int32_t argument)
    : category(category), cmdType(cmdType), code(code), sequence(sequence), argument(argument) {}

std::int64_t ttCommandV3::TokenNumber(const std::string& token) {
  if (!token.empty() && token[0] == '$') return ttHexVal::ParseHex(token.substr(1));
  return std::strtoll(token.c_str(), nullptr, 10);
}

ttCommandV3::ttCommandV3(const std::string& text) : raw(text) {
  ttCmdTokenizer tokenizer;
  const std::vector<std::string>& t = tokenizer.Read(text);
  if (t.size() < 7) BadFormat(__LINE__, "header mismutch");
  length = static_cast<std::int32_t>(TokenNumber(t[0]));
  if (t[1].empty() || t[1][0] != '\'') BadFormat(__LINE__, "category param type mismutch");
  category = t[1].size() > 1 ? t[1][1] : 0;
  if (category == 'E') {
    code = static_cast<std::int16_t>(TokenNumber(t[2]));
    if (t[3].empty() || t[3][0] != '"') BadFormat(__LINE__, "name param type mismutch");
    name = t[3].substr(1);
    // The rest of the text from behind the name's closing quote, the blank and one more byte.
    const size_t at = text.find(name);
    std::string rest;
    if (at != std::string::npos && at + name.size() + 3 <= text.size())
      rest = text.substr(at + name.size() + 3);
    params.push_back(std::make_unique<ttStr>(rest));
    return;
  }
  if (t[2].empty() || t[2][0] != '\'') BadFormat(__LINE__, "CmdType param type mismutch");
  switch (t[2].size() > 1 ? t[2][1] : 0) {
    case 'I': cmdType = kTtInquiry; break;
    case 'N': cmdType = kTtNotification; break;
    case 'S': cmdType = kTtSetting; break;
    case 'X': cmdType = kTtExecution; break;
    default: BadFormat(__LINE__, "CmdType param type invalit");
  }
  sequence = static_cast<std::int32_t>(TokenNumber(t[3]));
  argument = static_cast<std::int32_t>(TokenNumber(t[4]));
  if (t[5].empty() || t[5][0] != '"') BadFormat(__LINE__, "name param type mismutch");
  name = t[5].substr(1);
  code = static_cast<std::int16_t>(TokenNumber(t[6]));
  for (size_t i = 7; i < t.size(); ++i) {
    const std::string& token = t[i];
    if (token[0] == '"' || token[0] == '\'')
      params.push_back(std::make_unique<ttStr>(token.substr(1)));
    else if (token[0] == '$')
      params.push_back(std::make_unique<ttHexVal>(token));
    else
      params.push_back(std::make_unique<ttDecVal>(token));
  }
}

}  // namespace zeloax3
