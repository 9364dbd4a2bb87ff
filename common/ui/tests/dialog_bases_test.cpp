// Dialog bases: the close box, the button lock around DoOK and DoCancel, the program font.
#include "common/ui/DialogBases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

#include "common/ui/UiHooks.h"
#include "platform/window/TabRows.h"

namespace pelmora {
namespace {

// A lock dialog with OK, Cancel and a comment edit (1144) in its lock set; DoOK and DoCancel
// record what was enabled while they ran.
class LockDlg : public CButtonLockDlg {
 public:
  explicit LockDlg(bool showCloseBox = false) : CButtonLockDlg(300, showCloseBox) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName("id1144");
    other = new QCheckBox(this);
    other->setObjectName("id1200");
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(AddPushButton(1, "OK"));
    layout->addWidget(AddPushButton(2, "Cancel"));
  }
  bool OnInitDialog() override {
    CButtonLockDlg::OnInitDialog();
    lockIds.insert(1144);
    lockIds.insert(4711);  // no such control: skipped
    return true;
  }
  struct Seen {
    bool ok, cancel, edit, other, dialog, close;
  };
  Seen Snapshot() const {
    // Controls as they stand on their own (the disabled dialog greys them all).
    auto own = [this](const QWidget* w) { return w->isEnabledTo(this); };
    return {own(findChild<QWidget*>("id1")), own(findChild<QWidget*>("id2")), own(edit), own(other), isEnabled(),
            IsCloseEnabled()};
  }
  bool DoOK() override {
    seen.push_back(Snapshot());
    if (throwInOk) throw std::runtime_error("camera gone");
    return okAnswer;
  }
  bool DoCancel() override {
    seen.push_back(Snapshot());
    return cancelAnswer;
  }

