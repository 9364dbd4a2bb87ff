#pragma once
// A pseudo-terminal pair: a cable between two ends on this machine. The master end is a
// descriptor held by its creator (a device stand-in); the slave end is a device path that a
// serial port opens like any other line. The pair starts in raw mode, so bytes cross unchanged.

#include <string>

namespace platform::serial {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() { Close(); }

  // Creates the pair. With `holdSlave` the creator also keeps the slave end open, so the
  // master never sees a hang-up while no one else has the line open. False on failure.
  bool Create(bool holdSlave = true);
  void Close();

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }
  bool IsOpen() const { return master_ >= 0; }

 private:
  int master_ = -1;
  int heldSlave_ = -1;
  std::string slavePath_;
};

}  // namespace platform::serial
