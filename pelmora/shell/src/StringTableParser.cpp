#include "pelmora/shell/src/StringTableParser.h"

#include <charconv>

namespace pelmora::detail {

namespace {

// Largest string id a table may hold (ids are 16-bit resource numbers).
constexpr int kMaxStringId = 65535;

bool Unescape(std::string_view in, std::string& out, std::string& reason) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= in.size()) {
      reason = "text ends with a lone backslash";
      return false;
    }
    switch (in[++i]) {
      case 'n': out += '\n'; break;
      case '=': out += '='; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default:
        reason = std::string("unknown escape \\") + in[i];
        return false;
    }
  }
  return true;
}

// One number of a key, 0 to 65535, the whole text.
bool ParseNumber(std::string_view text, int& value) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && p == text.data() + text.size() && value >= 0 && value <= kMaxStringId;
}

// "<template>.<control>", or "<template>" alone for the dialog's caption (control 0).
bool ParseDialogKey(std::string_view key, int& templateId, int& controlId) {
  const size_t dot = key.find('.');
  if (dot == std::string_view::npos) {
    controlId = 0;
    return ParseNumber(key, templateId);
  }
  return ParseNumber(key.substr(0, dot), templateId) && ParseNumber(key.substr(dot + 1), controlId);
}

}  // namespace

bool ParseStringTable(std::string_view text, StringTableData& out, std::string& error) {
  enum class Section { None, Strings, Menus, Dialogs, Texts } section = Section::None;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(lineNo) + ": " + reason;
      return false;
    };
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line == "[strings]") {
        section = Section::Strings;
      } else if (line == "[menus]") {
        section = Section::Menus;
      } else if (line == "[dialogs]") {
        section = Section::Dialogs;
      } else if (line == "[texts]") {
        section = Section::Texts;
      } else {
        return fail("unknown section " + std::string(line));
      }
      continue;
    }
    // An English text may hold '=': escaped as \= in the key of a [texts] line.
    size_t eq = line.find('=');
    if (section == Section::Texts) {
      for (eq = 0; eq < line.size(); ++eq) {
        if (line[eq] == '\\') ++eq;
        else if (line[eq] == '=') break;
      }
      if (eq >= line.size()) eq = std::string_view::npos;
    }
    if (eq == std::string_view::npos || eq == 0) return fail("expected <key>=<text>");
    const std::string_view key = line.substr(0, eq);
    std::string value;
    std::string reason;
    if (!Unescape(line.substr(eq + 1), value, reason)) return fail(reason);
    switch (section) {
      case Section::None:
        return fail("entry outside a section");
      case Section::Strings: {
        int id = -1;
        auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || p != key.data() + key.size() || id < 0 || id > kMaxStringId) {
          return fail("string id is no number from 0 to 65535: " + std::string(key));
        }
        if (!out.strings.emplace(id, std::move(value)).second) {
          return fail("string id " + std::to_string(id) + " appears twice");
        }
        break;
      }
      case Section::Menus:
        if (!out.menus.emplace(std::string(key), std::move(value)).second) {
          return fail("menu key " + std::string(key) + " appears twice");
        }
        break;
      case Section::Texts: {
        std::string english;
        if (!Unescape(key, english, reason)) return fail(reason);
        if (!out.texts.emplace(std::move(english), std::move(value)).second) {
          return fail("text " + std::string(key) + " appears twice");
        }
        break;
      }
      case Section::Dialogs: {
        int templateId = -1, controlId = -1;
        if (!ParseDialogKey(key, templateId, controlId)) {
          return fail("dialog key is no <template>.<control> pair of numbers: " + std::string(key));
        }
        if (!out.dialogs.emplace(std::pair{templateId, controlId}, std::move(value)).second) {
          return fail("dialog key " + std::string(key) + " appears twice");
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace pelmora::detail
