// A recording from opening to converted files, driven as a user drives the program: menu items
// clicked through the menu bar, keys typed into the window, dialogs answered with the mouse and
// the keyboard. Every output is read back with the suite's own readers, and one of each kind,
// with pictures of the program, stays under the test output folder.
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "common/ui/PropertyDlg.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/appcmds/tests/ConversionSteps.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/tests/TypeFileName.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StateDispDlg.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/image/BmpFileReader.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora::road {
namespace {

constexpr int kWidth = 128, kHeight = 96, kFrames = 10;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

CLuvexDoc* ActiveDoc() { return Manager().ActiveDocument(); }

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    out = folder / "out";
    fs::create_directories(out);
    AppOptions& o = App().options;
    o.option.shortcutKey = 1;
    o.option.rootFolder = out.string();
    o.option.closeConvPkvd = 0;
    o.program.fcDispType = 1;
    o.program.cnvedFopen = 1;
  }
  void TearDown() override {
    Manager().runOpenFileDialog = nullptr;
    Manager().OnCloseAll();
    QApplication::processEvents();
  }
  // File > Open File... with the file dialog answering `path`.
  CLuvexDoc* OpenThroughMenu(const std::string& path) {
    Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
      chosen = {path};
      return true;
    };
    EXPECT_TRUE(ClickMenuItemOnceEnabled(57601));
    EXPECT_TRUE(WaitFor([&] { return ActiveDoc() && ActiveDoc()->GetFullPath() == path; }));
    return ActiveDoc();
  }
  // The key goes to the active window's view, as after a click into the picture.
  void KeyToView(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    if (QApplication::activeWindow() != &Frame()) {
      Frame().activateWindow();
      QTest::qWaitForWindowActive(&Frame());
    }
    if (auto* doc = ActiveDoc(); doc && doc->GetLuvexView()) doc->GetLuvexView()->GetWidget()->setFocus();
    TypeKey(key, modifiers);
  }
  // Answers the job window: "Conversion start", then "Close" once the run has ended.
  void AnswerJobWindow(int& jobs) { AnswerConversionJobWindow(&jobs, "road_job_window.png"); }

  platform::window::MessageBoxScript boxes;
  fs::path folder, out;
};

