// Conversion while downloading (FcSave) through the control against V3 camera stand-ins on
// loopback: the order of FcStart, FcIng, FcPtrate and FcEnd, the frames the converter is handed
// across block and record boundaries, the header file, the converter choice, refusals and
// failures. A recording converter stands in for the recorded-file converters here, so every
// frame record and call can be checked; ConvertsEveryGroup runs the real ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fcdl/FcConverterFactory.h"
#include "fcdl/HeaderBytes.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/gpu/DeviceRuntime.h"
#include "platform/registry/registry.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/FcDL/FcDlConverter.h"
#include "zeloax3/IMC/Imc.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::Event;
using testing::RecordingSink;
using testing::TestEnv;

constexpr auto kFcEventBound = 30s;

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What the recording converter saw.
struct ConverterLog {
  struct Frame {
    int32_t block, frame;
    bool first, mark;
    std::vector<uint8_t> record;
  };
  std::mutex lock;
  int made = 0;
  fcdl::FcConverterChoice choice;
  CFcParams params;
  std::vector<Frame> frames;
  int prepared = 0, begun = 0, texts = 0, ended = 0;
  int failDrawingAt = -1;  // the frame whose superimposition fails (reported to the handler)
  bool files = false;      // each converted frame leaves a file "<name>_<frame>.rec" of the output
};

// Converts nothing: keeps every record it is handed. Selects every `passRate`-th frame of the
// recording; its frame buffer holds `frameBuffer` bytes.
class RecordingConverter final : public CFcDlConverter {
 public:
  RecordingConverter(std::shared_ptr<ConverterLog> log, int passRate, size_t frameBuffer)
      : log_(std::move(log)), passRate_(passRate), frameBuffer_(frameBuffer) {}
  fcdl::CPkvHedBuf& HeaderBuffer() override { return header_; }
  void Prepare() override { Count(log_->prepared); }
  void BeginOutput() override { Count(log_->begun); }
  size_t FrameBufferSize() const override { return frameBuffer_; }
  int64_t RecordSize() const override { return header_.GetFsz()->GetFrameLength(); }
  bool IsFrameSelected(int32_t, int32_t, bool& blockStart) override {
    blockStart = false;
    return seen_++ % passRate_ == 0;
  }
  uint64_t ConvertFrame(int32_t block, int32_t frame, const uint8_t* record, bool first, bool mark) override {
    std::lock_guard guard(log_->lock);
    log_->frames.push_back({block, frame, first, mark, std::vector<uint8_t>(record, record + RecordSize())});
    if (log_->files)
      std::ofstream(log_->params.outputFolder + "/" + log_->params.outputName + "_" + std::to_string(frame) + ".rec")
          << frame;
    if (frame == log_->failDrawingAt && onError_)
      onError_(ulvo::ulvoException("fcdl/SiRInf", 1, 0, 0, "superimposition of the frame failed"));
    return 100;
  }
  void SetErrorHandler(std::function<void(const ulvo::ulvoException&)> handler) override { onError_ = handler; }
  std::span<const uint8_t> PreviewPicture() override { return picture_; }
  void WriteInfoText() override { Count(log_->texts); }
  void EndOutput() override { Count(log_->ended); }

 private:
  void Count(int& n) {
    std::lock_guard guard(log_->lock);
    ++n;
  }
  std::shared_ptr<ConverterLog> log_;
  int passRate_;
  size_t frameBuffer_;
  int seen_ = 0;
  std::function<void(const ulvo::ulvoException&)> onError_;
  fcdl::JdPkvHed header_;
  uint8_t picture_[64] = {};
};

