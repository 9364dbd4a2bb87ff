#pragma once
// A DA-8 camera document for the picker tests: the frame-setting test document (a table of
// parameter texts that takes its own sets and logs them) with the picker columns' lists and
// the time, sync, straddling, depth, AE, image-trigger, exposure-timing and low-light setters.

#include <map>
#include <string>
#include <vector>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/docparams/tests/ParamDoc.h"
#include "pelmora/setdlg/RadioBtnDlg.h"

namespace pelmora::testing {

class CheckedPickerTestDoc : public ParamDoc {
 public:
  explicit CheckedPickerTestDoc(const std::string& name, const std::string& devType = "qv8",
                                const std::string& cid = "1")
      : ParamDoc(name, devType, cid) {
    values = {{"rate", "2000"},     {"size", "512x512"},   {"custom", "500 1024 1024"},
              {"shutter", "1000"},  {"trecrate", "2 10"},  {"trecsw", "OFF"},
              {"trigger", "5"},     {"wframe", "OFF"},     {"trigsync", "OFF"},
              {"estmode", "OFF"},   {"recmethod", "STANDARD"}, {"estsync", "LINE"},
              {"expmode", "STANDARD"}, {"syncmode", "INT"}, {"irig", "OFF"},
              {"autoexp", "OFF FULL NORMAL"}, {"imagetrig", "OFF MID"}, {"dres", "OFF"},
              {"expphase", "0"},    {"timestamp", "OFF"},  {"depth", "10bit"},
              {"type", "DA-8"},     {"mode", "FALSE"},     {"time", "Internal Sync Time"},
              {"sync", "Internal Sync"}, {"lowlight", "OFF"}};
  }

  std::map<int, std::vector<std::string>> lists;

  int GetItemList(int item, std::vector<std::string>& list) override {
    auto it = lists.find(item);
    if (it == lists.end()) return ParamDoc::GetItemList(item, list);
    list = it->second;
    return 1;
  }

  std::string GetTimeSourceCaption() override { return Value("time"); }
  int SetTimeSourceCaption(const std::string& text) override { return Store("SetTimeSourceCaption", "time", text); }
  std::string GetRecSyncCaption() override { return Value("sync"); }
  int SetEstSyncCaption(const std::string& text) override { return Store("SetEstSyncCaption", "sync", text); }
  int SetEstSync(const std::string& text) override { return Store("SetEstSync", "estsync", text); }
  int SetWFrame(const std::string& text) override { return Store("SetWFrame", "wframe", text); }
  int SetDepth(const std::string& text) override { return Store("SetDepth", "depth", text); }
  int SetAutoExposureText(const CAESettingParam& setting) override {
    return Store("SetAutoExposureText", "autoexp", setting.Format());
  }
  int SetImageTrigger(const std::string& text) override { return Store("SetImageTrigger", "imagetrig", text); }
  std::string GetRecExposureModeCaption() override { return Value("expmode"); }
  int SetExposureModeCaption(const std::string& text) override { return Store("SetExposureModeCaption", "expmode", text); }
  std::string GetLowLightRateText() override { return Value("lowlight"); }
  int SetLowLightText(const std::string& text) override { return Store("SetLowLightText", "lowlight", text); }

 private:
  int Store(const std::string& name, const std::string& key, const std::string& text) {
    sets.push_back(name + " " + text);
    if (refuse.count(name) != 0) return 0;
    values[key] = text;
    return 1;
  }
};

// A grid for the pickers: online, counting what the picker asks of it.
struct CheckedPickerTestGrid {
  std::vector<CDevCtlDoc*> updated;
  int refreshes = 0;
  int notices = 0;
  PickerGridLink link;

  CheckedPickerTestGrid() {
    link.isOnline = [] { return true; };
    link.updateCamera = [this](CDevCtlDoc* doc) { updated.push_back(doc); };
    link.refreshPage = [this] { ++refreshes; };
    link.notifyParamChanged = [this](bool) { ++notices; };
  }
};

}  // namespace pelmora::testing
