#include "common/ui/CustomMsgDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

// Template 116 in pixels: the icon, the message edit and the three buttons.
constexpr QSize kCustomMsgSize(320, 140);
constexpr QRect kIconRect(12, 14, 32, 32);
constexpr QRect kEditRect(56, 12, 252, 76);
constexpr QRect kOkRect(22, 102, 84, 26);
constexpr QRect kCancelRect(118, 102, 84, 26);
constexpr QRect kThirdRect(214, 102, 84, 26);

// CR LF to LF, then every LF as the edit's line end.
QString NormaliseLineEnds(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

}  // namespace

CCustomMsgDlg::CCustomMsgDlg(QWidget* parent, const std::string& title, const std::string& message, int mode,
                             const std::string& okCaption, const std::string& cancelCaption,
                             const std::string& thirdCaption)
    : CBaseDialog(116, parent),
      mode_(mode),
      title_(title),
      message_(message),
      okCaption_(okCaption),
      cancelCaption_(cancelCaption),
      thirdCaption_(thirdCaption) {
  resize(kCustomMsgSize);
  icon_ = new QLabel(this);
  icon_->setObjectName(QStringLiteral("id1095"));
  icon_->setGeometry(kIconRect);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("id1294"));
  edit_->setReadOnly(true);
  edit_->setFrameShape(QFrame::NoFrame);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->document()->setDocumentMargin(0);
  edit_->setGeometry(kEditRect);
  ok_ = AddPushButton(1, tr("Continue"));
  ok_->setGeometry(kOkRect);
  cancel_ = AddPushButton(2, tr("Cancel"));
  cancel_->setGeometry(kCancelRect);
  third_ = AddPushButton(1094, tr("Button1"));
  third_->setGeometry(kThirdRect);
  connect(third_, &QPushButton::clicked, this, [this] { EndDialog(kIdThirdButton); });
  timer_.setInterval(kBlinkPeriodMs);
  connect(&timer_, &QTimer::timeout, this, &CCustomMsgDlg::OnBlinkTimer);
}

QSize CCustomMsgDlg::TemplateSize() { return kCustomMsgSize; }

bool CCustomMsgDlg::CreateModeless(const std::string& title, const std::string& message, int mode,
                                   const std::string& okCaption, const std::string& cancelCaption,
                                   const std::string& thirdCaption) {
  title_ = title;
  message_ = message;
  mode_ = mode;
  okCaption_ = okCaption;
  cancelCaption_ = cancelCaption;
  thirdCaption_ = thirdCaption;
  return Create();
}

int CCustomMsgDlg::AskOkCancel(QWidget* parent, const std::string& title, const std::string& message) {
  CCustomMsgDlg box(parent, title, message, 2, "OK", "Cancel");
  return box.DoModal() == kIdOk ? kIdYes : kIdNo;
}