class ZeloAx3FcSave : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    for (const char* log : {"EnableActLog", "EnableErrLog"}) TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", log, 1);
    TestEnv::SetDword("SOFTWARE\\vey\\AVI_DOWNLOAD", "PkvSaveMode", 1);
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    folder_ = TestEnv::Get().Folder(std::string("fcsave-") + TestName());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const auto& e : std::filesystem::directory_iterator(TestEnv::Get().Folder("logs"))) {
        const std::vector<uint8_t> text = ReadFileBytes(e.path().string());
        const size_t from = text.size() > 5000 ? text.size() - 5000 : 0;
        std::printf("---- %s\n%s\n", e.path().filename().c_str(),
                    std::string(text.begin() + static_cast<std::ptrdiff_t>(from), text.end()).c_str());
      }
    }
    Close();
    SetFcConverterFactory({});
    TestEnv::DeleteValue("SOFTWARE\\vey\\AVI_DOWNLOAD", "PkvSaveMode");
    TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3", "SaveType");
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  }
  static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  // The recording converter for every conversion from now on.
  std::shared_ptr<ConverterLog> UseRecordingConverter(int passRate = 1, size_t frameBuffer = 1 << 20) {
    auto log = std::make_shared<ConverterLog>();
    SetFcConverterFactory([log, passRate, frameBuffer](const fcdl::FcConverterChoice& choice, const CFcParams& params) {
      {
        std::lock_guard guard(log->lock);
        ++log->made;
        log->choice = choice;
        log->params = params;
      }
      return std::make_unique<RecordingConverter>(log, passRate, frameBuffer);
    });
    return log;
  }

  // A control connected to one camera as node 1, selected, its parameters inquired.
  void ConnectCamera(const std::function<void(v3cam::Options&)>& prepare) {
    Close();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    sink_ = ComPtr<RecordingSink>(new RecordingSink());
    uint32_t cookie = 0;
    ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events, static_cast<IDispatch*>(sink_.get()),
                     &cookie),
              S_OK);
    camera_ = testing::StartLoopbackCamera(64, [&](v3cam::Options& o) {  // 127.64.x.y
      o.jdBlocks = 2;
      o.jdFramesPerBlock = 5;
      if (prepare) prepare(o);
    });
    ASSERT_TRUE(camera_.camera);
    const std::string path = TestEnv::Get().Folder("nodes") + "/" + TestName() + ".txt";
    std::ofstream(path) << "cam1," << camera_.camera->Settings().deviceType << ",1," << camera_.address << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
    boxes_->answer(platform::window::IDOK);
    Call("Connect", {Variant(int16_t{0})});
    ASSERT_NE(control_->NodeManager(), nullptr);
    ASSERT_TRUE(WaitEvent(DISPID_Connected, [](const Event& e) { return e.args.back() == Variant(int32_t{0}); }));
    Put("Select", Variant(int16_t{1}));
    ASSERT_TRUE(Call("InqAll").boolVal());
    ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
  }
  void Close() {
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    camera_ = {};
  }
  bool FcSave(const std::string& name) {
    sink_->Clear();
    return Call("FcSave", {Variant(int16_t{1}), Variant(folder_ + "/"), Variant(name)}).boolVal();
  }
  bool WaitEvent(DISPID id, const std::function<bool(const Event&)>& match = {}) {
    return sink_->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all)
            if (e.id == id && (!match || match(e))) return true;
          return false;
        },
        kFcEventBound);
  }
  // The conversion events in the order they came, as their names' first letters: S(tart),
  // I(ng), P(trate), E(nd).
  std::string FcOrder() const {
    std::string order;
    for (const Event& e : sink_->Events()) {
      if (e.id == DISPID_FcStart) order += 'S';
      if (e.id == DISPID_FcIng) order += 'I';
      if (e.id == DISPID_FcPtrate) order += 'P';
      if (e.id == DISPID_FcEnd) order += 'E';
    }
    return order;
  }
  // The recording's header size and frame-record size as the camera serves it.
  uint32_t HeaderSize() const {
    const std::vector<uint8_t>& r = camera_.camera->Recording();
    return fcdl::HeaderBytes(r.data(), r.size(), 1u << 26).bytes;
  }

  Variant Get(const std::string& name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  void Put(const std::string& name, Variant v) { driver_.invoke(name, DISPATCH_PROPERTYPUT, {std::move(v)}); }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<RecordingSink> sink_;
  testing::LoopbackCamera camera_;
  std::string folder_;
};

