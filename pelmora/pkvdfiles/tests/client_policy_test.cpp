// The client's routing and failure policies against stand-in server objects, and the event
// sink and the import server's driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "pelmora/pkvdfiles/JdPkvdEvents.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/pkvdfiles/tests/FakeServer.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {
namespace {

using jd_pkvd_fc::testing::TempDir;
using testkit::FakeServer;
namespace com = platform::com;

struct Owner : PkvdFcClientOwner {
  FramePos pos{0, 0};
  std::vector<int64_t> converted;
  FramePos ClientCurrentPos() const override { return pos; }
  void OnFrameConverted(int64_t handle) override { converted.push_back(handle); }
};

// Three files rec.pkv, rec-V2.pkv, rec-V3.pkv served by three stand-ins holding frames 0..9,
// 10..19 and 20..29 of block 0.
class ClientPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      fakes.push_back(com::makeObject<FakeServer>());
      const std::string range = std::to_string(10 * i) + ".." + std::to_string(10 * i + 9);
      fakes[i]->blockPlayRange = "1/0 240305060708 009 000 " + range;
      fakes[i]->blockInfo = "1/0 240305060708 009 000 0..29";
      paths.push_back(dir.File(i == 0 ? "rec.pkv" : "rec-V" + std::to_string(i + 1) + ".pkv"));
      std::ofstream(paths.back()) << "x";
    }
    client.SetObjectFactory([this](CJdPkvdFcDriver& d) {
      d.AttachDispatch(com::ComPtr<com::IDispatch>(fakes[next++ % fakes.size()].get()));
      return com::S_OK;
    });
  }
  void Open() {
    ASSERT_TRUE(client.Connect(paths[0], false, -1, -1));
    client.OpenAll(paths[0]);
  }

  platform::window::MessageBoxScript boxes;
  TempDir dir;
  std::vector<com::ComPtr<FakeServer>> fakes;
  std::vector<std::string> paths;
  size_t next = 0;
  Owner owner;
  CPkvdFcClient client{&owner};
};

TEST_F(ClientPolicyTest, ParameterWritesFollowTheirFailurePolicy) {
  Open();
  fakes[1]->failing = {30, 56, 88};
  // A development parameter reaches every file that can take it.
  EXPECT_EQ(client.SetGain(5), 3);
  EXPECT_EQ(fakes[0]->gain, 5);
  EXPECT_EQ(fakes[2]->gain, 5);
  // The sample position stops at the first failure, silently.
  fakes[2]->calls.clear();
  EXPECT_NO_THROW(client.SetAwbSamplePos(3, 4));
  EXPECT_TRUE(fakes[2]->calls.empty());
  // The conversion class stops there and tells the caller.
  EXPECT_THROW(client.SetConversionClass(4), ulvo::ulvoException);
  EXPECT_EQ(fakes[0]->conversionClass, 4);
  EXPECT_EQ(fakes[2]->conversionClass, 2);
}

TEST_F(ClientPolicyTest, DialogValuesOfTheCurrentFileReachEveryFile) {
  Open();
  owner.pos = {0, 14};  // in the second file
  fakes[1]->lutMin = 10;
  fakes[1]->lutMax = 900;
  fakes[1]->lutGamma = 45;
  EXPECT_EQ(client.CustomLutDlg(), 1);
  for (auto& f : fakes) EXPECT_EQ(std::make_tuple(f->lutMin, f->lutMax, f->lutGamma), std::make_tuple(10, 900, 45));
  EXPECT_EQ(std::count(fakes[1]->calls.begin(), fakes[1]->calls.end(), 173), 1);
  EXPECT_EQ(std::count(fakes[0]->calls.begin(), fakes[0]->calls.end(), 173), 0);

  // Fixed white balance: the second gain set for classes other than 1, unless one is negative.
  fakes[1]->wbR2 = 1.5, fakes[1]->wbG2 = 1.0, fakes[1]->wbB2 = 2.5;
  fakes[1]->wbR = 0.7, fakes[1]->wbB = 0.8;
  client.SetFwb();
  EXPECT_EQ(fakes[2]->wbR2, 1.5);
  EXPECT_EQ(fakes[2]->wbB2, 2.5);
  EXPECT_EQ(fakes[2]->wbR, 1.0);
  fakes[1]->wbG2 = -1;
  client.SetFwb();
  EXPECT_EQ(fakes[0]->wbR, 0.7);
  EXPECT_EQ(fakes[0]->wbB, 0.8);
}

