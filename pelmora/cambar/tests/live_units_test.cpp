// Live images polled into their documents, settings sent once per camera unit, common values
// read from every camera, JD synchronisation roles and a setting applied to several cameras.
// Fake documents answer a table of parameter texts and record every write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/camctl/LiveData.h"
#include "common/camctl/SyncStatusMask.h"
#include "pelmora/cambar/LivePicture.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

// A camera document of any generation over a table of parameter texts, items and choices.
class UnitDoc : public CrossCameraDoc {
 public:
  UnitDoc(int type, uint16_t node, const std::string& devType, const std::string& cid, const std::string& name)
      : CrossCameraDoc(type, node, devType, name) {
    m_tableEntry.cid = cid;
  }
  int SetParamText(int id, const std::string& text) override {
    writes.push_back(std::to_string(id) + "=" + text);
    if (setAnswer) paramTexts[id] = text;
    return setAnswer;
  }
  int16_t GetParamShort(int id) override {
    const auto it = paramTexts.find(id);
    return it == paramTexts.end() ? int16_t{-1} : static_cast<int16_t>(std::atoi(it->second.c_str()));
  }
  int SetParamShort(int id, int16_t value) override { return SetParamText(id, std::to_string(value)); }
  std::string GetItemText(int item) override { return items[item]; }
  int SetItemText(int item, const std::string& text) override {
    writes.push_back("item" + std::to_string(item) + "=" + text);
    batchAtWrite.push_back(m_bBatchSetting != 0);
    items[item] = text;
    return setAnswer;
  }
  int GetItemList(int item, std::vector<std::string>& list) override {
    list = choices[item];
    return 1;
  }
  std::string GetFrameTimeText(bool) override { return Text("FrameTime"); }
  int SetFrameTime(const std::string& text) override {
    writes.push_back("FrameTime=" + text);
    return setAnswer;
  }
  int SetLockText(const std::string& text) override {
    writes.push_back("Lock=" + text);
    return 1;
  }
  // The camera clock: QV, WK and VOKA Eye documents take the time stamp as their camera date and
  // time; a JD document answers that with the base's 0 and writes its own date-time parameter.
  int SetCameraDateTime(const std::string& text) override {
    if (m_tableEntry.IsJdSeries()) return CDevCtlDoc::SetCameraDateTime(text);
    writes.push_back("DateTime=" + text);
    return dateAnswer;
  }
  int SetDateTime(const std::string& text) override {
    writes.push_back("1008=" + text);
    return dateAnswer;
  }
  int SetMasterSlave(const std::string& text) override {
    writes.push_back("Role=" + text);
    return setAnswer;
  }
  int SetLowLightSwitch(const std::string& text) override {
    writes.push_back("LowLight=" + text);
    batchAtWrite.push_back(m_bBatchSetting != 0);
    return 1;
  }
  std::string GetTrigIfTypeText() override { return Text("TrigSel"); }
  std::string GetTrigIfPolarity1Text() override { return Text("TrigJ1"); }
  std::string GetTrigIfPolarity2Text() override { return Text("TrigJ3"); }
  std::string GetTrigIfExTypeText() override { return Text("TrigSel"); }
  std::string GetTrigIfExPolarity1Text() override { return Text("TrigJ1"); }
  std::string GetTrigIfExPolarity2Text() override { return Text("TrigJ3"); }
  int SetTrigIf(const CTrigIFParam& p) override { return Log("TrigIf=" + p.input + "," + p.polarity1 + "," + p.polarity2); }
  int SetTrigIfEx(const CTrigIFParam& p) override { return Log("TrigIfEx=" + p.input + "," + p.polarity1 + "," + p.polarity2); }
  int SetESTSettings(const std::string& m, const std::string& a, const std::string& b) override {
    return Log("EST=" + m + "," + a + "," + b);
  }
  std::string GetTimeSourceCaption() override { return Text("TimeSource"); }
  std::string GetTrigSyncText() override { return Text("TrigSync"); }
  std::string GetEstSyncCaption() override { return Text("EstSource"); }
  std::string GetEstSyncText() override { return Text("EstSync"); }
  std::string GetEstViewText() override { return Text("EstView"); }
  int SetTimeSourceCaption(const std::string& t) override { return Log("TimeSource=" + t); }
  int SetEstSyncCaption(const std::string& t) override { return Log("EstSource=" + t); }
  int SetEstView(const std::string& t) override { return Log("EstView=" + t); }
  int Log(const std::string& line) {
    writes.push_back(line);
    return setAnswer;
  }
  int SetPkvdLive(bool on, bool) override {
    liveSwitches.push_back(on);
    pkvdLive = on;
    return 1;
  }
  bool IsPkvdLive() override { return pkvdLive; }
  void OnLiveInformation(const std::string& text) override { liveInfo.push_back(text); }
  bool TakeLiveImage(const QImage& image) override {
    pictures.push_back(image);
    return true;
  }
  bool HasFrameSizeCode() override { return frameSizeCodeKept; }
  CChpSelParam GetChipSelection() override { return chipSel; }
  bool SetChipSelectionParam(const CChpSelParam& selection) override {
    writes.push_back("ChipSel=" + selection.Format());
    if (setAnswer) chipSel = selection;
    return setAnswer != 0;
  }
  void RefreshHeadSettings() override { writes.push_back("RefreshHeads"); }
  void BuildChannelTable(CTormavexJdTbl& out) override {
    writes.push_back("ChannelTable");
    out = channels;
  }
  std::string GetDeviceVersionText() override { return Text("Version"); }
  void RestartLiveImage() override { writes.push_back("RestartLive"); }
  void RefreshVideoMagText() override { writes.push_back("Mag"); }

  std::vector<std::string> writes;
  // Whether the bar had marked the document as set in a batch, per item and switch write.
  std::vector<bool> batchAtWrite;
  std::map<int, std::string> items;
  std::map<int, std::vector<std::string>> choices;
  std::vector<std::string> liveInfo;
  std::vector<QImage> pictures;
  std::vector<bool> liveSwitches;  // the recorded-frame live image switched on or off
  bool pkvdLive = false;
  int dateAnswer = 1;
  bool frameSizeCodeKept = false;
  CChpSelParam chipSel;
  CTormavexJdTbl channels;
};

// A WK controller whose node 1 holds one live image (a 2 x 2 picture of 24 bits).
class LiveServerCtl : public FakeServerCtl {
 public:
  LiveServerCtl() : FakeServerCtl(true) {
    connected.insert(1);
    dib.assign(40 + 2 * 8, 0);
    const int32_t header = 40, width = 2, height = 2;
    const int16_t planes = 1, bits = 24;
    std::memcpy(dib.data(), &header, 4);
    std::memcpy(dib.data() + 4, &width, 4);
    std::memcpy(dib.data() + 8, &height, 4);
    std::memcpy(dib.data() + 12, &planes, 2);
    std::memcpy(dib.data() + 14, &bits, 2);
    dib[40] = 0xFF;  // bottom row, first pixel: blue
    dib[48 + 2] = 0xFF;  // top row, first pixel: red
    live.text = "1,7,4242";
    live.image = dib.data();
  }
  bool GetBoolean(int16_t node, int id) override {
    return id == kIdLive ? liveOn[node] : FakeServerCtl::GetBoolean(node, id);
  }
  bool SetBooleanAndWait(int16_t node, int id, bool value) override {
    if (id != kIdLive) return FakeServerCtl::SetBooleanAndWait(node, id, value);
    if (refuseLive) return false;
    liveOn[node] = value;
    return true;
  }
  CLiveData* GetLiveData(int16_t node, bool& ok) override {
    ok = bufferOk;
    ++takes;
    return node == 1 && hasImage ? &live : nullptr;
  }
  void ReleaseLiveData(int16_t, CLiveData* data) override { released += data == &live ? 1 : 0; }
  CLiveData live;
  std::vector<uint8_t> dib;
  std::map<int16_t, bool> liveOn;
  bool refuseLive = false;
  bool hasImage = true, bufferOk = true;
  int takes = 0, released = 0;
};

