#include "pelmora/links/DbgShellIfDlg.h"

#include <QGroupBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "pelmora/links/DbgShellRequest.h"
#include "platform/window/ProgramLink.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace pw = platform::window;

CDBGShellIfDlg::CDBGShellIfDlg(IDbgShellBar& bar, std::string optionsPath)
    : CBaseDialog(kTemplateId, nullptr), bar_(bar), optionsPath_(std::move(optionsPath)) {
  setWindowTitle(QString::fromLatin1(kDefaultCaption));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("LOG"), this);
  auto* inner = new QVBoxLayout(group);
  log_ = new QListWidget(group);
  log_->setObjectName(QStringLiteral("id%1").arg(kLogId));
  inner->addWidget(log_);
  layout->addWidget(group);
  resize(420, 260);
  // The shell's window is named here for the shell and for FindShell.
  ulvo::WIniFile ini(optionsPath_);
  ini.WriteString(kShellSection, "ClassName", kShellClass);
  ini.WriteString(kShellSection, "CaptionName", kShellCaption);
}

CDBGShellIfDlg::~CDBGShellIfDlg() = default;

bool CDBGShellIfDlg::Create(const std::string& title) {
  title_ = title;
  caption_ = title.empty() ? std::string(kDefaultCaption) : title;
  setWindowTitle(QString::fromStdString(caption_));
  CBaseDialog::Create();
  shellWindow_ = FindShell();
  link_ = new pw::LinkWindow(caption_, [this](const pw::LinkMessage& m) { return OnLinkMessage(m); }, this);
  listening_ = link_->Listen();
  if (!listening_) AddLog("link not available: " + link_->error());
  return listening_;
}

std::string CDBGShellIfDlg::FindShell() const {
  const ulvo::RIniFile ini(optionsPath_);
  // Windows here have no class; the caption alone names the shell's window.
  const std::string caption = ini.GetString(kShellSection, "CaptionName", "");
  if (caption.empty()) return {};
  for (const std::string& found : pw::FindLinkWindows(caption))
    if (found == caption) return found;
  return {};
}

int64_t CDBGShellIfDlg::SendToShell(const std::string& text) {
  shellWindow_ = FindShell();
  if (shellWindow_.empty()) return 0;
  pw::LinkMessage m;
  m.message = pw::kWmCopyData;
  m.data = QByteArray(text.data(), static_cast<qsizetype>(std::min<size_t>(text.size(), pw::kMaxLinkData - 1)));
  m.data.append('\0');
  return pw::SendLinkMessage(shellWindow_, m, kShellSendTimeoutMs).value_or(0);
}

int64_t CDBGShellIfDlg::Report(const std::string& text) {
  const int64_t result = SendToShell(text);
  AddLog(text);
  return result;
}

void CDBGShellIfDlg::AddLog(const std::string& text) {
  while (log_->count() >= kMaxLogLines) delete log_->takeItem(0);
  log_->addItem(QString::fromStdString(text));
  log_->setCurrentRow(log_->count() - 1);
}

std::vector<std::string> CDBGShellIfDlg::LogLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < log_->count(); ++i) lines.push_back(log_->item(i)->text().toStdString());
  return lines;
}

int64_t CDBGShellIfDlg::OnLinkMessage(const pw::LinkMessage& m) {
  if (m.message == pw::kWmCopyData)
    return OnCopyData(std::string(m.data.constData(), static_cast<size_t>(m.data.size())));
  if (m.message == kReplyMessage) return OnReply(static_cast<int64_t>(m.dwData));
  return 0;
}

void CDBGShellIfDlg::PostReply(int code) {
  // Answered once the shell's send has returned.
  QTimer::singleShot(0, this, [this, code] { OnReply(code); });
}

int64_t CDBGShellIfDlg::OnCopyData(const std::string& data) {
  try {
    requestId_.clear();
    const DbgShellRequest request = ParseDbgShellRequest(data);
    AddLog("OnRecvData[" + request.text + "]");
    switch (request.command) {
      case DbgShellCommand::kInit:
        PostReply(kDbgReplyOk);
        return 1;
      case DbgShellCommand::kDbg: {
        requestId_ = request.requestId;
        if (request.ImmediateReply() >= 0) {
          PostReply(request.ImmediateReply());
          return 1;
        }
        // A negative number names no camera; cut down to an int, a large one could name camera 1.
        const int camera = request.camera < 0 ? -1 : static_cast<int>(request.camera);
        const int answer = bar_.SendDbgShellCommand(camera, request.commandText);
        PostReply(answer != 0 ? kDbgReplyOk : kDbgReplyNg);
        return 1;
      }
      case DbgShellCommand::kIgnored:
        return 0;
    }
  } catch (const std::exception& e) {
    AddLog(std::string("request dropped: ") + e.what());
  }
  return 0;
}

int64_t CDBGShellIfDlg::OnReply(int64_t code) {
  const std::string text = FormatDbgShellReply(requestId_, static_cast<int>(code));
  if (text.empty()) return 1;
  Report(text);
  if (code == kDbgReplyOk) {
    Report("CAM," + bar_.HeldDbgText());
    bar_.ClearDbgText();
  }
  return 1;
}

// ---- CDBGShellLink ---------------------------------------------------------------------------

CDBGShellLink::~CDBGShellLink() = default;

void CDBGShellLink::OnJdCamerasConnected() {
  if (window_ || !debugOn_ || !debugOn_()) return;
  window_ = std::make_unique<CDBGShellIfDlg>(bar_, optionsPath_);
  window_->Create(std::string());
  // Shown beside the program, so whoever debugs sees what went to and from the shell.
  window_->show();
}

void CDBGShellLink::OnJdCamerasClosed() { window_.reset(); }

void CDBGShellLink::Reply(const std::string& line) {
  if (window_) window_->Report(line);
}

}  // namespace pelmora
