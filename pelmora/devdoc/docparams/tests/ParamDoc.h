#pragma once
// A camera document for the frame-setting tests: it answers a table of parameter texts (keyed
// by the operation that reads them), takes sets into the same table so that the next read sees
// them, records every set it receives, and refuses the sets named in `refuse`.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace pelmora::testing {

class ParamDoc : public FakeCamDoc {
 public:
  ParamDoc(const std::string& name, const std::string& devType, const std::string& cid) {
    CTormavexJdTblCmpst entry;
    entry.name = name;
    entry.devType = devType;
    entry.cid = cid;
    SetCameraEntry(entry);
    SetConnected(true);
  }

  std::map<std::string, std::string> values;
  std::vector<std::string> sets;
  std::set<std::string> refuse;

  std::string Value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string("---") : it->second;
  }
  // A standard frame, with the custom registers, shutter and trigger-reset table.
  void SetFrame(const std::string& rate, const std::string& size) {
    values["rate"] = rate;
    values["size"] = size;
  }
  void SetRegisters(int32_t rate, int32_t width, int32_t height) {
    values["custom"] = std::to_string(rate) + " " + std::to_string(width) + " " + std::to_string(height);
  }

  // ---- reads ----
  std::string GetRecRateText() override {
    if (Custom()) return std::to_string(Registers()[0]) + "*";
    return Value("rate");
  }
  std::string GetFrameSizeText() override {
    if (Custom()) {
      auto r = Registers();
      return std::to_string(r[1]) + "x" + std::to_string(r[2]) + "*";
    }
    return Value("size");
  }
  std::string GetRecShutterText() override { return Value("shutter"); }
  bool IsCustomFrameSizeMode() override { return Custom(); }
  bool GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) override {
    auto r = Registers();
    rate = r[0];
    width = r[1];
    height = r[2];
    return true;
  }
  std::string GetFrameSizeListText() override { return values["table"]; }
  std::string GetDepthText() override { return Value("depth"); }
  std::string GetTrecRateText() override { return Value("trecrate"); }
  std::string GetTrecSwText() override { return Value("trecsw"); }
  int32_t GetTriggerValue() override { return std::atoi(Value("trigger").c_str()); }
  std::string GetWFrameText() override { return Value("wframe"); }
  std::string GetTrigSyncText() override { return Value("trigsync"); }
  bool HasWFrame() override { return Value("wframe") == "ON" || Value("wframe") == "OFF"; }
  bool IsWFrameOn() override { return Value("wframe") == "ON"; }
  bool HasTrigSync() override { return Value("trigsync") == "ON" || Value("trigsync") == "OFF"; }
  std::string GetEstModeText() override { return Value("estmode"); }
  std::string GetRecMethodText() override { return Value("recmethod"); }
  std::string GetEstSyncText() override { return Value("estsync"); }
  std::string GetRecExposureModeText() override { return Value("expmode"); }
  std::string GetSyncModeText() override { return Value("syncmode"); }
  std::string GetIrigSyncText() override { return Value("irig"); }
  std::string GetRecAutoExposureText() override { return Value("autoexp"); }
  std::string GetImageTriggerText() override { return Value("imagetrig"); }
  std::string GetDynamicRangeText() override { return Value("dres"); }
  std::string GetExposurePhaseText() override { return Value("expphase"); }
  std::string GetTimeStampEnableText() override { return Value("timestamp"); }
  std::string GetDeviceTypeText() override { return m_tableEntry.devType; }
  std::string GetModelCodeText() override { return Value("type"); }

  // ---- sets ----
  int SetCustomFrameSize(int32_t rate, int32_t width, int32_t height) override {
    if (!Take("SetCustomFrameSize " + std::to_string(rate) + " " + std::to_string(width) + "x" +
              std::to_string(height), "SetCustomFrameSize")) {
      return 0;
    }
    SetRegisters(rate, width, height);
    return 1;
  }
  int SetCustomFrameSizeMode(bool on) override {
    if (!Take(std::string("SetCustomFrameSizeMode ") + (on ? "1" : "0"), "SetCustomFrameSizeMode")) return 0;
    values["mode"] = on ? "TRUE" : "FALSE";
    return 1;
  }
  int SetRecFrameRateAndSize(const std::string& rate, const std::string& size) override {
    if (!Take("SetRecFrameRateAndSize " + rate + " " + size, "SetRecFrameRateAndSize")) return 0;
    values["mode"] = "FALSE";
    SetFrame(rate, size);
    return 1;
  }
  int SetShutterText(const std::string& text) override {
    if (text == Value("shutter")) return 1;
    if (!Take("SetShutterText " + text, "SetShutterText")) return 0;
    values["shutter"] = text;
    return 1;
  }
  int SetTrecRate(const std::string& text) override {
    if (text == Value("trecrate")) return 1;
    if (!Take("SetTrecRate " + text, "SetTrecRate")) return 0;
    values["trecrate"] = text;
    return 1;
  }
  int SetTrecSwitch(const std::string& text) override {
    if (text == Value("trecsw")) return 1;
    if (!Take("SetTrecSwitch " + text, "SetTrecSwitch")) return 0;
    values["trecsw"] = text;
    return 1;
  }
  int SetTriggerValue(int32_t value) override {
    if (std::to_string(value) == Value("trigger")) return 1;
    if (!Take("SetTriggerValue " + std::to_string(value), "SetTriggerValue")) return 0;
    values["trigger"] = std::to_string(value);
    return 1;
  }

 private:
  bool Custom() const { return Value("mode") == "TRUE"; }
  std::vector<int32_t> Registers() const {
    int r = 0, w = 0, h = 0;
    std::sscanf(Value("custom").c_str(), "%d %d %d", &r, &w, &h);
    return {r, w, h};
  }
  bool Take(const std::string& call, const std::string& name) {
    sets.push_back(call);
    return refuse.count(name) == 0;
  }
};

}  // namespace pelmora::testing
