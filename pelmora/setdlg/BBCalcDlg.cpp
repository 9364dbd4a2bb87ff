// The black-balance calculation window.
#include "pelmora/setdlg/BBCalcDlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "common/ui/DialogControls.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/CamCfgHeads.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr const char* kBBCalcBusy = "BUSY";
constexpr const char* kBBCalcValid = "VALID";
constexpr const char* kBBCalcFailed = "NONE";
constexpr int kBBCalcInitialHeight = 153;

void BBCalcRemove(std::vector<CDevCtlDoc*>& list, CDevCtlDoc* doc) {
  list.erase(std::remove(list.begin(), list.end(), doc), list.end());
}

bool BBCalcContains(const std::vector<CDevCtlDoc*>& list, CDevCtlDoc* doc) {
  return std::find(list.begin(), list.end(), doc) != list.end();
}

// Two documents of one physical camera: the same CID and device type, the key the starts are
// kept by (a CID alone may recur in another camera model).
bool BBCalcSameCamera(CDevCtlDoc* a, CDevCtlDoc* b) {
  return a->m_tableEntry.cid == b->m_tableEntry.cid && a->m_tableEntry.devType == b->m_tableEntry.devType;
}

// The document's title with its head port, which tells the heads of one camera apart.
std::string BBCalcCameraTitle(CDevCtlDoc* doc) {
  std::string title = doc->GetTitle();
  if (!doc->m_tableEntry.camNoText.empty()) title += " CAMERA " + doc->m_tableEntry.camNoText;
  return title;
}

}  // namespace

CBBCalcDlg::CBBCalcDlg(const std::vector<CDevCtlDoc*>& docs, int timeoutMs, QWidget* parent)
    : CBaseDialog(kTemplate, parent, Qt::Dialog | Qt::FramelessWindowHint), m_timeout(timeoutMs) {
  for (CDevCtlDoc* doc : docs)
    if (TakesPart(doc) && doc->IsCameraConnected() && !doc->GetPlayBlackBalanceText().empty()) m_docs.push_back(doc);
  resize(kWindowWidth, kBBCalcInitialHeight);
  m_status = WithId(new QLabel(QStringLiteral("Connecting"), this), kIdStatus);
  m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_status->setGeometry(0, 0, width(), height());
  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
  setStyleSheet(QStringLiteral("CBBCalcDlg { border: 1px solid palette(dark); }"));
}

bool CBBCalcDlg::TakesPart(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  const int kind = doc->GetDocType();
  return kind == kKindQv || kind == kKindWk || kind == kKindVoka;
}

bool CBBCalcDlg::IsTimerActive() const { return m_timer->isActive(); }

void CBBCalcDlg::FitToCameraCount() {
  resize(width(), kLineHeight * static_cast<int>(m_docs.size()) + kBaseHeight);
  FitStatus();
}

// The status lines centred in the window, below its top margin; a window too narrow for the
// longest line (a long camera name, a wider font) grows to hold it.
void CBBCalcDlg::FitStatus() {
  const QSize text = m_status->fontMetrics().size(Qt::TextExpandTabs, m_status->text());
  const int wanted = text.width() + 2 * kStatusMargin;
  if (width() < wanted) resize(wanted, height());
  m_status->setGeometry(0, kStatusMargin, width(), height() - kStatusMargin);
}

bool CBBCalcDlg::OnInitDialog() {
  FitToCameraCount();
  StartCalculations();
  UpdateStatusText();
  m_active = true;
  if (m_running.empty() && m_waiting.empty()) {
    Finish(kIdCancel);
    return true;
  }
  m_timer->start(m_timeout);
  const std::vector<CDevCtlDoc*> early = std::move(m_earlyReports);
  m_earlyReports.clear();
  for (CDevCtlDoc* doc : early) OnBBStatusChanged(doc);
  return true;
}

int CBBCalcDlg::DoModal() {
  EnsureInitialised();
  // Nothing could be started: the dialog ended while it was being set up.
  if (m_endResult != 0) return m_endResult;
  const int result = CBaseDialog::DoModal();
  return m_endResult != 0 ? m_endResult : result;
}