// A QV controller whose nodes answer their live flag and record every switch.
class QvLiveCtl : public FakeServerCtl {
 public:
  QvLiveCtl() : FakeServerCtl(false) {}
  bool GetBoolean(int16_t node, int id) override {
    return id == kIdLive ? live[node] : FakeServerCtl::GetBoolean(node, id);
  }
  bool SetBooleanAndWait(int16_t node, int id, bool value) override {
    if (id != kIdLive) return FakeServerCtl::SetBooleanAndWait(node, id, value);
    switches.push_back(std::to_string(node) + "=" + (value ? "1" : "0"));
    live[node] = value;
    return true;
  }
  void GetAllLiveData(int16_t node, std::vector<CLiveData*>& data, std::vector<int32_t>& flags) override {
    data.clear(), flags.clear();
    if (node != bodyNode) return;
    for (CLiveData& image : headImages) data.push_back(&image), flags.push_back(1);
  }
  void ReleaseAllLiveData(int16_t, std::vector<CLiveData*>& data) override {
    released += static_cast<int>(data.size());
    data.clear();
  }
  std::map<int16_t, bool> live;
  std::vector<std::string> switches;
  // The live images of every head of the body on node bodyNode.
  int16_t bodyNode = 1;
  std::vector<CLiveData> headImages;
  int released = 0;
};

struct WarningLines : IWarningLogWindow {
  void AddLine(const std::string& t) override { lines.push_back(t); }
  bool IsVisible() const override { return true; }
  void Show(bool) override {}
  void Place(const WindowRect&, int) override {}
  WindowRect Rect() const override { return {}; }
  std::vector<std::string> lines;
};

// A bar with the hosts these operations use: warnings, the three-button question, a pinned
// clock, the frames of the documents, and the WK controller with live images.
struct UnitFixture {
  UnitFixture() {
    ZeloBarHosts hosts;
    hosts.frame = &frame;
    hosts.options = [this] { return options; };
    hosts.warningLog = &warnings;
    hosts.frameOf = [this](CDevCtlDoc& doc) -> ICameraChildFrame* {
      const auto it = frames.find(&doc);
      return it == frames.end() ? nullptr : it->second.get();
    };
    hosts.choiceMessage = [this](const std::string& title, const std::string& text,
                                 const std::vector<std::string>& buttons) {
      questions.push_back(title + "|" + text);
      questionButtons = buttons;
      return choiceAnswer;
    };
    hosts.now = [] { return std::time_t{1797419045}; };  // 2026-12-16 11:04:05 UTC
    hosts.autoSeqLog = [this](const std::string& line) { seqLog.push_back(line); };
    hosts.connectionMade = [this] { return connectionMade; };
    ZeloBarControllers c;
    c.v5 = [this] {
      auto ctl = std::make_unique<QvLiveCtl>();
      v5 = ctl.get();
      return std::unique_ptr<CDraloCtl>(std::move(ctl));
    };
    c.v6 = [this] {
      auto ctl = std::make_unique<LiveServerCtl>();
      v6 = ctl.get();
      return std::unique_ptr<CDraloCtl>(std::move(ctl));
    };
    bar = std::make_unique<CZeloBar>(std::move(hosts), std::move(c));
    bar->Create();
  }
  ~UnitFixture() {
    PumpFor(1);
    bar.reset();
  }
  UnitDoc& Doc(int type, uint16_t node, const std::string& devType, const std::string& cid = "1",
               const std::string& name = "cam") {
    docs.push_back(std::make_unique<UnitDoc>(type, node, devType, cid, name));
    frames[docs.back().get()] = std::make_unique<FakeFrame>();
    bar->RegisterCameraDoc(docs.back().get());
    return *docs.back();
  }
  FakeFrame& FrameOf(CDevCtlDoc& doc) { return *frames.at(&doc); }

  ZeloBarOptions options;
  FakeMainFrame frame;
  WarningLines warnings;
  std::vector<std::string> questions, questionButtons, seqLog;
  bool connectionMade = false;
  int choiceAnswer = 0;
  QvLiveCtl* v5 = nullptr;
  LiveServerCtl* v6 = nullptr;
  std::vector<std::unique_ptr<UnitDoc>> docs;
  std::map<CDevCtlDoc*, std::unique_ptr<FakeFrame>> frames;
  std::unique_ptr<CZeloBar> bar;
};

// ---- live images ----

TEST(LivePicture, PackedBitmapsBecomePicturesOnlyWhenTheirHeaderChecksOut) {
  LiveServerCtl source;
  const QImage picture = LivePictureFromDib(source.dib.data(), source.dib.size());
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(2, 2));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));  // bottom-up: the last row is the top
  EXPECT_EQ(picture.pixel(0, 1), qRgb(0, 0, 255));
  platform::gdi::BitmapPtr bitmap = BitmapFromPicture(picture);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 2);

  struct Case {
    const char* what;
    int offset;
    int32_t value;
  };
  const Case refused[] = {{"header size", 0, 12},     {"width", 4, 0},      {"height", 8, 0},
                          {"depth", 14, 16},          {"compression", 16, 1}, {"huge width", 4, 1 << 20}};
  for (const Case& c : refused) {
    std::vector<uint8_t> dib = source.dib;
    if (c.offset == 14) {
      const int16_t v = static_cast<int16_t>(c.value);
      std::memcpy(dib.data() + c.offset, &v, 2);
    } else {
      std::memcpy(dib.data() + c.offset, &c.value, 4);
    }
    EXPECT_TRUE(LivePictureFromDib(dib.data(), dib.size()).isNull()) << c.what;
  }
  // Rows beyond the buffer the controller checked.
  EXPECT_TRUE(LivePictureFromDib(source.dib.data(), source.dib.size() - 1).isNull());
  EXPECT_TRUE(LivePictureFromDib(source.dib.data(), 39).isNull());  // shorter than a header
  EXPECT_TRUE(LivePictureFromDib(nullptr).isNull());
}

// VIEW from any window: every QV and WK camera with a window streams its live picture, a
// camera body of several heads once, so that windows side by side all show live pictures.
TEST(LivePoll, EveryCameraWindowStreamsItsLivePictureOnceABody) {
  UnitFixture f;
  UnitDoc& head1 = f.Doc(kDocTypeQv, 1, "qv5 ", "5");
  UnitDoc& head2 = f.Doc(kDocTypeQv, 2, "qv5 ", "5");
  UnitDoc& other1 = f.Doc(kDocTypeQv, 3, "qv5 ", "6");
  UnitDoc& other2 = f.Doc(kDocTypeQv, 4, "qv5 ", "6");
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3 ");
  UnitDoc& hidden = f.Doc(kDocTypeWk, 2, "wk3 ");
  for (UnitDoc* d : {&head1, &head2, &other1, &other2}) d->m_tableEntry.headKind = 2;
  f.frames.erase(&hidden);  // no window
  other2.pkvdLive = true;   // the window in front started its own
  for (UnitDoc* d : {&head1, &head2, &other1, &other2, &wk, &hidden}) d->SetConnected(true);
  f.bar->StartWindowLives();
  EXPECT_EQ(head1.liveSwitches, std::vector<bool>{true});
  EXPECT_TRUE(head2.liveSwitches.empty()) << "the body streams every head's picture";
  EXPECT_TRUE(other1.liveSwitches.empty() && other2.liveSwitches.empty());
  EXPECT_EQ(wk.liveSwitches, std::vector<bool>{true});
  EXPECT_TRUE(hidden.liveSwitches.empty());
}

