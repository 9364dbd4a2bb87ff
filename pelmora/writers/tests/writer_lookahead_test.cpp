// Conversions that develop a frame ahead (several threads) against the same conversions one
// frame after another: the same outputs byte for byte, the same notifications in the same
// order, and a run cancelled, stopped or failing in the middle leaves its output closed under
// its final name with the frames written before it.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "pelmora/writers/src/ConversionThreads.h"
#include "pelmora/writers/src/FrameTimes.h"
#include "pelmora/writers/tests/WriterTestUtil.h"
#include "ulvolib/avi/AVI2.h"

namespace pelmora::testing {
namespace {

// Sets TORMAVEX_THREADS for one scope.
class Threads {
 public:
  explicit Threads(int n) {
    if (const char* old = std::getenv("TORMAVEX_THREADS")) old_ = old, had_ = true;
    ::setenv("TORMAVEX_THREADS", std::to_string(n).c_str(), 1);
  }
  ~Threads() {
    if (had_)
      ::setenv("TORMAVEX_THREADS", old_.c_str(), 1);
    else
      ::unsetenv("TORMAVEX_THREADS");
  }

 private:
  std::string old_;
  bool had_ = false;
};

// Blanks the "yyyy:mm:dd hh:mm:ss" stamps of a file (a TIFF's creation time), which differ
// between two runs a second apart.
void BlankTimeStamps(std::vector<uint8_t>& bytes) {
  static const char kPattern[] = "dddd:dd:dd dd:dd:dd";
  const size_t n = sizeof kPattern - 1;
  for (size_t i = 0; i + n <= bytes.size(); ++i) {
    size_t k = 0;
    while (k < n && (kPattern[k] == 'd' ? std::isdigit(bytes[i + k]) != 0 : bytes[i + k] == kPattern[k])) ++k;
    if (k == n) std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), n, uint8_t{0});
  }
}

// Unwritable: the fifth frame file cannot take its name (a folder has it); SizeLimit: the OpenDML
// writer's file-system limit stops the run at the first frame; ExportThrows: the waveform
// picture of the seventh frame throws.
enum class Ending {
  Complete, Cancel, Stop, DiskFull, Undevelopable, Unselectable, Unreadable, Unwritable, SizeLimit, ExportThrows
};

// A host that asks for the waveform exporter when told.
struct LookAheadHost : RecordingHost {
  bool HasWaveExport(ConvertingDocument&) override { return wave; }
  bool wave = false;
};

// How the frames reach the writer: developed by the server, read with the document's overlays,
// as the server's images of 16 or 48 bits (the custom TIFF writer), or developed by the server
// and exported with the waveform picture below them (in the exporter's own buffer).
enum class Frames { Server, Overlays, Depth16, Depth48, Wave };

struct RunResult {
  int result = 0;
  std::vector<int> codes;
  std::vector<uint8_t> output;  // the single output file, or the frame files one after another
  std::string info;             // the information files' texts
  std::vector<std::string> files;
  std::vector<std::pair<int16_t, int32_t>> developed;
  bool threw = false;
  int misplacedOverlays = 0;
  int overlayReads = 0;
  size_t boxes = 0;
};

