// Text form of one root of the store. Example:
//
//   TORMAVEX registry 1
//   key ""
//   key "SOFTWARE\vey\Quorvel"
//     dword "HumanErrorEnable" 0x00000001
//     sz "" "text"
//     multi "List" "first" "second"
//     binary "Blob" 00ff10
//     hex(7) "Odd" 6100
//   end
//
// Every key is listed by its full path, parents before children, in creation order; its values
// follow it. Inside quotes, bytes below 0x20, 0x7f, '%' and '"' are written as %HH. Data that
// does not fit its type's readable form (a string without its terminating zero, a dword that
// is not 4 bytes, ...) is written as hex(type) so that every value reads back byte for byte.
// The closing "end" line tells a complete file from a truncated one.

#include <cstdio>
#include <cstring>

#include "platform/registry/src/tree.h"

namespace platform::registry::detail {

namespace {

constexpr std::string_view kHeader = "TORMAVEX registry 1";

void appendQuoted(std::string& out, std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  out += '"';
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '%' || c == '"') {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void appendHex(std::string& out, const std::vector<uint8_t>& data) {
  static const char* digits = "0123456789abcdef";
  if (data.empty()) {
    out += '-';
    return;
  }
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
}

uint64_t littleEndian(const std::vector<uint8_t>& data) {
  uint64_t v = 0;
  for (size_t i = data.size(); i-- > 0;) v = (v << 8) | data[i];
  return v;
}

// A single string with exactly one zero, at its end.
bool isPlainString(const std::vector<uint8_t>& d) {
  if (d.empty() || d.back() != 0) return false;
  return std::memchr(d.data(), 0, d.size() - 1) == nullptr;
}

// One or more non-empty strings, each with its zero, then one more zero.
bool isPlainMultiString(const std::vector<uint8_t>& d, std::vector<std::string_view>& items) {
  items.clear();
  if (d.size() < 3 || d[d.size() - 1] != 0 || d[d.size() - 2] != 0) return false;
  const char* p = reinterpret_cast<const char*>(d.data());
  size_t start = 0;
  const size_t end = d.size() - 1;
  for (size_t i = 0; i < end; ++i) {
    if (d[i] == 0) {
      if (i == start) return false;
      items.emplace_back(p + start, i - start);
      start = i + 1;
    }
  }
  return start == end && !items.empty();
}

void formatValue(std::string& out, const NamedValue& nv) {
  const auto& d = nv.value.data;
  const auto type = nv.value.type;
  char buf[32];
  std::vector<std::string_view> items;
  out += "  ";
  if ((type == ValueType::String || type == ValueType::ExpandString) && isPlainString(d)) {
    out += type == ValueType::String ? "sz " : "expand ";
    appendQuoted(out, nv.name);
    out += ' ';
    appendQuoted(out, std::string_view(reinterpret_cast<const char*>(d.data()), d.size() - 1));
  } else if (type == ValueType::MultiString && isPlainMultiString(d, items)) {
    out += "multi ";
    appendQuoted(out, nv.name);
    for (auto item : items) {
      out += ' ';
      appendQuoted(out, item);
    }
  } else if (type == ValueType::Dword && d.size() == 4) {
    out += "dword ";
    appendQuoted(out, nv.name);
    std::snprintf(buf, sizeof buf, " 0x%08llx", static_cast<unsigned long long>(littleEndian(d)));
    out += buf;
  } else if (type == ValueType::Qword && d.size() == 8) {
    out += "qword ";
    appendQuoted(out, nv.name);
    std::snprintf(buf, sizeof buf, " 0x%016llx", static_cast<unsigned long long>(littleEndian(d)));
    out += buf;
  } else {
    if (type == ValueType::Binary) {
      out += "binary ";
    } else {
      std::snprintf(buf, sizeof buf, "hex(%u) ", static_cast<unsigned>(type));
      out += buf;
    }
    appendQuoted(out, nv.name);
    out += ' ';
    appendHex(out, d);
  }
  out += '\n';
}

void formatNode(std::string& out, const Node& node, const std::string& path) {
  out += "key ";
  appendQuoted(out, path);
  out += '\n';
  for (const auto& v : node.values) formatValue(out, v);
  for (const auto& c : node.children) {
    formatNode(out, *c, path.empty() ? c->name : path + "\\" + c->name);
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits one line into its keyword and its tokens; quoted tokens are decoded.
bool tokenize(std::string_view line, std::string& keyword, std::vector<std::string>& tokens,
              std::vector<bool>& quoted) {
  tokens.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const size_t kwStart = i;
  while (i < line.size() && line[i] != ' ') ++i;
  keyword.assign(line.substr(kwStart, i - kwStart));
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string token;
    if (line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;  // unterminated quote
        char c = line[i++];
        if (c == '"') break;
        if (c == '%') {
          if (i + 2 > line.size()) return false;
          int hi = hexDigit(line[i]), lo = hexDigit(line[i + 1]);
          if (hi < 0 || lo < 0) return false;
          token += static_cast<char>(hi * 16 + lo);
          i += 2;
        } else {
          token += c;
        }
      }
      if (i < line.size() && line[i] != ' ') return false;
      quoted.push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ') token += line[i++];
      quoted.push_back(false);
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

bool parseHexData(const std::string& token, std::vector<uint8_t>& out) {
  out.clear();
  if (token == "-") return true;
  if (token.empty() || token.size() % 2 != 0) return false;
  out.reserve(token.size() / 2);
  for (size_t i = 0; i < token.size(); i += 2) {
    int hi = hexDigit(token[i]), lo = hexDigit(token[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

bool parseNumber(const std::string& token, size_t bytes, std::vector<uint8_t>& out) {
  if (token.size() != 2 + bytes * 2 || token[0] != '0' || token[1] != 'x') return false;
  out.assign(bytes, 0);
  for (size_t i = 0; i < bytes; ++i) {
    // Most significant digits first in the text, least significant byte first in the data.
    size_t pos = 2 + (bytes - 1 - i) * 2;
    int hi = hexDigit(token[pos]), lo = hexDigit(token[pos + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

bool parseTypeNumber(const std::string& keyword, uint32_t& type) {
  // "hex(N)"
  if (keyword.size() < 6 || keyword.compare(0, 4, "hex(") != 0 || keyword.back() != ')') {
    return false;
  }
  const std::string digits = keyword.substr(4, keyword.size() - 5);
  if (digits.empty() || digits.size() > 10) return false;
  uint64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xffffffffu) return false;
  type = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

std::string formatTree(const Node& root) {
  std::string out;
  out += kHeader;
  out += '\n';
  formatNode(out, root, std::string());
  out += "end\n";
  return out;
}

bool parseTree(std::string_view text, Node& root, std::string& why) {
  root.values.clear();
  root.children.clear();
  Node* current = nullptr;
  bool sawHeader = false, sawEnd = false;
  size_t lineNo = 0;
  std::string keyword;
  std::vector<std::string> tokens;
  std::vector<bool> quoted;
  size_t pos = 0;
  auto fail = [&](const char* what) {
    why = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) {
      ++lineNo;
      return fail("last line has no line end (truncated file)");
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (sawEnd) return fail("text after the end line");
    if (!sawHeader) {
      if (line != kHeader) return fail("not a registry store file");
      sawHeader = true;
      continue;
    }
    if (line.empty()) continue;
    if (line == "end") {
      sawEnd = true;
      continue;
    }
    if (!tokenize(line, keyword, tokens, quoted)) return fail("malformed quoted text");
    if (keyword == "key") {
      if (tokens.size() != 1 || !quoted[0]) return fail("malformed key line");
      current = createNode(root, splitPath(tokens[0]));
      continue;
    }
    if (!current) return fail("value before the first key");
    if (tokens.size() < 2 || !quoted[0]) return fail("malformed value line");
    NamedValue nv;
    nv.name = tokens[0];
    if (current->value(nv.name)) return fail("value listed twice");
    auto& data = nv.value.data;
    if (keyword == "sz" || keyword == "expand") {
      if (tokens.size() != 2 || !quoted[1]) return fail("malformed string value");
      nv.value.type = keyword == "sz" ? ValueType::String : ValueType::ExpandString;
      data.assign(tokens[1].begin(), tokens[1].end());
      data.push_back(0);
    } else if (keyword == "multi") {
      nv.value.type = ValueType::MultiString;
      for (size_t i = 1; i < tokens.size(); ++i) {
        if (!quoted[i] || tokens[i].empty()) return fail("malformed multi-string value");
        data.insert(data.end(), tokens[i].begin(), tokens[i].end());
        data.push_back(0);
      }
      data.push_back(0);
    } else if (keyword == "dword" || keyword == "qword") {
      const bool dword = keyword == "dword";
      nv.value.type = dword ? ValueType::Dword : ValueType::Qword;
      if (tokens.size() != 2 || quoted[1] || !parseNumber(tokens[1], dword ? 4 : 8, data)) {
        return fail("malformed number value");
      }
    } else {
      uint32_t type = 0;
      if (keyword == "binary") {
        type = static_cast<uint32_t>(ValueType::Binary);
      } else if (!parseTypeNumber(keyword, type)) {
        return fail("unknown line");
      }
      nv.value.type = static_cast<ValueType>(type);
      if (tokens.size() != 2 || quoted[1] || !parseHexData(tokens[1], data)) {
        return fail("malformed hexadecimal data");
      }
    }
    current->values.push_back(std::move(nv));
  }
  if (!sawHeader) return fail("empty file");
  if (!sawEnd) return fail("no end line (truncated file)");
  return true;
}

}  // namespace platform::registry::detail
