// The WK new-function dialog's text files: the buttons ask for a name, the camera is read where
// a file is saved from it, the file is written whole under a temporary name after asking
// before replacing one, and a loaded file changes only the dialog's values ("適用" sends them).
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <fstream>
#include <sstream>

#include "pelmora/wkdlg/WkFiles.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/WkBoxes.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

constexpr int kWkFilesDualPri = 2082;
constexpr int kWkFilesDualSec = 2083;
constexpr int kWkFilesRecWindowSize = 2085;
constexpr int kWkFilesRecLut = 2093;
constexpr int kWkFilesPlayDualPri = 3082;
constexpr int kWkFilesPlayLut = 3093;
constexpr int kWkFilesSegments = 1110;

// "Name (*.x)|*.x|All Files (*.*)|*.*||" as Qt's filter list.
QString WkFilesQtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  return names.join(QStringLiteral(";;"));
}

std::string WkFilesDefaultChooser(bool save, const std::string& filter, const std::string& defaultExt, QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(WkFilesQtFilter(filter));
  dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
  // The dialog asks itself before replacing a file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

CWkNewFuncDlg::FileChooserRunner& CWkNewFuncDlg::FileChooser() {
  static FileChooserRunner runner;
  return runner;
}

void CWkNewFuncDlg::RunFileButton(bool save, const char* filter, const char* defaultExt,
                                  const std::function<bool(const std::string&)>& work) {
  const std::string path =
      FileChooser() ? FileChooser()(save, filter, defaultExt, this) : WkFilesDefaultChooser(save, filter, defaultExt, this);
  if (!path.empty()) work(path);
}

bool CWkNewFuncDlg::WriteTextFile(const std::string& path, const std::string& content) {
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  if (path.empty() || info.isDir() || (info.exists() && !info.isFile())) {
    ShowError(WkFileNotWritable(path));
    return false;
  }
  if (info.exists() &&
      platform::window::messageBox(WkReplaceQuestion(path), WkBoxCaption(),
                                   platform::window::MB_YESNO | platform::window::MB_ICONWARNING, this) !=
          platform::window::IDYES)
    return false;
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size()) ||
      !file.commit()) {
    ShowError(WkFileWriteFailed(path));
    return false;
  }
  return true;
}

bool CWkNewFuncDlg::ReadTextFile(const std::string& path, std::string& content) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.isFile()) {
    ShowError(WkFileNotFound(path));
    return false;
  }
  if (info.size() > static_cast<qint64>(wkfiles::kMaxFileBytes)) {
    ShowError(WkFileTooLarge(path));
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    ShowError(WkFileReadFailed(path));
    return false;
  }
  content = text.str();
  if (content.size() > wkfiles::kMaxFileBytes) {
    ShowError(WkFileTooLarge(path));
    return false;
  }
  return true;
}

bool CWkNewFuncDlg::SaveRecTrigFile(const std::string& path) {
  std::string pri, sec;
  CDualRecParam a, b;
  if (!document || !document->ReadParam(kWkFilesDualPri, pri) || !document->ReadParam(kWkFilesDualSec, sec) ||
      !a.Parse(pri) || !b.Parse(sec)) {
    ShowError("command error! [R_DUALREC_PRI]or[R_DUALREC_SEC]\n");
    return false;
  }
  return WriteTextFile(path, wkfiles::FormatRecTrig(a, b));
}

bool CWkNewFuncDlg::LoadRecTrigFile(const std::string& path) {
  std::string text;
  if (!ReadTextFile(path, text)) return false;
  if (!wkfiles::ParseRecTrig(text, recTrigPri, recTrigSec)) {
    ShowError(WkFileNotOfKind(path, "録画トリガ"));
    return false;
  }
  recTrigKnown_ = true;
  return true;
}

bool CWkNewFuncDlg::SavePlayRecTrigFile(const std::string& path) {
  std::string text;
  CDualRecParam list;
  if (!document || !document->ReadParam(kWkFilesPlayDualPri, text) || !list.Parse(text)) {
    ShowError("command error! [P_DUALREC_PRI]\n");
    return false;
  }
  return WriteTextFile(path, wkfiles::FormatPlayRecTrig(list));
}

bool CWkNewFuncDlg::SaveSegmentFile(const std::string& path) {
  std::string text;
  CSegDivParam sizes;
  if (!document || !document->ReadParam(kWkFilesSegments, text) || !sizes.Parse(text)) {
    ShowError("command error! [SEGMENT DIVISION]\n");
    return false;
  }
  return WriteTextFile(path, wkfiles::FormatSegments(sizes));
}

bool CWkNewFuncDlg::LoadSegmentFile(const std::string& path) {
  std::string text;
  if (!ReadTextFile(path, text)) return false;
  if (!wkfiles::ParseSegments(text, segmentSizes)) {
    ShowError(WkFileNotOfKind(path, "セグメント分割"));
    return false;
  }
  return true;
}

bool CWkNewFuncDlg::SaveRecWindowingFile(const std::string& path) {
  std::string text;
  CWindowingParam windowing;
  if (!document || !document->ReadParam(kWkFilesRecWindowSize, text) || !windowing.Parse(text)) {
    ShowError("command error! [R_IFSZW]\n");
    return false;
  }
  return WriteTextFile(path, wkfiles::FormatWindowing(windowing));
}

bool CWkNewFuncDlg::SavePlayWindowingFile(const std::string& path) {
  return WriteTextFile(path, wkfiles::FormatWindowing(WkWindowingParamOf(playWindowing)));
}

bool CWkNewFuncDlg::LoadRecWindowingFile(const std::string& path) {
  std::string text;
  CWindowingParam windowing;
  if (!ReadTextFile(path, text)) return false;
  if (!wkfiles::ParseWindowing(text, windowing)) {
    ShowError(WkFileNotOfKind(path, "ウィンドイング"));
    return false;
  }
  recWindowing = WkWindowingSettingOf(windowing);
  recWindowingKnown_ = true;
  return true;
}

bool CWkNewFuncDlg::SaveLutFile(const std::string& path, bool playback) {
  const int id = playback ? kWkFilesPlayLut : kWkFilesRecLut;
  std::vector<std::string> entries;
  for (int start = 0; start < wkfiles::kLutEntries; start += wkfiles::kLutChunkEntries) {
    CLutDataTable request;
    request.offset = start;
    request.count = wkfiles::kLutChunkEntries;
    std::string answer;
    CLutDataTable chunk;
    // A chunk the camera does not answer, or answers with another number of entries, would
    // leave a hole or move the following entries to other indexes: nothing is written.
    if (!document || !document->InquireParam(id, request.FormatHeader(), answer) || !chunk.Parse(answer) ||
        chunk.values.size() != static_cast<size_t>(wkfiles::kLutChunkEntries)) {
      ShowError(std::string("command error! [") + (playback ? "P_LUTDATA" : "R_LUTDATA") + "]\n");
      return false;
    }
    entries.insert(entries.end(), chunk.values.begin(), chunk.values.end());
  }
  return WriteTextFile(path, wkfiles::FormatLut(entries));
}

bool CWkNewFuncDlg::LoadLutFile(const std::string& path, bool playback) {
  std::string text;
  if (!ReadTextFile(path, text)) return false;
  if (!wkfiles::ParseLut(text, playback ? playLut : recLut)) {
    ShowError(WkFileNotOfKind(path, "輝度特性（LUT）"));
    return false;
  }
  return true;
}

}  // namespace pelmora
