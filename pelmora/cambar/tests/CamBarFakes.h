#pragma once
// Stand-ins for what the bar drives: camera documents with the bar-side operations, child
// frames that record what reaches them, the main frame, server controllers that record their
// completions and commands, and a V3 control that records its calls and fires events.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "pelmora/cambar/JdEventSink.h"
#include "pelmora/cambar/LensModeDoc.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/docview/WaveLink.h"
#include "platform/com/connection_point.h"
#include "platform/com/object.h"

namespace cambar_test {

using pelmora::CDevCtlDoc;
using pelmora::FramePos;
using platform::window::LPARAM;
using platform::window::UINT;
using platform::window::WPARAM;

constexpr UINT App(UINT n) { return platform::window::WM_APP + n; }
constexpr WPARAM NodeHigh(int node, int low = 0) {
  return (static_cast<WPARAM>(node) << 16) | static_cast<uint16_t>(low);
}
// A text object as the servers' event sinks make them (the receiver frees it).
inline LPARAM Text(const std::string& text) { return reinterpret_cast<LPARAM>(new std::string(text)); }

// Pumps until the predicate holds or 5 s passed.
inline bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Pumps until what was queued for this thread so far, and what that queued in its turn, has run:
// a marker posted behind it is delivered, `rounds` times over; false after 5 s.
inline bool PumpQueued(int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!PumpUntil([&] { return *reached; })) return false;
  }
  return true;
}

// Pumps for `ms` and then until what was queued meanwhile, and what that queued in its turn,
// has run: on a loaded machine the time alone may pass in one sleep, before a message posted
// from a handler of the first round is delivered.
inline void PumpFor(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  } while (t.elapsed() < ms);
  (void)PumpQueued();
}

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

class FakeFrame : public pelmora::ICameraChildFrame {
 public:
  bool PostFrameMessage(UINT m, WPARAM w, LPARAM l) override {
    posted.push_back({m, w, l});
    return true;
  }
  int AddWarning(int node, int code, const std::string& text) override {
    calls.push_back("AddWarning(" + std::to_string(node) + "," + std::to_string(code) + "," + text + ")");
    Fail();
    return 1;
  }
  void SetContDownloadDlg(void*) override { calls.emplace_back("SetContDownloadDlg"); }
  void SaveStarted(int node, const std::string& s) override { Call("SaveStarted", node, s); }
  void Saving(int node, const std::string& s) override { Call("Saving", node, s); }
  void SaveEnd(int node) override { Call("SaveEnd", node, ""); }
  void FcStart(int node, const std::string& s) override { Call("FcStart", node, s); }
  void FcIng(int node, const std::string& s) override { Call("FcIng", node, s); }
  void SetLiveBitmap(int node, intptr_t bitmap, uint32_t) override {
    Call("SetLiveBitmap", node, std::to_string(bitmap));
  }
  void VokaSaveProgress(int64_t done, int64_t size) override {
    calls.push_back("VokaSaveProgress(" + std::to_string(done) + "," + std::to_string(size) + ")");
    Fail();
  }
  void VokaSaveEnd() override {
    calls.emplace_back("VokaSaveEnd");
    Fail();
  }
  void StopDownload() override {
    calls.emplace_back("StopDownload");
    if (onStopDownload) onStopDownload();
  }
  std::function<void()> onStopDownload;  // what the camera's stop does meanwhile (its wait)
  void ShowQueryBusy(bool busy) override { calls.push_back(std::string("ShowQueryBusy(") + (busy ? "1" : "0") + ")"); }
  int AskAutoConvertSettings(int mode, bool secondJob, const std::map<std::string, int64_t>& folders,
                             const std::map<std::string, int64_t>&) override {
    calls.push_back("AskAutoConvertSettings(" + std::to_string(mode) + "," + std::to_string(secondJob) + "," +
                    std::to_string(folders.size()) + ")");
    return autoConvertAnswer;
  }
  int autoConvertAnswer = 1;  // IDOK
  int InitCameraFrame() override {
    calls.emplace_back("InitCameraFrame");
    return 1;
  }
  void RefreshCamera(int all) override { calls.push_back("RefreshCamera(" + std::to_string(all) + ")"); }
  void Activate() override { calls.emplace_back("Activate"); }
  void Redraw() override { calls.emplace_back("Redraw"); }
  void SetNotReadyAfterRecording(bool notReady) override {
    calls.push_back(std::string("NotReadyAfterRecording(") + (notReady ? "1" : "0") + ")");
  }
  void NoteRecordingEmpty() override { calls.emplace_back("NoteRecordingEmpty"); }
  void PostLiveRedraw() override { PostFrameMessage(pelmora::cambar::kFrameLiveRedraw, 0, 0); }
  void OnCameraError(int node, int type, int number, const std::string& text) override {
    calls.push_back("OnCameraError(" + std::to_string(node) + "," + std::to_string(type) + "," +
                    std::to_string(number) + "," + text + ")");
  }

