#pragma once
// Camera documents, a grid double and the control-bar double of the grid pickers' tests. The
// document answers each grid column from `values` and `lists` by column number and records
// every write as "<column>=<text>" (offline writes as "off<column>=<text>") in `sets`; a
// column in `refuse` answers 0 and keeps its value.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pelmora/camparam/LutParams.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/setdlg/RadioBtnDlg.h"

namespace picker_test {

class PickerDoc : public pelmora::testing::FakeCamDoc {
 public:
  PickerDoc() { m_strState = "READY"; }
  // A camera of a generation: its kind, device type and camera id.
  PickerDoc& Camera(int kind, const std::string& devType, const std::string& cid = "1") {
    m_nDocType = kind;
    m_tableEntry.devType = devType;
    m_tableEntry.cid = cid;
    return *this;
  }

  int GetItemList(int item, std::vector<std::string>& list) override {
    const auto it = lists.find(item);
    if (it == lists.end()) return 0;
    list.insert(list.end(), it->second.begin(), it->second.end());
    return 1;
  }
  std::string GetItemText(int item) override {
    const auto it = values.find(item);
    return it == values.end() ? std::string() : it->second;
  }
  int SetItemText(int item, const std::string& text) override { return Write(std::to_string(item), item, text); }
  int SetItemTextOffline(int item, const std::string& text) override {
    return Write("off" + std::to_string(item), item, text);
  }
  std::string GetLowLightSwitchText() override { return lowLightSwitch; }
  int SetLowLightSwitch(const std::string& text) override {
    sets.push_back("switch=" + text);
    lowLightSwitch = text;
    return 1;
  }
  std::string GetLowLightRateText() override { return GetItemText(24); }
  void GetFixedLowLightRateChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), standardRates.begin(), standardRates.end());
  }
  std::string GetTimeUnitText() override { return gateUnit; }
  int32_t GetRecLongValue() override { return customGate; }
  int16_t GetRecDres() override { return customGain; }
  std::string GetPlayDepthText() override { return playDepth; }
  pelmora::CCustomLutParam GetPlayCustomLut() override { return lut; }
  std::string GetPhotoAreaText() override { return photoArea; }
  void ShowAEAreaDialog() override { sets.push_back("showArea"); }
  void RestartLiveImage() override { sets.push_back("restartLive"); }

  std::map<int, std::vector<std::string>> lists;
  std::map<int, std::string> values;
  std::vector<std::string> sets;
  std::set<int> refuse;
  std::string lowLightSwitch = "---";
  std::vector<std::string> standardRates;
  std::string gateUnit = "ns";
  int32_t customGate = 0;
  int16_t customGain = 0;
  std::string playDepth = "---";
  pelmora::CCustomLutParam lut;
  std::string photoArea;

 private:
  int Write(const std::string& key, int item, const std::string& text) {
    sets.push_back(key + "=" + text);
    if (refuse.count(item)) return 0;
    values[item] = text;
    return 1;
  }
};

// The grid: records what the picker asks of it.
struct GridDouble {
  pelmora::PickerGridLink Link() {
    pelmora::PickerGridLink link;
    link.isOnline = [this] { return online; };
    link.updateCamera = [this](pelmora::CDevCtlDoc* doc) { updated.push_back(doc); };
    link.refreshPage = [this] { ++refreshes; };
    link.notifyParamChanged = [this](bool all) { notices.push_back(all); };
    return link;
  }
  bool online = true;
  std::vector<pelmora::CDevCtlDoc*> updated;
  int refreshes = 0;
  std::vector<bool> notices;
};

// The control bar's answer to "did the last write of this column succeed".
class ParamResultBar : public pelmora::IDevDocControlBar {
 public:
  ParamResultBar() : previous_(pelmora::CurrentDevDocHosts().controlBar) {
    pelmora::CurrentDevDocHosts().controlBar = this;
  }
  ~ParamResultBar() override { pelmora::CurrentDevDocHosts().controlBar = previous_; }
  ParamResultBar(const ParamResultBar&) = delete;
  ParamResultBar& operator=(const ParamResultBar&) = delete;

  void AppendNotice(const std::string&) override {}
  bool PopUpForNotice() override { return false; }
  void RestartSequenceAll() override {}
  void OnModeStepsChanged() override {}
  int CheckParamResult(const pelmora::CDevCtlDoc& doc, int, std::string& error) override {
    const auto it = errors.find(&doc);
    if (it == errors.end()) return 1;
    error = it->second;
    return 0;
  }
  int CanChangeItem(const pelmora::CDevCtlDoc&, int, std::string&) override { return 1; }
  int SelectDocSegment(pelmora::CDevCtlDoc&, int, bool) override { return 1; }
  std::unique_ptr<pelmora::CamListRowItem> NoteSegmentChange(const pelmora::CDevCtlDoc&) override {
    return nullptr;
  }
  bool GetDownloadPlan(const pelmora::CDevCtlDoc&, int&, std::string&) override { return false; }
  void RemoveDocument(pelmora::CDevCtlDoc&) override {}
  bool IsOneShotLoopRunning() const override { return false; }
  void SetOpenedRecDoc(pelmora::CLuvexDoc*) override {}

  std::map<const pelmora::CDevCtlDoc*, std::string> errors;

 private:
  pelmora::IDevDocControlBar* previous_;
};

// The pickers' hooks for one test; the program's (none in tests) come back afterwards.
class ScopedPickerHosts {
 public:
  ScopedPickerHosts() : saved_(pelmora::CurrentPickerHosts()) { pelmora::CurrentPickerHosts() = {}; }
  ~ScopedPickerHosts() { pelmora::CurrentPickerHosts() = saved_; }
  ScopedPickerHosts(const ScopedPickerHosts&) = delete;
  ScopedPickerHosts& operator=(const ScopedPickerHosts&) = delete;
  pelmora::PickerHosts& operator*() { return pelmora::CurrentPickerHosts(); }
  pelmora::PickerHosts* operator->() { return &pelmora::CurrentPickerHosts(); }

 private:
  pelmora::PickerHosts saved_;
};

}  // namespace picker_test