bool CCustomMsgDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconRect.size()));
  if (!title_.empty()) setWindowTitle(QString::fromStdString(title_));
  if (!message_.empty()) edit_->setPlainText(NormaliseLineEnds(message_));
  if (!okCaption_.empty()) ok_->setText(QString::fromStdString(okCaption_));
  if (!cancelCaption_.empty()) cancel_->setText(QString::fromStdString(cancelCaption_));
  if (!thirdCaption_.empty()) third_->setText(QString::fromStdString(thirdCaption_));

  // Grow to fit the widest line and all lines, its tabs as wide as the box lays them out (a
  // columned report's last column came out cut).
  // Each line is measured as the edit itself lays it out too (its tab stops, and the fonts it
  // falls back to for the Japanese letters), the wider of the two taken.
  const QFontMetrics metrics(edit_->font());
  const int tabStop = qRound(edit_->tabStopDistance());
  int widest = 0, lineHeight = metrics.height(), lines = 0;
  for (QTextBlock block = edit_->document()->begin(); block.isValid(); block = block.next()) {
    widest = std::max({widest, metrics.size(Qt::TextExpandTabs, block.text(), tabStop).width(),
                       platform::window::laidOutLineWidth(*edit_, block.text())});
    ++lines;
  }
  const int extraWidth = edit_->width() < widest ? widest - edit_->width() + 5 : 0;
  const int extraHeight = lines * lineHeight > edit_->height() ? lines * lineHeight - edit_->height() : 0;
  QWidget* focused = focusWidget();
  resize(width() + extraWidth, height() + extraHeight);
  edit_->resize(edit_->width() + extraWidth, edit_->height() + extraHeight);
  const int w = width();
  for (QPushButton* button : {ok_, cancel_, third_}) button->move(button->x(), button->y() + extraHeight);
  if (mode_ == 1) {
    ok_->move((w - ok_->width()) / 2, ok_->y());
    cancel_->hide();
    third_->hide();
  } else if (mode_ == 2) {
    const int okX = w / 2 - 2 - ok_->width();
    if (okX > 0 && okX + ok_->width() < w) ok_->move(okX, ok_->y());
    const int cancelX = w / 2 + 2;
    if (cancelX > 0 && cancelX + cancel_->width() < w) cancel_->move(cancelX, cancel_->y());
    third_->hide();
  } else {
    for (QPushButton* button : {ok_, cancel_, third_}) button->move(button->x() + extraWidth / 2, button->y());
  }
  if (focused) focused->setFocus();

  if (beep) UiBeep(kBeepWarning);
  // The box opens in the first blink phase: red at once when it blinks.
  if (blink) ApplyBlinkColours();
  timer_.start();
  return true;
}

void CCustomMsgDlg::OnBlinkTimer() {
  timer_.stop();
  phase_ = !phase_;
  if (phase_ && beep) UiBeep(kBeepWarning);
  if (blink) ApplyBlinkColours();
  timer_.start();
}

void CCustomMsgDlg::ApplyBlinkColours() {
  QPalette palette = edit_->palette();
  if (phase_ && blink) {
    palette.setColor(QPalette::Base, ToQColor(blinkBackground));
    palette.setColor(QPalette::Text, ToQColor(blinkText));
  } else {
    palette = QPalette();
  }
  edit_->setPalette(palette);
  update();
}

// --- range warning ---------------------------------------------------------------------------

namespace {

// Template 384 in pixels.
constexpr QRect kSentenceRect(12, 10, 470, 20);
constexpr QRect kNoteRect(12, 34, 470, 32);
constexpr QRect kQuestionRect(12, 74, 470, 34);
constexpr int kButtonTop = 116;  // 42 below the question's top
constexpr QSize kButtonSize(84, 26);
constexpr int kWarnHeight = 150;  // 8 below the buttons
constexpr int kTimeColumnChars = 12;  // "+0000.000000"

COLORREF StatusColour(int32_t status) {
  switch (status) {
    case 1: return 0x002264FF;
    case 2: return 0x000000FF;
    default: return 0;
  }
}

}  // namespace

MBRngWarn::MBRngWarn(const std::vector<SceneRangeSts>* files, QWidget* parent)
    : CBaseDialog(384, parent), files_(files) {
  setWindowTitle(tr("Warning"));
  resize(kSentenceRect.right() + 13, kWarnHeight);
  sentence_ = new QLabel(this);
  sentence_->setObjectName(QStringLiteral("id1422"));
  sentence_->setGeometry(kSentenceRect);
  note_ = new QLabel(tr("Since it is not contained in the specified range, the conversion Begin/End displayed red "
                        "is not conversion."),
                     this);
  note_->setObjectName(QStringLiteral("id1424"));
  note_->setWordWrap(true);
  note_->setGeometry(kNoteRect);
  question_ = new QLabel(tr("Press [OK] to sets up the conversion range currently displayed.\nPress [Cancel] to "
                            "does not set up the conversion range."),
                         this);
  question_->setObjectName(QStringLiteral("id1425"));
  question_->setGeometry(kQuestionRect);
  ok_ = AddPushButton(1, tr("OK"));
  ok_->setGeometry(QRect(QPoint(150, kButtonTop), kButtonSize));
  cancel_ = AddPushButton(2, tr("Cancel"));
  cancel_->setGeometry(QRect(QPoint(250, kButtonTop), kButtonSize));
}

