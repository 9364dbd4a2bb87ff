#include "addin/wave_fio/Properties.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fiowvwf {

namespace {

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Adds one entry line to a section; skips lines without a key or a type character.
void AddEntryLine(PropertySection& section, std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 >= line.size()) return;
  const std::size_t colon = line.find(':');
  const std::string_view value = colon == std::string_view::npos ? line : line.substr(colon + 1);
  section.entries.try_emplace(std::string(line.substr(0, eq)),
                              PropertyValue{line[eq + 1], std::string(value)});
}

}  // namespace

PropertyList ParsePropertyText(std::string_view text) {
  PropertyList list;
  PropertySection pending;
  bool inSection = false;
  auto finish = [&] {
    if (inSection && !pending.entries.empty()) list.push_back(std::move(pending));
    pending = PropertySection{};
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      finish();
      inSection = true;
      pending.name = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    if (inSection) AddEntryLine(pending, line);
  }
  finish();
  return list;
}

std::string FormatPropertyText(const PropertyList& list) {
  std::vector<const PropertySection*> sorted;
  sorted.reserve(list.size());
  for (const PropertySection& s : list) sorted.push_back(&s);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PropertySection* a, const PropertySection* b) { return a->name < b->name; });
  std::string text;
  for (const PropertySection* s : sorted) {
    if (s->entries.empty()) continue;
    text += '[';
    text += s->name;
    text += "]\r\n";
    for (const auto& [key, value] : s->entries) {
      text += key;
      text += '=';
      text += value.type;
      text += ':';
      text += value.text;
      text += "\r\n";
    }
  }
  return text;
}

const PropertyValue* FindProperty(const PropertyList& list, std::string_view section,
                                  std::string_view key) {
  for (const PropertySection& s : list) {
    if (s.name != section) continue;
    auto it = s.entries.find(std::string(key));
    return it == s.entries.end() ? nullptr : &it->second;
  }
  return nullptr;
}

int GetLongProperty(const PropertyList& list, std::string_view section, std::string_view key, int def) {
  const PropertyValue* v = FindProperty(list, section, key);
  return v != nullptr && v->type == 'l' ? ParseLongValue(v->text) : def;
}

double GetDoubleProperty(const PropertyList& list, std::string_view section, std::string_view key,
                         double def) {
  const PropertyValue* v = FindProperty(list, section, key);
  return v != nullptr && v->type == 'd' ? std::strtod(v->text.c_str(), nullptr) : def;
}

const std::string* GetTextProperty(const PropertyList& list, std::string_view section,
                                   std::string_view key) {
  const PropertyValue* v = FindProperty(list, section, key);
  return v != nullptr && v->type == 's' ? &v->text : nullptr;
}

SetOutcome SetProperty(PropertyList& list, std::string_view section, std::string_view key, char type,
                       std::string_view text) {
  // What would not read back as it was set is refused: it would change the file's other
  // entries or be lost at the next read.
  if (key.empty() || key.find_first_of("=:") != std::string_view::npos || HasLineBreak(key) ||
      HasLineBreak(section) || HasLineBreak(text) ||
      (key.front() == '[' && !text.empty() && text.back() == ']')) {  // the line would read as a section
    return SetOutcome::kRefused;
  }
  PropertySection* target = nullptr;
  for (PropertySection& s : list) {
    if (s.name == section) {
      target = &s;
      break;
    }
  }
  if (target == nullptr) {
    list.push_back(PropertySection{std::string(section), {}});
    target = &list.back();
  }
  auto [it, inserted] = target->entries.try_emplace(std::string(key), PropertyValue{type, std::string(text)});
  if (inserted) return SetOutcome::kSet;
  if (it->second.type != type) return SetOutcome::kTypeMismatch;
  it->second.text = std::string(text);
  return SetOutcome::kSet;
}

std::string FormatLongValue(int value) { return std::to_string(value); }

std::string FormatDoubleValue(double value) {
  const int n = std::snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  return text;
}

int ParseLongValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace fiowvwf