void CBBCalcDlg::StartCalculations() {
  CSameDataCheckStr started;  // the cameras measuring: CID and device type
  for (CDevCtlDoc* doc : m_docs) {
    if (!camcfg::IsOwnHeadConnected(doc)) continue;
    if (started.Contains(doc->m_tableEntry.cid, doc->m_tableEntry.devType)) {
      m_waiting.push_back(doc);  // another head of the same camera measures first
      continue;
    }
    if (doc->StartBlackBalance(std::string()) == 0) {
      // The camera refused: its balance is not calculated, which the result must say.
      m_failed = true;
      continue;
    }
    started.Add(doc->m_tableEntry.cid, doc->m_tableEntry.devType);
    m_running.push_back(doc);
  }
}

void CBBCalcDlg::OnBBStatusChanged(CDevCtlDoc* doc) {
  if (!TakesPart(doc) || m_endResult != 0) return;
  if (!m_active) {
    // A camera may end its measurement while the others are still being started (a start
    // waits on its camera): the report is taken up once every camera has been started.
    if (!BBCalcContains(m_earlyReports, doc)) m_earlyReports.push_back(doc);
    return;
  }
  const std::string status = doc->GetBlackBalanceStateText();
  bool idle = true;
  if (status == kBBCalcValid || status == kBBCalcFailed) {
    if (!BBCalcContains(m_running, doc)) return;
    BBCalcRemove(m_running, doc);
    BBCalcRemove(m_waiting, doc);
    if (status == kBBCalcValid) {
      StartNextHead(doc);
      // The next head may have ended, and with it the window, while its start waited.
      if (m_endResult != 0) return;
    } else {
      // The camera failed: its other heads are not tried.
      m_failed = true;
      std::erase_if(m_waiting, [&](CDevCtlDoc* d) { return BBCalcSameCamera(d, doc); });
    }
  }
  for (CDevCtlDoc* kept : m_docs)
    if (kept->GetBlackBalanceStateText() == kBBCalcBusy) idle = false;
  if (!m_waiting.empty() || !m_running.empty() || !idle) {
    UpdateStatusText();
    return;
  }
  UpdateStatusText();
  Finish(m_failed ? kIdCancel : kIdOk);
}

void CBBCalcDlg::StartNextHead(CDevCtlDoc* finished) {
  for (;;) {
    const auto next = std::find_if(m_waiting.begin(), m_waiting.end(), [&](CDevCtlDoc* d) {
      return BBCalcSameCamera(d, finished) && !BBCalcContains(m_running, d);
    });
    if (next == m_waiting.end()) return;
    CDevCtlDoc* nextDoc = *next;
    // Running before the start: a start waits on its camera while messages run, and the
    // camera's end of this measurement may arrive before the start returns.
    m_running.push_back(nextDoc);
    if (nextDoc->StartBlackBalance(std::string()) != 0) return;
    // Refused: this head would never report. It is not balanced; the head after it is tried.
    m_failed = true;
    BBCalcRemove(m_running, nextDoc);
    BBCalcRemove(m_waiting, nextDoc);
  }
}

void CBBCalcDlg::OnTimer(int id) {
  if (id != kTimerId) return;
  m_timer->stop();
  Finish(kIdCancel);
}

void CBBCalcDlg::Finish(int result) {
  m_timer->stop();
  m_endResult = result;
  EndDialog(result);
}

std::string CBBCalcDlg::GetStatusListText() const {
  std::string text;
  for (CDevCtlDoc* doc : m_docs) {
    const std::string title = BBCalcCameraTitle(doc);
    const std::string status = doc->GetBlackBalanceStateText();
    std::vector<char> line(title.size() + status.size() + 32);
    std::snprintf(line.data(), line.size(), "\t%-19s\t%s\n", title.c_str(), status.c_str());
    text += line.data();
  }
  return text;
}

void CBBCalcDlg::UpdateStatusText() {
  m_status->setText(Q(LoadString(kStringCalculating) + GetStatusListText()));
  FitStatus();
}

void CBBCalcDlg::mousePressEvent(QMouseEvent* event) {
  // The window has no caption: any point of it drags it.
  if (event->button() == Qt::LeftButton) m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  CBaseDialog::mousePressEvent(event);
}

void CBBCalcDlg::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragOffset);
  CBaseDialog::mouseMoveEvent(event);
}

}  // namespace pelmora
