#include "pelmora/shell/StringTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "pelmora/shell/FormatText128.h"
#include "platform/window/QtWindow.h"
#include "pelmora/shell/src/StringTableParser.h"
#include "ulvolib/Utility/StringTableText.h"

// The compiled-in tables live in a static library: make sure they are registered.
static void InitStringResources() { Q_INIT_RESOURCE(pelmora_strings); }

namespace pelmora {

namespace {

std::atomic<LangId> g_language{0};

struct Tables {
  detail::StringTableData english;
  detail::StringTableData japanese;
};

detail::StringTableData LoadTable(const char* resource) {
  detail::StringTableData data;
  QFile file(QString::fromLatin1(resource));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "Pelmora: string table %s is missing from the program\n", resource);
    return data;
  }
  const QByteArray bytes = file.readAll();
  std::string error;
  if (!detail::ParseStringTable(std::string_view(bytes.constData(), bytes.size()), data,
                                error)) {
    std::fprintf(stderr, "Pelmora: string table %s: %s\n", resource, error.c_str());
  }
  return data;
}

const Tables& AllTables() {
  static const Tables tables = [] {
    InitStringResources();
    Tables t;
    t.english = LoadTable(":/strings/strings_1033.txt");
    t.japanese = LoadTable(":/strings/strings_1041.txt");
    return t;
  }();
  return tables;
}

const detail::StringTableData& TableFor(LangId lang) {
  return lang == kLangJapanese ? AllTables().japanese : AllTables().english;
}

}  // namespace

LangId SystemLanguage() {
  return QLocale::system().language() == QLocale::Japanese ? kLangJapanese : kLangEnglish;
}

LangId LanguageForOption(int localizationUs, LangId systemLanguage) {
  if (localizationUs == 1) return kLangEnglish;
  if (localizationUs == 2) return kLangJapanese;
  return systemLanguage;
}

namespace {

// The program's English texts through the toolkit's translation (tr()), by the English text.
class TextTableTranslator : public QTranslator {
 public:
  TextTableTranslator(LangId lang, QObject* parent) : QTranslator(parent), lang_(lang) {}
  bool isEmpty() const override { return false; }
  // A text the table does not name answers null, so the toolkit keeps the text as written (an
  // empty answer would be taken as its translation and blank the control).
  QString translate(const char*, const char* sourceText, const char*, int) const override {
    if (!sourceText) return {};
    const std::string text = TranslateText(sourceText, lang_);
    return text.empty() ? QString() : QString::fromStdString(text);
  }

 private:
  LangId lang_;
};

}  // namespace

std::string TranslateText(const std::string& english, LangId lang) {
  const auto& table = TableFor(lang);
  if (auto it = table.texts.find(english); it != table.texts.end()) return it->second;
  return {};
}

bool InstallToolkitTranslation(QCoreApplication& application, LangId lang) {
  // The program's own texts through tr(), installed once for Japanese and taken out again for
  // English (a test that speaks both in turn).
  static TextTableTranslator* texts = nullptr;
  if (lang == kLangJapanese && texts == nullptr) {
    texts = new TextTableTranslator(lang, &application);
    application.installTranslator(texts);
  } else if (lang != kLangJapanese && texts != nullptr) {
    application.removeTranslator(texts);
    delete texts;
    texts = nullptr;
  }
  return platform::window::useToolkitLanguage(lang);
}

bool SetCurrentLanguage(LangId lang) {
  if (lang != kLangEnglish && lang != kLangJapanese) return false;
  g_language = lang;
  // The servers, controls and add-ins the program loads speak its language too.
  ulvo::SetThreadLanguage(lang);
  return true;
}

LangId CurrentLanguage() {
  LangId lang = g_language;
  if (lang == 0) {
    lang = SystemLanguage();
    LangId expected = 0;
    g_language.compare_exchange_strong(expected, lang);
    lang = g_language;
  }
  return lang;
}

std::string LoadString(int id, LangId lang) {
  const auto& table = TableFor(lang);
  if (auto it = table.strings.find(id); it != table.strings.end()) return it->second;
  if (lang != kLangEnglish) return LoadString(id, kLangEnglish);
  return {};
}

std::string LoadString(int id) { return LoadString(id, CurrentLanguage()); }

std::string LoadMenuText(const std::string& key, LangId lang) {
  const auto& table = TableFor(lang);
  if (auto it = table.menus.find(key); it != table.menus.end()) return it->second;
  if (lang != kLangEnglish) return LoadMenuText(key, kLangEnglish);
  return {};
}

std::string LoadMenuText(const std::string& key) { return LoadMenuText(key, CurrentLanguage()); }

std::string DialogText(int templateId, int controlId, const char* english, LangId lang) {
  const auto& table = TableFor(lang);
  if (auto it = table.dialogs.find({templateId, controlId}); it != table.dialogs.end()) return it->second;
  if (lang != kLangEnglish) return DialogText(templateId, controlId, english, kLangEnglish);
  return english ? std::string(english) : std::string();
}

std::string DialogText(int templateId, int controlId, const char* english) {
  return DialogText(templateId, controlId, english, CurrentLanguage());
}

std::string CommandPrompt(int commandId) {
  std::string text = LoadString(commandId);
  if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
  return text;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (needed > 0) {
    out.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
  }
  va_end(args);
  return out;
}

std::string FormatText128(const char* format, ...) {
  char buffer[128] = {};
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return written > 0 ? std::string(buffer) : std::string();
}

}  // namespace pelmora