TEST(LivePoll, TheNewestImageReachesTheDocumentAndTheRendezvousIsTold) {
  UnitFixture f;
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3");
  f.v6->RegisterWait(1, kIdLive, 0, 1000);
  f.v6->RegisterFrameWait(1, 7, 4242, 1000);
  f.frame.active = &wk;
  f.bar->PollLiveImages(&wk);
  EXPECT_EQ(wk.liveInfo, std::vector<std::string>{"1,7,4242"});
  ASSERT_EQ(wk.pictures.size(), 1u);
  EXPECT_EQ(wk.pictures[0].pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(f.v6->released, 1);  // given back at once
  EXPECT_TRUE(f.v6->WaitFor(1, kIdLive, 0, 1));
  EXPECT_TRUE(f.v6->WaitForFrame(1, 7, 4242, 1));
  // The active document's frame draws it; the timer runs again behind that.
  ASSERT_EQ(f.FrameOf(wk).posted.size(), 1u);
  EXPECT_EQ(f.FrameOf(wk).posted[0].message, kFrameLiveRedraw);
  EXPECT_FALSE(f.bar->IsLivePollRunning());
  PumpFor(5);
  EXPECT_TRUE(f.bar->IsLivePollRunning());
  EXPECT_TRUE(f.warnings.lines.empty());
}

TEST(LivePoll, AnInvalidBufferIsReportedAndAFailedFetchResumesAtOnce) {
  UnitFixture f;
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3", "1", "WK one");
  f.v6->bufferOk = false;
  f.bar->PollLiveImages(nullptr);  // not the active document: its views redraw
  EXPECT_EQ(f.warnings.lines, std::vector<std::string>{"[WK one]LiveDataBuff Error"});
  EXPECT_EQ(wk.pictures.size(), 1u);  // still shown
  EXPECT_EQ(f.FrameOf(wk).calls, std::vector<std::string>{"Redraw"});
  EXPECT_TRUE(f.bar->IsLivePollRunning());

  f.v6->hasImage = false;
  f.v6->bufferOk = true;
  f.bar->PollLiveImages(&wk);
  EXPECT_TRUE(f.FrameOf(wk).posted.empty());
  EXPECT_TRUE(f.bar->IsLivePollRunning());  // nobody else resumes it

  // A header claiming more pixels than a live buffer holds is not read; the image still goes
  // back and the rendezvous is told.
  const int32_t side = 4096;
  const uint32_t claimed = side * side * 4;
  const int16_t depth = 32;
  std::memcpy(f.v6->dib.data() + 4, &side, 4);
  std::memcpy(f.v6->dib.data() + 8, &side, 4);
  std::memcpy(f.v6->dib.data() + 14, &depth, 2);
  std::memcpy(f.v6->dib.data() + 20, &claimed, 4);
  f.v6->hasImage = true;
  wk.pictures.clear();
  f.v6->released = 0;
  f.v6->RegisterWait(1, kIdLive, 0, 1000);
  f.bar->PollLiveImages(nullptr);
  EXPECT_TRUE(wk.pictures.empty());
  EXPECT_EQ(f.v6->released, 1);
  EXPECT_TRUE(f.v6->WaitFor(1, kIdLive, 0, 1));
}

TEST(LivePoll, AJdImageIgnoredWhileTheLiveDisplaySwitchesIsNotCounted) {
  UnitFixture f;
  UnitDoc& jd = f.Doc(kDocTypeJd, 1, "jdk4");
  JdEvent e;
  e.dispid = jd_event::LiveRedraw;
  e.node = 1;
  e.address = 0x1000;
  f.bar->SetJdLiveIgnore(true);
  f.bar->ZeloCtl().RegisterWait(1, kZeloAx3LiveImageId, 0, 50);
  f.bar->HandleJdEvent(e);
  EXPECT_FALSE(f.bar->ZeloCtl().WaitFor(1, kZeloAx3LiveImageId, 0, 1));
  EXPECT_TRUE(f.FrameOf(jd).calls.empty());
  f.bar->SetJdLiveIgnore(false);
  f.bar->ZeloCtl().RegisterWait(1, kZeloAx3LiveImageId, 0, 1000);
  f.bar->HandleJdEvent(e);
  EXPECT_TRUE(f.bar->ZeloCtl().WaitFor(1, kZeloAx3LiveImageId, 0, 1));
  EXPECT_EQ(f.FrameOf(jd).calls.size(), 1u);
}

TEST(LiveNotices, ErrorAndFolderTextsFollowTheDownloadKind) {
  UnitFixture f;
  UnitDoc& qv = f.Doc(kDocTypeQv, 1, "qv8", "12", "Left");
  f.bar->AddCameraError(&qv, "disk full");
  f.bar->AddFolderError(&qv, "/data");
  f.bar->SetSingleSceneDownload(true);
  f.bar->AddCameraError(&qv, "disk full");
  f.bar->AddFolderError(&qv, "/data");
  EXPECT_EQ(f.bar->DownloadErrors(), (std::vector<std::string>{"Left qv8 12 disk full", "disk full"}));
  ASSERT_EQ(f.bar->FolderErrors().size(), 2u);
  EXPECT_EQ(f.bar->FolderErrors()[0].rfind("Left qv8 12 \t ", 0), 0u);
  EXPECT_EQ(f.bar->FolderErrors()[1], "/data");
  // Outside the automatic loop a notice waits for the summary.
  f.bar->AddNotice("Left", 4311);
  f.bar->AddLoopNotice(&qv, "late");
  EXPECT_EQ(f.bar->FailedDocNames(), std::vector<std::string>{"Left"});
  EXPECT_TRUE(f.warnings.lines.empty());
  f.bar->SetAutoSequence(true);
  f.bar->AddLoopNotice(&qv, "late");
  EXPECT_EQ(f.warnings.lines, std::vector<std::string>{"[Left]late\n"});
}

// ---- multi-head cameras ----

TEST(MultiHead, ReductionsKeepOneHeadPerBodyAndThePairNeedsKindsTwoAndFour) {
  UnitFixture f;
  UnitDoc& a = f.Doc(kDocTypeQv, 1, "qv5", "7");
  UnitDoc& b = f.Doc(kDocTypeQv, 2, "qv5", "7");
  UnitDoc& c = f.Doc(kDocTypeQv, 3, "qv8", "9");
  a.m_tableEntry.headKind = 2, b.m_tableEntry.headKind = 3;
  for (const char* mode : {"STANDARD", "LEGACY1"}) {
    a.values["ExpMode"] = b.values["ExpMode"] = mode;
    std::vector<CDevCtlDoc*> list{&a, &b, &c};
    f.bar->KeepOneStandardHead(list);
    EXPECT_EQ(list.size(), std::string(mode) == "STANDARD" ? 2u : 3u) << mode;
    list = {&a, &b, &c};
    f.bar->KeepOneHead(list);
    EXPECT_EQ(list, (std::vector<CDevCtlDoc*>{&a, &c})) << mode;
  }
  EXPECT_EQ(f.bar->HasHeadPair({&a, &b}, "7"), 0);  // kinds 2 and 3
  b.m_tableEntry.headKind = 4;
  EXPECT_EQ(f.bar->HasHeadPair({&a, &b}, "7"), 1);
  EXPECT_EQ(f.bar->HasHeadPair({&a}, "7"), 0);
}

TEST(MultiHead, De5CustomFramesAreResetOncePerBodyAfterTheNotice) {
  UnitFixture f;
  UnitDoc& head2 = f.Doc(kDocTypeQv, 1, "qv5", "7", "DE5 left");
  UnitDoc& head4 = f.Doc(kDocTypeQv, 2, "qv5", "7", "DE5 right");
  UnitDoc& plain = f.Doc(kDocTypeQv, 3, "qv8", "8", "Other");
  UnitDoc& kept = f.Doc(kDocTypeQv, 4, "qv5", "9", "DE5 kept");
  head2.m_tableEntry.headKind = 2, head4.m_tableEntry.headKind = 4, kept.m_tableEntry.headKind = 2;
  kept.frameSizeCodeKept = true;  // its custom frame is the one the document keeps
  for (UnitDoc* d : {&head2, &head4, &plain, &kept}) {
    d->paramTexts[2514] = "TRUE";
    d->customFrame[0] = 2000, d->customFrame[1] = 512, d->customFrame[2] = 256;
    d->Answer("GetFrameSizeText", std::string("CUSTOM"));
    d->Answer("SetRecordRateText", int64_t{1});
    d->Answer("SetFrameSizeText", int64_t{1});
  }
  pw::MessageBoxScript script;
  EXPECT_EQ(f.bar->ResetQv5FrameSizes(), 1);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text,
            "The custom frame of the following DE-5 cameras is reset to 1000 pps and 640x480.\n\n"
            "1. DE5 left          CUSTOM  2000* 512x256*\n"
            "2. DE5 right         CUSTOM  2000* 512x256*\n"
            "\n\nSet the custom frame of these cameras again if it is needed.");
  EXPECT_EQ(std::count(head2.calls.begin(), head2.calls.end(), "SetFrameSizeText"), 1);
  EXPECT_EQ(std::count(head4.calls.begin(), head4.calls.end(), "SetFrameSizeText"), 0);  // a head of kind 4
  EXPECT_EQ(std::count(plain.calls.begin(), plain.calls.end(), "SetFrameSizeText"), 0);   // not a DE-5
  EXPECT_EQ(std::count(kept.calls.begin(), kept.calls.end(), "SetFrameSizeText"), 0);
}

