// The control object without cameras: its dispatch table, what every member answers before
// Connect, the events as a container's sinks receive them, the face and the About box.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <set>
#include <string>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/qt/control_widget.h"
#include "ulvolib/Utility/StringTableText.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Control/ZeloAx3Face.h"
#include "zeloax3/Control/ZeloAx3PropPage.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using testing::App;
using testing::RecordingSink;
using testing::TestEnv;

class ZeloAx3Control : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
  }
  void TearDown() override {
    CZeloAx3Ctrl::SetSaveDialog({});
    CZeloAx3Ctrl::SetAboutPresenter({});
  }

  Variant Get(const char* name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }

  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
};

TEST_F(ZeloAx3Control, EveryMemberHasItsPositionAsDispatchId) {
  std::set<DISPID> ids;
  for (size_t i = 0; i < kMemberNames.size(); ++i) {
    SCOPED_TRACE(std::string(kMemberNames[i]));
    EXPECT_EQ(driver_.idOf(kMemberNames[i]), static_cast<DISPID>(i + 1));
    ids.insert(static_cast<DISPID>(i + 1));
  }
  EXPECT_EQ(driver_.idOf("AboutBox"), DISPID_ABOUTBOX);
  std::set<DISPID> served;
  for (const MemberInfo& m : CZeloAx3Ctrl::members().members()) served.insert(m.id);
  ids.insert(DISPID_ABOUTBOX);
  EXPECT_EQ(served, ids);  // 227 members and the About box, nothing else
}

