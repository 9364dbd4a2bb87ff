#pragma once
// The control's windows: its face (the control's picture stretched over the whole control), the
// About box and the save-as dialog of Save.

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <optional>
#include <string>

#include "platform/com/com_ptr.h"

namespace zeloax3 {

class CZeloAx3Ctrl;

class ZeloAx3Face : public QWidget {
 public:
  // A child of `parent`; it holds the control while it exists, as a container's site does.
  ZeloAx3Face(QWidget* parent, CZeloAx3Ctrl* control);
  ~ZeloAx3Face() override;

  QSize sizeHint() const override;

  // The control's picture: kFaceWidth x kFaceHeight pixels, drawn once.
  static const QImage& Picture();
  // The save-as dialog: the chosen path, or nothing when the user cancels.
  static std::optional<std::string> AskSaveFileName(QWidget* owner, const std::string& proposed);
  // The About box, modal on the caller's thread.
  static void ShowAboutBox(QWidget* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::com::ComPtr<CZeloAx3Ctrl> control_;
};

// The About box: the control's icon, its name and version, a line about it and OK, its texts in
// the language of the control's string table.
class ZeloAx3AboutBox : public QDialog {
 public:
  explicit ZeloAx3AboutBox(QWidget* parent = nullptr);
};

}  // namespace zeloax3
