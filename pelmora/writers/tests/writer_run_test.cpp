// The conversion run: notifications, remaining texts and times, the progress window, Cancel
// and the job dialog's stop, a full disk and the file-system limit, frames that cannot be
// selected or developed, the information file and its temporary parameter file, the source's
// deletion, numbered names, the bit depth and chroma around the run, and the writer factory.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

#include "pelmora/writers/AviConvertingDlg.h"
#include "pelmora/writers/PkvConvertingDlg.h"
#include "pelmora/writers/StillConvertingDlg.h"
#include "pelmora/writers/src/ConversionThreads.h"
#include "pelmora/writers/tests/WriterTestUtil.h"
#include "ulvolib/avi/AVI2.h"

namespace pelmora::testing {
namespace {

// A progress window that records what it is told.
struct FaceLog {
  std::vector<std::string> remaining;
  std::vector<std::string> times;
  int steps = 0;
  int range = -1;
  int shown = -1;  // 1 shown, 0 hidden
  std::function<void()> cancel;
};

class LoggingFace : public ProgressFace {
 public:
  explicit LoggingFace(FaceLog& log) : log_(log) {}
  bool Create(const std::string&, const std::string&, std::function<void()> onCancel) override {
    log_.cancel = std::move(onCancel);
    return true;
  }
  void Show(bool show) override { log_.shown = show ? 1 : 0; }
  void SetRange(int total) override { log_.range = total; }
  void SetRemainingText(const std::string& text) override { log_.remaining.push_back(text); }
  void SetTimeText(const std::string& text) override { log_.times.push_back(text); }
  void Step() override { ++log_.steps; }
  void Destroy() override {}

