#pragma once
// A QV camera document for the frame dialogs' tests: it keeps a camera's frame state (rate and
// size texts, custom frame and its switch, shutter, variable-rate switch and pair, trigger
// value), answers its frame table, choice lists, steps and units, and records every setter as
// "Name=text" in `sets`. A setter named in `refuse` answers 0 and changes nothing.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace framedlg_test {

class FrameTestDoc : public pelmora::testing::FakeCamDoc {
 public:
  explicit FrameTestDoc(const std::string& cid = "100", const std::string& type = "qv5") {
    m_tableEntry.cid = cid;
    m_tableEntry.devType = type;
    m_strState = "VIEW";
    SetConnected(true);
  }

  // Camera kind and switches.
  bool qv = true, wk = false, qv5 = false, wFrame = false, trigSync = false, hasTrec = false, hasWFrame = false;
  // Frame state.
  std::string rate = "1000", size = "512x512";
  int32_t customRate = 500, customWidth = 256, customHeight = 256;
  bool customOn = false;
  std::string shutter = "1/1000";
  std::string trecSwitch = "OFF", trecRate = "4 100";
  int32_t triggerValue = 0, recFrames = 1000, trigEx = 0;
  // The whole memory and the segments it is divided into (one recording fills one segment).
  int32_t memory = 1024, segments = 1;
  std::string depth = "8bit";
  std::string table;
  std::vector<std::string> rateChoices, sizeChoices;
  int stepW = 16, stepH = 4, unitW = 16, unitH = 4;
  int rotation = 0;
  std::set<std::string> refuse;
  std::vector<std::string> sets;

  bool Refused(const std::string& name, const std::string& text) {
    sets.push_back(name + "=" + text);
    return refuse.count(name) != 0;
  }

  bool IsQvModel() override { return qv; }
  bool IsWkModel() override { return wk; }
  bool IsQv5Model() override { return qv5; }
  bool IsWFrameOn() override { return wFrame; }
  bool IsTrigSyncOn() override { return trigSync; }
  bool HasTrecSwitch() override { return hasTrec; }
  bool HasWFrame() override { return hasWFrame; }
  std::string GetFrameSizeListText() override { return table; }
  void GetFrameSizeStep(int& h, int& v) override { h = stepW; v = stepH; }
  void GetFrameSizeMultiple(int& w, int& h) override { w = unitW; h = unitH; }
  std::string GetRecRateText() override { return customOn ? std::to_string(customRate) + "*" : rate; }
  std::string GetFrameSizeText() override {
    return customOn ? std::to_string(customWidth) + "x" + std::to_string(customHeight) + "*" : size;
  }
  int GetRecRateChoices(std::vector<std::string>& list) override {
    list = rateChoices;
    return static_cast<int>(list.size());
  }
  int GetFrameSizeChoices(std::vector<std::string>& list) override {
    list = sizeChoices;
    return static_cast<int>(list.size());
  }
  // The table flag of every size list asked for, in order.
  std::vector<int> sizeTableFlags;
  int GetFrameSizeChoicesOfTable(std::vector<std::string>& list, int tableFlag) override {
    sizeTableFlags.push_back(tableFlag);
    return GetFrameSizeChoices(list);
  }
  int SetRecordRateText(const std::string& text) override {
    if (Refused("Rate", text)) return 0;
    SetRateText(text);
    return 1;
  }
  int SetFrameSizeText(const std::string& text) override {
    if (Refused("Size", text)) return 0;
    SetSizeText(text);
    return 1;
  }
  int SetRecFrameRateAndSize(const std::string& r, const std::string& s) override {
    if (Refused("RateSize", r + " " + s)) return 0;
    SetPlain(r, s);
    return 1;
  }
  bool GetCustomFrameSize(int32_t& r, int32_t& w, int32_t& h) override {
    r = customRate;
    w = customWidth;
    h = customHeight;
    return true;
  }
  int SetCustomFrameSize(int32_t r, int32_t w, int32_t h) override {
    if (Refused("Custom", std::to_string(r) + " " + std::to_string(w) + "x" + std::to_string(h))) return 0;
    customRate = r;
    customWidth = w;
    customHeight = h;
    return 1;
  }
  bool IsCustomFrameSizeMode() override { return customOn; }
  int SetCustomFrameSizeMode(bool on) override {
    if (Refused("CustomMode", on ? "ON" : "OFF")) return 0;
    customOn = on;
    return 1;
  }
  std::string GetRecShutterText() override { return shutter; }
  int SetShutterText(const std::string& text) override {
    if (Refused("Shutter", text)) return 0;
    shutter = text;
    return 1;
  }
  std::string GetTrecSwText() override { return hasTrec ? trecSwitch : "---"; }
  int SetTrecSwitch(const std::string& text) override {
    if (Refused("TrecSwitch", text)) return 0;
    trecSwitch = text;
    return 1;
  }
  std::string GetTrecRateText() override { return hasTrec ? trecRate : "---"; }
  int SetTrecRate(const std::string& text) override {
    if (!hasTrec || Refused("TrecRate", text)) return 0;
    trecRate = text;
    return 1;
  }
  int GetTrecRatePair(std::string& ratio, std::string& frames) override {
    char a[32] = {}, b[32] = {};
    if (std::sscanf(trecRate.c_str(), "%31s %31s", a, b) != 2) return 0;
    ratio = a;
    frames = b;
    return 1;
  }
  int32_t GetTriggerValue() override { return triggerValue; }
  int SetTriggerValue(int32_t value) override {
    triggerValue = value;
    return 1;
  }
  int32_t GetTrigValueEx(bool) override { return trigEx; }
  int32_t GetRecFrameCount() override { return recFrames; }
  int32_t GetMemoryTotal() override { return memory; }
  int32_t GetMemorySize() override { return memory / segments; }
  std::string GetDepthText() override { return depth; }
  int GetRotation() override { return rotation; }
  int ResetRecordSettings() override { return Refused("Reset", "") ? 0 : 1; }

 private:
  void SetRateText(const std::string& r) {
    customOn = r.find('*') != std::string::npos;
    if (customOn) customRate = std::atoi(r.c_str());
    else rate = r;
  }
  void SetSizeText(const std::string& t) {
    customOn = t.find('*') != std::string::npos;
    if (customOn) std::sscanf(t.c_str(), "%dx%d", &customWidth, &customHeight);
    else size = t;
  }
  void SetPlain(const std::string& r, const std::string& s) {
    SetRateText(r);
    SetSizeText(s);
  }
};

}  // namespace framedlg_test