class WriterLookAhead : public WriterTest {
 protected:
  RunResult Convert(int threads, const std::string& name, bool mjpeg, bool flip, Ending ending,
                    Frames frames = Frames::Server) {
    Threads t(threads);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string base = name.substr(0, name.rfind('.'));
    if (ending == Ending::Unwritable) std::filesystem::create_directory(Path(base + "_00000004" + name.substr(base.size())));
    JdSourceDoc doc({96, 64, 2, 5, 500});
    doc.paramsFollowFrames = true;
    doc.Settings().softwareMjpeg = mjpeg;
    doc.Settings().verticalFlip = flip;
    doc.Settings().quality = 7500;
    if (frames == Frames::Overlays) doc.Settings().superimposeMode = 1;
    if (frames == Frames::Depth16) doc.Settings().outputBitDepth = 16;
    if (frames == Frames::Depth48) doc.Settings().outputBitDepth = 48;
    LookAheadHost host;
    FakeWaveView view(40, 24);
    view.greyByTime = true;
    if (frames == Frames::Wave) {
      doc.waveView = &view;
      host.wave = true;
    }
    if (ending == Ending::ExportThrows) view.throwAt = 7;
    if (ending == Ending::Cancel) host.onPump = [&, n = 0]() mutable {
      if (++n == 4) writer_->OnCancel();
    };
    if (ending == Ending::Stop) host.stopAfter = 6;
    if (ending == Ending::DiskFull) host.diskFullAfter = 3;
    if (ending == Ending::Undevelopable) doc.undevelopable = {6};
    if (ending == Ending::Unselectable) doc.unselectable = {2, 7};
    if (ending == Ending::Unreadable) doc.unreadable = {6};
    if (ending == Ending::SizeLimit) {
      doc.Settings().avi2 = true;
      host.fileSystemLimit = 1;
    }
    boxes_.clear();
    RunResult run;
    try {
      run.result = WriterTest::Convert(doc, host, Path(name));
    } catch (const std::runtime_error&) {
      run.threw = true;
    }
    writer_.reset();
    run.codes = host.codes;
    run.files = Files();
    for (const std::string& f : run.files) {
      if (std::filesystem::is_directory(Path(f))) continue;
      if (f.size() > 4 && f.substr(f.size() - 4) == ".txt") {
        const std::vector<uint8_t> text = ReadAll(Path(f));
        run.info.append(f + ":\n").append(text.begin(), text.end());
        continue;
      }
      std::vector<uint8_t> bytes = ReadAll(Path(f));
      BlankTimeStamps(bytes);
      run.output.insert(run.output.end(), bytes.begin(), bytes.end());
    }
    run.developed = doc.developed;
    run.misplacedOverlays = doc.misplacedOverlays;
    run.overlayReads = doc.overlayReads;
    run.boxes = boxes_.calls().size();
    return run;
  }
};

struct Case {
  const char* name;
  bool mjpeg, flip;
  Ending ending;
  int written;  // frames in the output
  Frames frames = Frames::Server;
};

class WriterLookAheadCases : public WriterLookAhead {
 protected:
  void Check(const Case& c) {
    SCOPED_TRACE(::testing::Message() << c.name << (c.mjpeg ? " motion JPEG" : "") << (c.flip ? " flipped" : "")
                                      << " frames " << static_cast<int>(c.frames));
    const RunResult one = Convert(1, c.name, c.mjpeg, c.flip, c.ending, c.frames);
    const RunResult four = Convert(4, c.name, c.mjpeg, c.flip, c.ending, c.frames);
    EXPECT_EQ(four.result, one.result);
    EXPECT_EQ(four.threw, one.threw);
    EXPECT_EQ(four.codes, one.codes);
    EXPECT_EQ(four.files, one.files);
    // No frame coded ahead left its temporary file.
    for (const std::string& f : four.files) EXPECT_NE(f[0], '.') << f;
    EXPECT_TRUE(four.output == one.output);
    // The information text, built while the last frames are coded, says what it says once they
    // are written (the settings of the frame developed last). After a limit stopped the run the
    // frames developed ahead of it (none of them written) have moved those settings on.
    if (c.ending != Ending::DiskFull && c.ending != Ending::SizeLimit) EXPECT_EQ(four.info, one.info);
    EXPECT_EQ(four.boxes, one.boxes);
    // Each frame was read with the overlays of its own position.
    EXPECT_EQ(four.misplacedOverlays, 0);
    EXPECT_EQ(one.misplacedOverlays, 0);
    if (c.frames == Frames::Overlays) {
      EXPECT_GE(four.overlayReads, c.written);
    }
    // What ended the run ended it before any later frame was written: at most the frames under
    // way (developed ahead, not yet written) were developed besides.
    EXPECT_LE(four.developed.size(), one.developed.size() + detail::FramesUnderWay(4));
    const std::string ext = std::string(c.name).substr(std::string(c.name).rfind('.'));
    if (ext == ".avi") {
      // Closed under its final name: a valid file with the frames written before the end.
      ulvo::AVI2 avi(Path(c.name), ulvo::kOpenRead);
      ASSERT_EQ(avi.Parse(), 1);
      EXPECT_EQ(avi.GetFrameCount(0), c.written);
      if (c.ending == Ending::Cancel && c.mjpeg && c.frames == Frames::Server)
        Keep(Path(c.name), "lookahead_cancelled_mjpeg.avi");
      if (c.ending == Ending::Cancel && c.frames == Frames::Overlays) Keep(Path(c.name), "lookahead_cancelled_overlays.avi");
    } else {
      int frames = 0;
      for (const std::string& f : four.files)
        frames += f.substr(f.size() - 4) == ext && !std::filesystem::is_directory(Path(f)) ? 1 : 0;
      EXPECT_EQ(frames, c.written);
    }
  }
};