  std::vector<Posted> posted;
  std::vector<std::string> calls;
  // The frame's warning and progress code fails (after recording the call).
  bool throws = false;

 private:
  void Call(const char* name, int node, const std::string& s) {
    calls.push_back(std::string(name) + "(" + std::to_string(node) + (s.empty() ? "" : "," + s) + ")");
    if (std::string(name) != "SetLiveBitmap") Fail();
  }
  void Fail() {
    if (throws) throw std::runtime_error("the frame failed");
  }
};

// A camera document of one generation (its type code) with the bar-side operations.
class FakeBarDoc : public pelmora::testing::FakeCamDoc, public pelmora::IBarCameraDoc, public pelmora::ILensModeDoc {
 public:
  FakeBarDoc(int typeCode, uint16_t node, const std::string& devType = {}) {
    m_nDocType = typeCode;
    m_nNode = node;
    m_tableEntry.devType = devType;
    m_tableEntry.name = "cam" + std::to_string(node);
    SetConnected(true);
    m_nModeSteps = 0;
  }
  bool AcceptsArmStarted() override { return acceptsArm; }
  bool IsNotReady() override { return notReady; }
  void SetAuxReplyFlag(int flag) override { auxReply = flag; }
  bool IsLensConfirmed() const override { return lensConfirmed; }
  void SetLensConfirmed(bool c) override { lensConfirmed = c; }
  // The write goes out as parameter 1011; a test confirms it from onSetParam, as its camera.
  int SetLensMode(const std::string& value) override { return SetParamText(1011, value); }
  std::string GetLockText(bool fresh) override {
    lockReads += fresh ? 1 : 0;
    if (fresh && controller) return controller->GetText(static_cast<int16_t>(m_nNode), pelmora::cambar::kParamLock);
    return lock;
  }
  void SetLiveDisplay(bool on) override { liveDisplay = on ? 1 : 0; }
  int MoveToPosition(const FramePos&) override { return 1; }
  int MoveToPosition2(const FramePos&) override { return 1; }
  int Reconnect() override { return 1; }
  int ChangeSegment(int segment) override {
    ++segmentAsks;
    if (onChangeSegment) onChangeSegment();
    return segmentAnswer;
  }
  std::string GetSavableFramesText() override { return savable; }
  int64_t GetRequiredFrameCount() override { return required; }
  std::string GetHubRoleText() override { return hubRole; }
  bool WaitForReadyState() override { return true; }
  bool IsFrameStraddlingSupported() override { return straddling; }
  int RecordCamera() override { return ++recCalls, 1; }
  int StopCamera() override { return ++stopCalls, 1; }
  int SetVokaLive(bool) override { return 1; }
  std::string GetParamText(int id) override { return id == pelmora::CDevCtlDoc::kParamMode ? mode : std::string(); }
  int StartUsbSave() override { return usbStart; }
  int64_t GetUsbSaveProgress(std::string& text) override {
    text = usbText;
    return usbProgress;
  }
  std::string GetRecordModeText() override { return recordMode; }
  int EditDownloadRange(int phase) override {
    rangeEdits.push_back(phase);
    return phase == 0 ? editAnswer : 1;
  }
  int SetDownloadRange(const FramePos&, const FramePos&, bool byOption) override {
    rangeSets.push_back(byOption);
    return rangeAnswer;
  }
  // The document's own download range goes the bar's way (no option).
  int SetCameraDownloadRange(const FramePos& begin, const FramePos& end) override {
    return SetDownloadRange(begin, end, false);
  }
  bool HasImageIntensifier() override { return ii; }
  bool GetCameraFlag() override { return cameraFlag; }
  void RefreshDocument() override { ++refreshes; }
  void RefreshRecordingInfo() override { ++recordingInfoReads; }
  int OnCopyData(const pelmora::CopyDataBlock& data) override {
    copied.emplace_back(data.tag, std::string(data.bytes.begin(), data.bytes.end()));
    return copyAnswer;
  }
  std::span<uint8_t> LiveImageBuffer() override { return liveBuffer; }
  void ProcessLiveImage() override { ++liveProcessed; }
  void BindController(pelmora::CZeloCtl* jd, pelmora::CCamCtlBase* server) override {
    boundJd = jd;
    boundServer = server;
  }
  int SetParamLong(int id, int32_t value) override {
    params.emplace_back(id, std::to_string(value));
    return id == 3044 ? acceptBlock : 1;
  }
  int SetParamShort(int id, int16_t value) override {
    params.emplace_back(id, std::to_string(value));
    return 1;
  }
  int SetParamRange(int id, int32_t low, int32_t high) override {
    params.emplace_back(id, std::to_string(low) + ".." + std::to_string(high));
    return 1;
  }
  int SetParamText(int id, const std::string& text) override {
    params.emplace_back(id, text);
    if (onSetParam) onSetParam(id, text);
    return 1;
  }

