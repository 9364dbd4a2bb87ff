// The waveform windows in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese, with the program's texts: the Y axis range dialog as the graph
// settings dialog's "Change..." opens it over two blocks of channels, and the choice of a
// waveform file among those found beside a recording.
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

#include "common/ui/testing/WindowCatalogue.h"
#include "graph_fixture.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "pelmora/wave/GraphSettingsDlg.h"
#include "pelmora/wave/WaveFileSelect.h"
#include "pelmora/wave/YAxisRangeDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using namespace graph_test;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

TEST(WaveWindowCatalogue, GraphSettingsScaleAndFileChoice) {
  // The program's texts, as its start connects the shared controls to its string tables.
  uitest::ProgramTexts texts;
  platform::window::MessageBoxScript boxes;
  std::vector<std::vector<std::uint8_t>> blocks;
  std::vector<addin::WaveBlockRef> refs;
  GraphConfig config;
  config.AddYAxisEntry(GraphAxisRecord("Voltage[V]", 1));
  for (int b = 0; b < 2; ++b) {
    GraphBlockSpec spec;
    spec.channels = 3;
    spec.device = "DEV" + std::to_string(b);
    spec.units = {"V", "mm", "N"};
    blocks.push_back(MakeGraphBlock(spec));
    for (int c = 0; c < 3; ++c) config.AddChannelEntry(GraphChannelRecord(b, c, 0, 1, c < 2 ? 1 : 0, 0x0000FF));
  }
  for (const auto& block : blocks) refs.push_back(RefOf(block));
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      GraphSettingsDefaults defaults;
      CGVCfgDlg dialog(refs, config, nullptr, &defaults);
      dialog.EnsureInitialised();
      dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      ExpectInCatalogue<CGVCfgDlg>("pelmora", dialog, language);
      ASSERT_FALSE(dialog.Axes().empty());
      dialog.SelectAxis(dialog.Axes()[0].get());
      uitest::OnNextModal([&](QWidget& window) {
        ExpectInCatalogue<YAxisRangeDlg>("pelmora", window, language);
        static_cast<QDialog&>(window).reject();
      });
      dialog.OnChangeScale();
    }
    CWaveFileSelect choice({"/data/rec/shot.vwf", "/data/rec/shot_ch2.vwf"});
    choice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&choice));
    // The paths are the files found.
    ExpectInCatalogue<CWaveFileSelect>("pelmora", choice, language);
  });
}

}  // namespace
}  // namespace pelmora
