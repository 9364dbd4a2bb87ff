#pragma once
// A camera document for the checks across cameras: the setting texts they read are answered
// from a table by name (absent: "---"), the setters they use are recorded as "Name=value".

#include <map>
#include <string>
#include <vector>

#include "pelmora/cambar/tests/CamBarFakes.h"

namespace cambar_test {

class CrossCameraDoc : public FakeBarDoc {
 public:
  CrossCameraDoc(int typeCode, uint16_t node, const std::string& devType, const std::string& name)
      : FakeBarDoc(typeCode, node, devType) {
    m_tableEntry.name = name;
    m_strState = "READY";
  }

  std::string Text(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::string("---") : it->second;
  }
  int Record(const std::string& name, const std::string& value) {
    sets.push_back(name + "=" + value);
    return setAnswer;
  }

  std::string GetDeviceTypeText() override { return m_tableEntry.devType; }
  std::string GetCidText() override { return Text("Cid"); }
  std::string GetEstModeText() override { return Text("EstMode"); }
  std::string GetRecExposureModeText() override { return Text("ExpMode"); }
  std::string GetRecMethodText() override { return Text("RecMethod"); }
  std::string GetMultiBlockCountText() override { return Text("Blocks"); }
  std::string GetAutoViewText() override { return Text("AutoView"); }
  std::string GetWFrameText() override { return Text("WFrame"); }
  std::string GetWFrameSelText() override { return Text("WFrameSel"); }
  std::string GetRecTriggerSelectText() override { return Text("Trigger"); }
  std::string GetRecMessageText() override { return Text("Comment"); }
  std::string GetDepthText() override { return Text("Depth"); }
  std::string GetSyncModeText() override { return Text("SyncMode"); }
  std::string GetIrigSyncText() override { return Text("IrigSync"); }
  std::string GetRecShutterText() override { return Text("Shutter"); }
  int GetSegmentCount() override { return segments; }
  int32_t GetTriggerValue() override { return triggerValue; }
  std::string GetParamText(int id) override {
    const auto it = paramTexts.find(id);
    return it == paramTexts.end() ? FakeBarDoc::GetParamText(id) : it->second;
  }
  int32_t GetParamLong(int id) override { return id == 2512 ? frameSizeField : 0; }
  bool HasTrigSync() override { return trigSync; }
  bool IsCustomFrameSizeMode() override { return customFrame[0] != 0; }
  bool GetCustomFrameSize(int32_t& rate, int32_t& width, int32_t& height) override {
    rate = customFrame[0], width = customFrame[1], height = customFrame[2];
    return true;
  }
  int SetWFrame(const std::string& t) override { return Record("WFrame", t); }
  int SetWFrameSel(const std::string& t) override { return Record("WFrameSel", t); }
  int SetTriggerValue(int32_t v) override { return Record("TriggerValue", std::to_string(v)); }
  int SetSegmentCount(int n) override { return Record("Segments", std::to_string(n)); }
  int SetRecMethod(const std::string& t) override { return Record("RecMethod", t); }
  int SetTriggerPosText(const std::string& t) override { return Record("Trigger", t); }
  int SetAutoViewText(const std::string& t) override { return Record("AutoView", t); }
  int SetCompatibilityModeText(const std::string& t) override { return Record("Compat", t); }
  std::string GetCompatibilityModeText() override { return values.count("Compat") ? values["Compat"] : ""; }

  std::map<std::string, std::string> values;
  std::map<int, std::string> paramTexts;
  std::vector<std::string> sets;
  int setAnswer = 1;
  int segments = 1;
  int32_t triggerValue = 0;
  int32_t frameSizeField = 0;
  bool trigSync = false;
  int32_t customFrame[3] = {0, 0, 0};
};

}  // namespace cambar_test
