#pragma once
// The base of the controller's fourteen states. Each state accepts a list of message ids, has a
// mode number and a name (what ModeChanged reports), and maps a message to a key through its
// handler; the key selects a transition of the state's table. Most transitions follow the
// camera, not the client: a command only sends telegrams, and a later tick sees the camera's
// status word change.
//
// The base handler, run first by every state but IDLE: refuses an id the state does not accept
// (VokaModeError); on a tick polls the status word and, with the live flag set, redraws; on a
// Set applies the parameter; on a Disconnect disconnects the camera data and raises
// Disconnected. A camera command that fails raises VokaRemoteError with an operation number.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ulvolib/Utility/CxState.h"
#include "voka_ctrl/VokaHndl.h"

namespace voka_ctrl {

class CVokaState : public ulvo::CxState {
 public:
  CVokaState(CVokaHndl& owner, const char* name, int32_t mode, std::initializer_list<int32_t> accepted);
  ~CVokaState() override = default;

  // Base entry: raises ModeChanged with the state's name.
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  int32_t TranslateEvent(int32_t id, void* data) final { return OnMessage(id, data); }
  // The state's handler: the key of message `id` (`data` is the parameter slot of a Set).
  virtual int32_t OnMessage(int32_t id, void* data);
  // Raises LiveRedraw on a tick while the live flag is set, in the states that show images.
  virtual int LiveRedraw() { return 0; }
  virtual int SetParameter(CVokaParam* slot);
  bool Accepts(int32_t id) const;
  int32_t Mode() const { return mode_; }

 protected:
  CV4CamData& Data() { return hndl_.Data(); }
  CV4Remote2& Remote() { return hndl_.Data().Remote(); }
  CVokaOwner& Owner() { return hndl_.Owner(); }
  // VokaRemoteError with operation `op` when a camera command failed. The file and line are the
  // caller's (default arguments taken where the call is written; Debian's clang has no
  // std::source_location).
  static void Check(int result, int op, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  [[noreturn]] void ModeError(int32_t id, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const;
  // The base entry alone (ModeChanged), for states that fire it again after a failure.
  void BaseEnter(void* data) { CVokaState::OnEnter(data); }

  CVokaHndl& hndl_;

 private:
  int32_t mode_;
  std::vector<int32_t> accepted_;
};

}  // namespace voka_ctrl
