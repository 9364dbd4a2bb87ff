#pragma once
// A camera document for the signal dialogs' tests: it keeps a camera's signal settings (the
// discrete I/O polarities, EPO, trigger interface and filter, EST mode, polarities, filter and
// view sync, the VOKA Eye trigger input and delay) and records every setter as "Name=text" in
// `sets`. A setter takes the text as the camera would and answers 1; a setter named in
// `refuse` answers 0 and changes nothing.

#include <set>
#include <string>
#include <vector>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace ioparam_test {

class IoTestDoc : public pelmora::testing::FakeCamDoc {
 public:
  explicit IoTestDoc(const std::string& type = "qv5", const std::string& state = "READY", uint16_t node = 1) {
    m_tableEntry.devType = type;
    m_strState = state;
    m_nNode = node;
    SetConnected(true);
  }

  std::string dio1 = "POSI", dio2 = "POSI", dio3 = "POSI";
  std::string epo = "Posi";
  std::string trigSelect = "TRIG1", trig1 = "POSI", trig2 = "NEGA", trigFilter = "200";
  std::string estMode = "OFF", est1 = "POSI", est2 = "POSI", estFilter = "0", estView = "INT";
  std::string lastEst = "EST1", syncCaption = "Internal Sync";
  std::vector<std::string> syncChoices{"Internal Sync", "EST Sync"};
  std::string vokaTrigger = "POSI", vokaDelay = "0.0";
  std::set<std::string> refuse;
  std::vector<std::string> sets;

  int Record(const std::string& name, const std::string& text) {
    sets.push_back(name + "=" + text);
    return refuse.count(name) ? 0 : 1;
  }
  std::vector<std::string> SetsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& s : sets)
      if (s.compare(0, name.size() + 1, name + "=") == 0) out.push_back(s.substr(name.size() + 1));
    return out;
  }

  std::string GetDio1Text() override { return dio1; }
  std::string GetDio2Text() override { return dio2; }
  std::string GetDio3Text() override { return dio3; }
  int SetDioText(const std::string& text) override { return Record("Dio", text); }
  std::string GetExposurePolarityCaption() override { return epo; }
  int SetExposurePolarityCaption(const std::string& text) override { return Record("Epo", text); }

  std::string GetTrigIfTypeText() override { return trigSelect; }
  std::string GetTrigIfPolarity1Text() override { return IsVoka() ? vokaTrigger : trig1; }
  std::string GetTrigIfPolarity2Text() override { return trig2; }
  std::string GetTrigIfExTypeText() override { return trigSelect; }
  std::string GetTrigIfExPolarity1Text() override { return trig1; }
  std::string GetTrigIfExPolarity2Text() override { return trig2; }
  int SetTrigIf(const pelmora::CTrigIFParam& v) override {
    return Record("TrigIf", v.input + " " + v.polarity1 + " " + v.polarity2);
  }
  int SetTrigIfEx(const pelmora::CTrigIFParam& v) override {
    return Record("TrigIfEx", v.input + " " + v.polarity1 + " " + v.polarity2);
  }
  std::string GetTrigFilterText() override { return trigFilter; }
  int SetTrigFilter(const std::string& text) override { return Record("TrigFilter", text); }
  int SetTrigIfPolarity1(const std::string& text) override { return Record("VokaTrig1", text); }
  std::string GetVokaSettingText() override { return vokaDelay; }
  int SetVokaSettingText(const std::string& text) override { return Record("VokaDelay", text); }

  int GetEstSyncCaptionChoices(std::vector<std::string>& list) override {
    list.insert(list.end(), syncChoices.begin(), syncChoices.end());
    return 1;
  }
  std::string GetRecSyncCaption() override { return syncCaption; }
  std::string GetEstKindText() override { return estMode == "EST1" || estMode == "EST2" ? estMode : "---"; }
  std::string GetLastEstModeText() override { return lastEst; }
  void RememberEstMode(const std::string& text) override { Record("EstSelect", text); }
  std::string GetEstModeText() override { return estMode; }
  std::string GetEstPolarity1Text() override { return est1; }
  std::string GetEstPolarity2Text() override { return est2; }
  std::string GetEstFilterText() override { return estFilter; }
  int SetEstFilter(const std::string& text) override { return Record("EstFilter", text); }
  int SetEstParamText(const std::string& text) override { return Record("EstParam", text); }
  int SetEstModeText(const std::string& text) override { return Record("EstMode", text); }
  int SetEstSync(const std::string& text) override { return Record("SyncSource", text); }
  std::string GetEstViewText() override { return estView; }
  int SetEstView(const std::string& text) override { return Record("EstView", text); }

  bool IsVoka() const { return m_tableEntry.devType.find("voka") != std::string::npos; }
};

}  // namespace ioparam_test