// A picture of one colour, 24 bits.
platform::gdi::BitmapPtr SolidPicture(int width, int height, platform::gdi::COLORREF colour) {
  platform::gdi::BITMAPINFOHEADER header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = 24;
  void* bits = nullptr;
  platform::gdi::BitmapPtr picture = platform::gdi::CreateDIBSection(header, nullptr, &bits);
  platform::gdi::DC dc;
  dc.SelectObject(picture.get());
  dc.FillSolidRect(platform::gdi::RECT{0, 0, width, height}, colour);
  dc.SelectObject(static_cast<platform::gdi::Bitmap*>(nullptr));
  return picture;
}

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(MultiHead, KeptChipSelectionsGoBackOncePerBodyToOpenConnectedHeads) {
  UnitFixture f;
  UnitDoc& left = f.Doc(kDocTypeQv, 1, "qv5", "7", "left");
  UnitDoc& right = f.Doc(kDocTypeQv, 2, "qv5", "7", "right");
  UnitDoc& detached = f.Doc(kDocTypeQv, 3, "qv5", "8", "detached");
  UnitDoc& refusing = f.Doc(kDocTypeQv, 4, "qv5", "9", "refusing");
  UnitDoc& closed = f.Doc(kDocTypeQv, 5, "qv5", "6", "closed");
  UnitDoc& single = f.Doc(kDocTypeQv, 6, "qv8", "5", "single");
  UnitDoc& reused = f.Doc(kDocTypeQv, 7, "qv5", "4", "reused");
  for (UnitDoc* d : {&left, &right, &detached, &refusing, &closed, &reused}) d->m_tableEntry.headKind = 2;
  right.m_tableEntry.headKind = 4;
  detached.SetConnected(false);
  refusing.setAnswer = 0;
  for (UnitDoc* d : {&left, &right, &detached, &refusing, &closed, &single, &reused})
    f.bar->KeepChipSelection(d, CChpSelParam({1, 3}));
  f.bar->UnregisterCameraDoc(&closed);  // closed after its selection was kept
  // Closed, and a new document registered at the same address: the kept selection was the
  // closed document's, the new one gets nothing.
  f.bar->UnregisterCameraDoc(&reused);
  f.bar->RegisterCameraDoc(&reused);
  f.bar->RestoreChipSelections();
  EXPECT_EQ(left.writes, std::vector<std::string>{"ChipSel=2 00000101"});
  for (UnitDoc* d : {&right, &detached, &closed, &single, &reused}) EXPECT_TRUE(d->writes.empty()) << d->m_tableEntry.name;
  EXPECT_EQ(refusing.writes, std::vector<std::string>{"ChipSel=2 00000101"});
  ASSERT_EQ(f.warnings.lines.size(), 1u);
  EXPECT_NE(f.warnings.lines[0].find("chip selection 2 00000101 was refused"), std::string::npos);
  // The lists are emptied: a second restore writes nothing.
  EXPECT_EQ(f.bar->KeptChipSelectionCount(), 0u);
  left.writes.clear();
  f.bar->RestoreChipSelections();
  EXPECT_TRUE(left.writes.empty());
}

// Two heads of a DE-5 body (camera numbers 1 and 2) with their channel table and selection.
struct De5Body {
  explicit De5Body(UnitFixture& f)
      // The device type as the camera table holds a DE-5's: padded to four characters.
      : one(f.Doc(kDocTypeQv, 1, "qv5 ", "7", "head one")), two(f.Doc(kDocTypeQv, 2, "qv5 ", "7", "head two")) {
    CTormavexJdTbl channels;
    for (int head : {1, 2}) {
      CTormavexJdtblParam entry;
      entry.devType = "qv5 ", entry.cid = "7", entry.name = "qv5 0007";
      entry.camNo = head, entry.headKind = 2;
      channels.entries.push_back(entry);
    }
    for (UnitDoc* d : {&one, &two}) {
      d->m_tableEntry.headKind = 2;
      d->values["Version"] = "1.24";
      d->channels = channels;
      d->chipSel = CChpSelParam({1, 2});
    }
    one.m_tableEntry.camNo = 1, two.m_tableEntry.camNo = 2;
  }
  UnitDoc& one;
  UnitDoc& two;
};

TEST(MultiHead, LayoutsAreBuiltOncePerBodyWithTheHeadsNamedFromTheSecondTable) {
  UnitFixture f;
  De5Body body(f);
  UnitDoc& detached = f.Doc(kDocTypeQv, 3, "qv5", "8");
  UnitDoc& single = f.Doc(kDocTypeQv, 4, "qv8", "9");
  detached.m_tableEntry.headKind = 2;
  detached.SetConnected(false);
  CTormavexJdtblParam registered;
  registered.devType = "qv5", registered.cid = "7", registered.name = "Body A";
  f.bar->CameraTable2().entries.push_back(registered);

  f.bar->UpdateHeadLayouts();
  EXPECT_EQ(body.one.writes, (std::vector<std::string>{"RefreshHeads", "ChannelTable"}));
  EXPECT_EQ(body.two.writes, std::vector<std::string>{"RefreshHeads"});  // the body is done
  EXPECT_TRUE(detached.writes.empty());
  EXPECT_TRUE(single.writes.empty());
  EXPECT_EQ(f.bar->LayoutBitmapCount(), 1u);
  KelvBmpCtrl* layout = f.bar->FindLayoutBitmap("qv5", "7");
  ASSERT_NE(layout, nullptr);
  EXPECT_NE(dynamic_cast<KelvBmpCtrlVer124*>(layout), nullptr);  // version 1.24
  ASSERT_EQ(layout->heads.entries.size(), 2u);
  EXPECT_EQ(layout->heads.entries[0].name, "Body A");
  EXPECT_EQ(layout->ChipCells().size(), 2u);  // the selection reached the control
}

// A packed 16 x 16 live picture of 24 bits in one colour.
std::vector<uint8_t> SolidLiveDib(uint8_t red, uint8_t green, uint8_t blue) {
  const int32_t header = 40, side = 16;
  const int16_t planes = 1, bits = 24;
  std::vector<uint8_t> dib(40 + side * side * 3, 0);
  std::memcpy(dib.data(), &header, 4);
  std::memcpy(dib.data() + 4, &side, 4);
  std::memcpy(dib.data() + 8, &side, 4);
  std::memcpy(dib.data() + 12, &planes, 2);
  std::memcpy(dib.data() + 14, &bits, 2);
  for (size_t i = 40; i + 2 < dib.size(); i += 3) dib[i] = blue, dib[i + 1] = green, dib[i + 2] = red;
  return dib;
}

