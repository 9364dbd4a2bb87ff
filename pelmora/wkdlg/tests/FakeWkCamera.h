#pragma once
// A WK camera document for the new-function dialog's tests: parameter texts by id, the ids
// that cannot be read or are refused, every text the camera was sent (in order), the LUT
// chunks it answers and its network configuration.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pelmora/wkdlg/WkCameraDocument.h"

namespace pelmora::wktest {

class FakeWkCamera : public WkCameraDocument {
 public:
  std::string GetIfszText() override { return connected ? "0 500 1024 1024 0 0 1 1,1 1000 512 512 0 0 1 1" : ""; }
  void* GetCameraController() override { return this; }
  int GetCameraNumber() override { return 3; }
  bool IsRecordingMemoryEmpty() override { return memoryEmpty; }
  std::vector<std::string> GetRecMethodList() override { return {"NORMAL", "BURST(L)", "MULTI(A)", "MULTIS(L)"}; }
  std::vector<std::string> GetDresList() override { return {"OFF", "ON"}; }
  int GetRecBlockCount() override { return blockCount; }
  long GetBlockListCount() override { return 5; }
  bool ReadParam(int id, std::string& text) override {
    if (!connected || unreadable.count(id)) return false;
    text = params[id];
    return true;
  }
  bool InquireParam(int id, const std::string& argument, std::string& text) override {
    inquiries.push_back(argument);
    if (!connected || unreadable.count(id)) return false;
    const int start = std::stoi(argument);
    text = argument + ",";
    const int entries = start == shortLutChunk ? 127 : 128;
    for (int i = 0; i < entries; ++i) text += std::to_string((start + i) * 2) + " ";
    return true;
  }
  int WriteParam(int id, const std::string& text) override {
    if (!connected) return 0;
    if (params[id] == text) return 1;
    return SendParam(id, text);
  }
  int SendParam(int id, const std::string& text) override {
    if (!connected || refused.count(id)) return 0;
    sent.emplace_back(id, text);
    params[id] = text;
    return 1;
  }
  bool ReadEthConfig(EthConfig& config) override {
    if (!connected || ethFails) return false;
    config = eth;
    return true;
  }
  int WriteEthConfig(const EthConfig& config) override {
    if (!connected || ethFails) return 0;
    sent.emplace_back(1048, config.texts[1] + "/" + config.texts[2] + " " + config.texts[3]);
    eth = config;
    return 1;
  }

  // A camera at its usual values.
  FakeWkCamera() {
    params = {{2500, "2"},           {2038, "MULTI(A)"},
              {2034, "4"},
              {2082, "4,2,1 2 3 7 8 9 "},
              {2083, "0,1,5 6 7 "},  {2084, "ON"},
              {2085, "500,ON,2,0 0 1024 256 0 512 1024 256 "},
              {2063, "ON MID"},      {2086, "DIST 5 -3"},
              {2094, "START"},       {2053, "ON"},
              {2087, "2 1 100 2 200"},
              {2092, "VALID"},       {2088, "OFF"},
              {2064, "LINEAR"},      {2090, "2.5"},
              {2091, "ON"},          {3500, "1"},
              {3038, "NORMAL"},      {3084, "OFF"},
              {3085, "1000,OFF,1,0 0 1024 1024 "},
              {3063, "HW HIGH"},     {3086, "ABS 1 2"},
              {3094, "FOLLOW"},      {3053, "MORE"},
              {3087, "1 3 30"},      {3092, "NONE"},
              {3088, "ON"},          {3064, "TABLE"},
              {3090, "1.0"},         {3091, "OFF"},
              {3082, "0,2,1 2 3 4 5 6 "},
              {1110, "3,100 100 100"}, {1069, "3"},
              {1111, "1920 1080 32 60"},
              {1616, "2/0 1920 1080 32 60/1 1280 720 32 60"},
              {1536, ""}};
    eth.texts = {"00:11:22:33:44:55", "192.168.0.10", "255.255.255.0", "192.168.0.1"};
  }

  std::map<int, std::string> params;
  std::set<int> unreadable;
  std::set<int> refused;
  std::vector<std::pair<int, std::string>> sent;
  std::vector<std::string> inquiries;
  EthConfig eth;
  bool connected = true;
  bool memoryEmpty = false;
  bool ethFails = false;
  int blockCount = 4;
  int shortLutChunk = -1;  // the start of a LUT chunk answered with one entry too few
};

}  // namespace pelmora::wktest