TEST_F(RoadTest, RecordingOpensPlaysStepsShowsItsInformationAndConvertsToEveryFormat) {
  const std::string path = testkit::WriteJdRecording((folder / "colour-bars.pkv").string(), {.blocks = {{-5, 4}}});
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  // The recorded-file window's own menu replaces the main menu, with its tool bars shown.
  EXPECT_EQ(Frame().CurrentMenuId(), 127);
  ASSERT_NE(MenuItem(32953), nullptr);
  EXPECT_TRUE(Frame().BarDock(kBarPlayback)->isVisible());
  EXPECT_TRUE(Frame().BarDock(kBarCameraList)->isVisible());
  ScreenshotOfProgram("road_recording_window.png");

  // Stepping and jumping with the keys.
  const FramePos first = doc->GetCurrentPos();
  KeyToView(Qt::Key_Right);
  EXPECT_EQ(doc->GetCurrentPos().frame, first.frame + 1);
  KeyToView(Qt::Key_End);
  EXPECT_EQ(doc->GetCurrentPos(), doc->GetRangeEnd());
  KeyToView(Qt::Key_Left);
  EXPECT_EQ(doc->GetCurrentPos().frame, doc->GetRangeEnd().frame - 1);
  KeyToView(Qt::Key_Home);
  EXPECT_EQ(doc->GetCurrentPos(), doc->GetRangeStart());
  // Playing and stopping with Ctrl+Space.
  KeyToView(Qt::Key_Space);
  EXPECT_TRUE(WaitFor([&] { return doc->IsPlayActive(); }, std::chrono::seconds(10)));
  // Stopped once the play has moved on from the first frame.
  EXPECT_TRUE(WaitFor([&] { return doc->GetCurrentPos() != doc->GetRangeStart(); }, std::chrono::seconds(10)));
  KeyToView(Qt::Key_Space);
  EXPECT_TRUE(WaitFor([&] { return !doc->IsPlayActive(); }, std::chrono::seconds(10)));

  // The recording's information (Ctrl+P).
  std::string information;
  WhenModal([&information](QWidget* w) {
    auto* dialog = qobject_cast<CPropertyDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
    information = dialog->Text();
    dialog->resize(480, 420);
    Screenshot(*dialog, "road_information.png");
    ASSERT_TRUE(ClickButton(dialog, 1));
  });
  KeyToView(Qt::Key_P);
  EXPECT_NE(information.find("FilePath:" + path), std::string::npos) << information;
  EXPECT_NE(information.find("Frame_Size: 128x96"), std::string::npos) << information;

  // AVI through File > Convert Image Format...: the save dialog takes the type and a typed name.
  AnswerAviSaveDialog(out, "clip");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32953));
  const fs::path avi = out / "clip.avi";
  ASSERT_TRUE(fs::exists(avi));
  ExpectAvi(avi, kFrames, kWidth, kHeight);
  KeepSample(avi, "road_clip.avi");
  // The converted file opened as a document of its own (the option CNVED_FOPEN); its window's
  // File > Close goes back to the recording.
  ASSERT_TRUE(WaitFor([&] { return ActiveDoc() && ActiveDoc()->GetFullPath() == avi.string(); }))
      << (ActiveDoc() ? ActiveDoc()->GetFullPath() : "-") << " current " << Frame().MdiArea()->currentSubWindow()
      << " active " << Frame().MdiArea()->activeSubWindow() << " windows " << Frame().MdiArea()->subWindowList().size()
      << " appactive " << QApplication::activeWindow() << " modal " << QApplication::activeModalWidget();
  EXPECT_EQ(Frame().CurrentMenuId(), 124);
  EXPECT_TRUE(ClickMenuItemOnceEnabled(57602));
  ASSERT_TRUE(WaitFor([&] { return ActiveDoc() == doc; }));

  // JPEG (Ctrl+V), TIFF and BMP (Camera > Convert Image Format...) through the job window.
  struct Output {
    int type;
    const char* extension;
    bool byKey;
  };
  for (const Output& o : {Output{4, ".jpg", true}, Output{2, ".tif", false}, Output{3, ".bmp", false}}) {
    SCOPED_TRACE(o.extension);
    App().options.conversion.defConvType = o.type;
    int jobs = 0;
    AnswerJobWindow(jobs);
    if (o.byKey)
      KeyToView(Qt::Key_V);
    else
      ASSERT_TRUE(ClickMenuItemOnceEnabled(32827));
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(FilesWith(out, o.extension).size(), static_cast<size_t>(kFrames));
    // Back to the recording for the next output.
    for (QMdiSubWindow* w : Frame().MdiArea()->subWindowList())
      if (Manager().DocumentOf(w) == doc) Frame().MdiArea()->setActiveSubWindow(w);
  }
  for (const fs::path& jpg : FilesWith(out, ".jpg")) {
    const std::vector<uint8_t> bytes = ReadBytes(jpg);
    ulvo::JpegInfo info{};
    ASSERT_EQ(ulvo::JpegReadHeader(bytes.data(), bytes.size(), info), 0) << jpg;
    EXPECT_EQ(info.width, kWidth);
    EXPECT_EQ(info.height, kHeight);
  }
  for (const fs::path& tif : FilesWith(out, ".tif")) {
    ulvo::TiffFile tiff;
    ASSERT_EQ(tiff.Read(tif.string(), 0), 1) << tif;
    EXPECT_EQ(tiff.GetImageWidth(), static_cast<uint32_t>(kWidth));
    EXPECT_EQ(tiff.GetImageLength(), static_cast<uint32_t>(kHeight));
    EXPECT_EQ(tiff.GetSamplesPerPixel(), 3u);
  }
  const std::vector<fs::path> bitmaps = FilesWith(out, ".bmp");
  for (const fs::path& bmp : bitmaps) {
    ulvo::BmpFileReader reader;
    ASSERT_EQ(reader.LoadBmpFile(bmp.string()), 1) << bmp;
    EXPECT_EQ(reader.m_InfoHeader.biWidth, kWidth);
    EXPECT_EQ(reader.m_InfoHeader.biHeight, kHeight);
    EXPECT_EQ(reader.m_InfoHeader.biBitCount, 24);
  }
  KeepSample(FilesWith(out, ".jpg").front(), "road_frame.jpg");
  KeepSample(FilesWith(out, ".tif").front(), "road_frame.tif");
  KeepSample(bitmaps.front(), "road_frame.bmp");

  // The BMP files open as one image sequence that steps through every frame.
  Manager().OnCloseAll();
  CLuvexDoc* sequence = OpenThroughMenu(bitmaps.front().string());
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(Frame().CurrentMenuId(), 121);
  EXPECT_EQ(sequence->GetLastPos().frame - sequence->GetFirstPos().frame + 1, kFrames);
  const FramePos start = sequence->GetCurrentPos();
  KeyToView(Qt::Key_Right);
  EXPECT_EQ(sequence->GetCurrentPos().frame, start.frame + 1);
  KeyToView(Qt::Key_End);
  EXPECT_EQ(sequence->GetCurrentPos(), sequence->GetRangeEnd());
  ScreenshotOfProgram("road_sequence_window.png");
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