TEST_F(ZeloAx3Control, CameraPropertiesAnswerTheirFailureValues) {
  struct Case {
    const char* name;
    Variant value;
  };
  const Case cases[] = {
      {"FrameRate", Variant(int32_t{500})},
      {"Gain", Variant(int16_t{0})},
      {"RecChroma", Variant(int16_t{100})},
      {"PlayBackRate", Variant(int32_t{30})},
      {"Comment", Variant("no comment")},
      {"DrpType", Variant("?")},
      {"RecordedTime", Variant("?? ??:??:????")},
      {"SaveFileSize", Variant("0")},
      {"Loop", Variant(false)},
      {"FcType", Variant(int16_t{4})},
      {"FcAviFcc", Variant(uint32_t{0x20424944})},
      {"FcCutW", Variant(int32_t{640})},
      {"FcSiEvMark", Variant(true)},
      {"FcAviVer", Variant(uint8_t{2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant v = Get(c.name);
    EXPECT_EQ(v.vt(), c.value.vt());
    EXPECT_EQ(v, c.value);
  }
  // A writable one takes a set (and changes nothing yet); a read-only one refuses it.
  driver_.invoke("Gain", DISPATCH_PROPERTYPUT, {Variant(int16_t{5})});
  EXPECT_THROW(driver_.invoke("FrameRate", DISPATCH_PROPERTYPUT, {Variant(int32_t{1})}),
               OleException);
  EXPECT_THROW(driver_.invoke("ConnectionSize", DISPATCH_PROPERTYPUT, {Variant(int32_t{1})}),
               OleException);
  // The generic reads answer true with a failed read's value.
  int32_t value = 7;
  EXPECT_TRUE(Call("GetLong", {Variant(int16_t{1}), Variant(int32_t{3010}), Variant::byRef(&value)})
                  .boolVal());
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(Call("FcSave", {Variant(int16_t{1}), Variant("/tmp"), Variant("x")}).boolVal());
}

TEST_F(ZeloAx3Control, BeforeConnectNothingReachesACamera) {
  EXPECT_EQ(Get("Select").i2(), -1);
  driver_.invoke("Select", DISPATCH_PROPERTYPUT, {Variant(int16_t{2})});
  EXPECT_EQ(Get("Select").i2(), -1);
  EXPECT_EQ(Get("ConnectionSize").i4(), 0);
  EXPECT_EQ(Get("DrpConnectionStatus").i4(), 0);
  EXPECT_EQ(Get("ConnectionRegSize").i4(), 0);
  EXPECT_EQ(Get("SaveMethod").i2(), -1);
  EXPECT_EQ(Get("SaveBufferMaxSize").i4(), 0);
  // The version is built into the control's library; linked into a program there is none.
  EXPECT_EQ(Get("Version").bstr(), "");

  struct Case {
    const char* method;
    std::vector<Variant> args;
    bool result;
  };
  const Case cases[] = {
      {"Disconnect", {}, false},
      {"Stop", {}, false},
      {"View", {}, false},
      {"Arm", {}, false},
      {"Rec", {}, false},
      {"Play", {}, false},
      {"LPlay", {}, false},
      {"Stop2", {Variant(int16_t{1})}, false},
      {"SyncStart", {}, false},
      {"KHubTrig", {}, false},
      {"TimeEnd", {}, false},
      {"InqAll", {}, false},
      {"InqAll2", {Variant(int16_t{1})}, false},
      {"Inquiry", {Variant(int32_t{3011})}, false},
      {"Save", {Variant("/tmp/x.pkv"), Variant(false)}, false},
      {"TimeTrigger", {}, true},
      {"TimeTrigger2", {Variant(int16_t{1})}, true},
      {"AbortZuvaRudav", {}, true},
      {"LoadZuvaRudav", {}, true},
      {"StartZuvaRudav", {}, true},
      {"DbgCommandSet", {Variant("tt")}, true},
      {"DbgPacketSend", {}, true},
      {"DbgPacketSend2", {Variant(int16_t{2})}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(Call(c.method, c.args).boolVal(), c.result);
  }
  Call("AddSaveBuffer",
       {Variant(int16_t{1}), Variant(static_cast<long long>(0x1000)), Variant(int32_t{16})});
  Call("ClearAllSaveBuffer", {Variant(int16_t{1})});
}

TEST_F(ZeloAx3Control, SettingsBeforeConnect) {
  EXPECT_EQ(Get("IcmpTimeoutValue").i4(), 500);
  EXPECT_EQ(Get("IcmpMaxRetry").i4(), 3);
  EXPECT_EQ(Get("MultiLiveInterval").i4(), 3000);
  EXPECT_TRUE(Get("LiveAutoStart").boolVal());
  EXPECT_FALSE(Get("MultiLiveStart").boolVal());
  EXPECT_TRUE(Get("LiveBmpAutoDelete").boolVal());
  EXPECT_TRUE(Get("CameraConnectedSettingsMode").boolVal());
  EXPECT_FALSE(control_->IsModified());

  driver_.invoke("IcmpMaxRetry", DISPATCH_PROPERTYPUT, {Variant(int32_t{5})});
  driver_.invoke("IcmpTimeoutValue", DISPATCH_PROPERTYPUT, {Variant(int32_t{250})});
  driver_.invoke("LiveBmpAutoDelete", DISPATCH_PROPERTYPUT, {Variant(false)});
  EXPECT_EQ(Get("IcmpMaxRetry").i4(), 5);
  EXPECT_EQ(Get("IcmpTimeoutValue").i4(), 250);
  EXPECT_FALSE(Get("LiveBmpAutoDelete").boolVal());
  EXPECT_FALSE(control_->IsModified());  // these three do not mark the control

  driver_.invoke("MultiLiveInterval", DISPATCH_PROPERTYPUT, {Variant(int32_t{1500})});
  driver_.invoke("CameraConnectedSettingsMode", DISPATCH_PROPERTYPUT, {Variant(false)});
  EXPECT_EQ(Get("MultiLiveInterval").i4(), 1500);
  EXPECT_FALSE(Get("CameraConnectedSettingsMode").boolVal());
  EXPECT_TRUE(control_->IsModified());
}

TEST_F(ZeloAx3Control, SaveAsksThroughItsDialogFirst) {
  std::vector<std::string> asked;
  std::optional<std::string> answer;
  CZeloAx3Ctrl::SetSaveDialog([&](const std::string& proposed) {
    asked.push_back(proposed);
    return answer;
  });
  // Cancelled: false. Chosen: still false before Connect, but the dialog was shown.
  EXPECT_FALSE(Call("Save", {Variant("proposed.pkv"), Variant(true)}).boolVal());
  answer = "/tmp/chosen.pkv";
  EXPECT_FALSE(Call("Save2", {Variant(int16_t{1}), Variant("other.pkv"), Variant(true)}).boolVal());
  EXPECT_EQ(asked, (std::vector<std::string>{"proposed.pkv", "other.pkv"}));
  // Without the dialog nothing is asked.
  Call("Save", {Variant(""), Variant(false)});
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ZeloAx3Control, EventsReachEverySinkWithTheirTypes) {
  auto first = ComPtr<RecordingSink>(new RecordingSink());
  auto second = ComPtr<RecordingSink>(new RecordingSink());
  uint32_t cookie1 = 0, cookie2 = 0;
  ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                   static_cast<IDispatch*>(first.get()), &cookie1),
            S_OK);
  ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                   static_cast<IDispatch*>(second.get()), &cookie2),
            S_OK);

  control_->FireCommandEnd(2, 1028, 70000);     // status: the low 16 bits, sign kept
  control_->FireCommandEnd(0x10003, 1028, -2);  // node: 16 bits
  control_->FireModeChanged(1, 7);
  control_->FireSaveStart(3, 4294967296LL);
  control_->FireSaving(3, -1);
  control_->FireFcStart(1, 1200);
  control_->FireLiveRedraw(2, static_cast<std::intptr_t>(0x123456789abLL));
  control_->FireDrpError(0, 2, 100, "device type to be connected is not registered.");
  control_->FireFrameChanged(1, 4, 99);
  control_->FireFrameChanged2(1, 4, 99);
  control_->FireInqAllEnd(2, 4009, 0);
  control_->FireTransfered(1, static_cast<std::intptr_t>(0x7f0012345678LL), 4096);

  for (RecordingSink* sink : {first.get(), second.get()}) {
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[0].id, DISPID_CommandEnd);
    EXPECT_EQ(events[0].args[0], Variant(int16_t{2}));
    EXPECT_EQ(events[0].args[1], Variant(int32_t{1028}));
    EXPECT_EQ(events[0].args[2], Variant(int32_t{4464}));
    EXPECT_EQ(events[1].args[0], Variant(int16_t{3}));
    EXPECT_EQ(events[1].args[2], Variant(int32_t{-2}));
    EXPECT_EQ(events[2].id, DISPID_ModeChanged);
    EXPECT_EQ(events[2].args[1], Variant(int16_t{7}));
    EXPECT_EQ(events[3].id, DISPID_SaveStart);
    EXPECT_EQ(events[3].args[1], Variant("4294967296"));
    EXPECT_EQ(events[4].args[1], Variant("-1"));
    EXPECT_EQ(events[5].id, DISPID_FcStart);
    EXPECT_EQ(events[5].args[1], Variant("1200"));
    EXPECT_EQ(events[6].id, DISPID_LiveRedraw);  // handles are pointer-sized
    EXPECT_EQ(events[6].args[1], Variant(0x123456789abLL));
    EXPECT_EQ(events[7].id, DISPID_DrpError);
    EXPECT_EQ(events[7].args.size(), 4u);
    EXPECT_EQ(events[7].args[3], Variant("device type to be connected is not registered."));
    EXPECT_EQ(events[8].id, DISPID_FrameChanged);
    EXPECT_EQ(events[8].args, (std::vector<Variant>{Variant(int16_t{1}), Variant(int32_t{99})}));
    EXPECT_EQ(events[9].id, DISPID_FrameChanged2);
    EXPECT_EQ(events[9].args, (std::vector<Variant>{Variant(int16_t{1}), Variant(int16_t{4}),
                                                    Variant(int32_t{99})}));
    EXPECT_EQ(events[10].id, DISPID_InqAllEnd);
    EXPECT_EQ(events[10].args[1], Variant(int32_t{4009}));
    EXPECT_EQ(events[11].id, DISPID_Transfered);
    EXPECT_EQ(events[11].args[1], Variant(0x7f0012345678LL));
  }
  EXPECT_EQ(unadvise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events, cookie1), S_OK);
  control_->FireRecEnd(1);
  EXPECT_EQ(first->Events().size(), 12u);
  EXPECT_EQ(second->Of(DISPID_RecEnd).size(), 1u);
}

