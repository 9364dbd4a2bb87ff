// Colour controls: the 20-cell popup of the colour button (placement, choice, cancel), the
// full colour dialog button with its notify message, the colour slider's band and marker and
// the colour static.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

#include "common/ui/ColorBtn.h"
#include "common/ui/ColorSlider.h"
#include "common/ui/tests/UiTestKit.h"

namespace pelmora {
namespace {

using uitest::ModalAnswers;

TEST(ColorBtnDlg, PopupOpensUnderTheButtonAndStaysOnTheScreen) {
  const QRect screen(0, 0, 1000, 800);
  const QSize popup(100, 120);
  const struct {
    QRect button;
    QPoint at;
  } cases[] = {
      {{100, 100, 40, 20}, {100, 120}},  // under the button
      {{100, 700, 40, 20}, {100, 580}},  // near the bottom: above it
      {{950, 100, 40, 20}, {900, 120}},  // near the right edge: shifted left
      {{950, 700, 40, 20}, {900, 580}},
  };
  for (const auto& c : cases) EXPECT_EQ(CColorBtnDlg::PlacePopup(c.button, popup, screen), c.at) << c.button.y();
}

TEST(ColorBtn, AChosenCellSetsTheColourAndTellsTheOwnerOnce) {
  QWidget owner;
  auto* button = new CColorBtn1(&owner);
  button->setObjectName("id1264");
  QSignalSpy changed(button, &CColorBtn::colorChanged);
  ModalAnswers modal;
  modal.Add([](QDialog& d) {
    auto& popup = dynamic_cast<CColorBtnDlg&>(d);
    EXPECT_EQ(popup.findChildren<QAbstractButton*>().size(), 21);  // 20 cells and the hidden "Other..."
    EXPECT_FALSE(popup.findChild<QWidget*>("id5121")->isVisibleTo(&popup));
    popup.show();
    uitest::SaveShot(popup, "colour_popup");
    popup.OnColorCell(5114);
    return popup.result();
  });
  button->click();
  EXPECT_EQ(button->Color(), Rgb(255, 0, 0));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 1264);
  EXPECT_EQ(changed[0][1].value<COLORREF>(), Rgb(255, 0, 0));

  // The colour the button already has still counts as a choice; Cancel changes nothing.
  modal.Add([](QDialog& d) {
    dynamic_cast<CColorBtnDlg&>(d).OnColorCell(5114);
    return d.result();
  });
  modal.Add([](QDialog& d) {
    d.reject();
    return d.result();
  });
  button->click();
  button->click();
  EXPECT_EQ(changed.size(), 2);
  EXPECT_EQ(button->Color(), Rgb(255, 0, 0));
  EXPECT_TRUE(modal.AllUsed());

