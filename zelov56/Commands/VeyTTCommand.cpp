#include "zelov56/Commands/VeyTTCommand.h"

#include <cctype>

namespace zelov56 {

namespace {

constexpr const char* kSource = "Commands/VeyTTCommand";

enum CharClass : int32_t {
  kBlank = 0,
  kDollar = 1,
  kMinus = 2,
  kPlus = 3,
  kDigit = 4,
  kHexLetter = 5,
  kQuote = 6,
  kLineEnd = 7,
  kOther = 9,
  kEnd = 13,
};

int32_t ClassOf(char c, char previous) {
  if (c == ' ') return kBlank;
  if (c == '$') return kDollar;
  if (c == '-') return kMinus;
  if (c == '+') return kPlus;
  if (c >= '0' && c <= '9') return kDigit;
  if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return kHexLetter;
  if ((c == '"' || c == '\'') && previous != '\\') return kQuote;
  if (c == '\n' || c == '\r') return kLineEnd;
  return kOther;
}

[[noreturn]] void BadFormat(const std::string& word) {
  throw ttCmdBadFormat(kSource, __LINE__, word + " tt cmd bad format ");
}

}  // namespace

// One reader state; the hex, dec and text states gather a token.
class ttCmdReader::State : public ulvo::CxState {
 public:
  enum Kind { Idle, Hex, Dec, Text };
  State(Kind kind, std::vector<std::string>& tokens) : CxState(""), kind(kind), tokens(tokens) {}

  void OnEnter(void* data) override {
    if (kind != Idle) buffer.assign(1, *static_cast<const char*>(data));
  }
  void OnExit(void*) override {
    if (kind != Idle) tokens.push_back(buffer);
  }
  void OnEvent(int32_t event, void* data) override {
    const char c = *static_cast<const char*>(data);
    switch (kind) {
      case Idle:
        break;
      case Hex:
        if (event == kDigit || event == kHexLetter)
          buffer += c;
        else
          BadFormat("hex");
        break;
      case Dec:
        if (event == kDigit)
          buffer += c;
        else
          BadFormat("dec");
        break;
      case Text:
        if (c != '\\') buffer += c;
        break;
    }
  }

  Kind kind;
  std::vector<std::string>& tokens;
  std::string buffer;
};

ttCmdReader::ttCmdReader()
    : idle_(std::make_unique<State>(State::Idle, tokens_)),
      hex_(std::make_unique<State>(State::Hex, tokens_)),
      dec_(std::make_unique<State>(State::Dec, tokens_)),
      text_(std::make_unique<State>(State::Text, tokens_)) {
  idle_->SetTransition(kDollar, hex_.get());
  for (int32_t e : {kMinus, kPlus, kDigit}) idle_->SetTransition(e, dec_.get());
  idle_->SetTransition(kQuote, text_.get());
  for (int32_t e : {kBlank, kLineEnd, kEnd}) hex_->SetTransition(e, idle_.get());
  for (int32_t e : {kBlank, kLineEnd, kEnd, kQuote, kOther, kHexLetter})
    dec_->SetTransition(e, idle_.get());
  for (int32_t e : {kQuote, kEnd}) text_->SetTransition(e, idle_.get());
}

ttCmdReader::~ttCmdReader() = default;

bool ttCmdReader::Read(const std::string& text) {
  tokens_.clear();
  ulvo::CxState* state = idle_.get();
  char previous = 0;
  for (char c : text) {
    state = state->HandleEvent(ClassOf(c, previous), &c);
    previous = c;
  }
  char end = 0;
  state->HandleEvent(kEnd, &end);
  return true;
}

// ---- command ----

ttCommandV3::ttCommandV3(const ttCommandV3& other) { *this = other; }

ttCommandV3& ttCommandV3::operator=(const ttCommandV3& other) {
  if (this == &other) return *this;
  Length = other.Length;
  Category = other.Category;
  CmdType = other.CmdType;
  SeqNo = other.SeqNo;
  Arg = other.Arg;
  Name = other.Name;
  CmdNo = other.CmdNo;
  Text = other.Text;
  Params.clear();
  for (const auto& p : other.Params) Params.push_back(p->Clone());
  return *this;
}

char ttCommandV3::TypeLetter(int cmdType) {
  switch (cmdType) {
    case kCmdSet: return 'S';
    case kCmdExecute: return 'X';
    case kCmdInquiry: return 'I';
    case kCmdNotify: return 'N';
    default: return ' ';
  }
}

void ttCommandV3::SetCommandText(const std::string& text) {
  Text = text;
  Params.clear();
  ttCmdReader reader;
  reader.Read(text);
  const auto& t = reader.Tokens();
  auto fail = [](const char* what) { BadFormat(what); };
  if (t.size() < 7) fail("header mismutch");
  Length = static_cast<int32_t>(ReadTokenNumber(t[0]));
  if (t[1].empty() || t[1][0] != '\'' || t[1].size() < 2) fail("category param type mismutch");
  Category = t[1][1];
  if (Category == 'E') {
    CmdNo = static_cast<int16_t>(ReadTokenNumber(t[2]));
    if (t[3].empty() || t[3][0] != '"') fail("name param type mismutch");
    Name = t[3].substr(1);
    std::string rest;
    if (!Name.empty()) {
      const size_t at = text.find(Name);
      if (at != std::string::npos && at + Name.size() + 3 <= text.size())
        rest = text.substr(at + Name.size() + 3);
    }
    Params.push_back(std::make_unique<ttStr>(rest));
    return;
  }
  if (t[2].empty() || t[2][0] != '\'' || t[2].size() < 2) fail("CmdType param type mismutch");
  switch (t[2][1]) {
    case 'S': CmdType = kCmdSet; break;
    case 'X': CmdType = kCmdExecute; break;
    case 'I': CmdType = kCmdInquiry; break;
    case 'N': CmdType = kCmdNotify; break;
    default: fail("CmdType param type invalit");
  }
  SeqNo = static_cast<int32_t>(ReadTokenNumber(t[3]));
  Arg = static_cast<int32_t>(ReadTokenNumber(t[4]));
  if (t[5].empty() || t[5][0] != '"') fail("name param type mismutch");
  Name = t[5].substr(1);
  CmdNo = static_cast<int16_t>(ReadTokenNumber(t[6]));
  for (size_t i = 7; i < t.size(); ++i) {
    const std::string& token = t[i];
    if (!token.empty() && (token[0] == '"' || token[0] == '\'')) {
      Params.push_back(std::make_unique<ttStr>(token.substr(1)));
    } else if (!token.empty() && token[0] == '$') {
      auto hex = std::make_unique<ttHexVal>();
      hex->SetText(token);
      Params.push_back(std::move(hex));
    } else {
      auto dec = std::make_unique<ttDecVal>();
      dec->SetText(token);
      Params.push_back(std::move(dec));
    }
  }
}

}  // namespace zelov56
