#pragma once
// The SIO thread: the router between the worker threads that talk to the camera (RMC, IMC,
// LIVE) and the three socket threads that own the connections (CmdSock, PKVDSock, LiveSock).
// It forwards according to its state, keeps track of which connections are up, and takes the
// data connections down when the command connection goes away. The QV server's SIO has a state
// of its own for the disconnect the command channel asks for (Disconnect: every connection is
// closed, the command connection's end finishes it); the WK server's closes the command
// connection and finishes through WaitDisconnected.

#include <cstdint>
#include <string>

#include "zelov56/Threads/VeyTTThread.h"

namespace zelov56 {

class CZeloThreadManager;
class CSio;

// Where a socket thread connects to; the host points at the node's connection record.
struct SockConnectInfo {
  uint16_t clientPort = 0;
  const std::string* host = nullptr;
  uint16_t serverPort = 0;
};

class CSioState : public CVeyTTStateBase {
 public:
  enum Kind { Connect, Ready, Error, Term, WaitDisconnected, Disconnect };
  CSioState(Kind kind, const char* name, CZeloThreadManager* manager);
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  void OnEvent(int32_t event, void* data) override;

  Kind kind;
  CZeloThreadManager* node;

 private:
  CSio& Sio() const;
  void Guard(const std::function<void()>& operation);
};

// Each state of the router as the class that names it (the kind tells them apart).
class CSioStateConnect : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateReady : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateError : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateTerm : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateWaitDisconnected : public CSioState {
 public:
  using CSioState::CSioState;
};
class CSioStateDisconnect : public CSioState {
 public:
  using CSioState::CSioState;
};

class CSioHandler : public CVeyTTHandler {
 public:
  explicit CSioHandler(CZeloThreadManager* manager);
  int32_t EventOf(const CMsgObject& message) override;

  CSioStateConnect connect;
  CSioStateReady ready;
  CSioStateError error;
  CSioStateTerm term;
  CSioStateWaitDisconnected waitDisconnected;
  CSioStateDisconnect disconnect;

 protected:
  std::string DoneLine() const override { return std::string(name) + " Done !"; }
  // WaitDisconnected ends after the socket threads' time-out even when a socket never reports.
  uint32_t WaitTime() override;
  void OnTimeout() override;
};

class CSio : public CVeyTTThread {
 public:
  explicit CSio(CZeloThreadManager* manager);
  void ConnectChannels() override;
  // Asks a socket thread to close its connection (1022) and ends the exchange it may be
  // waiting in, so that a silent camera cannot hold the close up.
  void CloseSocket(const char* thread);

  bool commandConnected = false;
  bool dataConnected = false;
  bool liveConnected = false;
  uint32_t waitDisconnectedSince = 0;  // tick count at the entry of WaitDisconnected
  SockConnectInfo targets[3];  // command, recording data, live
  CZeloThreadManager* node;

 private:
  CSioHandler handlerObject;
};

// The code SIO hands RMC for a failed command connection: 0 becomes 13, 10060 becomes 24.
int32_t ConvertConnectFailure(int32_t code);

}  // namespace zelov56