 private:
  FaceLog& log_;
};

int Count(const std::vector<int>& codes, int code) { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }

class WriterRun : public WriterTest {
 protected:
  JdSourceDoc& Doc(JdSourceOptions o = {}) {
    doc_ = std::make_unique<JdSourceDoc>(o);
    return *doc_;
  }
  std::unique_ptr<JdSourceDoc> doc_;
  RecordingHost host_;
};

TEST_F(WriterRun, NotificationsRemainingTextsAndTheHiddenWindow) {
  JdSourceDoc& doc = Doc({64, 48, 1, 10, 500});
  FaceLog log;
  host_.faceFactory = [&] { return std::make_unique<LoggingFace>(log); };
  ASSERT_EQ(Convert(doc, host_, Path("ten.bmp")), 1);
  // 2 with the frame count, 11 after each frame, 13 at the end.
  ASSERT_EQ(host_.codes.size(), 12u);
  EXPECT_EQ(host_.codes.front(), kConvStarted);
  EXPECT_EQ(host_.values.front(), 10);
  EXPECT_EQ(Count(host_.codes, kConvRemaining), 10);
  EXPECT_EQ(host_.codes.back(), kConvDone);
  // The remaining text: 10 at the start and after the first frame, 9 after the second, 1 last.
  ASSERT_EQ(log.remaining.size(), 11u);
  EXPECT_EQ(log.remaining[0], "10 frames remaining");
  EXPECT_EQ(log.remaining[1], "10 frames remaining");
  EXPECT_EQ(log.remaining[2], "9 frames remaining");
  EXPECT_EQ(log.remaining.back(), "1 frames remaining");
  EXPECT_EQ(log.steps, 10);
  EXPECT_EQ(log.range, 10);
  EXPECT_EQ(log.shown, 0);  // the job dialog shows the progress
  // The estimate never rises; the last one is 0 frames left, replaced by the count 0.
  for (size_t i = 2; i < host_.values.size() - 1; ++i) EXPECT_LE(host_.values[i], host_.values[i - 1]) << i;
  EXPECT_EQ(log.times.back(), "0min 0sec remaining");
  EXPECT_EQ(host_.waitDepth, 0);
  EXPECT_EQ(host_.diskStops, 1);
  EXPECT_EQ(host_.watchedPath, Path("ten.bmp"));

  // Without a registered window the progress window is shown.
  RecordingHost alone;
  alone.notifyWindow = false;
  alone.faceFactory = [&] { return std::make_unique<LoggingFace>(log); };
  doc.rangeEnd = {0, 0};
  ASSERT_EQ(Convert(doc, alone, Path("one.bmp")), 1);
  EXPECT_EQ(log.shown, 1);
  EXPECT_EQ(alone.codes, (std::vector<int>{kConvStarted, kConvRemaining, kConvDone}));
  EXPECT_EQ(alone.values[0], 1);
  EXPECT_EQ(alone.values[1], 0);
}

TEST_F(WriterRun, CancelInTheFirstBlockOfThreeKeepsWhatWasWritten) {
  JdSourceDoc& doc = Doc({64, 48, 3, 4, 500});
  int frames = 0;
  host_.onPump = [&] {
    if (++frames == 2) writer_->OnCancel();
  };
  EXPECT_EQ(Convert(doc, host_, Path("cut.bmp")), 0);
  // The two frames written were developed; a run that develops frames ahead has developed at
  // most its frames under way besides, and drops them.
  const std::vector<std::pair<int16_t, int32_t>> written{{0, 0}, {0, 1}};
  if (detail::ConversionThreads() == 1) {
    EXPECT_EQ(doc.developed, written);
  } else {
    ASSERT_GE(doc.developed.size(), 2u);
    const std::vector<std::pair<int16_t, int32_t>> first(doc.developed.begin(), doc.developed.begin() + 2);
    EXPECT_EQ(first, written);
    EXPECT_LE(doc.developed.size(), 2u + static_cast<size_t>(detail::FramesUnderWay(detail::ConversionThreads())));
  }
  EXPECT_EQ(Count(host_.codes, kConvDone), 0);
  EXPECT_TRUE(writer_->IsCancelled());
  // The two frames written stay; there is no information file.
  EXPECT_EQ(Files(), (std::vector<std::string>{"cut_00000000.bmp", "cut_00000001.bmp"}));
  EXPECT_TRUE(std::filesystem::exists(doc.RecordingPath()));

  // The job dialog's stop request: notification 12, no 13; the AVI is closed with the frames
  // written so far, a valid shorter file.
  RecordingHost stopping;
  stopping.stopAfter = 3;
  EXPECT_EQ(Convert(doc, stopping, Path("stop.avi")), 0);
  EXPECT_EQ(Count(stopping.codes, kConvStopRequested), 1);
  EXPECT_EQ(Count(stopping.codes, kConvDone), 0);
  ulvo::AVI2 avi(Path("stop.avi"), ulvo::kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  EXPECT_EQ(avi.GetFrameCount(0), 3);
  EXPECT_FALSE(std::filesystem::exists(Path("stop_avi.txt")));
}

TEST_F(WriterRun, FullDiskKeepsWhatWasWrittenAndTheSource) {
  // The codec writer writes one frame after another; the motion JPEG writer codes frames ahead
  // when the run has more than one thread.
  for (const bool mjpeg : {false, true}) {
    SCOPED_TRACE(mjpeg ? "motion JPEG" : "codec");
    JdSourceDoc& doc = Doc({64, 48, 1, 8, 500});
    RecordingHost host;
    host.diskFullAfter = 3;
    host.app.deleteSourceAfterConversion = true;
    doc.Settings().avi2 = true;
    doc.Settings().softwareMjpeg = mjpeg;
    const std::string full = mjpeg ? "full_mjpeg.avi" : "full.avi";
    const int result = Convert(doc, host, Path(full));
    EXPECT_NE(result, 0);  // the information file was written: the output counts as converted
    EXPECT_EQ(doc.Settings().stoppedByLimit, 1);
    ASSERT_EQ(host.aborts.size(), 1u);
    EXPECT_EQ(host.aborts[0], Path(full) + " Cause : Disk Full.");
    const auto fifteen = std::find(host.codes.begin(), host.codes.end(), kConvFailed);
    ASSERT_NE(fifteen, host.codes.end());
    EXPECT_EQ(std::find(fifteen, host.codes.end(), kConvDone), host.codes.end() - 1);
    ulvo::AVI2 avi(Path(full), ulvo::kOpenRead);
    ASSERT_EQ(avi.Parse(), 1);
    EXPECT_EQ(avi.GetFrameCount(0), 3);
    EXPECT_TRUE(std::filesystem::exists(Path(full.substr(0, full.size() - 4) + "_avi.txt")));
    EXPECT_TRUE(std::filesystem::exists(doc.RecordingPath()));  // never deleted after a limit
    EXPECT_EQ(doc.closedFiles, 0);

    // The file-system limit of the OpenDML writer stops the same way with its own cause.
    RecordingHost limited;
    limited.fileSystemLimit = mjpeg ? 1 : 64 * 48 * 3 * 2;  // past it after the first or the third frame
    const std::string limit = mjpeg ? "limit_mjpeg.avi" : "limit.avi";
    EXPECT_NE(Convert(doc, limited, Path(limit)), 0);
    ASSERT_EQ(limited.aborts.size(), 1u);
    EXPECT_EQ(limited.aborts[0], Path(limit) + " Cause : Limitation of size of file of filesystem.");
    ulvo::AVI2 back(Path(limit), ulvo::kOpenRead);
    ASSERT_EQ(back.Parse(), 1);
    EXPECT_EQ(back.GetFrameCount(0), mjpeg ? 1 : 3);  // the frame that passed the limit is in the file
  }
}

// The top-level layout of a finished plain AVI or first RIFF: the RIFF size, the file size, and
// the chunk that follows the movi list (its id and size).
struct RiffLayout {
  uint32_t riffSize = 0;
  size_t fileSize = 0;
  std::string afterMovi;
  uint32_t afterMoviSize = 0;
};

RiffLayout ReadLayout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  const auto le32 = [&](size_t at) {
    return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24 : 0u;
  };
  RiffLayout layout;
  layout.fileSize = b.size();
  layout.riffSize = le32(4);
  for (size_t at = 12; at + 12 <= b.size();) {
    const bool movi = std::memcmp(b.data() + at, "LIST", 4) == 0 && std::memcmp(b.data() + at + 8, "movi", 4) == 0;
    at += 8 + ((le32(at + 4) + 1) & ~1u);
    if (movi && at + 8 <= b.size()) {
      layout.afterMovi.assign(reinterpret_cast<const char*>(b.data() + at), 4);
      layout.afterMoviSize = le32(at + 4);
      break;
    }
  }
  return layout;
}

TEST_F(WriterRun, WritesFailingPartWayKeepAValidFileOrReportIt) {
  // The process's file-size limit lets a write reach the file only in part (a short write, then
  // EFBIG). Past the middle of the fourth frame's chunk: the uncompressed writer of either back
  // end closes a file of the three frames before, without the part of the fourth. Inside the
  // index the close writes: the output cannot be completed; the run reports it and removes it.
  struct Case {
    bool avi2;
    bool inIndex;
  };
  JdSourceDoc& doc = Doc({64, 48, 1, 8, 500});
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << (c.avi2 ? "OpenDML" : "movie library") << (c.inIndex ? ", index" : ", frame"));
    doc.Settings().avi2 = c.avi2;
    RecordingHost whole;
    ASSERT_NE(Convert(doc, whole, Path("whole.avi")), 0);
    uint64_t limit = 0;
    {
      ulvo::AVI2 avi(Path("whole.avi"), ulvo::kOpenRead);
      ASSERT_EQ(avi.Parse(), 1);
      ASSERT_EQ(avi.GetFrameCount(0), 8);
      const ulvo::AVI2::IndexEntry& fourth = avi.VideoStreams()[0].index[3];
      limit = c.inIndex ? std::filesystem::file_size(Path("whole.avi")) - 10 : fourth.offset + fourth.size / 2;
    }
    const std::string part = "part.avi";
    std::filesystem::remove(Path(part));
    RecordingHost host;
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      Convert(doc, host, Path(part));
    } catch (const std::runtime_error&) {
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(std::find(host.codes.begin(), host.codes.end(), kConvFailed), host.codes.end());
    if (c.inIndex) {
      EXPECT_EQ(host.aborts, std::vector<std::string>{Path(part) + " Cause : The output file could not be completed."});
      EXPECT_FALSE(std::filesystem::exists(Path(part)));
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(Path(part)));
    const RiffLayout layout = ReadLayout(Path(part));
    EXPECT_EQ(size_t{layout.riffSize} + 8, layout.fileSize);
    EXPECT_EQ(layout.afterMovi, "idx1");
    EXPECT_EQ(layout.afterMoviSize, 3u * 16);
    ulvo::AVI2 avi(Path(part), ulvo::kOpenRead);
    ASSERT_EQ(avi.Parse(), 1);
    EXPECT_EQ(avi.GetFrameCount(0), 3);
  }
}

