#include "pelmora/cambar/ZeloBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/types.h>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "pelmora/cambar/JdEventSink.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/com/connection_point.h"
#include "platform/com/qt/control_widget.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using namespace cambar;

namespace {

// The V3 control's position in the dialog template (dialog units, kept for the hidden widget).
constexpr int kControlId = 1080;

uint32_t Ticks() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  // Never 0, which marks "not paused".
  return static_cast<uint32_t>(clock.elapsed()) + 1;
}

// The process id of the lens-control program started last (process-wide, as only one runs).
std::atomic<qint64> g_externalPid{0};

// Splits a command line at blanks; double quotes group words and are dropped.
QStringList SplitCommandLine(const std::string& line) {
  QStringList words;
  QString word;
  bool quoted = false, any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words << word;
      word.clear();
      any = false;
    } else {
      word += QChar::fromLatin1(c);
      any = true;
    }
  }
  if (any) words << word;
  return words;
}

}  // namespace

ZeloBarControllers DefaultZeloBarControllers() {
  ZeloBarControllers c;
  c.v5 = [] { return std::unique_ptr<CDraloCtl>(std::make_unique<CZeloV5Ctl>()); };
  c.v6 = [] { return std::unique_ptr<CDraloCtl>(std::make_unique<CZeloV6Ctl>()); };
  c.voka = [](platform::window::TargetRef owner) {
    return std::make_unique<CVokaifManage>(std::move(owner));
  };
  c.jdControl = []() -> platform::com::ComPtr<platform::com::IDispatch> {
    CZeloAx3 probe;
    if (platform::com::failed(probe.CreateControl())) return {};
    platform::com::ComPtr<platform::com::IDispatch> control(probe.Control());
    return control;
  };
  return c;
}

int CZeloBar::ZeloBarBusyCb::CallBack() {
  if (armed != 1) return 0;
  // The JD live display goes off while the download starts.
  bar_.SetJdLive(0, 0, true);
  return 1;
}

CZeloBar::CZeloBar(ZeloBarHosts hosts, ZeloBarControllers controllers, QWidget* parent)
    : MultiCameraBar(parent), m_hosts(std::move(hosts)), m_controllers(std::move(controllers)) {
  if (m_controllers.v5) {
    m_pV5Ctl = m_controllers.v5();
    RegisterV5EventMessages();
  }
  if (m_controllers.v6) {
    m_pV6Ctl = m_controllers.v6();
    RegisterV6EventMessages();
  }
  const ZeloBarOptions options = Opt();
  m_jdConnectType = options.connectJdType;
  m_autoSequence = options.autoSequence;
  hide();
}

CZeloBar::~CZeloBar() {
  StopLivePoll();
  if (!m_downloadName.empty() && m_hosts.saveDownloadPrefix) m_hosts.saveDownloadPrefix(m_downloadName);
  if (m_jdSink && m_zeloCtl.HasControl())
    platform::com::unadvise(m_zeloCtl.Control(), cambar::kZeloAx3EventsIid, m_jdSinkCookie);
  if (m_jdSink) m_jdSink->Detach();
  m_jdCameras.clear();
  m_qvCameras.clear();
  m_vokaCameras.clear();
  m_pVokaCtl.reset();
  DestroyAutoSeqDlg();
  m_pCameraGridDlg.reset();
  DestroyWarningDisp();
  CloseAcqDevices();
  DeleteLayoutBitmaps();
  // The V5 and V6 controllers are deleted by the main frame before it closes; when it did not,
  // they go with the bar, after its window (their events can no longer reach it).
  m_window.reset();
  // The control's face goes before the control.
  delete m_controlWidget;
  m_controlWidget = nullptr;
  m_zeloCtl.ReleaseControl();
}

int CZeloBar::Create() {
  m_window = std::make_unique<platform::window::WindowTarget>(
      [this](UINT m, WPARAM w, LPARAM l) { return OnMessage(m, w, l); });
  if (!m_window) return -1;
  setObjectName(QStringLiteral("id131"));
  if (m_controllers.jdControl) {
    if (auto control = m_controllers.jdControl()) {
      m_zeloCtl.AttachControl(control);
      m_controlWidget = platform::com::createControlWidget(control.get(), this);
      if (m_controlWidget) {
        m_controlWidget->setObjectName(QStringLiteral("id%1").arg(kControlId));
        m_controlWidget->hide();
      }
      m_jdSink = platform::com::makeObject<cambar::JdEventSink>(m_zeloCtl, Window(), &m_suppressJdEvents);
      if (platform::com::failed(platform::com::advise(control.get(), cambar::kZeloAx3EventsIid,
                                                       m_jdSink->asUnknown(), &m_jdSinkCookie)))
        Log("CZeloBar::Create: the V3 control's events cannot be advised");
    }
  }
  CreateAutoSeqDlg();
  if (m_pV5Ctl) m_pV5Ctl->SetOwnerWindow(Window());
  if (m_pV6Ctl) m_pV6Ctl->SetOwnerWindow(Window());
  if (m_controllers.voka) m_pVokaCtl = m_controllers.voka(Window());
  m_zeloCtl.SetOwnerWindow(Window());
  return 0;
}

ZeloBarOptions CZeloBar::Opt() const {
  return m_hosts.options ? m_hosts.options() : ZeloBarOptions{};
}

