#include "pelmora/filedialogs/CompositeFileDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QRadioButton>

#include "pelmora/appimages/CompositeEntry.h"
#include "pelmora/filedialogs/FileDialog.h"

namespace pelmora {

CCompositeFileDlg::CCompositeFileDlg(bool open, const std::string& fileName, QWidget* parent)
    : CFileDlg2(open, "bmp", fileName, open ? kOfnFileMustExist : 0u, kFilter, parent) {
  Build(fileName);
}

CCompositeFileDlg::CCompositeFileDlg(const CTormavexJdTblCmpst& entry, bool open,
                                     const std::string& fileName, QWidget* parent)
    : CCompositeFileDlg(open, fileName, parent) {
  fitByHeight_ = entry.fitByHeight;
  chosenPath_ = entry.imagePath;
}

CCompositeFileDlg::~CCompositeFileDlg() = default;

void CCompositeFileDlg::Build(const std::string&) {
  fitGroup_ = new QGroupBox(tr("Select Fit Direction"), this);
  fitGroup_->setObjectName("id450");
  height_ = new QRadioButton(tr("Height"), fitGroup_);
  height_->setObjectName("id1792");
  width_ = new QRadioButton(tr("Width"), fitGroup_);
  width_->setObjectName("id1793");
  auto* row = new QHBoxLayout(fitGroup_);
  row->addWidget(height_);
  row->addWidget(width_);
  row->addStretch();
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->addWidget(fitGroup_, grid->rowCount(), 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

bool CCompositeFileDlg::IsValidViewMode(int mode) { return mode >= 0 && mode <= 5; }

void CCompositeFileDlg::SetViewMode(int mode) {
  viewMode_ = mode;
  viewModeApplied_ = false;
  if (isVisible()) ApplyViewMode();
}

bool CCompositeFileDlg::OnInitDialog() {
  height_->setChecked(fitByHeight_);
  width_->setChecked(!fitByHeight_);
  return true;
}

bool CCompositeFileDlg::OnFileNameOK() {
  fitByHeight_ = height_->isChecked();
  const QStringList files = selectedFiles();
  chosenPath_ = files.isEmpty() ? std::string() : files.front().toStdString();
  return true;
}

void CCompositeFileDlg::OnFolderChange() { repaint(); }

void CCompositeFileDlg::ApplyViewMode() {
  if (viewModeApplied_ || !IsValidViewMode(viewMode_)) return;
  auto* list = findChild<QListView*>("listView");
  if (viewMode_ == 3) {
    setViewMode(Detail);
  } else {
    setViewMode(List);
    if (list) {
      static constexpr int kIconSizes[] = {48, 16, 16, 0, 96, 64};
      const bool icons = viewMode_ == 0 || viewMode_ == 4 || viewMode_ == 5;
      list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
      list->setIconSize(QSize(kIconSizes[viewMode_], kIconSizes[viewMode_]));
      list->setWrapping(true);
    }
  }
  viewModeApplied_ = true;
}

void CCompositeFileDlg::showEvent(QShowEvent* event) {
  CFileDlg2::showEvent(event);
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  ApplyViewMode();
}

void CCompositeFileDlg::accept() {
  if (!OnFileNameOK()) return;
  CFileDlg2::accept();
}

CListStyledFileDlg::CListStyledFileDlg(bool open, const std::string& fileName, QWidget* parent)
    : CCompositeFileDlg(open, fileName, parent) {
  FitGroup()->hide();
}

bool CListStyledFileDlg::OnInitDialog() { return true; }

}  // namespace pelmora
