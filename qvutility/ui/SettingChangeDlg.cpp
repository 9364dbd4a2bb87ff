#include "qvutility/ui/SettingChangeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/HeadingWidth.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/EthSettings.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace win = platform::window;

CSettingChangeDlg::CSettingChangeDlg(QWidget* parent)
    : CBaseDialog(147, parent), target_([this](win::UINT m, win::WPARAM w, win::LPARAM) {
        if (m == kEnableMessage) EnableInputs(w != 0);
        return win::LRESULT{0};
      }) {
  setWindowTitle(QString::fromStdString(Text(422)));
  auto* grid = new QGridLayout(this);
  const int labels[3] = {104, 424, 425};  // IP Address, Subnet Mask, Default Gateway
  grid->addWidget(new QLabel(QString::fromStdString(Text(426)), this), 0, 0);
  mac_ = new QLabel(QStringLiteral("??????"), this);
  mac_->setObjectName(QStringLiteral("id1013"));
  grid->addWidget(mac_, 0, 1);
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(QString::fromStdString(Text(labels[i])), this), i + 1, 0);
    addresses_[i] = new QLineEdit(this);
    addresses_[i]->setObjectName(QStringLiteral("id%1").arg(1010 + i));
    addresses_[i]->setMaxLength(15);
    grid->addWidget(addresses_[i], i + 1, 1);
  }
  grid->addWidget(new QLabel(QString::fromStdString(Text(427)), this), 4, 0);
  video_ = new QComboBox(this);
  video_->setObjectName(QStringLiteral("id1009"));
  grid->addWidget(video_, 4, 1);
  setting_ = AddPushButton(1, QString::fromStdString(Text(428)));
  grid->addWidget(setting_, 5, 0);
  grid->addWidget(AddPushButton(2, QString::fromStdString(Text(403))), 5, 1);
  // Its few controls alone would leave the title cut in the title bar.
  setMinimumWidth(pelmora::TitleBarWidth(*this));
}

QLineEdit* CSettingChangeDlg::Address(int id) const {
  return id >= 1010 && id <= 1012 ? addresses_[id - 1010] : nullptr;
}

void CSettingChangeDlg::EnableInputs(bool enable) {
  setting_->setEnabled(enable);
  for (QLineEdit* e : addresses_) e->setEnabled(enable);
  mac_->setEnabled(enable);
  video_->setEnabled(enable);
}

namespace {

// The text of an address control: empty when nothing was entered.
std::string ControlText(const QLineEdit* edit) {
  return edit->text().trimmed().toStdString();
}

// The address of a control, "" as 0; false when the text is no address.
bool ControlAddress(const QLineEdit* edit, uint32_t& value, bool& empty) {
  const std::string text = ControlText(edit);
  empty = text.empty();
  if (empty) {
    value = 0;
    return true;
  }
  return ParseEnteredAddress(text, value);
}

}  // namespace

bool CSettingChangeDlg::OnInitDialog() {
  video_->clear();
  video_->insertItem(0, QStringLiteral("NTSC"));
  video_->insertItem(1, QStringLiteral("PAL"));
  EnableInputs(true);
  bool invalid = false;
  for (int i = 0; i < 3; ++i) {
    uint32_t value = 0;
    if (ParseDottedAddress(values_[static_cast<size_t>(i) + 1], value)) {
      addresses_[i]->setText(QString::fromStdString(DottedText(value)));
    } else {
      addresses_[i]->clear();
      values_[static_cast<size_t>(i) + 1].clear();
      invalid = true;
    }
  }
  const std::string& mac = values_[0];
  if (mac.size() == 12) {
    std::string shown;
    for (size_t i = 0; i < 12; i += 2) shown += (i ? ":" : "") + mac.substr(i, 2);
    mac_->setText(QString::fromStdString(shown));
    if (invalid) Message(Text(113), win::MB_ICONWARNING);
  } else {
    mac_->clear();
    Message(Text(113), win::MB_ICONWARNING);
  }
  if (values_[4] == "NTSC") {
    video_->setCurrentIndex(0);
  } else if (values_[4] == "PAL") {
    video_->setCurrentIndex(1);
  } else {
    video_->setCurrentIndex(-1);
    Message(Text(114), win::MB_ICONWARNING);
  }
  return true;
}

void CSettingChangeDlg::OnOK() {
  if (!setting_->isEnabled()) return;
  uint32_t ip = 0, mask = 0, gateway = 0;
  bool empty = false;
  // A text that is no address is told as such, naming it; the checks of the values follow.
  const auto notAnAddress = [this](int control, int text) {
    Message(Format(text, ControlText(addresses_[control]).c_str()), win::MB_OK);
    addresses_[control]->setFocus();
  };
  if (!ControlAddress(addresses_[0], ip, empty)) return notAnAddress(0, 212);
  if (empty || (ip >> 24) < 1 || (ip >> 24) > 223) {
    Message(Text(125), win::MB_OK);
    addresses_[0]->setFocus();
    addresses_[0]->setCursorPosition(0);
    return;
  }
  if (!ControlAddress(addresses_[1], mask, empty)) return notAnAddress(1, 213);
  if (!empty && mask == 0xFFFFFFFFu) {
    Message(Text(119), win::MB_OK);
    addresses_[1]->setFocus();
    return;
  }
  if (empty || !IsContiguousMask(mask)) {
    Message(Text(124), win::MB_OK);
    addresses_[1]->setFocus();
    return;
  }
  if (!ControlAddress(addresses_[2], gateway, empty)) return notAnAddress(2, 214);
  if (gateway == 0xFFFFFFFFu) {
    Message(Text(123), win::MB_OK);
    addresses_[2]->setFocus();
    return;
  }
  const int index = video_->currentIndex();
  const std::string video = index == 0 ? "NTSC" : index == 1 ? "PAL" : values_[4];
  const std::string fresh[4] = {DottedText(ip), DottedText(mask), DottedText(gateway), video};
  std::string lines;
  for (int i = 0; i < 3; ++i)
    if (fresh[i] != values_[static_cast<size_t>(i) + 1])
      lines += Format(126 + i, values_[static_cast<size_t>(i) + 1].c_str(), fresh[i].c_str());
  if (video != values_[4]) lines += Format(129, values_[4].c_str(), video.c_str());
  if (lines.empty()) {
    Message(Text(134), win::MB_ICONQUESTION);
    return;
  }
  if (Message(lines + "\n" + Text(130), win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return;
  values_[1] = fresh[0];
  values_[2] = fresh[1];
  values_[3] = fresh[2];
  values_[4] = video;
  EndDialog(win::IDOK);
}

void CSettingChangeDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  CBaseDialog::keyPressEvent(event);
}

}  // namespace qvutility