  bool acceptsArm = true, notReady = false, lensConfirmed = false, straddling = false;
  int auxReply = 0, liveDisplay = -1, lockReads = 0, segmentAsks = 0, segmentAnswer = 0;
  int recCalls = 0, stopCalls = 0, usbStart = 1, editAnswer = 1, rangeAnswer = 1, acceptBlock = 1;
  bool ii = false, cameraFlag = false;
  std::vector<int> rangeEdits;
  std::vector<bool> rangeSets;
  int64_t usbProgress = 0;
  std::string usbText, recordMode, mode = "READY";
  int64_t required = 0;
  int refreshes = 0, copyAnswer = 7, liveProcessed = 0, recordingInfoReads = 0;
  pelmora::CZeloCtl* boundJd = nullptr;
  pelmora::CCamCtlBase* boundServer = nullptr;
  std::vector<std::pair<uintptr_t, std::string>> copied;
  std::vector<uint8_t> liveBuffer;
  std::string lock, savable, hubRole;
  std::function<void()> onChangeSegment;
  pelmora::CDraloCtl* controller = nullptr;  // the camera's lock text is read through it
  std::function<void(int, const std::string&)> onSetParam;
  std::vector<std::pair<int, std::string>> params;
};

class FakeMainFrame : public pelmora::IZeloBarFrame {
 public:
  void BeginWaitCursor() override { ++waitDepth; }
  void EndWaitCursor() override { --waitDepth; }
  pelmora::CLuvexDoc* GetActiveDocument() override { return active; }
  bool GetCameraListDocuments(std::vector<CDevCtlDoc*>& out) override {
    if (!hasRows) return false;
    out = rows;
    return true;
  }
  void SetRecordingAlarm(bool on) override { alarm = on; }
  bool IsLockNoticePending() const override { return lockNotice; }
  void SetLockNoticePending(bool p) override { lockNotice = p; }
  void ShowStateMessage(const std::string& text) override { messages.push_back(text); }
  void ShowStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void CloseStateMessage() override { messages.emplace_back("<closed>"); }
  void UpdateTitle(bool showLock) override { titles.push_back(showLock); }
  void EnableCameraControls(bool enable, bool all) override { controlsEnabled = enable; }
  void LockCameraControls(bool enable, bool all) override { controlsEnabled = enable; }
  void EnableCameraList(bool enable) override { listEnabled = enable; }
  void EnableCameraListAndFocus(bool enable) override { listEnabled = enable; }
  void SelectCameraRow(CDevCtlDoc& doc) override { selected = &doc; }
  bool IsAutoView() const override { return autoView; }
  void ShowCurrentFrame(int block, int32_t frame) override { currentFrame = {static_cast<int16_t>(block), frame}; }
  void ShowStateDisplay(int code, bool any) override { stateCode = code; }

  int waitDepth = 0;
  pelmora::CLuvexDoc* active = nullptr;
  bool hasRows = false;
  std::vector<CDevCtlDoc*> rows;
  bool alarm = false, lockNotice = false, controlsEnabled = true, listEnabled = true, autoView = false;
  CDevCtlDoc* selected = nullptr;
  FramePos currentFrame{-1, -1};
  std::vector<std::string> messages;
  std::vector<std::string> statusTexts;
  std::vector<bool> titles;  // the lock-suffix flag of every title set
  int stateCode = -1;
};