TEST(MultiHead, AHeadWithoutItsDocumentShowsTheOwnersEventMark) {
  UnitFixture f;
  De5Body body(f);
  f.bar->UpdateHeadLayouts();
  KelvBmpCtrl* layout = f.bar->FindLayoutBitmap("qv5", "7");
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->ChipCells().size(), 2u);
  body.two.SetConnected(false);  // head 2 streams, its document does not take it
  // The owning document marks frame 7 of block 0 (and, as every recording, frame 0).
  body.one.GetBlockList().kind = SBILIST::kSingle;
  body.one.GetBlockList().declaredCount = 1;
  body.one.GetBlockList().blocks.push_back(SBIITEM{});
  body.one.eventMarks = {FramePos{0, 7}};
  body.one.RebuildMarkedFrames();
  AppOptions options;
  CDocManager manager;
  manager.SetOptions(&options);
  manager.MakeCurrent();
  const std::vector<uint8_t> red = SolidLiveDib(255, 0, 0), green = SolidLiveDib(0, 255, 0);
  const auto centre = [&](int16_t head) {
    const platform::gdi::RECT cell = layout->ChipCells().at(head);
    return layout->GetBitmap()->dib().pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  };
  const platform::gdi::COLORREF yellow = platform::gdi::RGB(255, 255, 0);
  struct Case {
    const char* frame;
    int display;
    bool marked;
  };
  for (const Case c : {Case{"7", 1, true}, Case{"5", 1, false}, Case{"7", 0, false}}) {
    SCOPED_TRACE(std::string("frame ") + c.frame + " display " + std::to_string(c.display));
    options.program.dspEvtMk = c.display;
    f.v5->headImages.assign(2, CLiveData{});
    for (int head : {1, 2}) {
      CLiveData& image = f.v5->headImages[head - 1];
      image.text = std::to_string(head) + ",0," + c.frame;
      image.image = const_cast<uint8_t*>((head == 1 ? red : green).data());
      image.deviceText = " qv5 ";
      image.cameraId = 7;
    }
    body.one.pictures.clear();
    EXPECT_TRUE(f.bar->FetchMultiHeadLiveImages(&body.one));
    EXPECT_EQ(f.v5->released, 2);
    f.v5->released = 0;
    // Head 1 has its document: the picture goes there unmarked, whatever the frame.
    EXPECT_EQ(body.one.pictures.size(), 1u);
    EXPECT_TRUE(body.two.pictures.empty());
    EXPECT_EQ(centre(1), platform::gdi::RGB(255, 0, 0));
    EXPECT_EQ(centre(2), c.marked ? yellow : platform::gdi::RGB(0, 255, 0));
  }
}

TEST(MultiHead, HeadLiveRestartsDrawEveryHeadsPictureIntoItsCell) {
  UnitFixture f;
  De5Body body(f);
  f.bar->UpdateHeadLayouts();
  KelvBmpCtrl* layout = f.bar->FindLayoutBitmap("qv5", "7");
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->ChipCells().size(), 2u);
  body.one.SetFrameBitmap(SolidPicture(64, 48, platform::gdi::RGB(255, 0, 0)));
  body.two.SetFrameBitmap(SolidPicture(64, 48, platform::gdi::RGB(0, 255, 0)));
  UnitDoc& hidden = f.Doc(kDocTypeQv, 3, "qv5", "7");  // a third head that shows no image
  hidden.m_tableEntry.headKind = 2;
  hidden.SetViewDisplay(false), hidden.SetSecondDisplay(false);

  f.bar->RestartHeadLive();
  EXPECT_EQ(CountOf(body.one.writes, "RestartLive"), 1);
  EXPECT_EQ(CountOf(body.two.writes, "RestartLive"), 1);
  EXPECT_TRUE(hidden.writes.empty());
  EXPECT_EQ(f.FrameOf(body.one).calls, std::vector<std::string>{"Redraw"});
  EXPECT_EQ(f.FrameOf(body.two).calls, std::vector<std::string>{"Redraw"});
  EXPECT_TRUE(f.FrameOf(hidden).calls.empty());
  const auto centre = [&](int16_t head) {
    const platform::gdi::RECT cell = layout->ChipCells().at(head);
    return layout->GetBitmap()->dib().pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  };
  EXPECT_EQ(centre(1), platform::gdi::RGB(255, 0, 0));
  EXPECT_EQ(centre(2), platform::gdi::RGB(0, 255, 0));
}

// ---- per-unit settings ----

TEST(Units, TimeStampsOncePerUnitWithThePinnedClock) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  UnitFixture f;
  EXPECT_FALSE(f.bar->SetTimeStamps(false));  // no documents
  UnitDoc& jd1 = f.Doc(kDocTypeJd, 1, "jdk4", "3");
  UnitDoc& jd2 = f.Doc(kDocTypeJd, 2, "jdk4", "3");  // the same unit
  UnitDoc& jdSync = f.Doc(kDocTypeJd, 3, "jdk4", "4");
  jdSync.paramTexts[1043] = "10000";  // synchronised: its hub sets the time
  UnitDoc& irig = f.Doc(kDocTypeQv, 4, "qv8", "5");
  irig.values["IrigSync"] = "ON", irig.values["SyncMode"] = "EXT";
  UnitDoc& qv = f.Doc(kDocTypeQv, 5, "qv8", "6");
  UnitDoc& voka = f.Doc(kDocTypeVoka, 6, "voka", "8");
  EXPECT_TRUE(f.bar->SetTimeStamps(false));
  EXPECT_EQ(jd1.writes, std::vector<std::string>{"1008=261216110405"});
  EXPECT_TRUE(jd2.writes.empty());
  EXPECT_TRUE(jdSync.writes.empty());
  EXPECT_TRUE(irig.writes.empty());
  EXPECT_EQ(qv.writes.size(), 1u);
  EXPECT_EQ(voka.writes.size(), 1u);

  // Skipping QV and WK cameras still stamps the others; a refusal stops the walk.
  for (auto& d : f.docs) d->writes.clear();
  jd1.dateAnswer = 0;
  EXPECT_FALSE(f.bar->SetTimeStamps(true));
  EXPECT_EQ(jd1.writes.size(), 1u);
  EXPECT_TRUE(voka.writes.empty());
}

TEST(Units, PcLockAndFrameTimeKind) {
  UnitFixture f;
  UnitDoc& both = f.Doc(kDocTypeQv, 1, "qv8", "1", "Both");
  UnitDoc& unlocked = f.Doc(kDocTypeQv, 2, "qv8", "2", "Open");
  both.lock = "BOTH", unlocked.lock = "PCULK";
  pw::MessageBoxScript script;
  script.answer(pw::IDYES);
  EXPECT_EQ(f.bar->CheckQvPcLock(), 1);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_NE(script.calls()[0].text.find("  Both\n"), std::string::npos);
  EXPECT_EQ(script.calls()[0].text.find("Open"), std::string::npos);
  EXPECT_EQ(both.writes, std::vector<std::string>{"Lock=PCULK"});
  EXPECT_TRUE(unlocked.writes.empty());

  UnitDoc& sameUnit = f.Doc(kDocTypeQv, 3, "qv8", "1");
  for (UnitDoc* d : {&both, &unlocked, &sameUnit}) d->values["FrameTime"] = "TRIGGER", d->writes.clear();
  EXPECT_EQ(f.bar->SetQvFrameTimeKind(2), 0);
  EXPECT_EQ(f.bar->SetQvFrameTimeKind(1), 1);
  EXPECT_EQ(both.writes, std::vector<std::string>{"FrameTime=EXPOSURE"});
  EXPECT_EQ(unlocked.writes, std::vector<std::string>{"FrameTime=EXPOSURE"});
  EXPECT_TRUE(sameUnit.writes.empty());  // its unit was written through node 1
}

// ---- common values and options across cameras ----

