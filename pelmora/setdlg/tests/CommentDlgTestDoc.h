#pragma once
// A camera document for the comment, scroll position and warning display dialogs' tests: the
// grid column texts, the scroll position and the warning mask are plain members; every write is
// recorded as "Name=value" and refused (answering 0, value kept) while `refuse` holds its name.

#include <set>
#include <string>
#include <vector>

#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"

namespace setdlg_test {

using Writes = std::vector<std::string>;

class CommentScrollTestDoc : public pelmora::testing::FakeCamDoc {
 public:
  CommentScrollTestDoc(const std::string& name, const std::string& devType) {
    m_tableEntry.name = name;
    m_tableEntry.devType = devType;
    m_strState = "READY";
  }

  std::string GetItemText(int item) override { return item == column ? comment : "---"; }
  int SetItemText(int item, const std::string& text) override { return Write("Item" + std::to_string(item), text, true); }
  int SetItemTextOffline(int item, const std::string& text) override {
    return Write("Offline" + std::to_string(item), text, true);
  }
  std::string GetVideoScrollXText() override { return x; }
  std::string GetVideoScrollYText() override { return y; }
  int SetVideoScrollX(int v) override { return Write("X", std::to_string(v), false); }
  int SetVideoScrollY(int v) override { return Write("Y", std::to_string(v), false); }
  std::string GetWarningDisplayText() override { return mask; }
  int SetWarningDisplay(int bits) override { return Write("Mask", std::to_string(bits), false); }

  int Write(const std::string& name, const std::string& value, bool isComment) {
    writes.push_back(name + "=" + value);
    if (refuse.count(name) || refuse.count("*")) return 0;
    if (isComment) comment = value;
    else if (name == "X") x = value;
    else if (name == "Y") y = value;
    else mask = value;
    return 1;
  }

  int column = 23;
  std::string comment;
  std::string x = "0", y = "0";
  std::string mask = "0";
  std::vector<std::string> writes;
  std::set<std::string> refuse;
};

// The control bar's answer about the last write of a column: a refusal text per camera.
class CommentScrollTestBar : public pelmora::IDevDocControlBar {
 public:
  CommentScrollTestBar() : previous_(pelmora::CurrentDevDocHosts().controlBar) {
    pelmora::CurrentDevDocHosts().controlBar = this;
  }
  ~CommentScrollTestBar() override { pelmora::CurrentDevDocHosts().controlBar = previous_; }
  void AppendNotice(const std::string&) override {}
  bool PopUpForNotice() override { return false; }
  void RestartSequenceAll() override {}
  void OnModeStepsChanged() override {}
  int CheckParamResult(const pelmora::CDevCtlDoc& doc, int, std::string& error) override {
    error = "Refused by " + doc.m_tableEntry.name;
    return 0;
  }
  int CanChangeItem(const pelmora::CDevCtlDoc&, int, std::string&) override { return 1; }
  int SelectDocSegment(pelmora::CDevCtlDoc&, int, bool) override { return 0; }
  std::unique_ptr<pelmora::CamListRowItem> NoteSegmentChange(const pelmora::CDevCtlDoc&) override {
    return nullptr;
  }
  bool GetDownloadPlan(const pelmora::CDevCtlDoc&, int&, std::string&) override { return false; }
  void RemoveDocument(pelmora::CDevCtlDoc&) override {}
  bool IsOneShotLoopRunning() const override { return false; }
  void SetOpenedRecDoc(pelmora::CLuvexDoc*) override {}

 private:
  pelmora::IDevDocControlBar* previous_;
};

}  // namespace setdlg_test
