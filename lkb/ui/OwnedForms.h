#pragma once
// Top-level windows that belong to a main window: each keeps its own place and task-bar entry,
// yet they are hidden while the main window is minimised and come back when it is restored,
// except those that were hidden already.

#include <QMainWindow>

#include <vector>

namespace lkb {

class TOwnedForm;

class TOwnerForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TOwnerForm(QWidget* parent = nullptr);
  ~TOwnerForm() override;

  void registerOwned(TOwnedForm* owned);
  // False (an internal error, reported) when the window is not in the list.
  bool unregisterOwned(TOwnedForm* owned);
  void rememberHidden(TOwnedForm* owned);
  bool isRememberedHidden(const TOwnedForm* owned) const;
  bool destroying() const { return destroying_; }
  bool minimised() const { return minimised_; }
  const std::vector<TOwnedForm*>& ownedForms() const { return owned_; }

  // The application minimised or restored (also called from the window's state changes).
  void applicationMinimised();
  void applicationRestored();

 protected:
  void changeEvent(QEvent* event) override;
  // Subclasses set this before their own teardown closes the owned windows.
  void beginDestroying() { destroying_ = true; }

 private:
  std::vector<TOwnedForm*> owned_;
  std::vector<TOwnedForm*> hidden_;
  bool destroying_ = false;
  bool minimised_ = false;
};

class TOwnedForm : public QWidget {
  Q_OBJECT
 public:
  // Registers with the owner, then becomes a top-level window owned by it.
  explicit TOwnedForm(TOwnerForm* owner);
  ~TOwnedForm() override;
  TOwnerForm* owner() const { return owner_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TOwnerForm;
  TOwnerForm* owner_;
  bool registered_ = false;
};

}  // namespace lkb
