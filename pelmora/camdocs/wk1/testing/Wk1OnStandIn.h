#pragma once
// For tests of a WK-1 document on the control bar over one WK camera stand-in through the real
// V6 camera server (see StandInBar.h): the document opened and registered as in the program, its
// camera found and connected, and the document closed again. Users link pelmora_camdocs_wk1.
// The helpers report through the test's assertions: call them in ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/docview/DocManager.h"

namespace pelmora::testing {

// Opens a document from the WK-1 template `wk1` (with its frame and view, as in the program) as
// the camera on `node` and registers it with the bar.
inline void OpenWk1DocumentOn(CDocTemplate& wk1, CZeloBar& bar, int16_t node, CWK1Doc*& doc) {
  doc = dynamic_cast<CWK1Doc*>(wk1.OpenDocumentFile("", false));
  ASSERT_NE(doc, nullptr);
  doc->m_nNode = node;
  doc->m_tableEntry.devType = "wk1 ";
  ASSERT_EQ(bar.RegisterCameraDoc(doc), 0);
}

// Registers the standard templates and the WK-1 documents with `manager`, then opens the camera on
// `node` as above; `wk1` is the template, `doc` the document.
inline void OpenWk1Document(CDocManager& manager, CZeloBar& bar, int16_t node, CDocTemplate*& wk1, CWK1Doc*& doc) {
  manager.RegisterStandardTemplates();
  ASSERT_TRUE(RegisterWK1Documents(manager));
  wk1 = manager.GetTemplate(kTmplWK1);
  ASSERT_NE(wk1, nullptr);
  OpenWk1DocumentOn(*wk1, bar, node, doc);
}

// Asks the camera on `node` for every parameter; when that fails, `why` says what the controller
// held (the command pending before it, the last status a camera refused a command with).
inline bool InqAllAndSay(CZeloV6Ctl& ctl, int16_t node, std::string& why) {
  const int pending = ctl.PendingCode();
  if (ctl.InqAllAndWait(node)) return true;
  why = "pending before " + std::to_string(pending) + ", last refused status " + std::to_string(ctl.LastRejectedStatus());
  return false;
}

// Finds the one stand-in and connects it, then waits for the server's report of the connection
// (`serverConnected`, set by the bar's observer) and for the document's camera to be ready. The
// found camera's record counts as connected at once; the server takes commands only once it
// reports the connection (before, it ends them with status 3).
inline void ConnectOneWkCamera(CZeloV6Ctl& ctl, CWK1Doc& doc, const bool& serverConnected) {
  std::vector<CZeloV6Device> records;
  ASSERT_EQ(ctl.V6Manager().FindDevices(0, records), 1);
  ctl.V6Manager().ConnectDevices(records);
  ASSERT_TRUE(PumpStandInsUntil([&] { return serverConnected && doc.IsCameraConnected(); }));
  ASSERT_TRUE(PumpStandInsUntil([&] {
    doc.RefreshCameraState();
    return doc.IsStateReady();
  })) << doc.m_strState;
}

// Finds the stand-ins, one for each of `docs`, and connects them in the order of their camera
// ids; then waits until the server has reported as many connections (`serversConnected`, counted
// by the bar's observer) and every document's camera is connected and ready.
inline void ConnectWkCameras(CZeloV6Ctl& ctl, const std::vector<CWK1Doc*>& docs, const int& serversConnected) {
  std::vector<CZeloV6Device> found;
  ctl.V6Manager().FindDevices(0, found);
  ASSERT_EQ(found.size(), docs.size());
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; });
  ctl.V6Manager().ConnectDevices(found);
  ASSERT_TRUE(PumpStandInsUntil([&] {
    if (serversConnected < static_cast<int>(docs.size())) return false;
    for (CWK1Doc* doc : docs) {
      doc->RefreshCameraState();
      if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
    }
    return true;
  }));
}

// Takes the document off the bar, disconnects the cameras, lets the last events pass and closes
// the document (any of them may be null when the set-up stopped early).
inline void CloseWk1Document(CZeloBar* bar, CZeloV6Ctl* ctl, CDocTemplate* wk1, CWK1Doc* doc) {
  if (bar && doc) bar->UnregisterCameraDoc(doc);
  if (ctl) ctl->Manager()->Disconnect(0);
  PumpStandInsUntil([] { return false; }, 50);
  if (wk1 && doc) wk1->CloseDocument(doc);
}

}  // namespace pelmora::testing