// A recording cut inside its frames (a copy that stopped half-way) opens with the whole frames
// it holds, and its information (Ctrl+P) says that the file holds fewer frames than its header.
TEST_F(RoadTest, ACutRecordingOpensWithTheFramesItHoldsAndItsInformationSaysSo) {
  const std::string path = testkit::WriteJdRecording((folder / "cut.pkv").string(), {.blocks = {{0, 9}}});
  uint64_t frames = 0, frameBytes = 0;
  {
    jd_pkvd_fc::JdIPKVD probe(path, false);
    frames = probe.GetFrameDataPosition();
    frameBytes = probe.GetFrameBytes();
  }
  fs::resize_file(path, frames + 6 * frameBytes + frameBytes / 2);
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetRangeEnd().frame, 5);
  // In the program's language, English and Japanese.
  const LangId language = CurrentLanguage();
  for (const auto& [lang, expected] : {std::pair{kLangEnglish, "6 (of 10 in the file's header: the file is cut short)"},
                                       std::pair{kLangJapanese, "6（ファイルのヘッダーでは 10。ファイルが途中で切れています）"}}) {
    ASSERT_TRUE(SetCurrentLanguage(lang));
    std::string information;
    WhenModal([&information](QWidget* w) {
      auto* dialog = qobject_cast<CPropertyDlg*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      information = dialog->Text();
      ASSERT_TRUE(ClickButton(dialog, 1));
    });
    KeyToView(Qt::Key_P);
    EXPECT_NE(information.find(std::string("Frames: ") + expected), std::string::npos) << information;
  }
  SetCurrentLanguage(language);
  // The open told it once, with the frames the file holds.
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, FormatText(PkvdText(kIdsRecordingCutShort).c_str(), path.c_str(), 6L, 10L, 0L, 5L));
  EXPECT_TRUE(platform::window::isFailureNotice(boxes.calls()[0].style));
}
// A recording whose frames do not match their checksums opens into its window; its frames are
// checked while it shows, and then the user is told once, in front of that window, the error
// log has it and the window's title marks the recording damaged.
TEST_F(RoadTest, ARecordingWithDamagedFramesOpensAndIsToldDamagedInFrontOfItsWindow) {
  const std::string path = testkit::WriteJdRecording((folder / "damaged.pkv").string(), {.blocks = {{0, 9}}});
  uint64_t frames = 0;
  {
    jd_pkvd_fc::JdIPKVD probe(path, false);
    frames = probe.GetFrameDataPosition();
  }
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(static_cast<std::streamoff>(frames + 5));
    const char byte = static_cast<char>(file.get() ^ 0x10);
    file.seekp(static_cast<std::streamoff>(frames + 5));
    file.put(byte);
  }
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  std::stringstream before;
  before << std::ifstream(log).rdbuf();
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !boxes.calls().empty(); })) << "nothing was told";
  ASSERT_TRUE(RunQueuedWork());  // a second box would have come by now
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
  const platform::window::MessageBoxRequest box = boxes.calls()[0];
  EXPECT_EQ(box.text, FormatText(LoadString(4630).c_str(), path.c_str()));
  ASSERT_NE(doc->GetViewFrame(), nullptr);
  EXPECT_EQ(box.owner, static_cast<void*>(static_cast<QWidget*>(doc->GetViewFrame())));
  EXPECT_TRUE(doc->IsFramesDamaged());
  EXPECT_NE(doc->GetTitle().find(LoadString(5949)), std::string::npos) << doc->GetTitle();
  std::stringstream after;
  after << std::ifstream(log).rdbuf();
  EXPECT_NE(after.str().substr(before.str().size()).find(path), std::string::npos) << after.str();
  // The recording shows what it holds.
  EXPECT_EQ(doc->GetRangeEnd().frame, 9);
}