TEST_F(WriterLookAheadCases, SameOutputsAndNotificationsWhateverTheEnding) {
  const Case cases[] = {
      {"all.avi", false, false, Ending::Complete, 10},
      {"all.avi", true, true, Ending::Complete, 10},
      {"all.tif", false, false, Ending::Complete, 10},
      {"cancel.avi", true, false, Ending::Cancel, 4},
      {"cancel.avi", false, true, Ending::Cancel, 4},
      {"cancel.bmp", false, false, Ending::Cancel, 4},
      {"stop.avi", true, false, Ending::Stop, 6},
      {"full.avi", false, false, Ending::DiskFull, 3},
      {"fails.avi", true, false, Ending::Undevelopable, 6},
      {"fails.jpg", false, false, Ending::Undevelopable, 6},
      {"gaps.avi", false, false, Ending::Unselectable, 8},
      {"blocked.tif", false, false, Ending::Unwritable, 4},
      {"blocked.jpg", false, true, Ending::Unwritable, 4},
      {"blocked.bmp", false, false, Ending::Unwritable, 4},
      {"limit.avi", true, false, Ending::SizeLimit, 1},
  };
  for (const Case& c : cases) Check(c);
}

// The document's drawing path (overlays, cut-out): the counter and position are set for each
// frame just before it is read, also while the frame before is written.
TEST_F(WriterLookAheadCases, DocumentOverlaysTakeTheirFramesTurn) {
  const Case cases[] = {
      {"all.avi", false, false, Ending::Complete, 10, Frames::Overlays},
      {"all.jpg", false, false, Ending::Complete, 10, Frames::Overlays},
      {"cancel.avi", true, false, Ending::Cancel, 4, Frames::Overlays},
      {"stop.bmp", false, false, Ending::Stop, 6, Frames::Overlays},
      {"full.tif", false, false, Ending::DiskFull, 3, Frames::Overlays},
      {"unread.avi", true, false, Ending::Unreadable, 6, Frames::Overlays},
      {"fails.avi", false, false, Ending::Undevelopable, 6, Frames::Overlays},
      {"gaps.jpg", false, false, Ending::Unselectable, 8, Frames::Overlays},
  };
  for (const Case& c : cases) Check(c);
}

// Frames exported with the waveform picture below them: the exporter's buffer takes each frame
// in turn, so a frame coded apart is coded from a copy of its own; a picture that cannot be drawn
// ends the run after the frames before it.
TEST_F(WriterLookAheadCases, WaveformExportsAhead) {
  const Case cases[] = {
      {"all.avi", true, false, Ending::Complete, 10, Frames::Wave},
      {"all.tif", false, false, Ending::Complete, 10, Frames::Wave},
      {"cancel.bmp", false, false, Ending::Cancel, 4, Frames::Wave},
      {"throws.avi", true, false, Ending::ExportThrows, 6, Frames::Wave},
      {"throws.jpg", false, false, Ending::ExportThrows, 6, Frames::Wave},
  };
  for (const Case& c : cases) Check(c);
}