void CZeloBar::PumpFor(uint32_t ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    platform::window::dispatchIncomingSends();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (t.elapsed() >= static_cast<qint64>(ms)) break;
    QThread::msleep(1);
  }
}

void CZeloBar::RequestCameraSearch() {
  m_searchAfterConfig = 1;
  if (m_window) m_window->setTimer(kTimerSearchStart, static_cast<uint32_t>(std::max(0, Opt().connectDelayMs)));
}

bool CZeloBar::IsCameraConnected() const {
  return m_jdConnectedCount > 0 || m_qvConnectedCount > 0 || m_vokaConnected != 0 ||
         m_wkConnectedCount != 0;
}

void CZeloBar::LockCameraList(bool enable) {
  if (m_hosts.frame) m_hosts.frame->EnableCameraList(enable);
  LockCameraControls(enable, false);
}

void CZeloBar::LockCameraListOnly(bool enable) {
  if (m_hosts.frame) m_hosts.frame->EnableCameraListAndFocus(enable);
}

std::string CZeloBar::GetV5VersionText() const {
  std::string text;
  if (m_pV5Ctl && m_pV5Ctl->Manager()) m_pV5Ctl->Manager()->GetVersion(text);
  return text;
}

int CZeloBar::LockCameraControls(bool enable, bool all) {
  if (m_hosts.frame == nullptr) return 0;
  m_hosts.frame->LockCameraControls(enable, all);
  m_controlsLocked = enable ? 0 : 1;
  return 1;
}

// ---- live polling timer (114) ----

void CZeloBar::StartLivePoll() {
  if (m_qvConnectedCount == 0 && m_wkConnectedCount == 0) return;
  const int interval = Opt().livePollIntervalMs;
  m_livePollInterval = interval <= 0 ? kDefaultLivePollMs : static_cast<uint32_t>(interval);
  m_livePollPausedAt = 0;
  m_livePollLastStart = m_livePollInterval;
  m_livePollRunning = m_window && m_window->setTimer(kTimerLivePoll, m_livePollInterval);
}

void CZeloBar::PauseLivePoll() {
  m_livePollPausedAt = Ticks();
  if (m_window) m_window->killTimer(kTimerLivePoll);
  m_livePollRunning = false;
}

void CZeloBar::ResumeLivePoll() {
  if (m_livePollPausedAt == 0) return;
  const uint32_t paused = Ticks() - m_livePollPausedAt;
  const uint32_t next = paused > m_livePollInterval ? 1 : m_livePollInterval - paused;
  m_livePollLastStart = next;
  m_livePollRunning = m_window && m_window->setTimer(kTimerLivePoll, next);
  m_livePollPausedAt = 0;
}

void CZeloBar::StopLivePoll() {
  m_livePollPausedAt = 0;
  if (m_window) m_window->killTimer(kTimerLivePoll);
  m_livePollRunning = false;
}

bool CZeloBar::StartQvSearchTimer() {
  return m_window && m_window->setTimer(kTimerV5Search, kV5SearchTimeoutMs);
}

void CZeloBar::StopQvSearchTimer() {
  if (m_window) m_window->killTimer(kTimerV5Search);
}

CZeloBar::LRESULT CZeloBar::OnTimer(WPARAM id) {
  switch (id) {
    case kTimerLivePoll:
      // One tick runs at the interval again after a resumed pause.
      if (m_livePollLastStart != m_livePollInterval && m_window) {
        m_livePollLastStart = m_livePollInterval;
        m_window->setTimer(kTimerLivePoll, m_livePollInterval);
      }
      PollLiveImages(dynamic_cast<CDevCtlDoc*>(GetActiveDocument()));
      break;
    case kTimerSearchStart:
      if (m_window) m_window->killTimer(kTimerSearchStart);
      if (m_hosts.startCameraSearch) m_hosts.startCameraSearch();
      m_searchAfterConfig = 0;
      break;
    case kTimerV5Search:
      // The QV camera search ran out of time: every V5 node still searching ends its search
      // (the manager then reports the search end).
      if (m_window) m_window->killTimer(kTimerV5Search);
      if (m_pV5Ctl)
        if (auto* manager = dynamic_cast<CZeloV5Manage*>(m_pV5Ctl->Manager())) manager->AbortSearchConnection();
      break;
    default: break;
  }
  return 0;
}

// ---- external program ----

bool CZeloBar::IsExternalProgramRunning() {
  const qint64 pid = g_externalPid.load();
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

void CZeloBar::Log(const std::string& line) const {
  ulvo::DebugOutput("%s\n", line.c_str());
  if (m_hosts.log) m_hosts.log(line);
}

bool CZeloBar::StartExternalProgram(const std::string& commandLine) const {
  QStringList words = SplitCommandLine(commandLine);
  if (words.isEmpty()) return false;
  const QString program = words.takeFirst();
  qint64 pid = 0;
  // Detached: the bar neither waits for it nor keeps anything it uses.
  QProcess process;
  process.setProgram(program);
  process.setArguments(words);
  const bool started = process.startDetached(&pid);
  g_externalPid.store(started ? pid : 0);
  // A program that cannot start is told with the system's reason.
  const std::string reason = started ? std::string() : process.errorString().toStdString();
  Log("CZeloBar: lens-control program " + program.toStdString() +
      (started ? " started, pid " + std::to_string(pid) : " failed to start: " + reason));
  if (!started) platform::window::messageBox(reason, {}, platform::window::MB_OK);
  return started;
}

}  // namespace pelmora
