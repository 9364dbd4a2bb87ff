#include "pelmora/pkvddoc/doc/T0SettingDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <climits>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kIdCurrent = 1532, kIdAll = 1533, kIdAllFiles = 1534, kIdEdit = 1765, kIdSpin = 1809, kIdClose = 2;

// The decimal number at the start of the text (blanks and a sign allowed); 0 without digits.
long long LeadingNumber(const QString& text) { return std::strtoll(text.toStdString().c_str(), nullptr, 10); }

bool HasValidBlock(CLuvexDoc* document) {
  const SBILIST& list = document->GetBlockList();
  for (const SBIITEM& b : list.blocks)
    if (b.IsRangeValid()) return true;
  return false;
}

}  // namespace

T0SettingDlg::T0SettingDlg(int mode, T0SettingOwner* owner, QWidget* parent)
    : QDialog(parent), mode_(mode), owner_(owner) {
  const bool frameNumber = mode == kFrameNumber;
  setObjectName(QStringLiteral("id%1").arg(frameNumber ? kIddFrameNumber : kIddTimeZero));
  const int templateId = frameNumber ? kIddFrameNumber : kIddTimeZero;
  const auto text = [templateId](int controlId, const char* english) {
    return QString::fromStdString(DialogText(templateId, controlId, english));
  };
  setWindowTitle(text(0, frameNumber ? "Frame Number Setting" : "T=0 Setting"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  const char* texts[3] = {"Current Block T=0 Setting", "All Block T=0 Setting", "All File, All Block T=0 Setting"};
  const char* numberTexts[3] = {"Current Block Frame number setting", "All Block Frame number setting",
                                "All File, All Block Frame number setting"};
  int row = 0;
  if (frameNumber) {
    edit_ = WithId(new QLineEdit(this), kIdEdit);
    spin_ = WithId(new UpDown(1, this), kIdSpin);
    grid->addWidget(edit_, row, 0);
    grid->addWidget(spin_, row, 1);
    connect(spin_, &UpDown::deltaPos, this, [this](int delta) { OnSpinDelta(delta); });
    ++row;
  }
  const int ids[3] = {kIdCurrent, kIdAll, kIdAllFiles};
  for (int i = 0; i < 3; ++i) {
    auto* button = WithId(new QPushButton(text(ids[i], frameNumber ? numberTexts[i] : texts[i]), this), ids[i]);
    button->setAutoDefault(false);
    grid->addWidget(button, row++, 0, 1, 2);
    connect(button, &QPushButton::clicked, this, [this, id = ids[i]] { OnScopeButton(id); });
  }
  auto* close = WithId(new QPushButton(text(kIdClose, "Close"), this), kIdClose);
  close->setAutoDefault(false);
  grid->addWidget(close, row, 1);
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  OnInitDialog();
}

bool T0SettingDlg::OnInitDialog() {
  if (mode_ == kReset) {
    setWindowTitle(Q(PkvdText(kIdsT0Reset)));
    SetControlText(this, kIdCurrent, PkvdText(kIdsT0CurrentReset));
    SetControlText(this, kIdAll, PkvdText(kIdsT0AllReset));
    SetControlText(this, kIdAllFiles, PkvdText(kIdsT0AllFilesReset));
  }
  if (edit_) {
    // A frame number: no input method, at most 11 characters.
    edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit_->setMaxLength(11);
  }
  return true;
}

void T0SettingDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void T0SettingDlg::OnOK() {
  if (edit_ && edit_->hasFocus()) return;
  accept();
}

void T0SettingDlg::SetFrameNumberText(long frame) {
  if (edit_) edit_->setText(QString::number(frame));
}

void T0SettingDlg::OnSpinDelta(int delta) {
  if (!edit_) return;
  const long long v = LeadingNumber(edit_->text());
  long long next = v - delta;
  // The number stops at the ends of the 32-bit range.
  if ((v >= INT32_MAX && next > v) || (v <= INT32_MIN && next < v)) next = v;
  edit_->setText(QString::number(next));
}

bool T0SettingDlg::IsSplitRecording(CLuvexDoc* document) {
  auto* pkvd = dynamic_cast<CPkvdDoc*>(document);
  return pkvd && pkvd->GetDocType() == 7 && pkvd->IsSplitRecording();
}

void T0SettingDlg::OnScopeButton(int id) {
  if (!owner_) return;
  if (id == kIdCurrent || id == kIdAll) {
    if (IsSplitRecording(owner_->ActiveDocument())) {
      pw::messageBox(PkvdText(kIdsT0SplitRecording), "", pw::MB_OK, this);
      return;
    }
  } else {
    std::string text;
    for (CLuvexDoc* doc : owner_->OpenRecordedDocuments())
      if (IsSplitRecording(doc)) text += "\n\t" + doc->GetFullPath();
    if (!text.empty()) {
      pw::messageBox(PkvdText(kIdsT0SplitRecording) + text, "", pw::MB_OK, this);
      return;
    }
  }
  const int scope = id - kIdCurrent;
  int64_t value = 0;
  if (action_ != 6) {
    action_ = mode_ == kReset ? scope + 3 : scope;
    if (mode_ == kFrameNumber && edit_) {
      const long long v = LeadingNumber(edit_->text());
      value = scope == 0 ? static_cast<int64_t>(v) : static_cast<int64_t>(static_cast<int32_t>(v));
    }
  }
  owner_->ApplyTimeZero(mode_, action_, burstCount_ > 0, lockedCount_ > 0, value);
}

void T0SettingDlg::UpdateScopeButtons(CLuvexDoc* document, int disable) {
  const bool usable = document && disable == 0 && HasValidBlock(document) && !document->IsPlayActive();
  for (int id : {kIdCurrent, kIdAll, kIdEdit, kIdSpin}) EnableControl(this, id, usable);
  if (!usable) return;
  const bool thumbnail = document->GetDocType() == 9;
  EnableControl(this, kIdCurrent, !thumbnail);
  const SBILIST& list = document->GetBlockList();
  EnableControl(this, kIdAll, !thumbnail && list.kind == SBILIST::kMultiTrigger && list.GetCount() != 1);
}

void T0SettingDlg::UpdateAllFilesButton(CLuvexDoc* document, int disable) {
  burstCount_ = lockedCount_ = 0;
  if (!owner_ || disable != 0) {
    EnableControl(this, kIdAllFiles, false);
    return;
  }
  CLuvexDoc* doc = document ? document : owner_->ActiveDocument();
  const bool thumbnail = doc && doc->GetDocType() == 9;
  int eligible = 0;
  for (CLuvexDoc* candidate : owner_->CameraListDocuments(thumbnail)) {
    if (!candidate || !HasValidBlock(candidate)) continue;
    ++eligible;
    if (candidate->GetBlockList().kind == SBILIST::kBurst) ++burstCount_;
    if (auto* pkvd = dynamic_cast<CPkvdDoc*>(candidate); pkvd && pkvd->CanChangeTriggerFrames() == 0) ++lockedCount_;
  }
  action_ = burstCount_ == eligible ? 6 : -1;
  EnableControl(this, kIdAllFiles, eligible > 1 && !(doc && doc->IsPlayActive()));
}

}  // namespace pelmora
