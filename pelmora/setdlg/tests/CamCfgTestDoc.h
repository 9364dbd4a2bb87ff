#pragma once
// A DE-5 camera document for the head configuration and black-balance tests: the head texts
// (G_CAMINFO, L_POINFO, G_CAMCFGEX, G_CAMCFGMODE) and the black-balance state as a test sets
// them, and the black-balance starts it receives.

#include <functional>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace camcfg_test {

class CamCfgTestDoc : public pelmora::testing::FakeCamDoc {
 public:
  // A QV camera with heads (head kind 3, B1S4 table entry) at `port` of the camera `cid`.
  CamCfgTestDoc(const std::string& nickname, const std::string& cid, int port = 1) {
    m_nDocType = 1;
    m_tableEntry.name = nickname;
    m_tableEntry.devType = "qv51";
    m_tableEntry.cid = cid;
    m_tableEntry.camNo = port;
    m_tableEntry.camNoText = std::to_string(port);
    m_tableEntry.SetHeadKind(3);
    SetTitle(nickname);
    SetConnected(true);
    SetMemoryEmpty(true);
  }

  std::string camInfo, poInfo, cfgEx, cfgMode = "MANUAL";
  std::string bbState = "VALID", playBb = "ON";
  int startAnswer = 1;
  int starts = 0;
  // Runs inside the start, as a camera reporting its end while the start still waits on it.
  std::function<void()> duringStart;
  int inquiries = 0;  // texts asked again from the camera

  std::string GetCamInfoText(bool inquire) override { return Asked(inquire, camInfo); }
  std::string GetPoInfoText(bool inquire) override { return Asked(inquire, poInfo); }
  std::string GetCamConfigExText(bool inquire) override { return Asked(inquire, cfgEx); }
  std::string GetCamConfigModeText(bool inquire) override { return Asked(inquire, cfgMode); }
  std::string GetBlackBalanceStateText() override { return bbState; }
  std::string GetPlayBlackBalanceText() override { return playBb; }
  // What the control bar applied: the heads connecting now taken over, or a new configuration.
  int applied = 0;
  std::vector<std::string> configs;
  int ApplyCameraConfig() override { return ++applied, 1; }
  int SetCameraConfigEx(const std::string& text) override {
    configs.push_back(text);
    return 1;
  }
  int StartBlackBalance(const std::string&) override {
    ++starts;
    if (startAnswer != 0) bbState = "BUSY";
    if (duringStart) duringStart();
    return startAnswer;
  }

 private:
  std::string Asked(bool inquire, const std::string& text) {
    if (inquire) ++inquiries;
    return text;
  }
};

// "port type id value," records of an L_POINFO text.
inline std::string PoRecord(int port, const std::string& type, int id) {
  return std::to_string(port) + " " + type + " " + std::to_string(id) + " 0,";
}
// "number port type id value," records of a G_CAMINFO or G_CAMCFGEX text.
inline std::string CfgRecord(int number, int port, const std::string& type, int id, int value = 0) {
  return std::to_string(number) + " " + std::to_string(port) + " " + type + " " + std::to_string(id) + " " +
         std::to_string(value) + ",";
}

}  // namespace camcfg_test
