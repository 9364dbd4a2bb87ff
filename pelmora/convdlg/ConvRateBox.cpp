#include "pelmora/convdlg/ConvRateBox.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>

#include <climits>

#include "pelmora/conversion/OutputFormats.h"

namespace pelmora {

void ConvRateBox::Preselect(int rate) {
  items_ = ConvRateList();
  const ConvRateChoice choice = PreselectConvRate(rate, items_);
  index_ = choice.index < 0 ? 0 : choice.index;
  typed_ = choice.typed;
}

int ConvRateBox::Rate() const { return ParseConvRate(index_, typed_, items_); }

void ConvRateBox::Attach(QComboBox* box) {
  if (items_.empty()) Preselect(0);
  {
    const QSignalBlocker block(box);
    box->clear();
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setValidator(new QIntValidator(1, INT_MAX, box));
    for (const std::string& item : items_) box->addItem(QString::fromStdString(item));
    if (!typed_.empty())
      box->setEditText(QString::fromStdString(typed_));
    else
      box->setCurrentIndex(index_);
  }
  QObject::disconnect(box, &QComboBox::currentIndexChanged, nullptr, nullptr);
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int index) {
    index_ = index;
    typed_.clear();
  });
  QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [this](const QString& text) { typed_ = text.toStdString(); });
}

}  // namespace pelmora
