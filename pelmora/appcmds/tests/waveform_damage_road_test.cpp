// Damaged waveform files opened through File > Open as a user opens them: each is told in one
// box that names the file, the program's error log gets the same words, no window opens, and
// the program goes on opening a good waveform file afterwards. A recording whose waveform file
// beside it is damaged opens without it, the waveform file told the same way.
#include <fstream>
#include <random>
#include <tuple>
#include <sstream>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/WaveformSample.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/wave/WaveDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

constexpr int kOpenFileCommand = 57601;
constexpr auto kWaveOpenLimit = std::chrono::seconds(20);

std::string BytesOfFile(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

bool AnyWaveDocument() {
  for (CLuvexDoc* doc : Manager().AllDocuments())
    if (dynamic_cast<CMWaveDoc*>(doc)) return true;
  return false;
}

// Opens the file through File > Open, as chosen in its dialog.
void OpenThroughFileMenu(const std::string& path) {
  Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
    chosen = {path};
    return true;
  };
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kOpenFileCommand));
}

TEST(WaveformDamageRoad, ADamagedWaveformFileIsToldOnceLoggedAndOpensNoWindow) {
  const fs::path folder = FreshFolder("waveform_damage");
  const std::string good = (folder / "good.vwf").string();
  ASSERT_TRUE(WriteWaveformSample(good));
  const std::string whole = BytesOfFile(good);
  std::string noise(4096, '\0');
  std::mt19937 random(144);
  for (char& c : noise) c = static_cast<char>(random());
  // Each box gives the reason on the line after the path: the program's own words, and for a
  // file the add-in refused, the add-in's reason within them.
  const std::string refused = LoadString(CMWaveDoc::kIdsNotWaveFileBecause);
  const std::string refusedHead = refused.substr(0, refused.find("%s"));
  const struct {
    const char* name;
    std::string bytes;
    std::string reasonStart;
  } cases[] = {
      {"empty", {}, LoadString(CMWaveDoc::kIdsWaveFileEmpty)},
      {"random", noise, refusedHead},
      {"truncated", whole.substr(0, whole.size() / 2), refusedHead},
      // a file header that counts no block and no item
      {"no block", std::string(32, '\0'), LoadString(CMWaveDoc::kIdsNoWaveBlock)},
  };
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / (std::string(c.name) + ".vwf")).string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::string logged = BytesOfFile(log);
    platform::window::MessageBoxScript boxes;
    OpenThroughFileMenu(path);
    ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty(); }, kWaveOpenLimit)) << "nothing was told";
    QApplication::processEvents();
    Manager().runOpenFileDialog = nullptr;
    ASSERT_EQ(boxes.calls().size(), 1u);
    const platform::window::MessageBoxRequest box = boxes.calls().front();
    EXPECT_EQ(box.text.rfind(LoadString(CMWaveDoc::kIdsCouldNotOpen), 0), 0u) << box.text;
    const std::string named = LoadString(CMWaveDoc::kIdsWaveFile) + path + "\n";
    const size_t at = box.text.find(named);
    ASSERT_NE(at, std::string::npos) << box.text;
    const std::string reason = box.text.substr(at + named.size());
    EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
    if (c.reasonStart == refusedHead) EXPECT_GT(reason.size(), refused.size()) << "the add-in's reason: " << reason;
    EXPECT_TRUE(platform::window::isFailureNotice(box.style));
    const std::string added = BytesOfFile(log).substr(logged.size());
    EXPECT_NE(added.find(path), std::string::npos) << "the error log got: " << added;
    EXPECT_NE(added.find(reason), std::string::npos) << "the error log got: " << added;
    EXPECT_FALSE(AnyWaveDocument());
    EXPECT_TRUE(Frame().isEnabled());
  }
  // The program goes on: a good file opens in a waveform window.
  platform::window::MessageBoxScript boxes;
  OpenThroughFileMenu(good);
  EXPECT_TRUE(WaitFor([] { return dynamic_cast<CMWaveDoc*>(Manager().ActiveDocument()) != nullptr; }, kWaveOpenLimit));
  Manager().runOpenFileDialog = nullptr;
  EXPECT_TRUE(boxes.calls().empty());
  Manager().OnCloseAll();
}

TEST(WaveformDamageRoad, ARecordingWhoseWaveformFileIsDamagedOpensAndTheFileIsTold) {
  const fs::path folder = FreshFolder("waveform_damage_companion");
  const std::string good = (folder / "good.vwf").string();
  ASSERT_TRUE(WriteWaveformSample(good));
  const std::string whole = BytesOfFile(good);
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  const std::string refused = LoadString(CMWaveDoc::kIdsNotWaveFileBecause);
  for (const auto& [name, bytes, reason] :
       {std::tuple<const char*, std::string, std::string>{"empty", {}, LoadString(CMWaveDoc::kIdsWaveFileEmpty)},
        std::tuple<const char*, std::string, std::string>{"truncated", whole.substr(0, whole.size() / 2),
                                                          refused.substr(0, refused.find("%s"))}}) {
    SCOPED_TRACE(name);
    const std::string recording =
        testkit::WriteJdRecording((folder / (std::string(name) + ".pkv")).string(), {.blocks = {{0, 4}}});
    const std::string wave = (folder / (std::string(name) + ".vwf")).string();
    std::ofstream(wave, std::ios::binary) << bytes;
    const std::string logged = BytesOfFile(log);
    platform::window::MessageBoxScript boxes;
    OpenThroughFileMenu(recording);
    ASSERT_TRUE(WaitFor([&] {
      auto* doc = dynamic_cast<CPkvdDoc*>(Manager().ActiveDocument());
      return doc && doc->GetPathName() == recording && !boxes.calls().empty();
    }, kWaveOpenLimit)) << boxes.calls().size();
    QApplication::processEvents();
    Manager().runOpenFileDialog = nullptr;
    ASSERT_EQ(boxes.calls().size(), 1u);
    const platform::window::MessageBoxRequest box = boxes.calls().front();
    EXPECT_EQ(box.text.rfind(CMWaveDoc::UnreadableFileText(wave, reason), 0), 0u) << box.text;
    EXPECT_TRUE(platform::window::isFailureNotice(box.style));
    const std::string added = BytesOfFile(log).substr(logged.size());
    EXPECT_NE(added.find(wave), std::string::npos) << "the error log got: " << added;
    EXPECT_EQ(Manager().ActiveDocument()->GetWaveLink(), nullptr);
    EXPECT_FALSE(AnyWaveDocument());
    Manager().OnCloseAll();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace pelmora::road