TEST(CommonSettings, FrameTimeKindExposureModeAndWarningBits) {
  UnitFixture f;
  UnitDoc& qv = f.Doc(kDocTypeQv, 1, "qv8", "1");
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3", "2");
  qv.values["FrameTime"] = "EXPOSURE", wk.values["FrameTime"] = "TRIGGER";
  EXPECT_EQ(f.bar->GetFrameTimeKind(), -1);
  {
    UnitFixture g;
    for (uint16_t n : {1, 2}) g.Doc(kDocTypeJd, n, "jdk4", std::to_string(n)).paramTexts[1086] = "1";
    EXPECT_EQ(g.bar->GetFrameTimeKind(), 1);
  }

  qv.values["ExpMode"] = "LEGACY1";
  UnitDoc& qv2 = f.Doc(kDocTypeQv, 2, "qv8", "3");
  qv2.values["ExpMode"] = "STANDARD";
  std::vector<std::string> choices;
  EXPECT_EQ(f.bar->GetQvExpMode(choices), -1);
  EXPECT_EQ(choices.size(), 2u);
  qv2.values["ExpMode"] = "LEGACY1";
  EXPECT_EQ(f.bar->GetQvExpMode(choices), 1);

  qv.paramTexts[1087] = "37", qv2.paramTexts[1087] = "38";
  EXPECT_EQ(f.bar->SetQvWarningFlags({}), 0);
  EXPECT_EQ(f.bar->SetQvWarningFlags({0, 1, 2}), 1);
  EXPECT_EQ(qv.writes, std::vector<std::string>{"1087=38"});
  EXPECT_TRUE(qv2.writes.empty());  // nothing to change
  // Entries beyond the five warnings leave the camera's own bits alone.
  qv.writes.clear();
  qv.paramTexts[1087] = "37";
  EXPECT_EQ(f.bar->SetQvWarningFlags({0, 0, 0, 0, 0, 0, 1}), 1);
  EXPECT_EQ(qv.writes, std::vector<std::string>{"1087=32"});

  // A refusal names the camera, the setting and the value in the warning log.
  qv.paramTexts[1087] = "37", qv.setAnswer = 0;
  f.bar->SetQvWarningFlags({0, 1, 2});
  ASSERT_EQ(f.warnings.lines.size(), 1u);
  EXPECT_EQ(f.warnings.lines[0], "[cam] G_WARNING_DISP 38 was refused");
}

TEST(CommonSettings, ChoicesAreMergedWithoutRepeatsInTheKindsOrder) {
  UnitFixture f;
  std::vector<std::string> none;
  EXPECT_EQ(f.bar->CollectChoices(4, none), 0);
  UnitDoc& a = f.Doc(kDocTypeQv, 1, "qv8", "1");
  UnitDoc& b = f.Doc(kDocTypeWk, 1, "wk3", "2");
  a.choices[24] = {"LOW1", "CUSTOM"};
  b.choices[24] = {"OFF", "LOW2", "LOW1"};
  a.choices[4] = {"640x480", "CUSTOM", "1280x720"};
  b.choices[4] = {"1280x1024", "640x480"};
  std::vector<std::string> out;
  EXPECT_EQ(f.bar->CollectChoices(24, out), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"OFF", "LOW1", "LOW2", "CUSTOM"}));
  EXPECT_EQ(f.bar->CollectChoices(4, out), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"1280x1024", "1280x720", "640x480", "CUSTOM"}));
  EXPECT_EQ(f.bar->CollectChoices(9, out), 0);  // nobody offers kind 9
}

// ---- live display and synchronisation settings of every camera ----

TEST(AllCameras, QvSyncGroupsAndRecordingMethods) {
  UnitFixture f;
  UnitDoc& two = f.Doc(kDocTypeQv, 2, "qv8", "2");
  UnitDoc& three = f.Doc(kDocTypeQv, 3, "qv8", "3");
  UnitDoc& four = f.Doc(kDocTypeQv, 4, "qv8", "4");
  two.values["SyncMode"] = three.values["SyncMode"] = "EXT";
  two.values["IrigSync"] = three.values["IrigSync"] = "OFF";
  four.values["SyncMode"] = "INT";
  EXPECT_EQ(f.bar->GroupQvSync(), 0);  // node 4 could not be placed
  EXPECT_EQ(f.bar->QvSyncMaster(), 2);
  EXPECT_EQ(f.bar->QvSyncSlaves(), std::vector<int>{3});

  const std::pair<const char*, const char*> methods[] = {
      {"NORMAL(A)", "NORMAL"}, {"EVENT(L)", "EVENT"}, {"BURST(L)", "BURST"}, {"MULTIS(A)", "MULTI(A)"},
      {"NORMAL", ""},          {"burst(l)", ""}};
  for (const auto& [in, out] : methods) EXPECT_EQ(CZeloBar::NormalizeRecMethod(in), out) << in;

  two.values["RecMethod"] = "BURST(L)";
  three.values["RecMethod"] = "NORMAL";
  four.SetConnected(false);
  four.values["RecMethod"] = "EVENT(A)";
  f.bar->SetAutoSequence(true);
  two.m_tableEntry.name = "Left";
  two.paramTexts[1017] = " qv8 ";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(f.bar->NormalizeQvRecMethods(), 1);
  EXPECT_EQ(two.sets, std::vector<std::string>{"RecMethod=BURST"});
  EXPECT_TRUE(three.sets.empty());
  EXPECT_TRUE(four.sets.empty());
  EXPECT_EQ(f.seqLog, std::vector<std::string>{"20261216110405 : qv8 2 Left RecMethod Changed  BURST(L) -> BURST [17]"});
}

// Switching the QV live images on waits for a camera that is busy in any of its documents.
TEST(AllCameras, QvLiveStaysOffWhileAnotherDocumentOfTheCameraIsBusy) {
  UnitFixture f;
  f.Doc(kDocTypeQv, 1, "qv5", "1");
  UnitDoc& sameCamera = f.Doc(kDocTypeQv, 2, "qv5", "1");
  f.Doc(kDocTypeQv, 3, "qv5", "2");
  sameCamera.m_strState = "BUSY";
  ASSERT_NE(f.v5, nullptr);
  f.v5->connected = {1, 2, 3};
  f.bar->SetQvLive(1, 0);
  EXPECT_EQ(f.v5->switches, std::vector<std::string>{"3=1"});
  f.bar->SetQvLive(0, 0);  // switching off needs no document condition
  EXPECT_EQ(f.v5->switches, (std::vector<std::string>{"3=1", "3=0"}));

  // A camera that refuses the switch is named in the warning log by its title.
  f.Doc(kDocTypeWk, 1, "wk3", "4", "WK one");
  f.v6->refuseLive = true;
  f.bar->SetWkLive(1, 0);
  EXPECT_EQ(f.warnings.lines, std::vector<std::string>{"[WK one] live 1 was refused"});
}

TEST(AllCameras, MagnificationTextsAreKeptByTheConnectedCamerasOfTheGeneration) {
  UnitFixture f;
  UnitDoc& qv = f.Doc(kDocTypeQv, 1, "qv8");
  UnitDoc& detached = f.Doc(kDocTypeQv, 2, "qv8", "2");
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3");
  detached.SetConnected(false);
  f.bar->RefreshQvMagnifications();
  EXPECT_EQ(qv.writes, std::vector<std::string>{"Mag"});
  EXPECT_TRUE(detached.writes.empty());
  EXPECT_TRUE(wk.writes.empty());
  f.bar->RefreshWkMagnifications();
  EXPECT_EQ(wk.writes, std::vector<std::string>{"Mag"});
  EXPECT_EQ(qv.writes.size(), 1u);
}

