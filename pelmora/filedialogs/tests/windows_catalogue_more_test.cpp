// The program's own file dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h),
// each in English and in Japanese, as their commands open them over a folder with a few files:
// the composite picture's open dialog with its fit choice (a camera window's Composite command),
// the list-styled open dialog of a recording's related waveform files (the graph bar), and the
// save dialog of a data cartridge's recorded file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/appimages/CompositeEntry.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/filedialogs/LuvexFileSaveDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// Runs the dialog as its command does; `check` checks it once it is up, and Cancel ends it.
void RunChecked(CFileDlg2& dialog, const std::function<void(QWidget& window)>& check) {
  uitest::OnNextModal([&](QWidget& window) {
    check(window);
    dialog.reject();
  });
  dialog.DoModal();
}

TEST(FileDialogsWindowCatalogue, OpenAndSaveDialogsInEnglishAndInJapanese) {
  uitest::ProgramTexts texts;
  const uitest::ScratchFolder scratch("filedialogs_catalogue");
  const fs::path& dir = scratch.path();
  for (const char* name : {"site.jpg", "plan.bmp", "20250101120000.vwf", "CamA.pkv"}) std::ofstream(dir / name) << "x";
  const std::string folder = dir.string() + "/";
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      CTormavexJdTblCmpst entry;
      entry.fitByHeight = true;
      CCompositeFileDlg dialog(entry, true, "site.jpg");
      dialog.initialDir = folder;
      RunChecked(dialog, [&](QWidget& window) { ExpectInCatalogue<CCompositeFileDlg>("pelmora", window, language); });
    }
    {
      // The related waveform files of a recording triggered 2025/01/01 12:00:00.
      CListStyledFileDlg dialog(true, std::string());
      dialog.setNameFilters(QtNameFilters("day (20250101*.vwf)|20250101*.vwf|All Vwf (*.vwf)|*.vwf|All Files (*.*)|*.*||"));
      dialog.setDefaultSuffix(QString());
      dialog.setWindowTitle(QString::fromStdString(FormatText(LoadString(33183).c_str(), 2025, 1, 1, 12, 0, 0, 0, 0)));
      dialog.SetViewMode(2);
      dialog.initialDir = folder;
      RunChecked(dialog, [&](QWidget& window) { ExpectInCatalogue<CListStyledFileDlg>("pelmora", window, language); });
    }
    {
      CLuvexFileSaveDlg dialog("pkv", "untitiled.pkv", "PKVD File (*.pkv)|*.pkv||");
      dialog.initialDir = folder;
      RunChecked(dialog, [&](QWidget& window) { ExpectInCatalogue<CLuvexFileSaveDlg>("pelmora", window, language); });
    }
  });
}

}  // namespace
}  // namespace pelmora