// A file's bytes with a TIF's DateTime text (the time the file was written) blanked.
std::vector<uint8_t> WithoutWriteTime(std::vector<uint8_t> f) {
  if (f.size() < 8 || !((f[0] == 'I' && f[1] == 'I') || (f[0] == 'M' && f[1] == 'M'))) return f;
  const bool little = f[0] == 'I';
  auto word = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t b = f[at + size_t(i)];
      v |= little ? b << (8 * i) : b << (8 * (n - 1 - i));
    }
    return v;
  };
  const size_t ifd = word(4, 4);
  if (ifd + 2 > f.size()) return f;
  const size_t entries = word(ifd, 2);
  for (size_t e = 0; e < entries && ifd + 2 + 12 * (e + 1) <= f.size(); ++e) {
    const size_t at = ifd + 2 + 12 * e;
    if (word(at, 2) != 306) continue;  // DateTime
    const size_t count = word(at + 4, 4), offset = word(at + 8, 4);
    if (count > 4 && offset + count <= f.size()) std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(offset), count, 0);
  }
  return f;
}

// The files of a folder by name (the header files left out), TIF write times blanked.
std::map<std::string, std::vector<uint8_t>> Outputs(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() != ".pkh") files[e.path().filename().string()] = WithoutWriteTime(ReadFileBytes(e.path().string()));
  return files;
}

// Converts a whole recorded file through the recorded-file converters of its device type,
// frame by frame in block order, as a converter reading the file would.
void ConvertDirectly(const std::vector<uint8_t>& file, const std::string& code, const CFcParams& params) {
  fcdl::FcConverterMade made = fcdl::CreateFcConverter(code, fcdl::FcConvParamsOf(params), 0, 0);
  ASSERT_TRUE(made.converter) << made.message;
  fcdl::CPkvFcBase& c = *made.converter;
  const uint32_t headerSize = fcdl::HeaderBytes(file.data(), file.size(), 1u << 26).bytes;
  c.Header().AddData(file.data(), headerSize);
  c.Prepare();
  c.BeginOutput();
  const fcdl::CGnBlks& blocks = *c.Header().blocks;
  const uint32_t record = c.GetRecordSize();
  const int64_t total = blocks.TotalTransferred();
  size_t at = headerSize;
  int64_t done = 0;
  for (int b = blocks.NextTransferred(0); b >= 0 && done < total;
       b = b + 1 < blocks.BlockCount() ? blocks.NextTransferred(b + 1) : -1) {
    int32_t first = 0, last = -1;
    blocks.TransferRange(b, first, last);
    for (int32_t f = first; f <= last && done < total; ++f, ++done, at += record) {
      int64_t output = 0;
      bool mark = false;
      if (c.IsFrameSelected(b, f, output, mark)) c.ConvertFrame(b, f, file.data() + at, 0, done == 0, mark);
    }
  }
  c.WriteInfoText();
  EXPECT_TRUE(c.EndOutput());
}

auto ErrorCode(int32_t code) {
  return [code](const Event& e) { return e.args.size() > 2 && e.args[2] == Variant(code); };
}

