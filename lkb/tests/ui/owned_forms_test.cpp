// Windows owned by the main window: hidden while it is minimised and shown again on restore
// unless hidden before, a close that only hides is remembered once, a freed window leaves the
// list, and windows closing while the owner goes away leave its lists alone.

#include <gtest/gtest.h>

#include <QCloseEvent>

#include "lkb/ui/OwnedForms.h"
#include "platform/window/MessageBox.h"

namespace lkb {
namespace {

TEST(OwnedForms, MinimiseHidesAndRestoreShowsAllButTheHiddenOnes) {
  platform::window::MessageBoxScript boxes;
  auto* owner = new TOwnerForm;
  auto* a = new TOwnedForm(owner);
  auto* b = new TOwnedForm(owner);
  auto* c = new TOwnedForm(owner);
  owner->show();
  a->show();
  b->show();
  EXPECT_EQ(owner->ownedForms().size(), 3u);

  owner->applicationMinimised();
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(owner->isRememberedHidden(c));
  owner->applicationMinimised();  // already minimised: nothing more
  owner->applicationRestored();
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  EXPECT_FALSE(c->isVisible());

  // A close that only hides is remembered once; a close that frees leaves the list.
  b->close();
  b->close();
  EXPECT_TRUE(owner->isRememberedHidden(b));
  a->setAttribute(Qt::WA_DeleteOnClose);
  a->close();
  EXPECT_EQ(owner->ownedForms().size(), 2u);
  EXPECT_FALSE(owner->unregisterOwned(a));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Can't find OwnedForm from List");

  delete owner;  // the owned windows go with it and leave its lists alone
  EXPECT_EQ(boxes.calls().size(), 1u);
}

}  // namespace
}  // namespace lkb