TEST(AllCameras, JdTimeCodeAndStartTriggerModes) {
  UnitFixture f;
  int timeCode = 0, startTrigger = 0;
  EXPECT_EQ(f.bar->GetJdSyncModes(timeCode, startTrigger), 1);
  EXPECT_EQ(timeCode, -2);
  EXPECT_EQ(startTrigger, -2);
  const char* masks[] = {"00001", "00001", "11011"};
  for (uint16_t n = 1; n <= 3; ++n) {
    UnitDoc& d = f.Doc(kDocTypeJd, n, "jdk4", std::to_string(n));
    d.paramTexts[1043] = masks[n - 1];
    d.values["EstMode"] = "ON";
  }
  f.bar->GetJdSyncModes(timeCode, startTrigger);
  EXPECT_EQ(timeCode, -1);
  EXPECT_EQ(startTrigger, 4);
  f.bar->SetJdSyncModes(1, -1);
  EXPECT_EQ(f.docs[0]->writes, std::vector<std::string>{"1043=10001"});
  EXPECT_TRUE(f.docs[2]->writes.empty());  // already IRIG
  f.bar->GetJdSyncModes(timeCode, startTrigger);
  EXPECT_EQ(timeCode, 1);
}

TEST(IoSignals, CommonValuesOfTheCameras) {
  UnitFixture f;
  UnitDoc& a = f.Doc(kDocTypeQv, 1, "qv8", "1");
  UnitDoc& b = f.Doc(kDocTypeWk, 1, "wk3", "2");
  a.paramTexts[1095] = b.paramTexts[1095] = "5";
  a.paramTexts[1096] = "5", b.paramTexts[1096] = "7";
  a.values["TrigSel"] = "TRIG1", b.values["TrigSel"] = "TRIG1";
  a.values["TrigJ1"] = "POSI", b.values["TrigJ1"] = "NEGA";
  CIoParamEx io;
  f.bar->GetIoSignals(io, true);
  EXPECT_EQ(io.triggerFilter, "0.5");
  EXPECT_EQ(io.estFilter, "---");
  EXPECT_EQ(io.triggerSelect, 1);
  EXPECT_EQ(io.triggerJ1, -1);
  EXPECT_EQ(io.triggerJ3, -2);  // nobody told

  // Two cameras of one unit: only the first counts.
  UnitDoc& c = f.Doc(kDocTypeQv, 2, "qv8", "1");
  c.paramTexts[1095] = "9";
  f.bar->GetIoSignals(io, true);
  EXPECT_EQ(io.triggerFilter, "0.5");
}

TEST(IoSignals, WritersReachTheRightCameras) {
  UnitFixture f;
  UnitDoc& da8 = f.Doc(kDocTypeQv, 1, "qv8", "1");
  UnitDoc& qv = f.Doc(kDocTypeQv, 2, "qv5", "2");
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3", "3");
  CIoParamEx io;
  io.SetNone();
  io.triggerSelect = 4;  // BOTH
  io.triggerJ1 = 2, io.triggerJ3 = 1;
  EXPECT_EQ(f.bar->SetIoSignals(io), 1);
  EXPECT_EQ(da8.writes, std::vector<std::string>{"TrigIfEx=BOTH,POSI,NEGA"});
  EXPECT_EQ(qv.writes, std::vector<std::string>{"TrigIf=,POSI,NEGA"});
  EXPECT_EQ(wk.writes, std::vector<std::string>{"TrigIf=,POSI,NEGA"});

  for (UnitDoc* d : {&da8, &qv, &wk}) d->writes.clear();
  io.SetNone();
  io.estSelect = 2, io.estJ1 = 2;
  f.bar->SetIoEst(io, 1);
  for (UnitDoc* d : {&da8, &qv, &wk}) EXPECT_EQ(d->writes, std::vector<std::string>{"EST=OFF,POSI,"});
  for (UnitDoc* d : {&da8, &qv, &wk}) d->writes.clear();
  io.SetNone();
  io.triggerFilter = "0.5";
  f.bar->SetIoFilters(io);
  EXPECT_EQ(wk.writes, std::vector<std::string>{"1095=5"});
}

TEST(IoSignals, SynchronisationSources) {
  UnitFixture f;
  UnitDoc& da8 = f.Doc(kDocTypeQv, 1, "qv8", "1");
  da8.values["TrigSync"] = "ON";
  da8.values["TimeSource"] = "Internal Sync Time";
  da8.values["EstSource"] = "OFF";
  da8.values["EstView"] = "INT";
  int time = 0, est = 0, view = 0;
  EXPECT_EQ(f.bar->GetSyncSources(time, est, view), 1);
  EXPECT_EQ(time, 4);  // Trigger Reset
  EXPECT_EQ(est, 1);
  EXPECT_EQ(view, 1);
  UnitDoc& wk = f.Doc(kDocTypeWk, 1, "wk3", "2");
  wk.values["TimeSource"] = "Internal Sync Time";
  wk.values["EstSource"] = "OFF";
  wk.values["EstSync"] = "CLK";
  wk.values["EstView"] = "EST";
  f.bar->GetSyncSources(time, est, view);
  EXPECT_EQ(time, -1);
  EXPECT_EQ(est, 5);  // a camera synchronises EST by clock
  EXPECT_EQ(view, -1);

  // Before a connection was made no time source is written; the others are.
  EXPECT_EQ(f.bar->SetSyncSources(1, -1, 4), 0);
  EXPECT_EQ(da8.writes, std::vector<std::string>{"EstView=EST"});
  f.connectionMade = true;
  da8.writes.clear();
  f.bar->SetSyncSources(1, 9, 9);
  EXPECT_EQ(da8.writes, std::vector<std::string>{"TimeSource=Internal Sync Time"});
}

TEST(OptionWriters, EachCameraOnceInItsModesWithTheCamerasBitsKept) {
  UnitFixture f;
  UnitDoc& first = f.Doc(kDocTypeQv, 1, "qv8", "1");
  UnitDoc& sameCamera = f.Doc(kDocTypeQv, 2, "qv8", "1");
  UnitDoc& playing = f.Doc(kDocTypeQv, 3, "qv8", "3");
  playing.m_strState = "PLAY";
  EXPECT_EQ(f.bar->SetQvServerMode(true), 1);
  EXPECT_EQ(first.writes, std::vector<std::string>{"1553=PRESERVE"});
  EXPECT_TRUE(sameCamera.writes.empty());
  EXPECT_TRUE(playing.writes.empty());  // neither READY nor VIEW

  first.writes.clear();
  EXPECT_EQ(f.bar->SetQvExpMode(0), 0);
  EXPECT_EQ(f.bar->SetQvFszcMode("MAYBE"), 0);
  EXPECT_TRUE(first.writes.empty());
  EXPECT_EQ(f.bar->SetQvExpMode(2), 1);
  EXPECT_EQ(f.bar->SetQvExpMode(2), 1);  // unchanged: written once
  EXPECT_EQ(first.writes, std::vector<std::string>{"2056=LEGACY2"});

  first.writes.clear(), playing.writes.clear();
  first.paramTexts[1087] = "37";   // bits 0, 2 and 5
  playing.paramTexts[1087] = "96";  // bits 5 and 6
  EXPECT_EQ(f.bar->SetQvWarningBits(3), 1);  // any mode
  EXPECT_EQ(first.writes, std::vector<std::string>{"1087=35"});
  EXPECT_EQ(playing.writes, std::vector<std::string>{"1087=99"});
  std::vector<int> flags;
  f.bar->GetQvWarningFlags(flags);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 0, 0}));

  // A refused date-time reference is reported after all cameras.
  first.setAnswer = 0;
  OsdParam osd;
  osd.Clear();
  osd.iboxDateTime = "CRNT";
  pw::MessageBoxScript script;
  f.bar->SetQvOsd(osd, true);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "It fails in the setting of the DATETIME Display when recording. ");
}

// ---- JD synchronisation roles ----

