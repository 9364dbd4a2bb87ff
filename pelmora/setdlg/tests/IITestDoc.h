#pragma once
// A JD camera with an image intensifier for the I.I. window tests: the document operations of
// the intensifier keep their values here, record every write and can refuse them.

#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/shell/StringTable.h"

namespace setdlg_test {

class IITestDoc : public pelmora::testing::FakeCamDoc {
 public:
  IITestDoc() {
    m_nDocType = 6;
    m_strState = "READY";
    SetConnected(true);
    SetActiveInFrame(true);
  }

  // Camera values.
  int32_t gate = 1000;       // ns; -1 custom
  int32_t customGate = 1500;  // ns
  int16_t gain = 50;         // -1 custom
  int16_t customGain = 35;
  bool multi = false;
  std::string multiText = "4 1000";
  int warningLevel = 100, protectLevel = 200, timeProtect = 30;
  bool overLight = true, autoShutdown = false;
  std::string playGate = "100ns", playGain = "80", playMode = "MULTI", playMulti = "2 600";
  int32_t playCustomGate = 0;
  int16_t playCustomGain = 0;
  bool hasII = true;
  bool refuse = false;
  std::vector<std::string> writes;

  static std::string GateText(int32_t ns) {
    if (ns == -1) return "CUSTOM";
    if (ns >= 1000000) return pelmora::FormatText("%dms", ns / 1000000);
    if (ns < 1000) return pelmora::FormatText("%dns", ns);
    return pelmora::FormatText("%dus", ns / 1000);
  }

  bool IsRecSettingAvailable() override { return hasII; }
  int GetTimeChoices(std::vector<std::string>& list) override {
    for (const char* t : {"1ms", "100us", "10us", "1us", "100ns", "20ns"}) list.emplace_back(t);
    const std::string unit = GetTimeUnitText();
    list.push_back(unit == "us" ? pelmora::FormatText("%gus", customGate / 1000.0)
                                : unit == "ms" ? pelmora::FormatText("%gms", customGate / 1000000.0)
                                               : pelmora::FormatText("%dns", customGate));
    list.emplace_back("CUSTOM");
    return hasII ? 1 : 0;
  }
  int GetPercentChoices(std::vector<std::string>& list) override {
    for (int v = 100; v >= 0; v -= 10) list.push_back(std::to_string(v));
    list.push_back(std::to_string(customGain));
    list.emplace_back("CUSTOM");
    return hasII ? 1 : 0;
  }
  int GetSingleMultiChoices(std::vector<std::string>& list) override {
    list = {"SINGLE", "MULTI"};
    return 1;
  }
  std::string GetRecTimeValueText() override { return hasII ? GateText(gate) : "---"; }
  std::string GetPlayTimeValueText() override { return playGate; }
  std::string GetRecAutoExpText() override { return hasII ? (gain == -1 ? "CUSTOM" : std::to_string(gain)) : "---"; }
  std::string GetPlayAutoExpText() override { return playGain; }
  std::string GetRecSingleMultiText() override { return hasII ? (multi ? "MULTI" : "SINGLE") : "---"; }
  std::string GetPlaySingleMultiText() override { return playMode; }
  std::string GetRecDepthText() override { return hasII ? multiText : "--- ---"; }
  std::string GetPlayDepthRawText() override { return playMulti; }
  int32_t GetRecLongValue() override { return customGate; }
  int32_t GetPlayLongValue() override { return playCustomGate; }
  int16_t GetRecDres() override { return customGain; }
  int16_t GetPlayDres() override { return playCustomGain; }
  std::string GetRecExpPhaseText() override { return std::to_string(warningLevel); }
  std::string GetRecIrigCtrlBitText() override { return std::to_string(protectLevel); }
  std::string GetRecPhotoAreaText() override { return std::to_string(timeProtect); }
  int GetRecTimeStampEnable() override { return overLight ? 1 : 0; }
  int GetRecRgbMatrixEnable() override { return autoShutdown ? 1 : 0; }

  int SetRecListText(const std::string& text) override {
    if (!Write("gate " + text)) return 0;
    if (text == "CUSTOM") gate = -1;
    return 1;
  }
  int SetRecLongValue(int32_t value) override {
    if (!Write("customGate " + std::to_string(value))) return 0;
    customGate = value;
    return 1;
  }
  int SetRecShortValueText(const std::string& text) override {
    if (!Write("gain " + text)) return 0;
    gain = text == "CUSTOM" ? -1 : static_cast<int16_t>(std::stoi(text));
    return 1;
  }
  int SetRecDres(int16_t value) override {
    if (!Write("customGain " + std::to_string(value))) return 0;
    customGain = value;
    return 1;
  }
  int SetRecSingleMulti(const std::string& text) override {
    if (!Write("mode " + text)) return 0;
    multi = text == "MULTI";
    return 1;
  }
  int SetRecDepthText(const std::string& text) override {
    if (!Write("multi " + text)) return 0;
    multiText = text;
    return 1;
  }
  int SetRecExpPhase(const std::string& text) override {
    if (!Write("warning " + text)) return 0;
    warningLevel = std::stoi(text);
    return 1;
  }
  int SetRecIrigCtrlBit(const std::string& text) override {
    if (!Write("protect " + text)) return 0;
    protectLevel = std::stoi(text);
    return 1;
  }
  int SetRecPhotoArea(int32_t value) override {
    if (!Write("time " + std::to_string(value))) return 0;
    timeProtect = value;
    return 1;
  }
  int SetRecTimeStampEnable(bool on) override {
    if (!Write(std::string("overLight ") + (on ? "1" : "0"))) return 0;
    overLight = on;
    return 1;
  }
  int SetRecRgbMatrixEnable(bool on) override {
    if (!Write(std::string("autoShutdown ") + (on ? "1" : "0"))) return 0;
    autoShutdown = on;
    return 1;
  }

 private:
  bool Write(const std::string& what) {
    writes.push_back(what);
    return !refuse;
  }
};

}  // namespace setdlg_test
