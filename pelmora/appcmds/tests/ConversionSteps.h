#pragma once
// Steps the road tests share around a conversion: the job window answered, and the AVI a
// conversion wrote read back with the project's reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QLineEdit>
#include <QString>
#include <QTest>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/tests/TypeFileName.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "ulvolib/avi/AVI2.h"

namespace pelmora::road {

// Answers the next job window of a conversion: "Conversion start", then "Close" once the run
// has ended. `jobs`, when given, takes the number of jobs the window listed; `screenshot`, when
// given, names the picture of the window after its run.
inline void AnswerConversionJobWindow(int* jobs = nullptr, const char* screenshot = nullptr) {
  WhenModal([jobs, screenshot](QWidget* w) {
    auto* dialog = qobject_cast<CFormatConvDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->windowTitle().toStdString();
    if (jobs) *jobs = dialog->Jobs()->GetCount();
    ASSERT_TRUE(ClickButton(dialog, 1));
    ASSERT_TRUE(WaitFor([dialog] { return !dialog->IsRunning(); }));
    if (screenshot) Screenshot(*dialog, screenshot);
    ASSERT_TRUE(ClickButton(dialog, 2));
  });
}

// Answers the next save dialog of File > Convert Image Format...: the AVI type in `folder`, the
// name typed without its extension as the dialog offers names, Enter to save.
inline void AnswerAviSaveDialog(const fs::path& folder, const std::string& name) {
  WhenModal([folder, name](QWidget* w) {
    auto* dialog = qobject_cast<CConvFileSave*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(folder.string()));
    dialog->SelectFilterForType(1);
    dialog->OnTypeChange();
    ASSERT_TRUE(testing::TypeFileName(*dialog, QString::fromStdString(name), (folder / (name + ".avi")).string()))
        << dialog->GetPathName();
    QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
  });
}

// The AVI at `path` read back: it parses, and holds `frames` frames of `width` x `height`.
inline void ExpectAvi(const fs::path& path, int frames, int width, int height) {
  ulvo::AVI2 file(path.string(), 1);
  ASSERT_EQ(file.Parse(), 1) << path;
  EXPECT_EQ(file.GetFrameCount(0), frames) << path;
  int w = 0, h = 0;
  ASSERT_EQ(file.GetImageSize(w, h), 1) << path;
  EXPECT_EQ(w, width) << path;
  EXPECT_EQ(h, height) << path;
}

}  // namespace pelmora::road
