#pragma once
// Documents for the camera list bar's tests: a file document with a path and type, and a
// scripted camera document whose kind, state, connection, head number and table entry a test
// sets.

#include <functional>
#include <string>
#include <vector>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/setdlg/CamCtrl.h"

namespace pelmora::setdlg_test {

class FileDocStub : public CLuvexDoc {
 public:
  FileDocStub(const std::string& path, const std::string& type, int kind = 7) : kind_(kind) {
    fullPath = path;
    typeText = type;
    const auto slash = path.find_last_of('/');
    fileTitle = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (slash != std::string::npos) directory = path.substr(0, slash + 1);
    listColors[0] = 0x00E0F0FF;
    listColors[2] = 0x00200000;
  }
  int GetDocType() const override { return kind_; }
  int GetKindValue() const override { return kind_; }
  std::string GetConnectionText() const override { return {}; }
  std::string GetDeviceText() const override { return {}; }

 private:
  int kind_;
};

class CamDocStub : public testing::FakeCamDoc {
 public:
  CamDocStub(const std::string& nickname, int kind, bool connected, const std::string& state = "READY",
             const std::string& head = "---", const std::string& cid = "0001") : head_(head) {
    m_nDocType = kind;
    m_strState = state;
    m_tableEntry.name = nickname;
    m_tableEntry.cid = cid;
    m_tableEntry.devType = "wk1";
    SetConnected(connected);
  }
  std::string GetHeadNumberLabel() override { return head_; }
  std::string GetTypeText() const override { return "WK"; }
  int GetCurrentSegment() override { return currentSegment; }
  int currentSegment = 0;

 private:
  std::string head_;
};

// Records what the bar asks of the windows around it.
struct CamListHostLog {
  std::vector<std::string> activated;
  std::vector<int> segmentsAsked;
  std::vector<int> pumped;
  bool busy = false;
  bool switchSucceeds = true;
  int listChanges = 0;
  std::function<void()> duringPump;

  CamCtrlHosts Hosts() {
    CamCtrlHosts hosts;
    hosts.mainFrameBusy = [this] { return busy; };
    hosts.activateFrame = [this](CLuvexDoc& doc) { activated.push_back(camlist::ItemName(doc)); };
    hosts.changeSegment = [this](CDevCtlDoc&, int segment) {
      segmentsAsked.push_back(segment);
      return switchSucceeds;
    };
    hosts.pumpMessages = [this](int ms) {
      pumped.push_back(ms);
      if (duringPump) duringPump();
    };
    hosts.documentListChanged = [this] { ++listChanges; };
    return hosts;
  }
};

}  // namespace pelmora::setdlg_test