TEST_F(RoadTest, WithTheDocumentConversionConvertImageFormatAsksForTheRecordingsOwnOutput) {
  App().options.program.fcDispType = 0;
  App().options.program.cnvedFopen = 0;
  const std::string path = testkit::WriteJdRecording((folder / "take.pkv").string(), {.blocks = {{0, 5}}});
  ASSERT_NE(OpenThroughMenu(path), nullptr);
  WhenModal([this](QWidget* w) {
    auto* dialog = qobject_cast<CConvFileSave*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(out.string()));
    dialog->SelectFilterForType(4);
    dialog->OnTypeChange();
    ASSERT_TRUE(testing::TypeFileName(*dialog, QStringLiteral("still"), (out / "still.jpg").string()))
        << dialog->GetPathName();
    QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32827));
  EXPECT_EQ(FilesWith(out, ".jpg").size(), 6u);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(RoadTest, SuperimposeSettingsReachTheOpenRecordingAtOnce) {
  const std::string path = testkit::WriteJdRecording((folder / "texts.pkv").string(), {});
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32902));  // Superimpose > None
  EXPECT_EQ(doc->GetSuperimposeType(), 0);
  const auto plain = doc->GetFrameBitmapShared();
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32904));  // Superimpose > All
  EXPECT_EQ(doc->GetSuperimposeType(), 2);
  const auto texts = doc->GetFrameBitmapShared();
  ASSERT_TRUE(plain && texts);
  const auto& a = plain->dib();
  const auto& b = texts->dib();
  EXPECT_FALSE(std::equal(a.bits(), a.bits() + a.sizeImage(), b.bits())) << "the texts are drawn at once";
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32908));  // Frame Number > Relative Time(sec)
  EXPECT_EQ(doc->GetFrameDisplayType(), 1);
  EXPECT_EQ(doc->SuperimposeTexts().frameLabel, "Time");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32906));  // Comment Display switches the recording's own switch
  EXPECT_EQ(doc->GetCommentDisplay(), App().options.conversion.siRecComment);
  Screenshot(*doc->GetLuvexView()->GetWidget(), "road_superimposed_texts.png");

  // The custom selection: a tick taken away redraws at once; OK keeps it.
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<CSpiCustomDlg*>(w);
    ASSERT_NE(dialog, nullptr);
    QListWidgetItem* shutter = dialog->List()->item(8);
    ASSERT_NE(shutter, nullptr);
    shutter->setCheckState(Qt::Unchecked);
    EXPECT_EQ(App().options.conversion.spi.GetValue(8), 0);
    ASSERT_TRUE(ClickButton(dialog, 1));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(32905));
  EXPECT_EQ(App().options.conversion.siType, 3);
  EXPECT_EQ(doc->GetSuperimposeType(), 3);
  EXPECT_EQ(App().options.conversion.spi.GetValue(8), 0);
  App().options.conversion.spi.SetValue(8, 1);
}

TEST_F(RoadTest, WithCloseAfterConversionOnlyAConvertedRecordingCloses) {
  App().options.option.closeConvPkvd = 1;
  App().options.program.cnvedFopen = 0;
  App().options.conversion.defConvType = 3;  // BMP
  // A plain file stands where the failing job's sequence folder would go: nothing can be written.
  std::ofstream(out / "b") << "x";
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "conversion fails" : "conversion succeeds");
    const std::string path = testkit::WriteJdRecording((folder / (fails ? "b.pkv" : "a.pkv")).string(), {});
    CLuvexDoc* doc = OpenThroughMenu(path);
    ASSERT_NE(doc, nullptr);
    int jobs = 0;
    AnswerJobWindow(jobs);
    ASSERT_TRUE(ClickMenuItemOnceEnabled(32827));
    EXPECT_EQ(jobs, 1);
    QApplication::processEvents();
    std::vector<CLuvexDoc*> open;
    Manager().GetDocumentsOfType(kTmplPkvd, open);
    EXPECT_EQ(std::count(open.begin(), open.end(), doc), fails ? 1 : 0);
    Manager().OnCloseAll();
    boxes.clear();
  }
}