TEST_F(ClientPolicyTest, TimeStampOfEachNextFileIsHandedBack) {
  fakes[1]->timeStamp = {1, 2, 3, 4};
  fakes[2]->failing = {177};
  Open();
  EXPECT_EQ(fakes[0]->receivedTimeStamp, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(fakes[1]->receivedTimeStamp.empty());
}

TEST_F(ClientPolicyTest, NextFileContinuesTheBlockOrBeginsTheNext) {
  struct Case {
    const char* secondPlay;
    int code;
  };
  const Case cases[] = {
      {"1/0 240305060708 009 000 10..19", kFileSetOk},
      {"1/0 240305060708 009 000 11..19", kFileSetDiscontinuous},
      {"1/0 240305060708 009 000 5..19", kFileSetDiscontinuous},
      {"2/0 240305060708 009 000 0..-1/1 240305060709 009 000 0..4", kFileSetOk},
      {"2/0 240305060708 009 000 0..-1/1 240305060709 009 000 1..4", kFileSetDiscontinuous},
      {"2/0 240305060708 009 000 0..-1/1 240305060709 009 000 3..4", kFileSetDiscontinuous},
  };
  for (const Case& c : cases) {
    fakes.resize(2);
    fakes[0]->blockPlayRange = "1/0 240305060708 009 000 0..9";
    fakes[0]->blockInfo = fakes[1]->blockInfo = "2/0 240305060708 009 000 0..9/1 240305060709 009 000 0..4";
    fakes[1]->blockPlayRange = c.secondPlay;
    std::filesystem::remove(paths[2]);
    CPkvdFcClient set(&owner);
    next = 0;
    set.SetObjectFactory([this](CJdPkvdFcDriver& d) {
      d.AttachDispatch(com::ComPtr<com::IDispatch>(fakes[next++].get()));
      return com::S_OK;
    });
    ASSERT_TRUE(set.Connect(paths[0], false, -1, -1));
    set.OpenAll(paths[0]);
    std::string text;
    EXPECT_EQ(set.CheckFileSet(text), c.code) << c.secondPlay;
  }
}

TEST_F(ClientPolicyTest, UnreadableBlockListIsReportedThroughTheSetCode) {
  fakes[2]->failing = {98};
  Open();
  std::string text;
  EXPECT_EQ(client.CheckFileSet(text), kFileSetBlocksUnreadable);
  EXPECT_EQ(text, paths[2] + "\r\n");
  EXPECT_FALSE(client.GetMergedList().HasBlocks());
}

TEST_F(ClientPolicyTest, EventsReachTheOwnerUntilTheSetIsReleased) {
  Open();
  EXPECT_EQ(fakes[1]->FireConverted(77), 1u);
  EXPECT_EQ(owner.converted, std::vector<int64_t>{77});
  client.Disconnect();
  EXPECT_EQ(fakes[1]->FireConverted(78), 0u);
  EXPECT_EQ(owner.converted.size(), 1u);
  for (auto& f : fakes) EXPECT_EQ(f->calls.back(), 2) << "closed before release";
}

TEST(JdPkvdEventsTest, OnlyConvertedWithOneNumberIsAccepted) {
  struct Case {
    com::DISPID id;
    std::vector<com::Variant> args;
    com::HRESULT expected;
    bool delivered;
  };
  const Case cases[] = {
      {1, {com::Variant(42LL)}, com::S_OK, true},
      {1, {com::Variant(int32_t{42})}, com::S_OK, true},
      {2, {com::Variant(42LL)}, com::DISP_E_MEMBERNOTFOUND, false},
      {1, {}, com::DISP_E_BADPARAMCOUNT, false},
      {1, {com::Variant(1), com::Variant(2)}, com::DISP_E_BADPARAMCOUNT, false},
      {1, {com::Variant("not a number")}, com::DISP_E_TYPEMISMATCH, false},
  };
  TempDir dir;
  std::ofstream(dir.File("a.pkv")) << "x";
  auto fake = com::makeObject<FakeServer>();
  Owner owner;
  CPkvdFcClient client(&owner);
  client.SetObjectFactory([&](CJdPkvdFcDriver& d) {
    d.AttachDispatch(com::ComPtr<com::IDispatch>(fake.get()));
    return com::S_OK;
  });
  ASSERT_TRUE(client.Connect(dir.File("a.pkv"), true, -1, -1));
  auto* sink = reinterpret_cast<CjdPKVDEvents*>(client.Files()[0].sink);
  for (const Case& c : cases) {
    owner.converted.clear();
    com::DispParams params{c.args};
    EXPECT_EQ(sink->Invoke(c.id, com::DISPATCH_METHOD, params, nullptr, nullptr, nullptr), c.expected);
    EXPECT_EQ(owner.converted.size(), c.delivered ? 1u : 0u);
  }
  // A sink without an owner accepts the event and drops it.
  auto lone = com::makeObject<CjdPKVDEvents>();
  com::DispParams params{{com::Variant(5LL)}};
  EXPECT_EQ(lone->Invoke(1, com::DISPATCH_METHOD, params, nullptr, nullptr, nullptr), com::S_OK);
  // Only the event interface and IDispatch are answered.
  com::ComPtr<com::IUnknown> other;
  EXPECT_EQ(lone->QueryInterface(jd_pkvd_fc::DIID__IJdPkvdFcEvents, other.put()), com::S_OK);
  EXPECT_EQ(lone->QueryInterface(jd_pkvd_fc::IID_IJdPkvdFc, other.put()), com::E_NOINTERFACE);
}

// The older-recorder import server as far as its three methods go.
class FakeImport : public com::DispatchObject<FakeImport, com::IDispatch> {
 public:
  using HRESULT = com::HRESULT;
  static const com::DispatchTable<FakeImport>& members() {
    static const auto table = com::DispatchTable<FakeImport>()
                                  .methodRet(1, "SceneSelectDlg", &FakeImport::SceneSelectDlg)
                                  .method(2, "GetCutRange", &FakeImport::GetCutRange)
                                  .methodRet(3, "Cif2JdPkvdConv", &FakeImport::Cif2JdPkvdConv);
    return table;
  }
  HRESULT SceneSelectDlg(const std::string& file, const std::string&, const std::string&, int32_t* result) {
    *result = file == "tape.cif" ? 1 : 0;
    return com::S_OK;
  }
  HRESULT GetCutRange(int32_t* scene, int32_t* start, int32_t* end) {
    if (!chosen) return com::reportError(com::E_FAIL, com::IID_IDispatch, "CifToJdPkvd", "no scene chosen");
    *scene = 2, *start = 100, *end = 250;
    return com::S_OK;
  }
  HRESULT Cif2JdPkvdConv(const std::string&, const std::string& out, int32_t* result) {
    written = out;
    *result = 1;
    return com::S_OK;
  }
  bool chosen = false;
  std::string written;
};

TEST(CifToJdPkvdDriverTest, ThreeMethodsAndTheServersErrorText) {
  auto fake = com::makeObject<FakeImport>();
  CCifToJdPkvdDriver driver;
  driver.AttachDispatch(com::ComPtr<com::IDispatch>(fake.get()));
  EXPECT_EQ(driver.SceneSelectDlg("tape.cif", "caption", "message"), 1);
  int32_t scene = 0, start = 0, end = 0;
  try {
    driver.GetCutRange(&scene, &start, &end);
    FAIL() << "no exception";
  } catch (const com::DispatchException& e) {
    EXPECT_EQ(e.description(), "no scene chosen");
  }
  fake->chosen = true;
  driver.GetCutRange(&scene, &start, &end);
  EXPECT_EQ(std::make_tuple(scene, start, end), std::make_tuple(2, 100, 250));
  EXPECT_EQ(driver.Cif2JdPkvdConv("tape.cif", "/tmp/out.pkv"), 1);
  EXPECT_EQ(fake->written, "/tmp/out.pkv");
  CCifToJdPkvdDriver empty;
  EXPECT_THROW(empty.SceneSelectDlg("a", "b", "c"), com::OleException);
}

}  // namespace
}  // namespace pelmora