  QLineEdit* edit;
  QCheckBox* other;
  std::vector<Seen> seen;
  bool okAnswer = true;
  bool cancelAnswer = true;
  bool throwInOk = false;
};

void ExpectAllEnabled(const LockDlg& d) {
  const auto s = d.Snapshot();
  EXPECT_TRUE(s.ok && s.cancel && s.edit && s.other && s.dialog && s.close)
      << s.ok << s.cancel << s.edit << s.other << s.dialog << s.close;
}

TEST(ButtonLock, LockSetIsDisabledExactlyWhileDoOkRunsWhateverItAnswers) {
  for (bool answer : {true, false}) {
    LockDlg d;
    d.okAnswer = answer;
    d.EnsureInitialised();
    d.setResult(0);
    d.OnOK();
    ASSERT_EQ(d.seen.size(), 1u);
    const auto& during = d.seen[0];
    EXPECT_FALSE(during.ok);
    EXPECT_FALSE(during.cancel);
    EXPECT_FALSE(during.edit);
    EXPECT_FALSE(during.dialog);
    EXPECT_FALSE(during.close);
    EXPECT_TRUE(during.other);  // not in the lock set
    ExpectAllEnabled(d);
    EXPECT_EQ(d.result(), answer ? 1 : 0) << "DoOK answered " << answer;
  }
}

TEST(ButtonLock, CancelEscapeAndCloseRunTheGuardedPath) {
  LockDlg d(true);
  d.EnsureInitialised();
  d.cancelAnswer = false;
  d.reject();  // Escape
  QCloseEvent close;
  QApplication::sendEvent(&d, &close);  // the window's Close command
  ASSERT_EQ(d.seen.size(), 2u);
  for (const auto& s : d.seen) EXPECT_FALSE(s.cancel || s.ok || s.close || s.dialog);
  ExpectAllEnabled(d);
  EXPECT_EQ(d.result(), 0);  // refused: still open
  d.cancelAnswer = true;
  d.reject();
  EXPECT_EQ(d.result(), 2);
}

TEST(ButtonLock, AThrowingDoOkStillUnlocks) {
  LockDlg d;
  d.EnsureInitialised();
  d.throwInOk = true;
  EXPECT_THROW(d.OnOK(), std::runtime_error);
  ExpectAllEnabled(d);
  // While locked, the Close command is refused without asking DoCancel.
  d.EnableLockButtons(false);
  QCloseEvent close;
  QApplication::sendEvent(&d, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(d.seen.size(), 1u);
}

TEST(CloseBox, WithoutItTheDialogHasACaptionOnlyAndAFixedSize) {
  LockDlg without(false);
  without.EnsureInitialised();
  EXPECT_TRUE(without.windowFlags() & Qt::WindowTitleHint);
  EXPECT_FALSE(without.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(without.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(without.layout()->sizeConstraint(), QLayout::SetFixedSize);

  LockDlg with(true);
  const Qt::WindowFlags before = with.windowFlags();
  with.EnsureInitialised();
  EXPECT_EQ(with.windowFlags(), before);
  EXPECT_NE(with.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

TEST(ProgramFont, FaceOfTheStringTableAtNinePointsOnDirectChildrenOnly) {
  UiHooks hooks;
  hooks.loadString = [](int id) { return id == 4293 ? std::string("DejaVu Sans Mono") : std::string(); };
  ScopedUiHooks scope(hooks);
  const QFont font = GetProgramFont();
  EXPECT_EQ(font.family(), "DejaVu Sans Mono");
  EXPECT_EQ(font.pointSize(), 9);

  CFontSetDialog dialog(400);
  auto* direct = new QLineEdit(&dialog);
  auto* group = new QGroupBox(&dialog);
  auto* nested = new QLineEdit(group);
  nested->setFont(QFont("DejaVu Serif", 14));
  auto* nestedInherited = new QCheckBox(group);
  const QFont before = nestedInherited->font();
  ASSERT_NE(before.family(), "DejaVu Sans Mono");
  dialog.EnsureInitialised();
  EXPECT_EQ(direct->font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(direct->font().pointSize(), 9);
  EXPECT_EQ(group->font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(nested->font().family(), "DejaVu Serif");                // its own font
  EXPECT_EQ(nestedInherited->font().family(), before.family());  // nested deeper: unchanged
}

TEST(ProgramFont, SheetPagesBorrowTheSheetsFont) {
  UiHooks hooks;
  hooks.programFont = [] { return QFont("DejaVu Sans Mono", 9); };
  ScopedUiHooks scope(hooks);
  CFontSetPropertySheet sheet("Option", nullptr, 1);
  auto* first = new CFontSetPropertyPage(500, "First");
  auto* firstEdit = new QLineEdit(first);
  auto* second = new CFontSetPropertyPage(501, "Second");
  auto* plain = new QWidget();
  auto* plainEdit = new QLineEdit(plain);
  const QFont plainBefore = plainEdit->font();
  EXPECT_EQ(sheet.AddFontPage(first), &sheet.Font());
  EXPECT_EQ(sheet.AddFontPage(second), &sheet.Font());
  EXPECT_EQ(sheet.AddFontPage(nullptr), nullptr);
  sheet.AddPage(plain, "Plain");
  sheet.EnsureInitialised();
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  EXPECT_EQ(sheet.Tabs()->tabBar()->font().family(), "DejaVu Sans Mono");
  first->EnsureInitialised();
  EXPECT_EQ(firstEdit->font().family(), "DejaVu Sans Mono");
  EXPECT_EQ(first->PageFont(), &sheet.Font());
  EXPECT_EQ(plainEdit->font(), plainBefore);  // a page added without the font keeps its own
}

// A sheet opens as wide as all its tabs side by side (its empty pages would make it narrower),
// and no wider than the screen has room for: tabs that do not fit one row there go into rows
// over the pages, each whole.
TEST(PropertySheet, AsWideAsItsTabsUpToTheScreensWidthThenTabsInRows) {
  struct Case {
    int tabs;
    bool fitsTheScreen;
  };
  for (const Case c : {Case{4, true}, Case{40, false}}) {
    SCOPED_TRACE(c.tabs);
    CFontSetPropertySheet sheet("Option");
    for (int i = 0; i < c.tabs; ++i) sheet.AddFontPage(new CFontSetPropertyPage(500 + i, QStringLiteral("Camera Setting %1").arg(i)));
    sheet.show();
    QApplication::processEvents();
    const QTabBar* bar = sheet.Tabs()->tabBar();
    const platform::window::TabRows* rows = platform::window::tabRowsOf(*sheet.Tabs());
    int whole = 0;
    for (int i = 0; i < bar->count(); ++i)
      whole += rows ? rows->rect().contains(rows->tabRect(i)) : bar->rect().contains(bar->tabRect(i));
    EXPECT_EQ(whole, c.tabs);
    const int room = sheet.screen()->availableGeometry().width();
    EXPECT_LE(sheet.frameGeometry().width(), room);
    if (c.fitsTheScreen) {
      EXPECT_EQ(rows, nullptr);
      EXPECT_GE(bar->width(), bar->sizeHint().width());
    } else {
      ASSERT_NE(rows, nullptr);
      EXPECT_GT(rows->rowCount(), 1);
      EXPECT_TRUE(rows->isVisible());
      EXPECT_FALSE(bar->isVisible());
    }
    sheet.hide();
  }
}

}  // namespace
}  // namespace pelmora
