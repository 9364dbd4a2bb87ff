#pragma once
// What the dialog tests share: a stand-in for the server that records each preview, key
// presses sent to a control, and screenshots under the test output folder.

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/com/ServerDialogs.h"

namespace jd_pkvd_fc::dialog_test {

// Records the previews a dialog asks for as text ("gain 10 100", "chroma -30 0.5",
// "lut 900 100 150", "offset 14", "preview"); a preview answers `succeed`.
class FakeOwner : public DialogOwner {
 public:
  int16_t DialogConversionClass() const override { return conversionClass; }
  bool Preview() override { return Record("preview"); }
  bool PreviewGain(int level, int contrast) override {
    return Record("gain " + std::to_string(level) + " " + std::to_string(contrast));
  }
  bool PreviewHueChroma(int hue, float chroma) override {
    char text[64];
    std::snprintf(text, sizeof text, "chroma %d %g", hue, chroma);
    return Record(text);
  }
  bool PreviewCustomLut(int upper, int lower, int gamma) override {
    return Record("lut " + std::to_string(upper) + " " + std::to_string(lower) + " " + std::to_string(gamma));
  }
  void SetFpnBlackOffsetValue(uint16_t value) override { calls.push_back("offset " + std::to_string(value)); }

  bool Record(const std::string& call) {
    calls.push_back(call);
    return succeed;
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  int16_t conversionClass = 1;
  bool succeed = true;
  std::vector<std::string> calls;
};

// A key press as typing it into the control would send it.
inline void Press(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

inline void LoseFocus(QWidget* target) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(target, &out);
}

inline void GainFocus(QWidget* target) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(target, &in);
}

// Writes the widget's picture as <name>.png into the test output folder.
inline void SaveScreenshot(QWidget& widget, const std::string& name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!out) return;
  std::filesystem::create_directories(out);
  widget.grab().save(QString::fromStdString(std::string(out) + "/" + name + ".png"));
}

// The dialogs' language for as long as it lives.
class Language {
 public:
  explicit Language(QLocale::Language language) : previous_(QLocale()) { QLocale::setDefault(QLocale(language)); }
  ~Language() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

}  // namespace jd_pkvd_fc::dialog_test
