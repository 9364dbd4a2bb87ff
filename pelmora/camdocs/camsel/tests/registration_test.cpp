// The "Camera Registration" dialog offscreen: field states by type, the input checks and
// duplicate messages, where rows are inserted, the column sort and the table file written by
// OK with the lines it did not take kept in place.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "pelmora/camdocs/camsel/CamSelTexts.h"
#include "pelmora/camdocs/camsel/CameraAddDlg.h"
#include "pelmora/camdocs/camsel/tests/CamSelTestEnv.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora::camsel_test {
namespace {

namespace win = platform::window;

const char* const kTableText =
    "# cameras of the test bench\n"
    "alpha,192.168.0.10,jdr5,12\n"
    "odd line without fields\n"
    "wk,0.0.0.0,wk1,9\n"
    "eye,192.168.0.20,voka,0\n"
    "body,0.0.0.0,qv8,30\n";

class CamSelRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    settings.programFolder = folder;
    settings.cameraTablePath = folder + "TORMAVEX.tbl";
    settings.wk1FuncEnable = true;
    WriteText(settings.cameraTablePath, kTableText);
  }
  std::unique_ptr<CCameraAddDlg> Open() {
    auto d = std::make_unique<CCameraAddDlg>(nullptr, settings);
    d->EnsureInitialised();
    return d;
  }
  static std::vector<std::string> Column(const CCameraAddDlg& d, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < d.List()->GetItemCount(); ++r) texts.push_back(d.List()->GetItemText(r, column));
    return texts;
  }
  static bool Enabled(const CCameraAddDlg& d, int id) {
    return d.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled();
  }

  CamSelSettings settings;
  std::string folder;
  win::MessageBoxScript boxes;
};

TEST_F(CamSelRegistration, FieldStatesFollowTheType) {
  auto d = Open();
  EXPECT_EQ(d->TypeText(), "QV-1");
  EXPECT_EQ(Column(*d, 0), (std::vector<std::string>{"alpha", "eye", "body"}));
  EXPECT_EQ(d->TypeBox()->count(), 29);
  struct Case {
    const char* type;
    bool address, cid;
  };
  for (const Case& c : {Case{"QV-1", false, true}, Case{"DA-8", false, true}, Case{"WK-1", false, true},
                        Case{"YS-HED", false, true}, Case{"ZR-5", true, true}, Case{"voka", true, false}}) {
    ASSERT_TRUE(d->SelectType(c.type)) << c.type;
    EXPECT_EQ(Enabled(*d, CCameraAddDlg::kIpAddressId), c.address) << c.type;
    EXPECT_EQ(Enabled(*d, CCameraAddDlg::kCidId), c.cid) << c.type;
  }
  EXPECT_EQ(d->findChild<QLineEdit*>("id1004")->text(), "0");  // voka's CID/ID
  // Choosing voka after typing a name and an address keeps them.
  ASSERT_TRUE(d->SelectType("ZR-5"));
  d->findChild<QLineEdit*>("id1000")->setText("typed");
  d->findChild<QLineEdit*>("id1011")->setText("192.168.0.99");
  ASSERT_TRUE(d->SelectType("voka"));
  EXPECT_EQ(d->findChild<QLineEdit*>("id1000")->text(), "typed");
  EXPECT_EQ(d->findChild<QLineEdit*>("id1011")->text(), "192.168.0.99");
  EXPECT_EQ(d->findChild<QLineEdit*>("id1004")->text(), "0");
  // A click on a row takes its texts and type.
  d->SelectRow(0);
  d->OnListClick();
  EXPECT_EQ(d->Nickname(), "alpha");
  EXPECT_EQ(d->TypeText(), "ZR-5");
  // The compatibility option starts at T4.
  settings.jdGuiCompat = true;
  EXPECT_EQ(Open()->TypeText(), "T4");
}

