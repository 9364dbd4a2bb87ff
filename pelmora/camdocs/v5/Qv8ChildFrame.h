#pragma once
// The child frames of the DA-8, DE-5 and QV-2 documents. The DA-8 frame (and the QV-2 frame
// built on it) keeps the camera-mode machine through which its document sets the trigger
// record switch; the DE-5 frame is a QV frame of its own kind.

#include <memory>

#include "pelmora/camdocs/v5/Qv8ModeMachine.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"

namespace pelmora {

class CQV8ChildFrame : public CZeloV5ChildFrame {
 public:
  explicit CQV8ChildFrame(QWidget* parent = nullptr);
  ~CQV8ChildFrame() override;

  LRESULT OnV5Message(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsFrameOfSameKind(const QWidget* window) const override;
  // Maps the camera's L_MODE into the machine, then the QV frame's handling.
  LRESULT OnCameraModeChanged(WPARAM wParam, LPARAM lParam) override;
  // Binds the document's trigger record switch to the machine, then the QV set-up.
  int InitCameraFrame() override;
  // The DA-8's own Detail settings and custom trigger dialogs (a failure to open the first is
  // shown with its own text).
  int OnDetailSettings() override;
  int OnCustomTrigger() override;
  static constexpr size_t kQv8MaxErrorText = 1024;

  // Sends the trigger record switch through the machine (the handler's result).
  int SendCamCommand(const std::string& value) { return m_machine->SendCamCommand(value); }
  CQV8ModeMachine& Machine() { return *m_machine; }
  // Lets the document reach the machine for as long as this frame lives.
  void BindDocument();

 private:
  std::shared_ptr<CQV8ModeMachine> m_machine;
};

class CQV5ChildFrame : public CZeloV5ChildFrame {
 public:
  using CZeloV5ChildFrame::CZeloV5ChildFrame;
  bool IsFrameOfSameKind(const QWidget* window) const override;
};

class CQV2ChildFrame : public CQV8ChildFrame {
 public:
  using CQV8ChildFrame::CQV8ChildFrame;
  bool IsFrameOfSameKind(const QWidget* window) const override;
};

}  // namespace pelmora