// The camera controls of the main frame's bars: records what the bar clears and removes.
class FakeCameraBars : public pelmora::ICameraControlBars {
 public:
  void ResetComboList(pelmora::CameraControlBar bar, int id) override { combos[bar].push_back(id); }
  void SetCheck(pelmora::CameraControlBar bar, int id, bool on) override { checks.emplace_back(bar, id, on); }
  void SetControlText(pelmora::CameraControlBar bar, int id, const std::string& text) override {
    texts.emplace_back(bar, id, text);
  }
  CDevCtlDoc* SelectedCameraDoc() override { return selected; }

  std::map<pelmora::CameraControlBar, std::vector<int>> combos;
  std::vector<std::tuple<pelmora::CameraControlBar, int, bool>> checks;
  std::vector<std::tuple<pelmora::CameraControlBar, int, std::string>> texts;
  CDevCtlDoc* selected = nullptr;
};

// A server controller whose manager is real (for the event tables) and whose commands and
// completions are recorded.
class FakeServerCtl : public pelmora::CDraloCtl {
 public:
  explicit FakeServerCtl(bool v6)
      : CDraloCtl(v6 ? std::unique_ptr<pelmora::CZeloManageBase>(std::make_unique<pelmora::CZeloV6Manage>())
                     : std::unique_ptr<pelmora::CZeloManageBase>(std::make_unique<pelmora::CZeloV5Manage>())) {}
  int BuildNodeTable(int16_t) override { return 2; }
  int ConnectedCount() override { return static_cast<int>(connected.size()); }
  int NodeCount() override { return static_cast<int>(connected.size()); }
  int DistinctConnectedCount() override { return static_cast<int>(connected.size()); }
  bool IsConnected(int16_t node) override { return node == 0 || connected.count(node) != 0; }
  bool IsAnyConnected(int16_t) override { return !connected.empty(); }
  void Complete(int16_t node, int code, int32_t status) override {
    completions.emplace_back(node, code, status);
    CDraloCtl::Complete(node, code, status);
  }
  bool Arm(int16_t node) override { return Command("Arm", node); }
  bool Rec(int16_t node) override { return Command("Rec", node); }
  bool Stop(int16_t node) override { return Command("Stop", node); }
  bool GetParameter(int16_t node, int id, std::string& out) override {
    auto it = modes.find(node);
    if (id != pelmora::CDevCtlDoc::kParamMode || it == modes.end()) return false;
    out = it->second;
    return true;
  }
  std::map<int16_t, std::string> modes;

  std::set<int16_t> connected;
  std::vector<std::tuple<int, int, int>> completions;
  std::vector<std::string> commands;

 private:
  bool Command(const char* name, int16_t node) {
    commands.push_back(std::string(name) + "(" + std::to_string(node) + ")");
    return false;  // nothing to wait for
  }
};