bool MBRngWarn::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  const QFontMetrics metrics(font());
  charWidth_ = std::max(1, metrics.averageCharWidth());
  lineHeight_ = metrics.height();
  int blocks = 0;
  size_t longestName = 0;
  if (files_) {
    for (const SceneRangeSts& file : *files_) {
      blocks += static_cast<int>(file.blocks.size());
      if (nameColumn) longestName = std::max(longestName, file.name.size());
    }
  }
  headings_ = {UiText(651), UiText(678), UiText(652), UiText(653), UiText(654), UiText(655)};
  // Widths by the average character, widened where this font draws a text wider.
  auto advance = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  auto timeWidth = [&](size_t heading) {
    const int byChars = charWidth_ * static_cast<int>(std::max<size_t>(headings_[heading].size(), kTimeColumnChars));
    return std::max({byChars, advance(headings_[heading]), advance("+0000.000000")});
  };
  int nameWidth = charWidth_ * static_cast<int>(std::max(headings_[0].size(), longestName));
  nameWidth = std::max(nameWidth, advance(headings_[0]));
  if (files_ && nameColumn)
    for (const SceneRangeSts& file : *files_) nameWidth = std::max(nameWidth, advance(file.name));
  const int blockWidth = std::max(charWidth_ * static_cast<int>(headings_[1].size()), advance(headings_[1]));
  columns_.assign(6, 0);
  columns_[0] = note_->x();
  columns_[1] = columns_[0] + charWidth_ + nameWidth;
  columns_[2] = columns_[1] + blockWidth + charWidth_;
  for (size_t c = 3; c < 6; ++c) columns_[c] = columns_[c - 1] + charWidth_ + timeWidth(c - 1);
  const int tableWidth = columns_[5] + timeWidth(5) + note_->x();
  resize(std::max(width(), tableWidth), height());

  const int noteBottom = note_->y() + note_->height();
  tableTop_ = noteBottom + lineHeight_;
  const int y = noteBottom + (blocks + 3) * lineHeight_;
  const int buttonsBelowQuestion = ok_->y() - question_->y();
  const int marginBelowButtons = height() - (ok_->y() + ok_->height());
  question_->move(question_->x(), y);
  ok_->move(ok_->x(), y + buttonsBelowQuestion);
  cancel_->move(cancel_->x(), y + buttonsBelowQuestion);
  resize(width(), ok_->y() + ok_->height() + marginBelowButtons);

  sentence_->setText(QString::fromStdString(
      UiFormat(686, UiFormatSeconds(rangeBegin).c_str(), UiFormatSeconds(rangeEnd).c_str())));
  return true;
}

void MBRngWarn::paintEvent(QPaintEvent* event) {
  CBaseDialog::paintEvent(event);
  if (columns_.empty()) return;
  QPainter painter(this);
  painter.setFont(font());
  const int ascent = QFontMetrics(font()).ascent();
  auto text = [&](int column, int line, const std::string& s, COLORREF colour = 0) {
    painter.setPen(ToQColor(colour));
    painter.drawText(columns_[static_cast<size_t>(column)], tableTop_ + line * lineHeight_ + ascent,
                     QString::fromStdString(s));
  };
  for (int c = nameColumn ? 0 : 1; c < 6; ++c) text(c, 0, headings_[static_cast<size_t>(c)]);
  if (!files_) return;
  int line = 1;
  for (const SceneRangeSts& file : *files_) {
    for (const RangeChkSts& block : file.blocks) {
      if (nameColumn) text(0, line, file.name);
      text(1, line, std::to_string(block.blockNo + 1));
      text(2, line, UiFormatSeconds(block.blockBegin));
      text(3, line, UiFormatSeconds(block.blockEnd));
      text(4, line, UiFormatSeconds(block.begin.position), StatusColour(block.begin.status));
      text(5, line, UiFormatSeconds(block.end.position), StatusColour(block.end.status));
      ++line;
    }
  }
}

}  // namespace pelmora