// Two blocks of five 3840-byte frame records served in 1000-byte pieces: every record is cut
// out whole across pieces and blocks and numbered on across the block change, FcStart tells the
// frame count, FcIng the progress, FcPtrate comes after every third converted frame, FcEnd
// last; the header lies beside the output as "<name>.pkh". With a pass rate the converter gets
// every second frame and the previews count converted frames only; the 16-bit outputs and a
// preview rate of 0 offer none.
TEST_F(ZeloAx3FcSave, ConvertsFramesAsTheyStream) {
  struct Case {
    const char* name;
    int passRate;
    int16_t fileType;
    uint32_t previewRate;
    std::vector<int32_t> frames;
    size_t previews;
  } cases[] = {
      {"every", 1, 0, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
      {"thinned", 2, 0, 1, {0, 2, 4, 6, 8}, 5},
      {"raw", 1, 6, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"nopreview", 1, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
  };
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 1000; });
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  const uint32_t header = HeaderSize();
  const uint32_t record = 64 * 48 * 10 / 8;
  ASSERT_GT(served.size(), header + 10 * record);  // the file's trailer follows the frames
  for (const Case& c : cases) {
    auto log = UseRecordingConverter(c.passRate);
    Put("FcFileType", Variant(c.fileType));
    Put("FcPRate", Variant(c.previewRate));
    ASSERT_TRUE(FcSave(c.name)) << c.name;
    ASSERT_TRUE(WaitEvent(DISPID_FcEnd)) << c.name;

    const std::string order = FcOrder();
    EXPECT_EQ(order.front(), 'S') << order;
    EXPECT_EQ(order.back(), 'E') << order;
    EXPECT_EQ(std::count(order.begin(), order.end(), 'P'), static_cast<long>(c.previews)) << c.name;
    EXPECT_EQ(sink_->Of(DISPID_FcStart).front().args[1], Variant("10")) << c.name;
    EXPECT_EQ(sink_->Of(DISPID_FcIng).back().args[1], Variant("10 " + std::to_string(100 * c.frames.size())))
        << c.name;
    EXPECT_TRUE(sink_->Of(DISPID_DrpError).empty()) << c.name;

    std::lock_guard guard(log->lock);
    EXPECT_EQ(log->made, 1);
    EXPECT_EQ(log->prepared, 1);
    EXPECT_EQ(log->begun, 1);
    EXPECT_EQ(log->texts, 1);
    EXPECT_GE(log->ended, 1);
    ASSERT_EQ(log->frames.size(), c.frames.size()) << c.name;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const auto& f = log->frames[i];
      const int32_t n = c.frames[i];
      EXPECT_EQ(f.frame, n) << c.name;
      EXPECT_EQ(f.block, n / 5) << c.name;
      EXPECT_EQ(f.first, i == 0) << c.name;
      const auto from = served.begin() + header + static_cast<std::ptrdiff_t>(n) * record;
      EXPECT_TRUE(std::equal(f.record.begin(), f.record.end(), from)) << c.name << " frame " << n;
    }
    const std::vector<uint8_t> pkh = ReadFileBytes(folder_ + "/" + c.name + ".pkh");
    EXPECT_TRUE(pkh.size() == header && std::equal(pkh.begin(), pkh.end(), served.begin())) << c.name;
    EXPECT_FALSE(camera_.camera->downloading);
  }
}

TEST_F(ZeloAx3FcSave, AFrameThatCannotBeSuperimposedIsReportedAndTheConversionGoesOn) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 1000; });
  auto log = UseRecordingConverter();
  log->failDrawingAt = 3;
  ASSERT_TRUE(FcSave("drawing"));
  ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
  EXPECT_TRUE(WaitEvent(DISPID_DrpError, [](const Event& e) {
    return e.args.size() > 3 && e.args[3].bstr().find("superimposition of the frame failed") != std::string::npos;
  }));
  std::lock_guard guard(log->lock);
  EXPECT_EQ(log->frames.size(), 10u);  // every frame written
  EXPECT_EQ(log->texts, 1);
}