TEST_F(RoadTest, RecordingStatusWindowFollowsItsViewCommand) {
  CStateDispDlg* window = Frame().StateDisplay();
  ASSERT_NE(window, nullptr);
  App().options.statusWindow.enable = 0;
  ASSERT_TRUE(ClickMenuItemOnceEnabled(33200));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(App().options.statusWindow.enable, 1);
  window->SetState(0x18);
  EXPECT_EQ(window->Text(), "WAITING TRIGGER");
  Screenshot(*window, "road_recording_status.png");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(33200));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(App().options.statusWindow.enable, 0);
}

// Frames typed into the playback bar: a start or end frame sets the recording's playback range,
// a current frame moves the recording there and is kept by the main frame.
TEST_F(RoadTest, PlaybackBarEditsSetTheRecordingsRange) {
  const std::string path = testkit::WriteJdRecording((folder / "range.pkv").string(), {.blocks = {{-5, 4}}});
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  const auto type = [&](int id, const std::string& frame) {
    auto* edit = qobject_cast<QLineEdit*>(bar->Control(id));
    ASSERT_NE(edit, nullptr) << id;
    ASSERT_TRUE(edit->isEnabled()) << id;
    if (QApplication::activeWindow() != &Frame()) {
      Frame().activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    edit->setFocus();
    ASSERT_TRUE(WaitFor([edit] { return edit->hasFocus(); }, std::chrono::seconds(5)));
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(frame));
    // The focus leaves the edit for the picture, which commits what was typed.
    doc->GetLuvexView()->GetWidget()->setFocus();
    ASSERT_TRUE(WaitFor([edit] { return !edit->hasFocus(); }, std::chrono::seconds(5)));
    QApplication::processEvents();
  };
  type(CToolBarjd::IDC_START_FRAME, "-2");
  EXPECT_EQ(doc->GetRangeStart().frame, -2);
  type(CToolBarjd::IDC_END_FRAME, "3");
  EXPECT_EQ(doc->GetRangeEnd().frame, 3);
  type(CToolBarjd::IDC_CURRENT_FRAME, "1");
  EXPECT_EQ(Frame().lastCurrentFrame, 1);
  EXPECT_EQ(doc->GetCurrentPos().frame, 1);
}

// A key of the window's menu does its command while a frame box of the playback bar has the
// focus (the box has it when the program starts): Ctrl+V, which a text box would take as paste,
// opens the conversion window, and digits still go into the box (above).
TEST_F(RoadTest, MenuKeysWorkWhileAPlaybackBarBoxHasTheFocus) {
  const std::string path = testkit::WriteJdRecording((folder / "keys.pkv").string(), {.blocks = {{-5, 4}}});
  ASSERT_NE(OpenThroughMenu(path), nullptr);
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(bar->Control(CToolBarjd::IDC_CURRENT_FRAME));
  ASSERT_NE(edit, nullptr);
  if (QApplication::activeWindow() != &Frame()) {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }
  edit->setFocus();
  ASSERT_TRUE(WaitFor([edit] { return edit->hasFocus(); }, std::chrono::seconds(5)));
  bool opened = false;
  WhenModal([&opened](QWidget* w) {
    auto* dialog = qobject_cast<CFormatConvDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->windowTitle().toStdString();
    opened = true;
    ASSERT_TRUE(ClickButton(dialog, 2));
  });
  TypeKey(Qt::Key_V);
  EXPECT_TRUE(opened);
}