// The V3 control: records every call ("Name(args)" by dispid) and fires events to the sinks
// advised on it.
class FakeV3Control : public platform::com::Object<FakeV3Control, platform::com::IDispatch,
                                                   platform::com::IConnectionPointContainer> {
 public:
  platform::com::HRESULT GetIDsOfNames(std::span<const std::string_view>,
                                       std::span<platform::com::DISPID>) override {
    return platform::com::E_NOTIMPL;
  }
  platform::com::HRESULT Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                platform::com::DispParams& p, platform::com::Variant* result,
                                platform::com::ExcepInfo*, unsigned*) override {
    std::string call = std::to_string(id) + "(";
    for (size_t i = 0; i < p.args.size(); ++i) {
      platform::com::Variant v;
      platform::com::changeType(v, p.args[i].dereferenced(), platform::com::VT_BSTR);
      call += (i ? "," : "") + (v.vt() == platform::com::VT_BSTR ? v.bstr() : std::string("?"));
    }
    call += ")";
    bool completeSet = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      calls.push_back(call);
      if (p.args.size() == 3 && (id == kGetLong || id == kSetLong || id == kGetBoolean || id == kSetBoolean)) {
        const std::pair<int, int> key{p.args[0].dereferenced().i2(), p.args[1].dereferenced().i4()};
        if (id == kGetLong) {
          if (auto* out = p.args[2].ref<int32_t>()) *out = longs.count(key) ? longs[key] : 0;
        } else if (id == kGetBoolean) {
          if (auto* out = p.args[2].ref<bool>()) *out = longs.count(key) && longs[key] != 0;
        } else {
          longs[key] = id == kSetBoolean ? (p.args[2].dereferenced().boolVal() ? 1 : 0) : p.args[2].dereferenced().i4();
          completeSet = completeSets;
        }
      }
    }
    if (onCall) onCall(id);
    // The camera answers a set at once with its CommandEnd (status 0).
    if (completeSet)
      events.fire(2, {platform::com::Variant(p.args[0].dereferenced().i2()),
                      platform::com::Variant(p.args[1].dereferenced().i4()), platform::com::Variant(int32_t{0})});
    if (result) {
      if (flags & platform::com::DISPATCH_PROPERTYGET)
        *result = platform::com::Variant(properties.count(id) ? properties[id] : int32_t{0});
      else *result = platform::com::Variant(true);
    }
    return platform::com::S_OK;
  }
  platform::com::HRESULT EnumConnectionPoints(
      std::vector<platform::com::ComPtr<platform::com::IConnectionPoint>>* out) override {
    platform::com::ConnectionPoint* p[] = {&events};
    return platform::com::enumConnectionPoints(p, out);
  }
  platform::com::HRESULT FindConnectionPoint(const platform::com::IID& iid,
                                             platform::com::IConnectionPoint** out) override {
    platform::com::ConnectionPoint* p[] = {&events};
    return platform::com::findConnectionPoint(p, iid, out);
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(lock_);
    return calls;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> hold(lock_);
    calls.clear();
  }

  platform::com::ConnectionPoint events{*this, pelmora::cambar::kZeloAx3EventsIid};
  // The cameras' number and switch parameters by (node, function id), read by GetLong and
  // GetBoolean and written by SetLong and SetBoolean; with completeSets a set is answered at once
  // by its CommandEnd.
  static constexpr platform::com::DISPID kGetLong = 146, kSetLong = 147, kGetBoolean = 152, kSetBoolean = 153;
  std::map<std::pair<int, int>, int32_t> longs;
  bool completeSets = false;
  // Properties the control answers (0 for any other).
  std::map<platform::com::DISPID, int32_t> properties;
  // Called with the dispid of every call, after it is recorded (the camera's answer).
  std::function<void(platform::com::DISPID)> onCall;

 private:
  std::mutex lock_;
  std::vector<std::string> calls;
};