// Every recording mode and frame size the camera streams is cut into the frames its block list
// names: one block, a block with event marks, burst blocks numbered around their trigger and
// multi-trigger blocks numbered on; frames of 1000 bytes and of a megapixel. Blocks of 40 bytes
// are smaller than the header's fixed part and directory, which are gathered first.
TEST_F(ZeloAx3FcSave, CutsEveryRecordingMode) {
  struct Case {
    const char* name;
    v3cam::JdMode mode;
    int blocks, width, height;
    uint32_t token;
    std::vector<std::pair<int32_t, int32_t>> frames;  // block, frame
  } cases[] = {
      {"normal", v3cam::JdMode::kNormal, 1, 32, 25, 40, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"event", v3cam::JdMode::kEvent, 2, 32, 25, 65536, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}},
      {"burst", v3cam::JdMode::kBurst, 2, 64, 48, 65536, {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {1, -2}, {1, -1}, {1, 0}, {1, 1}}},
      {"multi", v3cam::JdMode::kMultiTrigger, 2, 1024, 1024, 65536,
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto log = UseRecordingConverter(1, 2 << 20);
    ConnectCamera([&](v3cam::Options& o) {
      o.jdMode = c.mode;
      o.jdBlocks = c.blocks;
      o.jdFramesPerBlock = 4;
      o.jdWidth = c.width;
      o.jdHeight = c.height;
      o.maxTokenSize[1] = c.token;
    });
    ASSERT_TRUE(FcSave(c.name));
    ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
    EXPECT_EQ(sink_->Of(DISPID_FcStart).front().args[1], Variant(std::to_string(c.frames.size())));
    const std::vector<uint8_t>& served = camera_.camera->Recording();
    const size_t record = size_t(c.width) * c.height * 10 / 8;
    std::lock_guard guard(log->lock);
    ASSERT_EQ(log->frames.size(), c.frames.size());
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(log->frames[i].block, c.frames[i].first) << i;
      EXPECT_EQ(log->frames[i].frame, c.frames[i].second) << i;
      ASSERT_EQ(log->frames[i].record.size(), record);
      EXPECT_TRUE(std::equal(log->frames[i].record.begin(), log->frames[i].record.end(),
                             served.begin() + HeaderSize() + static_cast<std::ptrdiff_t>(i * record)))
          << i;
    }
  }
}

// The converter by the node's device type: jd4 has none (DrpError 204 and FcEnd without
// FcStart, the camera's transfer aborted); a pen model asked for the graphics card is converted
// on the processor with FcType 2 while the node keeps its 7; the next FcSave works.
TEST_F(ZeloAx3FcSave, ChoosesTheConverterByDeviceType) {
  auto log = UseRecordingConverter();
  ConnectCamera([](v3cam::Options& o) { o.deviceType = "jd4 "; });
  ASSERT_TRUE(FcSave("none"));
  EXPECT_TRUE(WaitEvent(DISPID_DrpError, ErrorCode(204)));
  EXPECT_TRUE(WaitEvent(DISPID_FcEnd));
  EXPECT_TRUE(sink_->Of(DISPID_FcStart).empty());
  EXPECT_EQ(log->made, 0);
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return !camera_.camera->downloading; }));

  ConnectCamera([](v3cam::Options& o) { o.deviceType = "jdp5"; });
  Put("FcType", Variant(int16_t{7}));
  ASSERT_TRUE(FcSave("pen"));
  ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
  EXPECT_EQ(FcOrder().front(), 'S');
  std::lock_guard guard(log->lock);
  EXPECT_EQ(log->made, 1);
  EXPECT_EQ(log->choice.model, fcdl::FcModel::JdPen);
  EXPECT_FALSE(log->choice.gpu);
  EXPECT_EQ(log->choice.downloadFcType, 2);
  EXPECT_EQ(log->params.FcType, 7);
  EXPECT_EQ(Get("FcType").i2(), 7);
  const auto* imc = dynamic_cast<const CImc*>(control_->NodeManager()->GetNodeThreadManager(1)->FindChannel("IMC"));
  ASSERT_NE(imc, nullptr);
  EXPECT_EQ(imc->ConversionSettings().FcType, 2);
  EXPECT_EQ(log->frames.size(), 10u);
}

