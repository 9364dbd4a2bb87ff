#pragma once
// What the JD document's tests against the V3 control share: a pump that also runs the sends
// from other threads, and a fixture that registers the control from the build in the temporary
// registry store, starts the V3 camera stand-in on a loopback address of its own, and connects a
// new document to it through the control bar.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "common/camctl/ZeloCtl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "platform/com/activation.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v3cam/V3Camera.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {

inline constexpr const char* kV3Key = "SOFTWARE\\VEY\\ZELO_V3";
inline constexpr int kCameraWaitMs = 30000;

inline bool PumpUntil(const std::function<bool()>& done, int limitMs = kCameraWaitMs) {
  return testing::PumpSendsUntil(done, limitMs);
}

class JdOnV3CameraBase : public ::testing::Test {
 protected:
  // Starts the camera described by `options` on a free address of 127.<net>.x.y (the address
  // itself is chosen here), lists it as `nodeName` in a node file under `folder` and connects
  // a new document to it as node 1.
  void Connect(v3cam::Options options, std::uint8_t net, const std::string& nodeName,
               const std::string& folder) {
    namespace com = platform::com;
    using camctl_test::CamCtlTestEnv;
    CamCtlTestEnv& env = CamCtlTestEnv::Get();
    const std::string ttdb = std::filesystem::path(TVX_TTDB_DIR) / "v3";
    CamCtlTestEnv::SetText(kV3Key, "TtCmdDb", ttdb + "/ttcmd.csv");
    CamCtlTestEnv::SetText(kV3Key, "TtPrmDb", ttdb + "/ttprm.csv");
    CamCtlTestEnv::SetText(kV3Key, "ActLogPath", env.Folder("v3logs"));
    CamCtlTestEnv::SetDword(std::string(kV3Key) + "\\CTLP", "RetryInterval", 20);
    ASSERT_EQ(com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOAX3_SERVER).string()),
              com::S_OK);

    std::mt19937 random(std::random_device{}());
    options.ttdbFolder = ttdb;
    for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
      options.address = 0x7F000000u | (std::uint32_t{net} << 16) | (random() % 0xFFFE + 1);
      camera = std::make_unique<v3cam::V3Camera>(options);
      if (!camera->Start()) camera.reset();
    }
    ASSERT_TRUE(camera);
    in_addr a{};
    a.s_addr = htonl(camera->Settings().address);
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, address, sizeof address);
    const std::string nodes = env.Folder(folder) + "/nodes.txt";
    std::ofstream(nodes) << nodeName << "," << options.deviceType << ",1," << address << "\n";
    CamCtlTestEnv::SetText(kV3Key, "S/NFile", nodes);

    boxes.answer(platform::window::IDOK);  // no discovery component here
    ZeloBarControllers controllers;
    controllers.jdControl = DefaultZeloBarControllers().jdControl;
    bar = std::make_unique<CZeloBar>(barHosts, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    doc = std::make_unique<CZeloDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->m_nNode = 1;
    ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);
    EXPECT_EQ(bar->ConnectJd(), 1);
    ASSERT_TRUE(PumpUntil([this] { return doc->IsCameraConnected(); }));
  }
  void TearDown() override {
    if (bar && doc) bar->UnregisterCameraDoc(doc.get());
    if (bar) bar->ZeloCtl().Disconnect();
    PumpUntil([] { return false; }, 50);
    bar.reset();
    doc.reset();
    camera.reset();
  }

  platform::window::MessageBoxScript boxes;
  // The bar's hosts (a test that gives the document a frame sets frameOf before Connect).
  ZeloBarHosts barHosts;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::unique_ptr<CZeloBar> bar;
  std::unique_ptr<CZeloDoc> doc;
};

}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER
