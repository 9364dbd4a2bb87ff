#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"

#include <QGroupBox>
#include <QTimer>
#include <QVBoxLayout>

#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/camdocs/camsel/LensLinkText.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "platform/window/ProgramLink.h"

namespace pelmora {

namespace pw = platform::window;

int SendAuxPortWord(ICameraControlBars* cameraBars, const std::string& word, std::string& reason) {
  CDevCtlDoc* doc = cameraBars ? cameraBars->SelectedCameraDoc() : nullptr;
  if (doc == nullptr) {
    reason = "no camera is selected in the camera list (click the JD camera's row there)";
    return 0;
  }
  const std::string name = doc->GetDisplayName();
  auto* jd = doc->GetDocType() == cambar::kDocTypeJd ? dynamic_cast<CZeloDoc*>(doc) : nullptr;
  if (jd == nullptr) {
    reason = "the camera selected in the camera list, " + name + ", is not a JD camera";
    return 0;
  }
  if (!doc->IsCameraConnected()) {
    reason = name + " is not connected";
    return 0;
  }
  const int sent = jd->SendRs232c(word);
  if (sent == 0) reason = name + " did not take the text for its serial port";
  return sent;
}

CLensCtrlIfDlg::CLensCtrlIfDlg(ILensCtrlBar& bar) : CBaseDialog(kTemplateId, nullptr), bar_(bar) {
  setWindowTitle(QString::fromLatin1(kDefaultCaption));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("LOG"), this);
  auto* inner = new QVBoxLayout(group);
  log_ = new QListWidget(group);
  log_->setObjectName(QStringLiteral("id%1").arg(kLogId));
  inner->addWidget(log_);
  layout->addWidget(group);
  resize(360, 240);
}

CLensCtrlIfDlg::~CLensCtrlIfDlg() = default;

bool CLensCtrlIfDlg::Create(const std::string& caption) {
  caption_ = caption.empty() ? std::string(kDefaultCaption) : caption;
  setWindowTitle(QString::fromStdString(caption_));
  CBaseDialog::Create();
  link_ = new pw::LinkWindow(caption_, [this](const pw::LinkMessage& m) { return OnLinkMessage(m); }, this);
  if (!link_->Listen()) {
    AddLog("link not available: " + link_->error());
    return false;
  }
  return true;
}

int64_t CLensCtrlIfDlg::OnLinkMessage(const pw::LinkMessage& m) {
  if (m.message != pw::kWmCopyData) return 0;
  return OnCopyData(std::string(m.data.constData(), static_cast<size_t>(m.data.size())));
}

void CLensCtrlIfDlg::SetPeer(const std::string& peerTitle, const std::string& peerClass) {
  peerTitle_ = peerTitle;
  peerClass_ = peerClass;
}

int CLensCtrlIfDlg::SendText(const std::string& text) {
  pw::LinkMessage m;
  m.message = pw::kWmCopyData;
  m.data = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  m.data.append('\0');
  if (!peerTitle_.empty()) return pw::PostLinkMessage(peerTitle_, m, kPeerTimeoutMs) ? 1 : 0;
  if (link_ == nullptr) return 0;
  return link_->PostToLastPeer(m) ? 1 : 0;
}

int CLensCtrlIfDlg::SendAndLog(const std::string& text) {
  const int result = SendText(text);
  AddLog(text);
  return result;
}

void CLensCtrlIfDlg::AddLog(const std::string& text) {
  while (log_->count() >= kMaxLogLines) delete log_->takeItem(0);
  log_->addItem(QString::fromStdString(text));
  log_->setCurrentRow(log_->count() - 1);
}

std::vector<std::string> CLensCtrlIfDlg::LogLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < log_->count(); ++i) lines.push_back(log_->item(i)->text().toStdString());
  return lines;
}

void CLensCtrlIfDlg::PostResult(int code) {
  // Answered once the incoming message has been handled.
  QTimer::singleShot(0, this, [this, code] { OnResult(code); });
}

int64_t CLensCtrlIfDlg::OnCopyData(const std::string& data) {
  const LensCommand command = ParseLensLinkMessage(data);
  if (data.size() > kLensLinkMaxMessage) {
    // Too long to be a command: only the refusal is logged, not the text.
    AddLog("Refused: " + command.refusal);
    return 0;
  }
  AddLog("OnRecvData[" + command.text + "]");
  switch (command.kind) {
    case LensCommandKind::kInit:
      PostResult(kResultOk);
      break;
    case LensCommandKind::kAux:
      for (const std::string& word : command.words) {
        std::string reason;
        if (bar_.SendAuxPortWord(word, reason) == 0) {
          // The program hears "ERROR"; the reason goes into the log and the error log.
          const std::string text = "AUX \"" + word + "\" not sent: " + reason;
          AddLog(text);
          bar_.ReportAuxFailure(text);
          PostResult(kResultError);
          break;
        }
      }
      break;
    case LensCommandKind::kRefused:
      AddLog("Refused: " + command.refusal);
      PostResult(kResultError);
      break;
    case LensCommandKind::kIgnored:
      break;
  }
  return 1;
}

int64_t CLensCtrlIfDlg::OnResult(int64_t code) {
  if (code == kResultOk) SendAndLog("OK");
  else if (code == kResultError) SendAndLog("ERROR");
  return 1;
}

// ---- CLensCtrlLink -------------------------------------------------------------------------

CLensCtrlLink::~CLensCtrlLink() = default;

void CLensCtrlLink::OnJdCamerasConnected() {
  if (window_) return;
  window_ = std::make_unique<CLensCtrlIfDlg>(bar_);
  window_->SetPeer(peerTitle_, peerClass_);
  window_->Create(std::string());
}

void CLensCtrlLink::OnJdCamerasClosed() {
  if (!window_) return;
  window_->SendAndLog("EXIT");
  window_.reset();
}

void CLensCtrlLink::Reply(const std::string& line) {
  if (window_) window_->SendAndLog(line);
}

}  // namespace pelmora