// A transfer that cannot go on ends with DrpError and FcEnd, and what was converted stays
// converted: frame records larger than the model's frame buffer are refused before any frame,
// a camera that closes the recorded-data connection half-way stops the conversion where it is,
// a camera that ends its transfer short of the total it announced is reported.
TEST_F(ZeloAx3FcSave, FailuresEndWithFcEnd) {
  struct Case {
    const char* name;
    std::function<void(v3cam::Options&)> prepare;
    std::function<void(v3cam::V3Camera&)> fault;
    int32_t error;  // 0: any
    size_t minFrames, maxFrames;
  } cases[] = {
      {"oversized", [](v3cam::Options& o) { o.jdRecordBytes = (1 << 20) + 1; }, {}, 205, 0, 0},
      {"closing",
       [](v3cam::Options& o) {
         o.maxTokenSize[1] = 4096;
         o.jdFramesPerBlock = 40;
       },
       [](v3cam::V3Camera& c) { c.faults.closeRecordedAt = c.Recording().size() / 2; }, 0, 1, 79},
      {"short", {}, [](v3cam::V3Camera& c) { c.faults.reportedTotal = static_cast<int64_t>(c.Recording().size()) + 4096; },
       201, 10, 10},
  };
  for (const Case& c : cases) {
    auto log = UseRecordingConverter();
    ConnectCamera(c.prepare);
    if (c.fault) c.fault(*camera_.camera);
    ASSERT_TRUE(FcSave(c.name)) << c.name;
    EXPECT_TRUE(sink_->WaitFor(
        [&](const std::vector<Event>&) {
          return !sink_->Of(DISPID_FcEnd).empty() || !sink_->Of(DISPID_Disconnected).empty();
        },
        kFcEventBound))
        << c.name;
    EXPECT_TRUE(WaitEvent(DISPID_FcEnd)) << c.name;
    EXPECT_TRUE(c.error == 0 ? WaitEvent(DISPID_DrpError) : WaitEvent(DISPID_DrpError, ErrorCode(c.error))) << c.name;
    // The output is closed (after a link loss FcEnd can come before the download channel's end).
    if (c.maxFrames != 0) {
      EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) {
        std::lock_guard guard(log->lock);
        return log->ended >= 1;
      })) << c.name;
    }
    std::lock_guard guard(log->lock);
    EXPECT_EQ(log->texts, 0) << c.name;  // the recording did not arrive whole
    EXPECT_GE(log->frames.size(), c.minFrames) << c.name;
    EXPECT_LE(log->frames.size(), c.maxFrames) << c.name;
  }
}

// A conversion save whose recording comes damaged on the way (the stand-in's switches): frame
// bytes or the "PKVD" tag flipped after the camera took their checksums, a total size that
// arrives smaller than the file (the conversion then reads only as far). The conversion ends with
// one DrpError telling what was found, and the files it wrote are kept under the output's damaged
// name; a file of the output's name from before stays as it was.
TEST_F(ZeloAx3FcSave, DamageOnTheWayKeepsTheConversionAsDamaged) {
  const struct {
    const char* name;
    int frames, head;
    uint64_t fewer;
    const char* told;
    bool written;  // frames were converted before the damage was known
  } cases[] = {
      {"frames", 2, 0, 0, "PKVD FRAM CRC Error.", true},
      {"tag", 0, 1, 0, "PKVD Headder TAG error.", false},
      {"size", 0, 0, 4096, "PKVD file ended at ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto log = UseRecordingConverter();
    log->files = true;
    ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
    v3cam::Faults& faults = camera_.camera->faults;
    faults.damageFrameBytes = c.frames;
    faults.damageHeadBytes = c.head;
    faults.damageSizeBytes = c.fewer;
    if (c.fewer != 0) {  // the total as it arrives now
      sink_->Clear();
      ASSERT_TRUE(Call("InqAll").boolVal());
      ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
    }
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ + "/damaged.txt") << "before";
    ASSERT_TRUE(FcSave("damaged"));
    ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
    std::vector<std::string> told;
    for (const Event& e : sink_->Of(DISPID_DrpError))
      if (e.args.size() > 3) told.push_back(e.args[3].bstr());
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("What the conversion wrote is kept under the name damaged-damaged"), std::string::npos)
        << told[0];
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.path().filename() != "damaged.txt") kept.push_back(e.path().filename());
    EXPECT_EQ(!kept.empty(), c.written) << ::testing::PrintToString(kept);
    for (const std::string& name : kept) EXPECT_EQ(name.rfind("damaged-damaged", 0), 0u) << name;
    std::ifstream before(folder_ + "/damaged.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "before");
  }
  Close();
}