// The server's 16- and 48-bit images written as TIFF files by the writer's own loop.
TEST_F(WriterLookAheadCases, CustomTiffImagesAhead) {
  const Case cases[] = {
      {"all.tif", false, false, Ending::Complete, 10, Frames::Depth16},
      {"all.tif", false, false, Ending::Complete, 10, Frames::Depth48},
      {"cancel.tif", false, false, Ending::Cancel, 4, Frames::Depth48},
      {"stop.tif", false, false, Ending::Stop, 6, Frames::Depth16},
      {"full.tif", false, false, Ending::DiskFull, 3, Frames::Depth48},
      {"fails.tif", false, false, Ending::Undevelopable, 6, Frames::Depth16},
      {"gaps.tif", false, false, Ending::Unselectable, 8, Frames::Depth48},
      {"blocked.tif", false, false, Ending::Unwritable, 4, Frames::Depth16},
  };
  for (const Case& c : cases) Check(c);
}

// A document whose frames take a while to develop, and a host that reports a stop in a message
// box: the box runs the window messages, which may reach the document and its server, so no
// frame may be under way while it shows, nor start behind it.
class SlowDoc : public JdSourceDoc {
 public:
  using JdSourceDoc::JdSourceDoc;
  void SetCurrentFrame(int16_t block, int32_t frame) override {
    if (reported) ++late;
    ++busy;
    try {
      JdSourceDoc::SetCurrentFrame(block, frame);
    } catch (...) {
      --busy;
      throw;
    }
  }
  void ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, size_t capacity) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    JdSourceDoc::ConvertBitmap(block, frame, buffer, capacity);
    --busy;
  }
  std::atomic<int> busy{0};  // frames selected and not yet developed
  std::atomic<int> late{0};  // frames selected after the report
  std::atomic<bool> reported{false};
};

class BoxHost : public RecordingHost {
 public:
  explicit BoxHost(SlowDoc& doc) : doc_(doc) {}
  void ReportAbort(const std::string& detail, int titleId) override {
    if (doc_.busy != 0) ++reportsWhileDeveloping;
    doc_.reported = true;
    RecordingHost::ReportAbort(detail, titleId);
  }
  int reportsWhileDeveloping = 0;

 private:
  SlowDoc& doc_;
};

// The disk fills while the frame ahead is being developed: at once (the first frame under way)
// and after a frame that could not be selected (the next one launched and not yet awaited).
TEST_F(WriterLookAhead, DiskFullIsReportedWithNoFrameUnderWay) {
  const struct {
    int fullAfter;
    std::set<int32_t> unselectable;
  } cases[] = {{0, {}}, {1, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "disk full after " << c.fullAfter);
    Threads t(4);
    SlowDoc doc({96, 64, 2, 5, 500});
    doc.unselectable = c.unselectable;
    doc.Settings().softwareMjpeg = true;  // a writer that codes frames ahead
    BoxHost host(doc);
    host.diskFullAfter = c.fullAfter;
    WriterTest::Convert(doc, host, Path("full" + std::to_string(c.fullAfter) + ".avi"));
    writer_.reset();
    EXPECT_EQ(host.aborts.size(), 1u);
    EXPECT_EQ(host.reportsWhileDeveloping, 0);
    EXPECT_EQ(doc.late.load(), 0);
  }
}

// Frames written in bursts of three every 30 ms take 10 ms each, not 30 and 0 in turn; the first
// ones take their mean time since the start.
TEST(FrameTimes, MeanGapOverTheWindow) {
  using ms = std::chrono::milliseconds;
  const detail::FrameTimes::Clock::time_point t0{};
  detail::FrameTimes times(3, t0);
  EXPECT_EQ(times.Written(t0 + ms(30)), ms(30));
  EXPECT_EQ(times.Written(t0 + ms(30)), ms(15));
  EXPECT_EQ(times.Written(t0 + ms(30)), ms(10));
  for (int burst = 2; burst <= 4; ++burst)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(times.Written(t0 + ms(30 * burst)), ms(10)) << burst << " " << k;
}

}  // namespace
}  // namespace pelmora::testing
