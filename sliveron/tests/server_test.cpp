// Sliveron.so as a container meets it: registered into a temporary registry store, created by
// ProgID through its registered path, driven by member names, with its face, about box and
// property page.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/com/activation.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/qt/control_widget.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "sliveron/tests/test_support.h"

namespace sliveron {
namespace {

using namespace platform::com;
namespace reg = platform::registry;

std::string ServerPath() {
  char resolved[PATH_MAX];
  return realpath(SLIVERON_SERVER, resolved) ? resolved : SLIVERON_SERVER;
}

std::string Text(const std::string& path, const std::string& name = "") {
  reg::Key k;
  std::string out;
  if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess)
    return "<missing>";
  if (k.getString(name, out) != reg::kSuccess) return "<no value>";
  return out;
}

class SliveronServer : public testing::Test {
 protected:
  void SetUp() override {
    test::App();
    char tmpl[] = "/tmp/tvx-sliveron-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    freeUnusedLibraries();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(SliveronServer, RegistersCreatesAndUnregisters) {
  ASSERT_EQ(registerServerLibrary(ServerPath()), S_OK);
  const std::string cls = "CLSID\\" + CLSID_Sliveron.toString();
  EXPECT_EQ(Text(kControlProgId), "Sliveron Control");
  EXPECT_EQ(Text(std::string(kControlProgId) + "\\CLSID"), CLSID_Sliveron.toString());
  EXPECT_EQ(Text(cls + "\\InprocServer32"), ServerPath());
  EXPECT_EQ(Text(cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(cls + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(Text(cls + "\\ToolboxBitmap32"), ServerPath() + ", 1");
  EXPECT_EQ(Text(cls + "\\Version"), "1.0");
  EXPECT_EQ(Text(cls + "\\TypeLib"), LIBID_SLIVERONLib.toString());
  EXPECT_EQ(Text("TypeLib\\" + LIBID_SLIVERONLib.toString() + "\\1.0"),
            "Sliveron ActiveX Control module");
  EXPECT_EQ(Text("Interface\\" + IID_DSliveron.toString()), "_DSliveron");
  EXPECT_EQ(Text("Interface\\" + DIID_DSliveronEvents.toString()), "_DSliveronEvents");
  EXPECT_EQ(Text(std::string(kPropPageProgId) + "\\CLSID"), CLSID_SliveronPropPage.toString());
  EXPECT_EQ(platform::dynlib::readLibraryVersion(ServerPath()).value_or(""), "1.4.4.1");

  {
    DispatchDriver slider;
    ASSERT_EQ(slider.createDispatch(kControlProgId), S_OK);
    slider.invoke("SetFrameRange", DISPATCH_METHOD, {Variant(-10), Variant(90)});
    slider.invoke("CurrentFrame", DISPATCH_PROPERTYPUT, {Variant(40)});
    EXPECT_EQ(slider.invoke("CurrentFrame", DISPATCH_PROPERTYGET).i4(), 40);
    EXPECT_EQ(slider.invoke("FrameRate", DISPATCH_PROPERTYGET).i4(), 500);
    EXPECT_EQ(slider.invoke("DisplayType", DISPATCH_PROPERTYGET).i4(), 1);
    EXPECT_TRUE(slider.invoke("ThumbVisible", DISPATCH_PROPERTYGET).boolVal());
    EXPECT_THROW(slider.invoke("NoSuchMember", DISPATCH_METHOD), OleException);

    QWidget container;
    QWidget* face = createControlWidget(slider.dispatch(), &container);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->findChild<QWidget*>("id102"), nullptr);
    EXPECT_EQ(createControlWidget(slider.dispatch(), &container), face);

    ComPtr<IUnknown> page;
    ASSERT_EQ(createInstance(kPropPageProgId, page), S_OK);
    QWidget* pageFace = createControlWidget(page.get(), &container);
    ASSERT_NE(pageFace, nullptr);
    EXPECT_EQ(pageFace->windowTitle(), "General");
  }
  // The container and the slider are gone: the library may unload.
  freeUnusedLibraries();
  EXPECT_EQ(loadedServerCount(), 0u);

  ASSERT_EQ(unregisterServerLibrary(ServerPath()), S_OK);
  EXPECT_EQ(Text(kControlProgId), "<missing>");
  EXPECT_EQ(Text(cls), "<missing>");
  EXPECT_EQ(Text("TypeLib\\" + LIBID_SLIVERONLib.toString()), "<missing>");
  EXPECT_EQ(Text("Interface\\" + IID_DSliveron.toString()), "<missing>");
}

}  // namespace
}  // namespace sliveron