// Every model group against the recorded-file converters themselves: each output type of a
// download converted while it streams (two blocks, pieces that cut frames) equals the same
// recording converted as a whole, on the processor and on the emulated card; a pen model asked
// for the card converts on the processor; the previews carry the written picture. The AVI and TIFF sequence of the first group are
// left as samples with their information texts.
TEST_F(ZeloAx3FcSave, ConvertsEveryGroupAsTheRecordedFile) {
  {
    namespace reg = platform::registry;
    reg::Key key;
    reg::createKey(reg::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
    platform::gpu::setRuntimeFolder(bin);
  }
  struct Case {
    const char* device;
    int16_t fcType;
    int16_t fileType;
    bool softMjpeg;
  } cases[] = {
      {"jdr5", 2, 0, false}, {"jdr5", 4, 2, false}, {"jdt4", 5, 5, false}, {"jdt4", 7, 7, false},
      {"jdr6", 6, 4, false}, {"jdr6", 8, 8, false}, {"jdu5", 2, 1, false}, {"jdu5", 4, 10, false},
      {"jdp5", 2, 3, false}, {"jdp5", 7, 6, false}, {"jdq5", 5, 0, true}, {"jdq5", 4, 2, false},
  };
  std::string connected;
  for (const Case& c : cases) {
    const std::string name = std::string(c.device) + "-" + std::to_string(c.fcType) + "-" + std::to_string(c.fileType);
    SCOPED_TRACE(name);
    if (connected != c.device) {
      ConnectCamera([&](v3cam::Options& o) {
        o.deviceType = c.device;
        o.maxTokenSize[1] = 3000;
        o.jdFramesPerBlock = 3;
      });
      connected = c.device;
    }
    Put("FcType", Variant(c.fcType));
    Put("FcFileType", Variant(c.fileType));
    Put("FcAviSoftMjpg", Variant(c.softMjpeg));
    Put("FcPRate", Variant(uint32_t{2}));
    const std::string streamed = folder_ + "/" + name;
    const std::string direct = streamed + "-direct";
    std::filesystem::create_directories(streamed);
    std::filesystem::create_directories(direct);
    sink_->Clear();
    ASSERT_TRUE(Call("FcSave", {Variant(int16_t{1}), Variant(streamed + "/"), Variant("take")}).boolVal());
    ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
    const std::string order = FcOrder();
    EXPECT_EQ(order.front(), 'S') << order;
    EXPECT_EQ(order.back(), 'E') << order;
    EXPECT_TRUE(sink_->Of(DISPID_DrpError).empty());
    // Every second of the six frames offers its picture (none for the 16-bit outputs): a bitmap
    // header and 64 x 48 pixels of three bytes.
    const std::vector<Event> previews = sink_->Of(DISPID_FcPtrate);
    EXPECT_EQ(previews.size(), c.fileType >= 6 && c.fileType <= 8 ? 0u : 3u);
    for (const Event& e : previews) {
      ASSERT_EQ(e.args[1].vt(), VT_ARRAY | VT_UI1);
      const auto& picture = e.args[1].bytes();
      ASSERT_EQ(picture.size(), 40u + 64 * 48 * 3);
      EXPECT_EQ(picture[0], 40);
      EXPECT_EQ(picture[4] | picture[5] << 8, 64);
    }

    CFcParams settings = control_->NodeManager()->GetNodeThreadManager(1)->CopyFcParams();
    settings.outputFolder = direct + "/";
    ConvertDirectly(camera_.camera->Recording(), c.device, settings);
    const auto got = Outputs(streamed);
    const auto want = Outputs(direct);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [file, bytes] : want) {
      const auto it = got.find(file);
      ASSERT_NE(it, got.end()) << file;
      if (file.ends_with(".txt")) {
        // The information text names the folder it lies in.
        std::string text(bytes.begin(), bytes.end());
        for (size_t at = text.find(direct); at != std::string::npos; at = text.find(direct, at))
          text.replace(at, direct.size(), streamed);
        EXPECT_EQ(std::string(it->second.begin(), it->second.end()), text) << file;
        continue;
      }
      EXPECT_TRUE(it->second == bytes) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(streamed + "/take.pkh"));
    if (std::string(c.device) == "jdr5") {
      const std::string sample = TestEnv::OutputFolder() + "/download-conversion-" + (c.fileType == 0 ? "avi" : "tif");
      std::filesystem::remove_all(sample);
      std::filesystem::copy(streamed, sample);
      if (std::filesystem::exists(sample + "/take"))  // the AVI keeps the name as given
        std::filesystem::rename(sample + "/take", sample + "/take.avi");
    }
  }
}

