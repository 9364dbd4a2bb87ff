#pragma once
// The frame-access states of the recording-data channel's state machine. Each runs its enter,
// exit and key operations (on_send, on_done, on_event) inside a guard: an exception frees every
// slot, is reported (error ring, error log, 1025 to the API thread) and becomes event 8; the
// key operation then answers the event it was given.
//
//   Idle --13--> PivpConnect --2--> PivReady
//   PivReady --15--> PivpOpen --3--> PivRdHead --17--> PivClose --6--> PivReady   (a block)
//   PivReady --16--> PiviOpen --3--> PivRdHead --17--> PivFrames --5--> PivClose --6--> PivReady
//   PivReady --18/19/20--> MclqStMaxFsz / MclqStCurFsz / MclqStStrudd --21--> PivReady
//   any --14--> PivDisconnecct --7--> Idle;  any --7--> Idle (the connection is gone)

#include <functional>
#include <memory>

#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CImc;
class CMclAccess;
class ZeloBdpParam;
class CZeloThreadManager;

// Events of the frame-access states beside the message events.
enum MclEvent : int32_t {
  kMclNone = 0,           // no transition
  kMclConnected = 2,
  kMclAccepted = 3,
  kMclToClose = 5,
  kMclClosed = 6,
  kMclLost = 7,
  kMclError = 8,
  kMclDisconnectRequest = 14,
  kMclHeaderComplete = 17,
  kMclQueryDone = 21,
  kMclPrepareFailed = 22,
};

class MclState : public CVeyTTStateBase {
 public:
  MclState(const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) final;
  void OnExit(void* data) final;
  int32_t TranslateEvent(int32_t event, void* data) final;
  void OnEvent(int32_t, void*) final {}

  virtual void on_send(CMsgObject&) {}
  virtual void on_done(CMsgObject&) {}
  virtual int32_t on_event(int32_t event, CMsgObject& message);

 protected:
  CImc& Imc() const;
  CMclAccess& Access() const;
  // The requests every state answers the same way: starts of a download wait for Idle, other
  // frame-access requests end at once; event 7 marks frame access closed.
  bool Common(int32_t event, CMsgObject& message, int32_t& result);
  void Guard(const std::function<void()>& body, bool postError);
};

class MclStConnecct : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  void on_done(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclStReady : public MclState {
 public:
  using MclState::MclState;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclStDisconnecct : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  void on_done(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclpStOpen : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class McliStOpen : public MclpStOpen {
 public:
  using MclpStOpen::MclpStOpen;
  void on_send(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclStRdHead : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclStFrames : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  void on_done(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class McliStClose : public MclState {
 public:
  using MclState::MclState;
  void on_send(CMsgObject& m) override;
  void on_done(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
};
class MclpStClose : public McliStClose {
 public:
  using McliStClose::McliStClose;
  void on_done(CMsgObject& m) override;
};
class MclStQuery : public MclState {
 public:
  MclStQuery(const char* name, CZeloThreadManager* manager, int code) : MclState(name, manager), code(code) {}
  void on_send(CMsgObject& m) override;
  void on_done(CMsgObject& m) override;
  int32_t on_event(int32_t event, CMsgObject& m) override;
  virtual void build();
  // Takes an accepted reply into the frame access (sizes or straddling type); false when the
  // reply is not this query's.
  bool parse(const ZeloBdpParam& reply);
  const int code;
};
class MclqStMaxFsz : public MclStQuery {
 public:
  explicit MclqStMaxFsz(CZeloThreadManager* m) : MclStQuery("MclqStMaxFsz", m, 0) {}
};
class MclqStCurFsz : public MclStQuery {
 public:
  explicit MclqStCurFsz(CZeloThreadManager* m) : MclStQuery("MclqStCurFsz", m, 1) {}
};
class MclqStStrudd : public MclStQuery {
 public:
  explicit MclqStStrudd(CZeloThreadManager* m) : MclStQuery("MclqStStrudd", m, 2) {}
};

// The frame-access states of one channel and their transitions.
struct MclStates {
  explicit MclStates(CZeloThreadManager* manager);
  // Enters the transitions, Idle's included.
  void Install(CVeyTTStateBase& idle);

  MclStConnecct connect;
  MclStReady ready;
  MclStDisconnecct disconnect;
  MclpStOpen blockOpen;
  McliStOpen framesOpen;
  MclStRdHead blockHeader, framesHeader;
  MclStFrames frames;
  MclpStClose blockClose;
  McliStClose framesClose;
  MclqStMaxFsz maxSize;
  MclqStCurFsz currentSize;
  MclqStStrudd straddling;
};

}  // namespace zelov56