TEST_F(CamSelRegistration, InputChecksAndDuplicateMessages) {
  struct Case {
    const char* what;
    const char* type;
    const char* name;
    const char* ip;
    const char* cid;
    int answer;            // to a duplicate message
    bool added;
    std::string message;   // the first message shown (empty: none)
    const char* storedIp;
    const char* storedCid;
  };
  const Case cases[] = {
      {"QV types store no address", "QV-1", "new", "1.2.3.4", "77", win::IDOK, true, "", "0.0.0.0", "77"},
      {"WK types store no address", "WK-1", "wk2", "1.2.3.4", "78", win::IDOK, true, "", "0.0.0.0", "78"},
      {"two VOKA Eyes with CID 0", "voka", "eye2", "192.168.0.21", "5", win::IDOK, true, "", "192.168.0.21", "0"},
      {"0012 against 12, accepted", "ZR-5", "beta", "192.168.0.11", "0012", win::IDOK, true,
       CamSelFormat(LoadString(kStrSameCid), {"12"}), "192.168.0.11", "12"},
      {"0012 against 12, refused", "ZR-5", "beta", "192.168.0.11", "0012", win::IDCANCEL, false,
       CamSelFormat(LoadString(kStrSameCid), {"12"}), "", ""},
      {"address normalised", "ZR-5", "gamma", "192.168.000.030", "40", win::IDOK, true, "", "192.168.0.30", "40"},
      {"address and CID", "ZR-5", "delta", "192.168.0.10", "12", win::IDOK, true,
       CamSelFormat(LoadString(kStrSameAddress), {"192.168.0.10"}) + "\n" + CamSelFormat(LoadString(kStrSameCid), {"12"}),
       "192.168.0.10", "12"},
      {"name and CID: only the name", "ZR-5", "alpha", "192.168.0.50", "12", win::IDOK, true,
       CamSelFormat(LoadString(kStrSameName), {"alpha"}), "192.168.0.50", "12"},
      {"file-name characters", "ZR-5", "cam.1", "192.168.0.51", "51", win::IDOK, false, LoadString(kStrInvalidName), "", ""},
      {"vacant field", "ZR-5", "", "192.168.0.52", "52", win::IDOK, false, LoadString(kStrVacantField), "", ""},
      // A text with letters is stored as typed (the control also takes a host name); four
      // numbers are written as their values. Digits and dots that are not four numbers of 0 to
      // 255 are no address: refused with the reason.
      {"no address", "ZR-5", "epsilon", "abc", "53", win::IDOK, true, "", "abc", "53"},
      {"letters in four parts", "ZR-5", "zeta", "a.b.c.d", "54", win::IDOK, true, "", "a.b.c.d", "54"},
      {"a part missing", "voka", "eta", "192.168.0.", "0", win::IDOK, false,
       CamSelFormat(LoadString(kStrNotAnAddress), {"192.168.0."}), "", ""},
      {"a part over 255", "ZR-5", "theta", "192.168.0.256", "56", win::IDOK, false,
       CamSelFormat(LoadString(kStrNotAnAddress), {"192.168.0.256"}), "", ""},
      {"every part over 255", "ZR-5", "iota", "999.300.1.2", "57", win::IDOK, false,
       CamSelFormat(LoadString(kStrNotAnAddress), {"999.300.1.2"}), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = Open();
    boxes.clear();
    boxes.answer(c.answer);
    d->SetInput(c.name, c.ip, c.cid);
    ASSERT_TRUE(d->SelectType(c.type));  // "voka" puts in its CID/ID 0
    const int before = d->List()->GetItemCount();
    d->OnAdd();
    ASSERT_EQ(d->List()->GetItemCount(), before + (c.added ? 1 : 0));
    const auto calls = boxes.calls();
    if (c.message.empty()) {
      EXPECT_TRUE(calls.empty()) << calls.front().text;
    } else {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front().text, c.message);
    }
    if (!c.added) continue;
    const int row = d->SelectedRow();
    EXPECT_EQ(d->List()->GetItemText(row, 0), c.name);
    EXPECT_EQ(d->List()->GetItemText(row, 1), c.storedIp);
    EXPECT_EQ(d->List()->GetItemText(row, 3), c.storedCid);
  }
  // The name refusal lists the characters and each reserved name in quotes, without blanks.
  EXPECT_EQ(LoadString(kStrInvalidName),
            "I cannot use the next letter, and it is\n\"?.,;*:<>\\/|\"\n"
            "\"LPT1...9\",\"COM1...9\",\"CON\",\"AUX\",\"PRN\",\"CLOCK$\"");
}

TEST_F(CamSelRegistration, RowsGoWhereTheSelectionSaysAndDeleteEmptiesTheButtons) {
  auto d = Open();
  ASSERT_TRUE(d->SelectType("ZR-5"));
  d->SelectRow(2);  // the last row: the new one is appended
  d->SetInput("last", "10.0.0.1", "101");
  d->OnAdd();
  d->SelectRow(0);  // the first row: the new one becomes row 0
  d->SetInput("first", "10.0.0.2", "102");
  d->OnAdd();
  EXPECT_EQ(Column(*d, 0), (std::vector<std::string>{"first", "alpha", "eye", "body", "last"}));
  EXPECT_EQ(d->SelectedRow(), 0);
  // Change overwrites the selected row.
  d->SetInput("first", "10.0.0.3", "0103");
  d->OnChange();
  EXPECT_EQ(d->List()->GetItemText(0, 1), "10.0.0.3");
  EXPECT_EQ(d->List()->GetItemText(0, 3), "103");
  // The column sort: first click descending, the next ascending.
  d->OnColumnClick(0);
  EXPECT_EQ(Column(*d, 0), (std::vector<std::string>{"last", "first", "eye", "body", "alpha"}));
  d->OnColumnClick(0);
  EXPECT_EQ(Column(*d, 0), (std::vector<std::string>{"alpha", "body", "eye", "first", "last"}));
  while (d->List()->GetItemCount() > 0) {
    d->SelectRow(0);
    d->OnDelete();
  }
  EXPECT_FALSE(Enabled(*d, CCameraAddDlg::kDeleteId));
  EXPECT_FALSE(Enabled(*d, CCameraAddDlg::kChangeId));
}

TEST_F(CamSelRegistration, OkWritesTheTableKeepingTheLinesItDidNotTake) {
  auto d = Open();
  ASSERT_TRUE(d->SelectType("DA-8"));
  d->SelectRow(2);
  d->SetInput("cam8", "1.2.3.4", "8");
  d->OnAdd();
  d->SelectRow(1);
  d->OnDelete();  // eye
  d->resize(720, 320);
  const QImage shot = d->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(OutputFolder() + "camsel-registration.png")));
  d->OnOK();
  EXPECT_EQ(d->result(), 1);
  const std::string written = ReadText(settings.cameraTablePath);
  EXPECT_EQ(written,
            "# cameras of the test bench\n"
            "alpha,192.168.0.10,jdr5,12\n"
            "odd line without fields\n"
            "wk,0.0.0.0,wk1,9\n"
            "body,0.0.0.0,qv8 ,30\n"
            "cam8,0.0.0.0,qv8 ,8\n");
  WriteText(OutputFolder() + "camsel-TORMAVEX.tbl", written);

  // A table that cannot be written keeps the dialog open.
  settings.cameraTablePath = folder + "missing/TORMAVEX.tbl";
  auto broken = Open();
  boxes.clear();
  broken->OnOK();
  EXPECT_EQ(broken->result(), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
}

}  // namespace
}  // namespace pelmora::camsel_test