// While a conversion runs a second FcSave is refused (busy) and the running one goes on; the
// container's Disconnect then ends it: the output is closed, FcEnd comes from the API channel
// and the transfer cut short is reported.
TEST_F(ZeloAx3FcSave, ASecondFcSaveIsRefusedAndDisconnectEndsTheFirst) {
  auto log = UseRecordingConverter();
  ConnectCamera([](v3cam::Options& o) {
    o.maxTokenSize[1] = 4096;
    o.jdFramesPerBlock = 40;
  });
  camera_.camera->faults.bytesPerSecond = 100 * 1024;
  ASSERT_TRUE(FcSave("first"));
  ASSERT_TRUE(WaitEvent(DISPID_FcIng));
  EXPECT_TRUE(Call("FcSave", {Variant(int16_t{1}), Variant(folder_ + "/"), Variant("second")}).boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, [](const Event& e) { return e.args[2] == Variant(int32_t{1}); }));
  const size_t before = sink_->Of(DISPID_FcIng).size();
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return sink_->Of(DISPID_FcIng).size() > before + 1; }));
  Call("Disconnect");
  EXPECT_TRUE(WaitEvent(DISPID_FcEnd));
  EXPECT_TRUE(WaitEvent(DISPID_DrpError));
  EXPECT_EQ(sink_->Of(DISPID_FcEnd).size(), 1u);
  std::lock_guard guard(log->lock);
  EXPECT_EQ(log->made, 1);
  EXPECT_GE(log->ended, 1);
  EXPECT_EQ(log->texts, 0);
  EXPECT_LT(log->frames.size(), 80u);
}

// With "SaveType" 1 the control sends no start request: the camera streams on its own.
TEST_F(ZeloAx3FcSave, SaveTypeOneSkipsTheStartRequest) {
  TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", "SaveType", 1);
  auto log = UseRecordingConverter();
  ConnectCamera({});
  camera_.camera->RestartDownload();
  ASSERT_TRUE(FcSave("self"));
  ASSERT_TRUE(WaitEvent(DISPID_FcEnd));
  EXPECT_EQ(FcOrder().front(), 'S');
  for (const std::string& line : camera_.camera->ReceivedCommands())
    EXPECT_EQ(line.find("L_BDP_START"), std::string::npos) << line;
  std::lock_guard guard(log->lock);
  EXPECT_EQ(log->frames.size(), 10u);
}

}  // namespace
}  // namespace zeloax3