// The playback slider's range marks dragged with the mouse: the recording's playback range
// follows each mark where it is let go, and the start and end edits show the new frames.
TEST_F(RoadTest, DraggingTheSlidersRangeMarksSetsTheRecordingsRange) {
  const std::string path = testkit::WriteJdRecording((folder / "marks.pkv").string(), {.blocks = {{-5, 4}}});
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->Slider(), nullptr);
  QWidget* face = bar->Slider()->Widget();
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(WaitFor([face] { return face->isVisible() && face->width() > 50; }, std::chrono::seconds(5)));
  // The marks as the slider draws them: the range start's mark has its blue edge on its right,
  // the range end's on its left (the only upright runs of that blue on the slider).
  struct Edge {
    int x, y;
  };
  const auto markEdges = [face] {
    const QImage image = face->grab().toImage();
    std::vector<Edge> edges;
    for (int x = 0; x < image.width(); ++x) {
      int first = -1, count = 0;
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == qRgb(0, 0, 255)) {
          if (first < 0) first = y;
          ++count;
        }
      if (count >= 6 && (edges.empty() || edges.back().x != x - 1)) edges.push_back({x, first + count / 2});
    }
    return edges;
  };
  const std::vector<Edge> edges = markEdges();
  ASSERT_EQ(edges.size(), 2u) << "the slider shows no range marks";
  const Edge start = edges.front(), end = edges.back();
  // The marks stand at the recording's first and last frame (-5 and 4): a frame is a ninth of
  // the distance between them, and the slider takes a point up to a frame's width past a frame
  // as that frame (half way is aimed at).
  const auto xOfFrame = [&](int frame) { return start.x + (end.x - start.x) * (2 * (frame + 5) + 1) / 18; };
  const auto drag = [face](QPoint from, QPoint to) {
    QWidget* target = face->childAt(from);
    if (target == nullptr) target = face;
    const QPoint a = target->mapFrom(face, from), b = target->mapFrom(face, to);
    QTest::mousePress(target, Qt::LeftButton, {}, a);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(target, a + (b - a) * step / 4, 20);
    QTest::mouseRelease(target, Qt::LeftButton, {}, b, 20);
  };
  const auto editFrame = [bar](int id) {
    auto* edit = qobject_cast<QLineEdit*>(bar->Control(id));
    bool number = false;
    const int frame = edit ? edit->text().toInt(&number) : 0;
    return number ? std::optional<int>(frame) : std::nullopt;
  };
  // Each mark is taken just inside its blue edge and let go over the frame it is to mark.
  drag(QPoint(start.x - 3, start.y), QPoint(xOfFrame(-2), start.y));
  EXPECT_TRUE(WaitFor([&] { return doc->GetRangeStart().frame == -2; }, std::chrono::seconds(5)))
      << doc->GetRangeStart().frame;
  EXPECT_EQ(editFrame(CToolBarjd::IDC_START_FRAME), -2);
  drag(QPoint(end.x + 3, end.y), QPoint(xOfFrame(2), end.y));
  EXPECT_TRUE(WaitFor([&] { return doc->GetRangeEnd().frame == 2; }, std::chrono::seconds(5)))
      << doc->GetRangeEnd().frame;
  EXPECT_EQ(editFrame(CToolBarjd::IDC_END_FRAME), 2);
  EXPECT_EQ(doc->GetRangeStart().frame, -2);
  Screenshot(Frame(), "road_range_marks.png");
}

// The sync display gives its members' waveforms the channel line colours of the options in turn.
TEST_F(RoadTest, SyncDisplayWaveformsTakeTheChannelLineColours) {
  const std::string path = testkit::WriteJdRecording((folder / "sync.pkv").string(), {.blocks = {{-5, 4}}});
  auto* doc = dynamic_cast<CPkvdDoc*>(OpenThroughMenu(path));
  ASSERT_NE(doc, nullptr);
  CThumbnailDoc* sync = OpenSyncDisplay(Manager(), SyncGrid{1, 1}, {doc});
  ASSERT_NE(sync, nullptr);
  ASSERT_TRUE(sync->waveColour);
  const std::vector<ColorRef> kept = App().options.channelLineColors;
  App().options.channelLineColors = {0x0000FF, 0x00FF00, 0xFF0000};
  EXPECT_EQ(sync->waveColour(0), 0x0000FFu);
  EXPECT_EQ(sync->waveColour(4), 0x00FF00u) << "the colours repeat";
  App().options.channelLineColors = kept;
}

}  // namespace
}  // namespace pelmora::road