TEST_F(WriterRun, AFrameThatCannotBeSelectedIsSkippedAndTheRunGoesOn) {
  JdSourceDoc& doc = Doc({64, 48, 1, 6, 500});
  doc.unselectable = {2};
  host_.app.deleteSourceAfterConversion = true;
  FaceLog log;
  host_.faceFactory = [&] { return std::make_unique<LoggingFace>(log); };
  EXPECT_EQ(Convert(doc, host_, Path("gap.tif")), 1);
  EXPECT_EQ(writer_->SkippedFrames(), 1);
  EXPECT_EQ(writer_->FramesWritten(), 5);
  EXPECT_EQ(writer_->Remaining(), 0);  // the skipped frame is counted off too
  // Reported with a remaining-time notification in its place; the run ends well.
  EXPECT_EQ(Count(host_.codes, kConvRemaining), 6);
  EXPECT_EQ(Count(host_.codes, kConvFailed), 0);
  EXPECT_EQ(host_.codes.back(), kConvDone);
  EXPECT_TRUE(host_.aborts.empty());
  EXPECT_EQ(Files().size(), 6u);  // five frames and the information file
  EXPECT_TRUE(std::filesystem::exists(Path("gap_tif.txt")));
  EXPECT_TRUE(std::filesystem::exists(doc.RecordingPath()));  // a run with a gap keeps its source
}

