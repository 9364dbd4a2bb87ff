#pragma once
// A camera document and child frame that also take what connecting and closing hand them: the
// connection status, the mode changes and command ends of a VOKA Eye, the camera's loss.

#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/cambar/tests/CamBarFakes.h"

namespace cambar_test {

class ConnectDoc : public FakeBarDoc, public pelmora::IBarConnectDoc {
 public:
  ConnectDoc(int typeCode, uint16_t node, const std::string& devType, const std::string& cid)
      : FakeBarDoc(typeCode, node, devType) {
    m_tableEntry.cid = cid;
    m_tableEntry.ipAddress = "127.0.0.1";
    Answer("GetRecRateText", "1000");
    SetConnected(false);
  }
  bool TakeConnection(int status) override {
    statuses.push_back(status);
    SetConnected(status == 0);
    return status == 0;
  }
  void ClearConnectedMark() override { ++markCleared; }
  bool HasInitialSetting() override { return initialSetting; }
  void ApplyInitialSettings() override { ++initialApplied; }
  void TakeModeChange() override { ++modeChanges; }
  void TakeCommandEnd(LPARAM l) override { commandEnds.push_back(l); }
  int SetCameraDateTime(const std::string&) override { return stampAnswer; }
  int GetFrameRate() const override { return 1000; }

  std::vector<int> statuses;
  std::vector<LPARAM> commandEnds;
  int markCleared = 0, initialApplied = 0, modeChanges = 0, stampAnswer = 1;
  bool initialSetting = true;
};

class ConnectFrame : public FakeFrame, public pelmora::IBarConnectFrame {
 public:
  void OnCameraConnected(int node, int status) override {
    calls.push_back("Connected(" + std::to_string(node) + "," + std::to_string(status) + ")");
  }
  void OnCameraGone(int node) override { calls.push_back("Gone(" + std::to_string(node) + ")"); }
  void EnableCommandWindow() override { calls.emplace_back("EnableCommandWindow"); }
};

// Adds a connecting document with its frame to the fixture and registers it.
inline ConnectDoc& AddConnectDoc(BarFixture& f, int typeCode, uint16_t node, const std::string& devType,
                                 const std::string& cid = "1") {
  auto doc = std::make_unique<ConnectDoc>(typeCode, node, devType, cid);
  ConnectDoc& ref = *doc;
  f.docs.push_back(std::move(doc));
  f.frames.emplace_back(&ref, std::make_unique<ConnectFrame>());
  f.bar->RegisterCameraDoc(&ref);
  return ref;
}

inline ConnectFrame& ConnectFrameOf(BarFixture& f, const pelmora::CDevCtlDoc& doc) {
  return static_cast<ConnectFrame&>(f.FrameOf(doc));
}

inline size_t CountPosted(const std::vector<Posted>& seen, UINT message, WPARAM wParam) {
  size_t n = 0;
  for (const Posted& p : seen) n += p.message == message && p.wParam == wParam ? 1 : 0;
  return n;
}

}  // namespace cambar_test
