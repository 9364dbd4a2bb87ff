#include "common/ui/FolderBrowser.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "common/ui/PathFunctions.h"
#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/StringTableText.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// One browser runs at a time, on the user-interface thread.
std::string& ButtonText() {
  static std::string text = "New Folder";
  return text;
}

}  // namespace

FolderDialog::FolderDialog(QWidget* owner, const std::string& title, const std::string& start)
    : QFileDialog(owner, QString::fromStdString(title), QString::fromStdString(start)) {
  setOption(DontUseNativeDialog, true);
  setOption(ShowDirsOnly, true);
  setFileMode(Directory);
  auto* button = new QPushButton(QString::fromStdString(ButtonText()), this);
  button->setObjectName(QStringLiteral("id%1").arg(kNewFolderButtonId));
  button->setAutoDefault(false);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(button, grid->rowCount(), 0);
  connect(button, &QPushButton::clicked, this, [this] { OnNewFolder(); });
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { pointed_ = path.toStdString(); });
  connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { pointed_.clear(); });
}

std::string FolderDialog::Selection() const {
  if (!pointed_.empty() && IsFolderPath(pointed_)) return pointed_;
  return directory().absolutePath().toStdString();
}

void FolderDialog::OnNewFolder() {
  const std::string selection = Selection();
  if (selection.empty()) return;
  CNewCreateDirDlg ask(this);
  ask.currentFolder = selection;
  if (ask.DoModal() != 1 || ask.name.empty()) return;
  created = CSHBFolder::CreateFolderIn(selection, ask.name, this);
  if (!created.empty()) done(QDialog::Accepted);
}

// --- new folder name -------------------------------------------------------------------------

CNewCreateDirDlg::CNewCreateDirDlg(QWidget* parent) : CBaseDialog(233, parent) {
  setWindowTitle(tr("New Folder"));
  auto* layout = new QVBoxLayout(this);
  folder_ = new QLabel(this);
  folder_->setObjectName(QStringLiteral("id231"));
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("id232"));
  layout->addWidget(folder_);
  layout->addWidget(nameEdit_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, tr("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
}

bool CNewCreateDirDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  folder_->setText(QString::fromStdString(currentFolder));
  nameEdit_->setText(QString::fromStdString(name));
  return true;
}

void CNewCreateDirDlg::OnOK() {
  name = nameEdit_->text().toStdString();
  CBaseDialog::OnOK();
}

// --- the browser -------------------------------------------------------------------------------

CSHBFolder::CSHBFolder() : CSHBFolder(std::string()) {}

CSHBFolder::CSHBFolder(const std::string& startFolder) : folder_(startFolder) { ButtonText() = "New Folder"; }

void CSHBFolder::SetNewFolderText(const char* text) { ButtonText() = text ? text : ""; }

const std::string& CSHBFolder::NewFolderText() { return ButtonText(); }

std::string CSHBFolder::CreateFolderIn(const std::string& selection, const std::string& name, QWidget* owner) {
  // A name, not a path: what a folder name cannot hold fails like a folder that cannot be made.
  const bool nameOk = !name.empty() && name != "." && name != ".." && ContainsNoneOf(name, "?*:<>\\/|\"");
  std::string path = selection;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  if (nameOk && ::mkdir(path.c_str(), 0777) == 0) return path;
  // In the program's language, the language its libraries speak too.
  const bool japanese = ulvo::LanguageFromLocale() == ulvo::kStringTableJapanese;
  pw::messageBox(japanese ? "フォルダを作成できませんでした" : "Could not Create the directory",
                 japanese ? "エラー" : "Error", pw::MB_OK | pw::MB_ICONINFORMATION, owner);
  return {};
}

bool CSHBFolder::Browse(const std::string& title, std::string& folder, QWidget* owner) {
  folder.clear();
  if (folder_.size() > 3 && folder_.back() == '/') folder_.pop_back();
  FolderDialog dialog(owner, title, folder_);
  if (UiRunModal(dialog) != QDialog::Accepted) return false;
  std::string result = dialog.created;
  if (result.empty()) {
    const QStringList chosen = dialog.selectedFiles();
    result = chosen.isEmpty() ? dialog.Selection() : chosen.front().toStdString();
  }
  folder_ = result;
  folder = result;
  return true;
}

}  // namespace pelmora