TEST(SyncRoles, MasksRolesAndTheHubDrivenCamera) {
  EXPECT_EQ(CSyncStatusMaskParam(1, 1, 0).ToText(), "11011");
  EXPECT_EQ(CSyncStatusMaskParam(0, 0, 1).ToText(), "00111");

  UnitFixture f;
  UnitDoc& first = f.Doc(kDocTypeJd, 1, "jdk4", "1", "First");
  UnitDoc& second = f.Doc(kDocTypeJd, 2, "jdk4", "2", "Second");
  UnitDoc& alone = f.Doc(kDocTypeJd, 3, "jdk4", "3", "Alone");
  first.paramTexts[1027] = "M.0001/F.C";
  second.paramTexts[1027] = "M.0001/G.D/F.C";  // the same hub, another port
  alone.paramTexts[1027] = "";
  for (UnitDoc* d : {&first, &second, &alone}) d->paramTexts[1043] = "10000";
  EXPECT_EQ(f.bar->UpdateSyncRoles(0), 1);
  EXPECT_EQ(first.writes, (std::vector<std::string>{"1043=11011", "Role=Slave", "Role=Master"}));
  EXPECT_EQ(second.writes, (std::vector<std::string>{"1043=11011", "Role=Slave"}));
  EXPECT_EQ(alone.writes, (std::vector<std::string>{"1043=00001", "Role=None"}));
  EXPECT_EQ(f.bar->HubTriggerNodes(), std::vector<int16_t>{1});
  EXPECT_EQ(f.bar->JdRecNodes(), std::vector<int16_t>{3});
  ASSERT_FALSE(f.frame.messages.empty());

  UnitFixture g;
  UnitDoc& driven = g.Doc(kDocTypeJd, 1, "jdk4", "1");
  driven.paramTexts[1027] = "M.0001/F.C/F.D";
  driven.paramTexts[1043] = "11011";
  driven.setAnswer = 0;  // no write may be needed for the result
  EXPECT_EQ(g.bar->UpdateSyncRoles(0), 1);
  EXPECT_TRUE(driven.writes.empty());
  EXPECT_EQ(g.bar->HubTriggerNodes(), std::vector<int16_t>{1});
}

// JD_IRIGUSE and CHG_IRIGBOX_MASTER of the options file reach the roles: with CHG_IRIGBOX_MASTER
// on, the camera behind the IRIG box gets a mask and roles of its own, the mask's request taken
// from JD_IRIGUSE; with it off the box drives the camera and nothing is written.
TEST(SyncRoles, IrigOptionsOfTheOptionsFile) {
  const struct {
    int jdIrigUse, chgIrigBoxMaster;
    std::vector<std::string> writes;
  } rows[] = {{0, 0, {}},
              {1, 0, {}},
              {1, 1, {"Role=Slave", "Role=Master"}},
              {0, 1, {"1043=00011", "Role=Slave", "Role=Master"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.jdIrigUse) + " " + std::to_string(row.chgIrigBoxMaster));
    AppOptions app;
    app.zelo.jdIrigUse = row.jdIrigUse;
    app.zelo.chgIrigBoxMaster = row.chgIrigBoxMaster;
    UnitFixture f;
    f.options = BarOptionsFrom(app);
    UnitDoc& boxed = f.Doc(kDocTypeJd, 1, "jdk4", "1");
    boxed.paramTexts[1027] = "M.0001/F.C/F.D";
    boxed.paramTexts[1043] = "11011";
    f.bar->UpdateSyncRoles(1);
    EXPECT_EQ(boxed.writes, row.writes);
  }
}

TEST(SyncRoles, FrameTimeForAllJdCamerasAndItsReport) {
  UnitFixture f;
  UnitDoc& a = f.Doc(kDocTypeJd, 1, "jdk4", "1", "Alpha");
  UnitDoc& b = f.Doc(kDocTypeJd, 2, "jdk4", "2", "Beta");
  a.paramTexts[1086] = "0", b.paramTexts[1086] = "1";
  std::string report;
  EXPECT_EQ(f.bar->SetFrameTimeAll(1, 1, -1, report), 1);
  EXPECT_TRUE(a.writes.empty() && b.writes.empty());
  b.setAnswer = 0;
  EXPECT_EQ(f.bar->SetFrameTimeAll(0, 1, 0, report), 0);
  EXPECT_EQ(a.writes, std::vector<std::string>{"1086=0"});
  EXPECT_EQ(report, "There is camera whose setting of \"Frame Time\" is not Trigger.\n\tBeta\n"
                    "Are you continue controlling Camera(s)?");
}

// ---- a setting applied to several cameras ----

TEST(ApplySetting, OneCameraDiffersTheQuestionAndItsThreeAnswers) {
  UnitFixture f;
  const std::string longName(30, 'N');
  UnitDoc& source = f.Doc(kDocTypeQv, 1, "qv8", "1", "Source");
  UnitDoc& same = f.Doc(kDocTypeQv, 2, "qv8", "2", longName);
  UnitDoc& other = f.Doc(kDocTypeWk, 1, "wk3", "3", "Other");
  source.items[2] = same.items[2] = "500";
  other.items[2] = "1000";

  struct Case {
    int answer, result;
    std::vector<CDevCtlDoc*> targets;
  };
  const Case cases[] = {{1, 0, {&source, &same, &other}}, {2, 1, {&source, &same}}, {0, 2, {}}, {3, 2, {}}};
  for (const Case& c : cases) {
    f.choiceAnswer = c.answer;
    std::vector<CDevCtlDoc*> targets;
    EXPECT_EQ(f.bar->AskApplyToCameras(2, &source, targets, "2000"), c.result) << c.answer;
    std::sort(targets.begin(), targets.end());
    std::vector<CDevCtlDoc*> expected = c.targets;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(targets, expected) << c.answer;
  }
  ASSERT_FALSE(f.questions.empty());
  const std::string& q = f.questions[0];
  EXPECT_EQ(q.rfind("Warning|There is a camera of a different setup from Frame Rate setting value(500) of a "
                    "Camera Parameter Toolbar.\n\nFrame Rate setup sets only the camera of 500 to 2000.\n\n",
                    0),
            0u)
      << q;
  const std::string header = "Target  \t" + std::string("Nick Name") + std::string(38 - 9, ' ') + "  Frame Rate\n";
  EXPECT_NE(q.find(header), std::string::npos) << q;
  EXPECT_NE(q.find("   *    \t" + longName + std::string(8, ' ') + "  500\n"), std::string::npos) << q;
  EXPECT_NE(q.find("        \tOther" + std::string(33, ' ') + "  1000\n"), std::string::npos) << q;
  EXPECT_EQ(f.questionButtons, (std::vector<std::string>{"All Camera", "OK", "Cancel"}));

  // "OK": only the cameras holding the current value take the new one.
  f.choiceAnswer = 2;
  EXPECT_TRUE(f.bar->ApplySettingToCameras(2, "2000", &source));
  EXPECT_EQ(same.items[2], "2000");
  EXPECT_EQ(other.items[2], "1000");
  f.choiceAnswer = 0;
  EXPECT_FALSE(f.bar->ApplySettingToCameras(2, "3000", &source));
}

TEST(ApplySetting, WithoutAQuestionWhenOneCameraOrAllHoldTheValue) {
  UnitFixture f;
  UnitDoc& only = f.Doc(kDocTypeQv, 1, "qv8", "1");
  only.items[24] = "OFF";
  EXPECT_TRUE(f.bar->ApplySettingToCameras(24, "LOW2", &only));
  EXPECT_EQ(only.writes, (std::vector<std::string>{"item24=LOW2", "LowLight=ON"}));
  // Both writes run marked as a batch (the switch does not wait on its own), the mark is gone after.
  EXPECT_EQ(only.batchAtWrite, (std::vector<bool>{true, true}));
  EXPECT_EQ(only.m_bBatchSetting, 0);
  UnitDoc& second = f.Doc(kDocTypeWk, 1, "wk3", "2");
  second.items[24] = "LOW2";
  EXPECT_TRUE(f.bar->ApplySettingToCameras(24, "OFF", &only));
  EXPECT_EQ(second.writes, (std::vector<std::string>{"item24=OFF", "LowLight=OFF"}));
  EXPECT_TRUE(f.questions.empty());
}

}  // namespace
}  // namespace cambar_test
