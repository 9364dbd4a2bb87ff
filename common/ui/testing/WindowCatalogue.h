#pragma once
// The catalogue of the suite's windows: every window and dialog class of every program, each
// opened the way a user opens it (or directly where it needs a camera), checked in English and
// in Japanese (WindowTexts.h) and kept as a picture, <test output>/../windows/<program>/
// <class>[-<variant>]-<en|ja>.png. Beside the pictures, each test lists the windows it opened,
// with their findings, in opened-<test program>-<Suite.Test>-<en|ja>.txt: one list a test, as
// ctest runs each test in a process of its own and several at once. The catalogue test of the
// sources (common/ui/tests/window_catalogue_test.cpp) finds every call of
// ExpectInCatalogue<Class>("<program>", ...) and fails naming each dialog class of the tree that
// no call names.

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "common/ui/testing/WindowTexts.h"

namespace pelmora::uitest {

// The class's own name without its namespaces ("CAboutDlg").
std::string ClassNameOf(const std::type_info& type);

// The folder of the catalogue's pictures of `program` (empty without a test output folder).
std::filesystem::path CatalogueFolder(const std::string& program);

// The list of the windows the running test opened in `language` over `program`'s folder (empty
// without a test output folder).
std::filesystem::path OpenedList(const std::string& program, TextLanguage language);

// The window, of class `declared` exactly, checked in `language` with its picture kept; every
// finding a test failure. Beside the window check, every tab of the window is checked to show
// whole: the tabs of every tab bar (not only a tab widget's) and of tabs put in rows.
void ExpectCatalogued(QWidget& window, const std::type_info& declared, const std::string& program,
                      TextLanguage language, const std::string& variant, const WindowCheckOptions& options);

// `program` is the top-level folder of the program that shows the window ("pelmora",
// "qvutility"); `variant` tells apart pictures of one class (a page, a mode).
template <class Window>
void ExpectInCatalogue(const std::string& program, QWidget& window, TextLanguage language,
                       const std::string& variant = {}, const WindowCheckOptions& options = {}) {
  ExpectCatalogued(window, typeid(Window), program, language, variant, options);
}

// Runs `check` once on the next modal window that opens over the one modal now (a dialog run by
// exec() after this call); `check` closes it. A failure when none opens within `limitMs` or
// before the test that asked ends (the wait ends with its test).
void OnNextModal(std::function<void(QWidget& window)> check, int limitMs = 30000);

// The toolkit's own texts in the language (1033, 1041; 0 English), as a program's start puts
// them (platform/window/QtWindow.h).
void UseToolkitLanguage(int language);

// Both languages in turn, for the programs that switch their texts' language at run time:
// `setLanguage` (1033, 1041) and the toolkit's texts are set before each run of `open`, which
// opens and checks the window, and the program's own language (0) afterwards.
template <class SetLanguage, class Open>
void InBothLanguages(SetLanguage setLanguage, Open open) {
  for (const TextLanguage language : {TextLanguage::kEnglish, TextLanguage::kJapanese}) {
    SCOPED_TRACE(language == TextLanguage::kJapanese ? "Japanese" : "English");
    const int id = language == TextLanguage::kJapanese ? 1041 : 1033;
    setLanguage(id);
    UseToolkitLanguage(id);
    open(language);
  }
  setLanguage(0);
  UseToolkitLanguage(0);
}

}  // namespace pelmora::uitest
