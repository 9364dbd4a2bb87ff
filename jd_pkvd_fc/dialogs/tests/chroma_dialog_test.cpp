// The chroma dialog over a stand-in server: edits and sliders following each other, previews
// on a committed change, Cancel, and the disabled dialog of a monochrome recording.
#include <gtest/gtest.h>

#include <QPushButton>

#include "jd_pkvd_fc/dialogs/CustomChromaDlg.h"
#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/RangeEdit.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

std::unique_ptr<CCustomChromaDlg> Open(FakeOwner& owner, int hue, float chroma, bool enable = true) {
  auto d = std::make_unique<CCustomChromaDlg>(&owner, enable);
  d->SetInitial(hue, chroma);
  d->OnInitDialog();
  return d;
}

TEST(ChromaDialog, EditsAndSlidersFollowEachOther) {
  FakeOwner owner;
  auto d = Open(owner, 30, 1.5f);
  EXPECT_EQ(d->m_hueEdit->text(), "30");
  EXPECT_EQ(d->m_chromaEdit->text(), "1.5");
  EXPECT_EQ(d->m_hueSlider->GetThumbPos(0), 30);
  EXPECT_EQ(d->m_chromaSlider->GetThumbPos(0), 150);
  EXPECT_EQ(d->m_hueEdit->GetLimitText(), 4);

  // -200 committed becomes -180 and moves the thumb there; 3 in the chroma edit puts its thumb
  // at the end of the scale before any commit.
  d->m_hueEdit->setText("-200");
  d->m_hueEdit->Commit();
  EXPECT_EQ(d->m_hueEdit->text(), "-180");
  EXPECT_EQ(d->m_hueSlider->GetThumbPos(0), -180);
  d->m_chromaEdit->setText("3");
  EXPECT_EQ(d->m_chromaSlider->GetThumbPos(0), 200);

  d->OnThumbMoving(d->m_chromaSlider, 75);
  EXPECT_EQ(d->m_chromaEdit->text(), "0.75");
  d->OnThumbMoving(d->m_hueSlider, 12);
  EXPECT_EQ(d->m_hueEdit->text(), "12");
  EXPECT_TRUE(owner.calls.empty());  // class 1: no preview while moving
  d->OnThumbReleased();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"chroma 12 0.75"});
  owner.conversionClass = 4;
  d->OnThumbMoving(d->m_hueSlider, 13);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"chroma 13 0.75"});
}

TEST(ChromaDialog, LeavingAChangedEditPreviewsAndCancelRestores) {
  FakeOwner owner;
  auto d = Open(owner, 0, 1.0f);
  LoseFocus(d->m_hueEdit);  // unchanged: nothing
  EXPECT_TRUE(owner.calls.empty());
  d->m_hueEdit->setText("250");
  LoseFocus(d->m_hueEdit);  // the edit commits 180 first
  d->m_chromaEdit->setText("0.5");
  d->show();
  d->m_chromaEdit->setFocus();
  Press(d->m_chromaEdit, Qt::Key_Enter, "\r");
  EXPECT_EQ(d->Result(), 0);
  d->OnCancel();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"chroma 180 1", "chroma 180 0.5", "chroma 0 1"}));
  EXPECT_EQ(d->Result(), 2);
  // Nothing runs once the dialog has ended (its edits losing the focus as it hides).
  d->m_hueEdit->setText("20");
  LoseFocus(d->m_hueEdit);
  EXPECT_TRUE(owner.calls.empty());
}

TEST(ChromaDialog, MonochromeRecordingDisablesTheControls) {
  FakeOwner owner;
  auto d = Open(owner, 0, 1.0f, false);
  for (QWidget* w : std::initializer_list<QWidget*>{d->m_hueSlider, d->m_chromaSlider, d->m_hueEdit,
                                                    d->m_chromaEdit, d->Control<QPushButton>(228)})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(d->Control<QPushButton>(1)->isEnabled());
  EXPECT_TRUE(d->Control<QPushButton>(2)->isEnabled());
  d->Control<QPushButton>(1)->click();
  EXPECT_EQ(d->Result(), 1);
  EXPECT_EQ(std::tuple(d->m_hue, d->m_chroma), std::tuple(0, 1.0f));
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