TEST_F(WriterRun, AFrameThatFailsToDevelopEndsTheRunCleanly) {
  JdSourceDoc& doc = Doc({64, 48, 1, 6, 500});
  doc.undevelopable = {3};
  doc.Settings().outputBitDepth = 8;
  doc.chroma = 100;
  for (const char* name : {"dev.avi", "dev.jpg"}) {
    SCOPED_TRACE(name);
    RecordingHost host;
    host.app.deleteSourceAfterConversion = true;
    EXPECT_THROW(Convert(doc, host, Path(name)), std::runtime_error);
    EXPECT_EQ(host.codes.back(), kConvFailed);
    EXPECT_EQ(Count(host.codes, kConvDone), 0);
    EXPECT_EQ(doc.chroma, 100);  // chroma back on
    EXPECT_EQ(doc.bitDepthCalls.back(), 24);
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_EQ(host.diskStops, 1);
    EXPECT_TRUE(std::filesystem::exists(doc.RecordingPath()));
  }
  // The frames before the failing one stay, closed: three in the AVI, three pictures.
  ulvo::AVI2 avi(Path("dev.avi"), ulvo::kOpenRead);
  ASSERT_EQ(avi.Parse(), 1);
  EXPECT_EQ(avi.GetFrameCount(0), 3);
  EXPECT_EQ(Files(), (std::vector<std::string>{"dev.avi", "dev_00000000.jpg", "dev_00000001.jpg", "dev_00000002.jpg"}));
}