  // Enter leaves the popup open.
  CColorBtnDlg popup(button);
  popup.setResult(0);
  popup.accept();
  EXPECT_EQ(popup.result(), 0);
  EXPECT_EQ(ColorBtnPaletteColor(0), Rgb(0, 0, 0));
  EXPECT_EQ(ColorBtnPaletteColor(19), Rgb(255, 255, 255));
}

TEST(ColorBtn, DisabledFaceHasNoSwatch) {
  CColorBtn button;
  button.resize(60, 24);
  button.SetColor(Rgb(255, 0, 0));
  const QPoint swatch(12, 12);
  EXPECT_EQ(button.grab().toImage().pixelColor(swatch), QColor(255, 0, 0));
  button.setEnabled(false);
  EXPECT_NE(button.grab().toImage().pixelColor(swatch), QColor(255, 0, 0));

  // The arrow of a 60 x 24 face: its middle line is y = 12; disabled, the right ends of both
  // lines and the tip are white (embossed), enabled all three are black.
  for (bool enabled : {true, false}) {
    QImage face(60, 24, QImage::Format_RGB32);
    QPainter painter(&face);
    DrawColorButtonFace(painter, face.rect(), Rgb(255, 0, 0), false, enabled, false);
    painter.end();
    const QColor expected = enabled ? QColor(0, 0, 0) : QColor(255, 255, 255);
    for (const QPoint p : {QPoint(56, 11), QPoint(55, 12), QPoint(54, 13)})
      EXPECT_EQ(face.pixelColor(p), expected) << enabled << " " << p.x() << "," << p.y();
    EXPECT_EQ(face.pixelColor(51, 11), enabled ? QColor(0, 0, 0) : QColor(128, 128, 128));
  }
}

TEST(ColorSelBtn, NotifiesItsOwnerWithTheMessageAndItsId) {
  QWidget owner;
  auto* button = new ColorSelBtn(&owner);
  button->setObjectName("id1630");
  QSignalSpy notify(button, &ColorSelBtn::notify);
  ModalAnswers modal;
  auto choose = [](QColor colour) {
    return [colour](QDialog& d) {
      auto& dialog = dynamic_cast<QColorDialog&>(d);
      EXPECT_TRUE(dialog.testOption(QColorDialog::DontUseNativeDialog));
      dialog.setCurrentColor(colour);
      return static_cast<int>(QDialog::Accepted);
    };
  };
  modal.Add(choose(QColor(0, 0, 255)));
  button->click();  // no message set: silent
  EXPECT_EQ(button->Color(), Rgb(0, 0, 255));
  EXPECT_EQ(notify.size(), 0);
  button->SetNotify(kColorSelNotify, 1630);
  modal.Add(choose(QColor(0, 128, 0)));
  button->click();
  ASSERT_EQ(notify.size(), 1);
  EXPECT_EQ(notify[0][0].toUInt(), 1624u);
  EXPECT_EQ(notify[0][1].toInt(), 1630);
  EXPECT_EQ(notify[0][2].value<COLORREF>(), Rgb(0, 128, 0));
  modal.Add([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  button->click();
  EXPECT_EQ(notify.size(), 1);
  EXPECT_EQ(button->Color(), Rgb(0, 128, 0));
}

TEST(ColorSelBtn, ItsPictureIsItsColour) {
  // What reads the button without painting it (a window's check, its accessible view) sees the
  // colour: set by the owner, then chosen by the user.
  ColorSelBtn button;
  auto shown = [&button] { return button.icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
  ASSERT_FALSE(button.icon().isNull());
  EXPECT_EQ(shown(), QColor(255, 255, 255));
  button.SetColor(Rgb(255, 0, 0));
  EXPECT_EQ(shown(), QColor(255, 0, 0));
  ModalAnswers modal;
  modal.Add([](QDialog& d) {
    dynamic_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 0, 255));
    return static_cast<int>(QDialog::Accepted);
  });
  button.click();
  EXPECT_EQ(shown(), QColor(0, 0, 255));
}

TEST(ColorSlider, BandAndMarkerScaleWithTheMaximum) {
  CColorSlider slider;
  slider.SetRange(0, 100);
  slider.SetSelection(20, 60);
  EXPECT_EQ(slider.value(), 60);
  const auto [from, to] = slider.BandSpan(200);
  EXPECT_EQ(from, 20 * 200 / 100 + 8);
  EXPECT_EQ(to, 60 * 200 / 100 + 8);
  EXPECT_EQ(slider.SetPos(70), 60);
  EXPECT_EQ(slider.MarkerX(200), -1);
  slider.marker = 50;
  EXPECT_EQ(slider.MarkerX(200), 108);
  slider.SetRange(0, 0);
  EXPECT_EQ(slider.BandSpan(200), std::make_pair(8, 8));
}

TEST(ColorStatic, OwnColoursAndFont) {
  CColorStatic label;
  label.resize(120, 30);
  label.setText("Preview");
  label.setAlignment(Qt::AlignHCenter);
  label.SetBkColor(Rgb(0, 0, 0));
  label.SetTextColor(Rgb(0, 255, 0));
  label.SetFontStyle(16, 700, false);
  EXPECT_EQ(label.font().pixelSize(), 16);
  EXPECT_TRUE(label.font().bold());
  const QImage image = label.grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 0, 0));
  // Centred text: green pixels in the middle, none near the left edge.
  bool greenMiddle = false, greenLeft = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).green() < 200) continue;
      if (x > 30 && x < 90) greenMiddle = true;
      if (x < 10) greenLeft = true;
    }
  }
  EXPECT_TRUE(greenMiddle);
  EXPECT_FALSE(greenLeft);
}

}  // namespace
}  // namespace pelmora
