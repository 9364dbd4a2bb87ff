#include "pelmora/camdocs/v5/Qv8ChildFrame.h"

#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {
constexpr int kQv8ModeParamId = 1502;  // L_MODE
}  // namespace

CQV8ChildFrame::CQV8ChildFrame(QWidget* parent) : CZeloV5ChildFrame(parent) {
  CQV8ModeMachine::Hooks hooks;
  hooks.post = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return PostFrameMessage(message, wParam, lParam);
  };
  hooks.setParam = [this](int id, const std::string& text) {
    CZeloV5Doc* doc = GetV5Doc();
    return doc != nullptr ? doc->SetParamText(id, text) : 0;
  };
  m_machine = std::make_shared<CQV8ModeMachine>(std::move(hooks));
}

CQV8ChildFrame::~CQV8ChildFrame() = default;

void CQV8ChildFrame::BindDocument() {
  auto* doc = dynamic_cast<CQV8Doc*>(GetV5Doc());
  if (doc == nullptr) return;
  std::weak_ptr<CQV8ModeMachine> machine = m_machine;
  doc->m_sendTrecSwitch = [machine](const std::string& value) {
    const std::shared_ptr<CQV8ModeMachine> alive = machine.lock();
    return alive ? alive->SendCamCommand(value) : 0;
  };
}

CQV8ChildFrame::LRESULT CQV8ChildFrame::OnV5Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CQV8ModeMachine::kMsgCamEvent) return m_machine->DispatchCamEvent(wParam, lParam);
  return CZeloV5ChildFrame::OnV5Message(message, wParam, lParam);
}

bool CQV8ChildFrame::IsFrameOfSameKind(const QWidget* window) const {
  return dynamic_cast<const CQV8ChildFrame*>(window) != nullptr;
}

CQV8ChildFrame::LRESULT CQV8ChildFrame::OnCameraModeChanged(WPARAM wParam, LPARAM lParam) {
  if (CZeloV5Doc* doc = GetV5Doc()) {
    const int event = CQV8ModeMachine::ModeEventOf(doc->GetParamText(kQv8ModeParamId));
    if (event >= 0) m_machine->PostCamEvent(event);
  }
  CZeloV5ChildFrame::OnCameraModeChanged(wParam, lParam);
  return 0;
}

int CQV8ChildFrame::InitCameraFrame() {
  BindDocument();
  return CZeloV5ChildFrame::InitCameraFrame();
}

int CQV8ChildFrame::OnDetailSettings() {
  CZeloV5Doc* doc = GetV5Doc();
  if (doc == nullptr) return 0;
  DevDialogRequest request;
  request.dialog = DevDialog::Qv8DetailSettings;
  request.doc = doc;
  request.parent = this;
  try {
    return RunDevDialog(request).code;
  } catch (const std::exception& error) {
    std::string text = error.what();
    if (text.size() > kQv8MaxErrorText) text.resize(kQv8MaxErrorText);
    platform::window::messageBox(text, {}, platform::window::MB_OK, this);
  }
  return platform::window::IDCANCEL;
}

int CQV8ChildFrame::OnCustomTrigger() {
  DevDialogRequest request;
  request.dialog = DevDialog::Qv8CustomTrigger;
  request.doc = GetDevDoc();
  request.parent = this;
  return RunDevDialog(request).code;
}

bool CQV5ChildFrame::IsFrameOfSameKind(const QWidget* window) const {
  return dynamic_cast<const CQV5ChildFrame*>(window) != nullptr;
}

bool CQV2ChildFrame::IsFrameOfSameKind(const QWidget* window) const {
  return dynamic_cast<const CQV2ChildFrame*>(window) != nullptr;
}

}  // namespace pelmora