TEST_F(WriterRun, EightBitRunSwitchesChromaOffAndBack) {
  JdSourceDoc& doc = Doc({64, 48, 1, 3, 500});
  doc.Settings().outputBitDepth = 8;
  std::vector<int16_t> during;
  host_.onPump = [&] { during.push_back(doc.chroma); };
  ASSERT_EQ(Convert(doc, host_, Path("grey.bmp")), 1);
  EXPECT_EQ(during, (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(doc.chroma, 100);
  EXPECT_EQ(doc.bitDepthCalls, (std::vector<int>{8, 24}));
}

TEST_F(WriterRun, InformationFileAndItsTemporaryParameterFile) {
  JdSourceDoc& doc = Doc();
  const std::string temp = Path("tmp");
  std::filesystem::create_directories(temp);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  ASSERT_EQ(Convert(doc, host_, Path("info.jpg")), 1);
  const std::string text = ReadText(Path("info_jpg.txt"));
  EXPECT_EQ(text,
            "Camera : JD test recording\nExtension : jpg\nFrames : 1 blocks\nQuality : 7500\n\n"
            "ShutterSpeed : 1/5000\n\n[CONV_PARAM]\nBEGIN_FRAME=0\nEND_FRAME=5\n\n");
  EXPECT_TRUE(std::filesystem::is_empty(temp));  // the parameter file is gone

  // When the recording's information cannot be read, only the parameters are written.
  doc.infoThrows = true;
  ASSERT_EQ(Convert(doc, host_, Path("bare.jpg")), 1);
  EXPECT_EQ(ReadText(Path("bare_jpg.txt")), "\n[CONV_PARAM]\nBEGIN_FRAME=0\nEND_FRAME=5\n\n");
  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

TEST_F(WriterRun, SourceIsDeletedOnlyAfterACompleteConversion) {
  JdSourceDoc& doc = Doc({64, 48, 1, 3, 500});
  const std::string copy = Path("source.pkv"), locked = Path("missing.pkv");
  std::filesystem::copy_file(doc.RecordingPath(), copy);
  doc.fileNames = {copy, locked};
  host_.app.deleteSourceAfterConversion = true;
  ASSERT_EQ(Convert(doc, host_, Path("out.bmp")), 1);
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(doc.closedFiles, 1);
  EXPECT_EQ(host_.deletionErrors, locked + " : No such file or directory\n");

  // Not in automatic conversion, and not for a recorded-file output.
  std::filesystem::copy_file(doc.RecordingPath(), copy);
  doc.fileNames = {copy};
  doc.Settings().automaticConversion = true;
  ASSERT_EQ(Convert(doc, host_, Path("auto0012.bmp")), 1);
  EXPECT_TRUE(std::filesystem::exists(copy));
  // Automatic conversion numbers the frames on from the name's number and writes no text.
  EXPECT_TRUE(std::filesystem::exists(Path("auto00000012.bmp")));
  EXPECT_TRUE(std::filesystem::exists(Path("auto00000014.bmp")));
  EXPECT_FALSE(std::filesystem::exists(Path("auto_bmp.txt")));
  EXPECT_FALSE(std::filesystem::exists(Path("auto0012_bmp.txt")));
}

TEST_F(WriterRun, OutputsThatCannotBeCreatedAreReported) {
  JdSourceDoc& doc = Doc({64, 48, 1, 2, 500});
  for (const char* name : {"missing/out.bmp", "missing/out.jpg", "missing/out.tif", "missing/out.avi"}) {
    SCOPED_TRACE(name);
    RecordingHost host;
    boxes_.clear();
    EXPECT_EQ(Convert(doc, host, Path(name)), 0);
    EXPECT_EQ(host.codes.back(), kConvFailed);
    ASSERT_FALSE(boxes_.calls().empty());  // the file error is shown
    EXPECT_NE(boxes_.calls()[0].text.find("No such file or directory"), std::string::npos);
  }
  // Nothing in the range: notification 16 and no output.
  doc.rangeEnd = {0, -1};
  EXPECT_EQ(Convert(doc, host_, Path("none.bmp")), 0);
  EXPECT_EQ(host_.codes, (std::vector<int>{kConvNoFrames}));
  // No server connection: nothing can be developed.
  doc.rangeEnd = {0, 1};
  doc.connected = false;
  RecordingHost host;
  EXPECT_EQ(Convert(doc, host, Path("offline.bmp")), 0);
  EXPECT_EQ(host.codes, (std::vector<int>{kConvFailed}));
}

// A frame file whose writing failed without a system error (a frame the coder refused) is
// reported by its error text alone: no message box with the system's word for no error.
class FrameFileWriter : public CBmpConvertingDlg {
 public:
  using CBmpConvertingDlg::CBmpConvertingDlg;
  using CMyConvertingDlg::CommitFrameFile;
  using CMyConvertingDlg::PendingFrameFile;
  using CMyConvertingDlg::WritePendingFrameFile;
};

TEST_F(WriterRun, AFrameFileRefusedWithoutASystemErrorShowsNoSystemText) {
  JdSourceDoc& doc = Doc({64, 48, 1, 2, 500});
  FrameFileWriter writer(doc, host_, Path("frames.bmp"), 0);
  FrameFileWriter::PendingFrameFile pending;
  FrameFileWriter::WritePendingFrameFile(pending, Path("refused.bmp"), [](ulvo::ReplacingFile&) { return false; });
  boxes_.clear();
  std::string errorText;
  EXPECT_FALSE(writer.CommitFrameFile(pending, errorText));
  EXPECT_EQ(errorText, "Cannot create frame.\n");
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_FALSE(std::filesystem::exists(Path("refused.bmp")));
}

TEST_F(WriterRun, FactoryChoosesTheWriterByExtensionAndSettings) {
  JdSourceDoc& doc = Doc();
  struct Case {
    const char* extension;
    int depth;
    bool mjpeg;
    const char* writer;
  };
  const Case cases[] = {
      {"avi", 24, false, "avi"}, {"AVI", 24, true, "mjpeg"}, {".jpg", 24, false, "jpeg"},
      {"tif", 24, false, "tiff"}, {"tif", 8, false, "tiff"}, {"tif", 16, false, "custom"},
      {"tif", 48, false, "custom"}, {"bmp", 24, false, "bmp"}, {"pkv", 24, false, "pkv"},
      {"mov", 24, false, nullptr}, {"", 24, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    doc.Settings().outputBitDepth = c.depth;
    doc.Settings().softwareMjpeg = c.mjpeg;
    auto w = CreateConvertingDlg(doc, host_, Path("x.out"), c.extension);
    if (c.writer == nullptr) {
      EXPECT_EQ(w, nullptr);
      continue;
    }
    ASSERT_NE(w, nullptr);
    const std::string kind = dynamic_cast<CMjpegConvertingDlg*>(w.get())        ? "mjpeg"
                             : dynamic_cast<CAviConvertingDlg*>(w.get())         ? "avi"
                             : dynamic_cast<CJpegConvertingDlg*>(w.get())        ? "jpeg"
                             : dynamic_cast<CTiffCustomConvertingDlg*>(w.get())  ? "custom"
                             : dynamic_cast<CTiffConvertingDlg*>(w.get())        ? "tiff"
                             : dynamic_cast<CBmpConvertingDlg*>(w.get())         ? "bmp"
                             : dynamic_cast<CPkvConvertingDlg*>(w.get())         ? "pkv"
                                                                                 : "?";
    EXPECT_EQ(kind, c.writer);
    EXPECT_NE(dynamic_cast<ConvExNormal*>(w->Exporter()), nullptr);
  }
  // A document with waveform data to draw gets the waveform exporter (not the custom TIFF).
  struct WaveHost : RecordingHost {
    bool HasWaveExport(ConvertingDocument&) override { return true; }
  } wave;
  doc.Settings().outputBitDepth = 24;
  EXPECT_NE(dynamic_cast<ConvExWave*>(CreateConvertingDlg(doc, wave, Path("w.bmp"), "bmp")->Exporter()), nullptr);
  doc.Settings().outputBitDepth = 16;
  EXPECT_NE(dynamic_cast<ConvExNormal*>(CreateConvertingDlg(doc, wave, Path("w.tif"), "tif")->Exporter()), nullptr);
}

TEST_F(WriterRun, FrameFileNamesAndInformationFileNames) {
  JdSourceDoc& doc = Doc();
  CBmpConvertingDlg w(doc, host_, "/out/scene.tif", 0);
  std::string name;
  w.MakeFrameFileName(name, 0);
  EXPECT_EQ(name, "/out/scene_00000000.tif");
  w.MakeFrameFileName(name, 12);
  EXPECT_EQ(name, "/out/scene_00000012.tif");
  EXPECT_EQ(w.FileHeader().bfSize, 54u + 64 * 48 * 3);
  EXPECT_EQ(w.FileHeader().bfOffBits, 54u);
  doc.Settings().outputBitDepth = 8;
  CBmpConvertingDlg grey(doc, host_, "/out/grey.bmp", 0);
  EXPECT_EQ(grey.FileHeader().bfSize, 1078u + 64 * 48);
  EXPECT_EQ(grey.FileHeader().bfOffBits, 1078u);
}

}  // namespace
}  // namespace pelmora::testing
