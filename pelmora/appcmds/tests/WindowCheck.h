#pragma once
// The program's windows checked as a person sees them, in the run's language
// (common/ui/testing/WindowTexts.h), with a picture of each.

#include <QWidget>

#include <string>

#include "common/ui/testing/WindowTexts.h"

namespace pelmora::road {

using uitest::WindowCheckOptions;

// The run's language as the window check names it.
uitest::TextLanguage RoadTextLanguage();

// The window checked in the run's language, its picture kept as `name` and every finding a
// test failure.
void ExpectWhole(QWidget& window, const std::string& name, const WindowCheckOptions& options = {});

// Runs the tests of `filter` once more in a program that speaks Japanese (a run of this test
// program of its own) and fails with its output when one of them fails.
void ExpectWalkInJapanese(const std::string& filter, int limitMs);

}  // namespace pelmora::road