TEST_F(ZeloAx3Control, FaceShowsThePictureStretchedOverTheControl) {
  QWidget container;
  container.resize(200, 120);
  QWidget* face =
      platform::com::createControlWidget(static_cast<IDispatch*>(control_.get()), &container);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face, control_->ControlWindow());
  EXPECT_EQ(face->sizeHint(), QSize(64, 44));
  face->setGeometry(0, 0, 128, 88);  // twice the picture
  const QImage shot = face->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(128, 88));
  const QImage& picture = ZeloAx3Face::Picture();
  ASSERT_EQ(picture.size(), QSize(64, 44));
  for (const QPoint p : {QPoint(1, 1), QPoint(23, 23), QPoint(58, 23), QPoint(40, 40)})
    EXPECT_EQ(shot.pixelColor(2 * p.x(), 2 * p.y()), picture.pixelColor(p))
        << p.x() << "," << p.y();
  EXPECT_TRUE(shot.save(QString::fromStdString(TestEnv::OutputFolder() + "/face.png")));
  // The face holds the control while it exists.
  delete face;
  EXPECT_EQ(control_->ControlWindow(), nullptr);
}

TEST_F(ZeloAx3Control, AboutBox) {
  // English as it always was, and Japanese in a Japanese session.
  struct Case {
    int language;
    const char *caption, *title, *line;
  };
  for (const Case& c : {Case{1033, "About ZeloAx3 Control", "ZeloAx3 Control, Version 1.9",
                             "V3 camera control of the TORMAVEX suite"},
                        Case{1041, "ZeloAx3 コントロールのバージョン情報", "ZeloAx3 コントロール、バージョン 1.9",
                             "TORMAVEX スイートの V3 カメラ コントロール"}}) {
    SCOPED_TRACE(c.language);
    ulvo::SetThreadLanguage(c.language);
    ZeloAx3AboutBox box;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
    auto* title = box.findChild<QLabel*>("idTitle");
    auto* line = box.findChild<QLabel*>("idLine");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
    ASSERT_NE(box.findChild<QWidget*>("idOK"), nullptr);
    if (c.language == 1033)
      EXPECT_TRUE(box.grab().save(QString::fromStdString(TestEnv::OutputFolder() + "/about-box.png")));
  }
  ulvo::SetThreadLanguage(0);

  // Through dispatch: the modal box, closed with OK.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = modal->objectName() == "id1";
      if (auto* ok = modal->findChild<QAbstractButton*>("idOK")) ok->click();
    }
  });
  driver_.invoke(DISPID_ABOUTBOX, DISPATCH_METHOD);
  EXPECT_TRUE(shown);
}

TEST(ZeloAx3PropPage, ShowsGeneralWithANoteOnly) {
  App();
  QWidget container;
  ComPtr<CZeloAx3PropPage> page(new CZeloAx3PropPage());
  QWidget* window = platform::com::createControlWidget(
      static_cast<IUnknown*>(static_cast<IControlWindow*>(page.get())), &container);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "id200");
  EXPECT_EQ(window->windowTitle(), "General");
  ASSERT_EQ(window->findChildren<QLabel*>().size(), 1);
  EXPECT_TRUE(window->findChildren<QLabel*>().front()->text().startsWith("TODO: ZeloAx3 Control"));
  EXPECT_TRUE(window->findChildren<QLineEdit*>().isEmpty());
  EXPECT_TRUE(window->grab().save(QString::fromStdString(TestEnv::OutputFolder() + "/property-page.png")));
}

}  // namespace
}  // namespace zeloax3
