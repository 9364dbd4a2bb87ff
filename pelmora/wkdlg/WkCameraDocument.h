#pragma once
// What the WK new-function dialog asks of its camera document: the camera's parameter texts
// by id, compare-then-set writes, the lists and counts the dialog fills its controls from,
// and the network configuration.

#include <string>
#include <vector>

#include "pelmora/camdocs/wk1/Wk1NetworkText.h"

namespace pelmora {

// The camera's network configuration: MAC address, IP address, subnet mask, default gateway.
using EthConfig = WK1NetworkSettings;

class WkCameraDocument {
 public:
  virtual ~WkCameraDocument() = default;
  // The text of camera parameter 4003 ("R_IFSZ"); empty when the camera is not connected.
  virtual std::string GetIfszText() = 0;
  virtual void* GetCameraController() = 0;
  virtual int GetCameraNumber() = 0;

  virtual bool IsRecordingMemoryEmpty() = 0;
  virtual std::vector<std::string> GetRecMethodList() = 0;
  virtual std::vector<std::string> GetDresList() = 0;
  // 1 for the single-block record methods, else the camera's block count.
  virtual int GetRecBlockCount() = 0;
  virtual long GetBlockListCount() = 0;
  // The camera's text of a parameter; false (text unchanged) when it cannot be read.
  virtual bool ReadParam(int id, std::string& text) = 0;
  // The text of a parameter after an inquiry with an argument (the LUT chunks).
  virtual bool InquireParam(int id, const std::string& argument, std::string& text) = 0;
  // Sends the text unless the camera holds it already: 0 on failure.
  virtual int WriteParam(int id, const std::string& text) = 0;
  // Sends the text as it is (commands such as the restart): 0 on failure.
  virtual int SendParam(int id, const std::string& text) = 0;
  virtual bool ReadEthConfig(EthConfig& config) = 0;
  // 0 on failure.
  virtual int WriteEthConfig(const EthConfig& config) = 0;
};

}  // namespace pelmora