// A bar over fakes: QV and WK controllers, the V3 control, the main frame; documents with
// their frames registered through Add.
class BarFixture {
 public:
  // v6: the WK controller to use instead of the fake one; withVoka: a VOKA Eye controller
  // (without its server: the notice of its absence must be answered).
  explicit BarFixture(bool withV3 = true,
                      std::function<std::unique_ptr<pelmora::CDraloCtl>()> v6Ctl = nullptr,
                      bool withVoka = false) {
    v3 = platform::com::makeObject<FakeV3Control>();
    pelmora::ZeloBarControllers c;
    c.v5 = [this] {
      auto ctl = std::make_unique<FakeServerCtl>(false);
      v5 = ctl.get();
      return std::unique_ptr<pelmora::CDraloCtl>(std::move(ctl));
    };
    c.v6 = v6Ctl ? v6Ctl : [this] {
      auto ctl = std::make_unique<FakeServerCtl>(true);
      v6 = ctl.get();
      return std::unique_ptr<pelmora::CDraloCtl>(std::move(ctl));
    };
    if (withV3) c.jdControl = [this] { return platform::com::ComPtr<platform::com::IDispatch>(v3.get()); };
    if (withVoka)
      c.voka = [](platform::window::TargetRef owner) { return std::make_unique<pelmora::CVokaifManage>(owner); };
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &frame;
    hosts.options = [this] { return options; };
    hosts.frameOf = [this](CDevCtlDoc& doc) -> pelmora::ICameraChildFrame* {
      for (auto& [d, f] : frames)
        if (d == &doc) return f.get();
      return nullptr;
    };
    hosts.dbgShell = &dbgShell;
    hosts.auxPort = &auxPort;
    hosts.log = [this](const std::string& line) { log.push_back(line); };
    hosts.autoSeqLog = [this](const std::string& line) { autoSeqLines.push_back(line); };
    hosts.cameraBars = &cameraBars;
    hosts.startCameraSearch = [this] { ++cameraSearches; };
    hosts.autoSequenceEnded = [this] {
      if (loopEnded) loopEnded();
    };
    hosts.loadCameraTable = [this](pelmora::CTormavexJdTbl& table) { return !cameraTable || cameraTable(table); };
    hosts.isOneShotRunning = [this] { return oneShotRunning && oneShotRunning(); };
    hosts.customMessage = [this](const std::string& title, const std::string& text, int mode,
                                 const std::string& first, const std::string& second) {
      return customMessage ? customMessage(title, text, mode, first, second) : 0;
    };
    hosts.warningLog = &warnings;
    hosts.openDocuments = [this] { return openDocs; };
    hosts.saveAutoConnectList = [this](const std::vector<pelmora::AutoConnectItems>& cameras) {
      return saveAutoConnectList && saveAutoConnectList(cameras);
    };
    hosts.customNotice = [this](const std::string& title, const std::string& text) {
      notices.push_back(title + "|" + text);
    };
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(c));
    bar->Create();
  }
  ~BarFixture() {
    // A test's observer captures the test's own locals, which end before the fixture: the
    // messages still queued must not reach it.
    if (bar) bar->observer = nullptr;
    PumpFor(1);  // what is still queued reaches the bar (and its texts are freed)
    bar.reset();
  }

  // A registered document of the type code on the node, with its frame.
  FakeBarDoc& Add(int typeCode, uint16_t node, const std::string& devType = {}) {
    docs.push_back(std::make_unique<FakeBarDoc>(typeCode, node, devType));
    FakeBarDoc& doc = *docs.back();
    frames.emplace_back(&doc, std::make_unique<FakeFrame>());
    bar->RegisterCameraDoc(&doc);
    return doc;
  }
  // A download of these cameras runs: the plan is active with a checked scene of each.
  void Downloading(std::initializer_list<CDevCtlDoc*> cameras) {
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.planActive = 1;
    for (CDevCtlDoc* camera : cameras) {
      pelmora::SceneParam scene;
      scene.document = camera;
      plan.scenes.push_back(scene);
    }
  }
  FakeFrame& FrameOf(const CDevCtlDoc& doc) {
    for (auto& [d, f] : frames)
      if (d == &doc) return *f;
    throw std::runtime_error("no frame");
  }

  struct Replies : pelmora::ILinkReplyWindow {
    void Reply(const std::string& line) override { lines.push_back(line); }
    void OnJdCamerasConnected() override { lines.push_back("<connected>"); }
    void OnJdCamerasClosed() override { lines.push_back("<closed>"); }
    std::vector<std::string> lines;
  };

  pelmora::ZeloBarOptions options;
  FakeMainFrame frame;
  Replies dbgShell, auxPort;
  FakeCameraBars cameraBars;
  std::function<int(const std::string&, const std::string&, int, const std::string&, const std::string&)>
      customMessage;
  std::vector<std::string> notices;  // "title|text" of every notice the bar opened
  std::function<bool(const std::vector<pelmora::AutoConnectItems>&)> saveAutoConnectList;  // unset: fails
  // The warning log window: its lines.
  struct Warnings : pelmora::IWarningLogWindow {
    void AddLine(const std::string& text) override { lines.push_back(text); }
    bool IsVisible() const override { return shown; }
    void Show(bool show) override { shown = show; }
    void Place(const pelmora::WindowRect&, int) override {}
    pelmora::WindowRect Rect() const override { return {}; }
    std::vector<std::string> lines;
    bool shown = false;
  } warnings;
  std::vector<std::string> log;
  std::vector<std::string> autoSeqLines;  // lines of the automatic-sequence log
  int cameraSearches = 0;                  // camera searches the bar started
  std::function<bool()> oneShotRunning;    // the application's one-shot control flag (unset: off)
  std::function<void()> loopEnded;         // the application told that the loop ran its count
  std::function<bool(pelmora::CTormavexJdTbl&)> cameraTable;  // the application's camera table (unset: empty)
  platform::com::ComPtr<FakeV3Control> v3;
  FakeServerCtl* v5 = nullptr;
  FakeServerCtl* v6 = nullptr;
  std::vector<std::unique_ptr<FakeBarDoc>> docs;
  // The application's open documents, as the bar asks for them.
  std::vector<pelmora::CLuvexDoc*> openDocs;
  std::vector<std::pair<CDevCtlDoc*, std::unique_ptr<FakeFrame>>> frames;
  std::unique_ptr<pelmora::CZeloBar> bar;
};

// A waveform link that documents can show (it counts nothing).
struct FakeWaveLink : pelmora::IWaveLink {
  std::string GetName() const override { return "wave"; }
  int Attach(pelmora::CLuvexDoc*) override { return 1; }
  int Detach(pelmora::CLuvexDoc*) override { return 1; }
  void SetTime(double) override {}
  void SetTimeOriginSample(std::int32_t) override {}
  void Reset() override {}
  int ApplyGraphSetting(const pelmora::GraphConfig&) override { return 1; }
};

}  // namespace cambar_test
