#include "pelmora/docview/DocManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cctype>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/DocumentFrame.h"
#include "pelmora/shell/MenuResources.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/UserFolders.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

CDocManager* g_current = nullptr;

constexpr int kStringNoExtension = 4281;
constexpr int kStringUnsupported = 4280;
constexpr int kStringEstQuestion = 318;
constexpr int kStringImageFile = 29;
constexpr int kIdleIntervalMs = 200;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// The value behind a key that starts a line of the information text.
std::string LookupValue(const std::string& infoText, const std::string& key) {
  std::size_t start = 0;
  while (start <= infoText.size()) {
    std::size_t end = infoText.find('\n', start);
    if (end == std::string::npos) end = infoText.size();
    const std::string line = infoText.substr(start, end - start);
    if (line.rfind(key, 0) == 0) return Trim(line.substr(key.size()));
    start = end + 1;
  }
  return {};
}

// The templates, their resource ids and document strings, in registration order.
struct StandardTemplate {
  int resourceId;
  const char* strings;
  bool recordedFiles;
};
const StandardTemplate kStandardTemplates[] = {
    {1393, "\nV4\nV4\n\n\nV4.Document\nV4 Document", false},
    {126, "\nZELOV5\nZELOV5\n\n\nZELOV5.Document\nZELOV5 Document", false},
    {126, "\nZELOV5\nZELOV5\n\n\nZELOV5.Document\nZELOV5 Document", false},
    {126, "\nZELOV5\nZELOV5\n\n\nZELOV5.Document\nZELOV5 Document", false},
    {126, "\nZELOV5\nZELOV5\n\n\nZELOV5.Document\nZELOV5 Document", false},
    {126, "\nZELOV5\nZELOV5\n\n\nZELOV5.Document\nZELOV5 Document", false},
    {125, "\nZELO\nZELO\n\n\nZELO.Document\nZELO Document", false},
    {127, "\nPkvd\n\nPKVD File (*.pkv;*.cif)\n.pkv;*.cif\nPkvd.Document\nPkvd Document\n\n", true},
    {124, "\nAvi\n\nAVI File (*.avi)\n.avi\nAvi.Document\nAvi Document", false},
    {128, "\nThumbnail\n\nThumbnail File\n\nThumbnail.Document\nThumbnail Document", false},
    {121, "\nBmp\n\nBitmap File (*.bmp)\n.bmp\nBmp.Document\nBmp Document", false},
    {122, "\nJpg\n\nJpeg File (*.jpg)\n.jpg\nJpg.Document\nJpg Document", false},
    {123, "\nTif\n\nTIFF File (*.tif)\n.tif\nTif.Document\nTif Document", false},
    {430, "\nVwf\n\nVWF File (*.vwf)\n.vwf\nVwf.Document\nVwf Document", false},
};

}  // namespace

CDocManager::CDocManager() {
  OnCommand(ID_FILE_OPEN, [this](int) { OnFileOpen(); });
  OnUpdateCommand(ID_FILE_OPEN, [this](CCmdUI& ui) { ui.Enable(CanOpenFiles()); });
  OnCommand(ID_CLOSE_ALL, [this](int) { OnCloseAll(); });
  OnUpdateCommand(ID_CLOSE_ALL, [this](CCmdUI& ui) {
    ui.Enable(AnyDocumentOpen() && !IsFrameBusy(frame_));
  });
}

CDocManager::~CDocManager() {
  // Documents go before the templates that own them; their windows with the main frame.
  for (auto& docTemplate : templates_) docTemplate->CloseAllDocuments(true);
  templates_.clear();
  if (g_current == this) g_current = nullptr;
}

CDocManager* CDocManager::Get() { return g_current; }

void CDocManager::MakeCurrent() { g_current = this; }

void CDocManager::RegisterStandardTemplates() {
  for (const StandardTemplate& t : kStandardTemplates) {
    std::unique_ptr<CDocTemplate> made;
    if (t.recordedFiles) made = std::make_unique<CPkvdCifDocTemplate>(t.resourceId, t.strings);
    else made = std::make_unique<CMultiDocTemplate>(t.resourceId, t.strings);
    AddTemplate(std::move(made));
  }
}

int CDocManager::AddTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  docTemplate->SetManager(this);
  templates_.push_back(std::move(docTemplate));
  return static_cast<int>(templates_.size()) - 1;
}

bool CDocManager::SetDocumentKind(int index, DocKind kind) {
  if (index < 0 || index >= GetTemplateCount()) return false;
  templates_[index]->SetKind(std::move(kind));
  return true;
}

// --- templates and documents ---

CDocTemplate* CDocManager::GetTemplate(int index) const {
  if (templates_.empty()) return nullptr;
  if (index < 0) return nullptr;
  if (index >= GetTemplateCount()) return templates_.back().get();
  return templates_[index].get();
}

int CDocManager::IndexOfTemplate(const CDocTemplate* docTemplate) const {
  for (int i = 0; i < GetTemplateCount(); ++i) {
    if (templates_[i].get() == docTemplate) return i;
  }
  return -1;
}

CDocument* CDocManager::GetFirstDocument(const CDocTemplate* docTemplate) const {
  return docTemplate ? docTemplate->GetFirstDocument() : nullptr;
}

bool CDocManager::CloseTemplateDocuments(CDocTemplate* docTemplate) {
  if (!docTemplate || !docTemplate->HasDocuments()) return false;
  docTemplate->GetFirstDocument()->DeleteContents();
  docTemplate->CloseAllDocuments(false);
  return true;
}

bool CDocManager::HasDocuments(int index) const {
  const CDocTemplate* t = index < GetTemplateCount() ? templates_[index].get() : nullptr;
  return t && t->HasDocuments();
}

bool CDocManager::IsQVDocOpen() const {
  return HasDocuments(kTmplZeloV5) || HasDocuments(kTmplQV5) || HasDocuments(kTmplQV8) ||
         HasDocuments(kTmplQV2);
}

void CDocManager::GetDocumentsOfType(int index, std::vector<CLuvexDoc*>& list) const {
  if (index != kTmplPkvd && index != kTmplAvi && index != kTmplBmp && index != kTmplJpeg &&
      index != kTmplTiff) {
    return;
  }
  if (index >= GetTemplateCount()) return;
  for (CDocument* doc : templates_[index]->Documents()) {
    if (auto* luvex = dynamic_cast<CLuvexDoc*>(doc)) list.push_back(luvex);
  }
}

void CDocManager::GetFileDocuments(std::vector<CLuvexDoc*>& list) const {
  for (int index : {kTmplPkvd, kTmplBmp, kTmplTiff, kTmplAvi, kTmplJpeg}) GetDocumentsOfType(index, list);
}

std::vector<CLuvexDoc*> CDocManager::AllDocuments() const {
  std::vector<CLuvexDoc*> list;
  for (const auto& t : templates_) {
    for (CDocument* doc : t->Documents()) {
      if (auto* luvex = dynamic_cast<CLuvexDoc*>(doc)) list.push_back(luvex);
    }
  }
  return list;
}

bool CDocManager::AnyDocumentOpen() const {
  return std::any_of(templates_.begin(), templates_.end(),
                     [](const auto& t) { return t->HasDocuments(); });
}

bool CDocManager::CanOpenFiles() const {
  if (IsFrameBusy(frame_)) return false;
  const AppOptions* options = Options();
  if (options && options->zelo.rCamSelDisabled) return true;
  const std::vector<CLuvexDoc*> documents = AllDocuments();
  return std::none_of(documents.begin(), documents.end(), [](const CLuvexDoc* doc) { return doc->IsCameraArmed(); });
}

// --- file names ---

void CDocManager::GetSupportedExtensions(std::vector<std::string>& list) const {
  for (const auto& t : templates_) {
    std::string ext;
    if (!t->GetDocString(ext, CDocTemplate::filterExt)) continue;
    for (std::string& part : SplitFilterExtensions(ext)) list.push_back(std::move(part));
  }
}

bool CDocManager::IsExtensionSupported(const std::string& extension) const {
  std::vector<std::string> list;
  GetSupportedExtensions(list);
  const std::string lower = Lower(extension);
  return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return Lower(e) == lower; });
}

void CDocManager::AppendTemplateFilter(std::string& filter, int& filterCount,
                                       const CDocTemplate& docTemplate, std::string* firstExtension,
                                       std::vector<std::string>* starred,
                                       std::vector<std::string>* bare) const {
  std::string name, ext;
  if (!docTemplate.GetDocString(name, CDocTemplate::filterName) ||
      !docTemplate.GetDocString(ext, CDocTemplate::filterExt)) {
    return;
  }
  filter += name;
  filter += '\0';
  filter += "*" + ext;
  filter += '\0';
  ++filterCount;
  if (firstExtension && firstExtension->empty()) *firstExtension = ext;
  for (const std::string& part : SplitFilterExtensions(ext)) {
    if (starred) starred->push_back("*" + part);
    if (bare) bare->push_back(part.front() == '.' ? part.substr(1) : part);
  }
}

namespace {

// A filter of the file dialog: the name as the user reads it, with the patterns in the
// parentheses the dialog reads them from (blank-separated). A name that shows its patterns
// already ("PKVD File(*.pkv;*.cif)") shows them once.
std::string DialogFilter(const std::string& name, const std::string& pattern) {
  std::string spaced = pattern;
  std::replace(spaced.begin(), spaced.end(), ';', ' ');
  const std::string shown = "(" + pattern + ")";
  if (name.size() >= shown.size() && name.compare(name.size() - shown.size(), shown.size(), shown) == 0)
    return name.substr(0, name.size() - shown.size()) + "(" + spaced + ")";
  return name + " (" + spaced + ")";
}

}  // namespace

std::vector<std::string> CDocManager::FileOpenFilters() const {
  std::vector<std::string> filters;
  std::vector<std::string> starred;
  for (const auto& t : templates_) {
    std::string filter;
    int count = 0;
    AppendTemplateFilter(filter, count, *t, nullptr, &starred, nullptr);
    if (count == 0) continue;
    const auto nul = filter.find('\0');
    const std::string name = filter.substr(0, nul);
    const std::string pattern = filter.substr(nul + 1, filter.find('\0', nul + 1) - nul - 1);
    filters.push_back(DialogFilter(name, pattern));
  }
  std::string joined;
  for (const std::string& s : starred) joined += (joined.empty() ? "" : ";") + s;
  filters.push_back(DialogFilter(FormatText("%s(%s)", LoadString(kStringImageFile).c_str(), joined.c_str()), joined));
  return filters;
}

// --- opening ---

bool CDocManager::CheckOpenFileName(const std::string& path) {
  if (path.empty()) return true;
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  std::string message;
  if (dot == std::string::npos || dot + 1 >= name.size()) {
    message = FormatText(LoadString(kStringNoExtension).c_str(), path.c_str());
  } else if (!IsExtensionSupported(name.substr(dot))) {
    message = FormatText(LoadString(kStringUnsupported).c_str(), path.c_str());
  }
  if (message.empty()) return true;
  pw::messageBox(FrameWindow(), message, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING);
  return false;
}

CDocument* CDocManager::OpenDocument(const std::string& path) {
  if (!CheckOpenFileName(path)) return nullptr;
  if (openNesting_ < 0) openNesting_ = 1;
  CDocTemplate* best = nullptr;
  CDocument* open = nullptr;
  CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
  for (const auto& t : templates_) {
    CDocument* match = nullptr;
    const CDocTemplate::Confidence c = t->MatchDocType(path, match);
    if (c > bestConfidence) {
      bestConfidence = c;
      best = t.get();
      open = match;
    }
    if (c == CDocTemplate::yesAlreadyOpen) break;
  }
  CDocument* result = nullptr;
  if (bestConfidence == CDocTemplate::yesAlreadyOpen && open) {
    for (CView* view : open->Views()) {
      if (CMDIChildWnd* frame = FrameOfView(view)) {
        frame->ActivateFrame();
        break;
      }
    }
    result = open;
  } else if (best) {
    FrameWaitCursor wait(frame_);
    result = best->OpenDocumentFile(path);
  }
  EndOpenDocument();
  return result;
}

bool CDocManager::OpenDocumentFile(const std::string& path) { return OpenDocument(path) != nullptr; }

CLuvexDoc* CDocManager::DocumentOf(QMdiSubWindow* child) const {
  auto* frame = dynamic_cast<CMDIChildWnd*>(child);
  return frame ? dynamic_cast<CLuvexDoc*>(frame->GetActiveDocument()) : nullptr;
}

void CDocManager::EndOpenDocument() {
  const int before = openNesting_;
  --openNesting_;
  if (before != 1) return;
  int id = 4342;
  switch (Options() ? Options()->option.convertType : 0) {
    case 1: id = 4371; break;
    case 2: id = 4372; break;
    case 3: id = 4374; break;
    case 4: id = 4375; break;
    case 6: id = 4373; break;
    case 8: id = 4380; break;
    default: id = 4342; break;
  }
  ShowOpenErrors(LoadString(id));
  CheckEstRelativeTime();
  openNesting_ = -1;
}

void CDocManager::ShowOpenErrors(const std::string& heading) {
  if (openErrors.empty()) return;
  openErrors.Show(FrameWindow(), heading, LoadString(120));
  openErrors.clear();
}

void CDocManager::CheckEstRelativeTime() {
  AppOptions* options = Options();
  if (!options || options->option.frameDisp == 0) return;
  std::vector<CLuvexDoc*> docs;
  GetFileDocuments(docs);
  std::vector<std::string> names;
  for (CLuvexDoc* doc : docs) {
    int mode = 0;
    bool stamps = false;
    if (doc->GetDocType() == 7) {
      mode = doc->GetEstMode();
      stamps = doc->HasTimeStamps();
    } else {
      const std::string text = doc->infoText;
      const std::string value = LookupValue(text, "ESTMode:");
      mode = value == "ON" ? 1 : value == "EST1" ? 2 : value == "EST2" ? 3 : 0;
      stamps = LookupValue(text, "TimeStamp :") == "ON";
    }
    if (mode >= 1 && mode <= 3 && !stamps) {
      std::string name;
      doc->GetItemName(&name);
      names.push_back(name);
    }
  }
  if (names.empty()) return;
  std::string message = LoadString(kStringEstQuestion) + "\n" + "\t" + "Name" + "\n";
  for (const std::string& name : names) message += "\t" + name + "\n";
  if (pw::messageBox(FrameWindow(), message, LoadString(120), pw::MB_YESNO | pw::MB_ICONQUESTION) == pw::IDYES) {
    if (switchFrameCounterToFrames) switchFrameCounterToFrames();
    else options->option.frameDisp = 0;
  }
}

void CDocManager::RememberInputFolder(const std::string& path) {
  AppOptions* options = Options();
  if (!options || options->option.saveSelectFolderPath == 0) return;
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || dot + 1 >= path.size()) return;
  const std::string ext = path.substr(dot + 1);
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return;
  std::string folder = path.substr(0, slash);
  const std::string upper = Upper(ext);
  if (upper == "BMP" || upper == "JPG" || upper == "TIF") {
    slash = folder.find_last_of('/');
    if (slash == std::string::npos) return;
    folder = folder.substr(0, slash);
  }
  options->option.rootFolder = folder;
  options->option.inputFolder = folder;
  options->option.workingFolders.fill(folder);
}

void CDocManager::OpenFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> list;
  for (const std::string& p : paths) {
    if (!p.empty()) list.push_back(p);
  }
  if (reduceSplitRecordings) reduceSplitRecordings(list);
  if (!list.empty()) {
    openNesting_ = static_cast<int>(list.size());
    for (const std::string& p : list) OpenDocumentFile(p);
    RememberInputFolder(list.back());
  }
  if (resortDocumentList) resortDocumentList(5);
}

void CDocManager::OnFileOpen() {
  std::vector<std::string> chosen;
  bool confirmed = false;
  if (runOpenFileDialog) {
    confirmed = runOpenFileDialog(chosen);
  } else {
    QFileDialog dialog(FrameWindow());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters;
    for (const std::string& f : FileOpenFilters()) filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.back());
    // The input folder (by default the user's data folder, made when first needed).
    if (AppOptions* options = Options()) {
      const std::string& folder = options->option.inputFolder;
      if (!folder.empty() && folder == options->dataFolder) ulvo::MakeFolderTree(folder);
      dialog.setDirectory(QString::fromStdString(folder));
    }
    confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
      for (const QString& f : dialog.selectedFiles()) chosen.push_back(f.toStdString());
    }
  }
  if (confirmed) {
    OpenFiles(chosen);
  } else if (resortDocumentList) {
    resortDocumentList(5);
  }
}

void CDocManager::OnCloseAll() {
  closingAll = 1;
  if (checkUnsavedCameraData && checkUnsavedCameraData()) {
    closingAll = 0;
    return;
  }
  if (markCamerasClosing) markCamerasClosing();
  for (int index : {kTmplThumbnail, kTmplWave, kTmplTiff, kTmplJpeg, kTmplBmp, kTmplAvi, kTmplPkvd}) {
    if (index < GetTemplateCount()) templates_[index]->CloseAllDocuments(false);
  }
  if (closeCamerasForCloseAll) {
    closeCamerasForCloseAll();
  } else {
    CloseCameraDocuments();
  }
  if (frame_) frame_->SetSystemCloseEnabled(true);
  // The user's OK to the unsaved-data question covered this Close All (and the frame's close it
  // may be part of) only: a later close, detach or exit asks again about what is unsaved then.
  if (frame_) frame_->ForgetCloseCheck();
  closingAll = 0;
}

bool CDocManager::DetachEveryCamera() {
  closingAll = 1;
  if (checkUnsavedCameraData && checkUnsavedCameraData()) {
    // Nothing closes: the cameras go on as before, their alarms and warnings with them.
    closingAll = 0;
    return false;
  }
  if (markCamerasClosing) markCamerasClosing();
  if (closeCamerasForCloseAll) {
    closeCamerasForCloseAll();
  } else {
    CloseCameraDocuments();
  }
  if (frame_) {
    frame_->SetSystemCloseEnabled(true);
    frame_->ForgetCloseCheck();
  }
  closingAll = 0;
  return true;
}

void CDocManager::CloseCameraDocuments() {
  if (closeCameraDocuments) {
    closeCameraDocuments();
    return;
  }
  for (int index : {kTmplZelo, kTmplZeloV5, kTmplQV5, kTmplQV8, kTmplQV2, kTmplV4, kTmplWK1}) {
    if (index < GetTemplateCount()) templates_[index]->CloseAllDocuments(false);
  }
}

// --- commands ---

bool CDocManager::RouteCommand(int id) { return RouteCommandFrom(ActiveChildFrame(), id); }

bool CDocManager::RouteCommandFrom(CMDIChildWnd* frame, int id) {
  if (frame && frame->OnCmdMsg(id, nullptr)) return true;
  if (mainFrameCommands_ && mainFrameCommands_->OnCmdMsg(id, nullptr)) return true;
  if (CCmdTarget::OnCmdMsg(id, nullptr)) return true;
  return applicationCommands_ && applicationCommands_->OnCmdMsg(id, nullptr);
}

bool CDocManager::UpdateCommand(int id, CCmdUI& ui) {
  if (CMDIChildWnd* frame = ActiveChildFrame()) {
    if (frame->OnCmdMsg(id, &ui)) return true;
  }
  if (mainFrameCommands_ && mainFrameCommands_->OnCmdMsg(id, &ui)) return true;
  if (CCmdTarget::OnCmdMsg(id, &ui)) return true;
  return applicationCommands_ && applicationCommands_->OnCmdMsg(id, &ui);
}

bool CDocManager::IsCommandBound(int id) const { return IsCommandBoundFrom(ActiveChildFrame(), id); }

bool CDocManager::IsCommandBoundFrom(CMDIChildWnd* frame, int id) const {
  if (IsOwnFrameCommand(id)) return true;
  if (frame && frame->HasBoundHandler(id)) return true;
  if (mainFrameCommands_ && mainFrameCommands_->HasBoundHandler(id)) return true;
  if (CCmdTarget::HasBoundHandler(id)) return true;
  return applicationCommands_ && applicationCommands_->HasBoundHandler(id);
}

bool CDocManager::IsCommandEnabled(int id) {
  if (!IsCommandBound(id)) return false;
  CCmdUI ui(id);
  UpdateCommand(id, ui);
  return ui.IsEnabled();
}

namespace {

int CommandIdOf(const QObject* object) {
  const QString name = object->objectName();
  if (!name.startsWith(QLatin1String("id"))) return 0;
  bool ok = false;
  const int id = name.mid(2).toInt(&ok);
  return ok ? id : 0;
}

// The command id of a popup's first item (0 when the first item is no command).
int FirstCommandOf(const QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  return items.isEmpty() ? 0 : CommandIdOf(items.front());
}

}  // namespace

bool CDocManager::OnIdle(long) {
  if (frame_) UpdateCommandElements(frame_->Window());
  return false;
}

void CDocManager::UpdateCommandElements(QWidget* root) {
  if (!root) return;
  // Each command's rule runs; a command that nobody along the route can carry out now stays
  // disabled whatever its rule says.
  auto apply = [this](int id, auto setEnabled, auto setChecked, auto setText) {
    CCmdUI ui(id);
    const bool known = UpdateCommand(id, ui);
    const bool bound = IsCommandBound(id);
    setEnabled(bound && (!known || ui.IsEnabled()));
    if (known && ui.IsCheckSet()) setChecked(ui.GetCheck() != 0);
    if (known && ui.IsTextSet()) setText(ui.GetText());
  };
  for (QAction* action : root->findChildren<QAction*>()) {
    const int id = CommandIdOf(action);
    if (id == 0) continue;
    apply(
        id, [action](bool on) { action->setEnabled(on); },
        [action](bool on) {
          action->setCheckable(true);
          action->setChecked(on);
        },
        [action](const std::string& text) {
          // The key shown after a tab stays.
          const QString old = action->text();
          const qsizetype tab = old.indexOf(QLatin1Char('\t'));
          action->setText(QString::fromStdString(text) + (tab < 0 ? QString() : old.mid(tab)));
        });
  }
  // A popup inside a menu follows the rule of its first item, when that rule says so.
  for (QMenu* popup : root->findChildren<QMenu*>()) {
    QAction* item = popup->menuAction();
    const int id = FirstCommandOf(popup);
    if (id == 0 || !item) continue;
    bool insideMenu = false;
    for (QObject* p = popup->parent(); p && !insideMenu; p = p->parent()) insideMenu = qobject_cast<QMenu*>(p) != nullptr;
    if (!insideMenu) continue;
    CCmdUI ui(id, true);
    const bool known = UpdateCommand(id, ui);
    item->setEnabled(!known || !ui.IsEnableChanged() || ui.IsEnabled());
  }
  if (frame_) {
    if (auto* bar = dynamic_cast<CToolBarjd*>(frame_->ToolBar())) {
      for (QAbstractButton* button : bar->CommandButtons()) {
        const int id = CommandIdOf(button);
        if (id == 0) continue;
        apply(
            id, [button](bool on) { button->setEnabled(on); },
            [button](bool on) {
              button->setCheckable(true);
              button->setChecked(on);
            },
            [](const std::string&) {});
      }
    }
  }
}

// --- the main frame ---

void CDocManager::AttachMainFrame(IDocumentFrame* frame) {
  frame_ = frame;
  if (!frame) return;
  frame->OnCommandIssued(this, [this](int id) { RouteCommand(id); });
  if (QMdiArea* area = frame->MdiArea()) {
    connect(area, &QMdiArea::subWindowActivated, this, &CDocManager::OnSubWindowActivated);
  }
  if (auto* bar = dynamic_cast<CToolBarjd*>(frame->ToolBar())) {
    bar->onCommand = [this](int id) { RouteCommand(id); };
    bar->onEditEnter = [this](int) {
      if (auto* child = dynamic_cast<CLuvexChildFrame*>(ActiveChildFrame())) child->ApplyFocusedEdit();
    };
  }
  // Enable rules run before a menu shows and while the program idles; an accelerator key
  // sends only a command that its rule enables.
  frame->OnMenuAboutToShow(this, [this](QMenu* menu) { UpdateCommandElements(menu); });
  frame->SetAcceleratorRule([this](int id) { return IsCommandEnabled(id); });
  frame->LoadMenu(MenuIdOf(ActiveChildFrame()));
  idleTimer_ = new QTimer(this);
  connect(idleTimer_, &QTimer::timeout, this, [this] {
    // The program's idle turn goes through its application object.
    CQuorvelApp* app = CQuorvelApp::Get();
    if (app && Get() == this) app->OnIdle(0);
    else OnIdle(0);
  });
  idleTimer_->start(kIdleIntervalMs);
}

QMdiArea* CDocManager::MdiArea() const { return frame_ ? frame_->MdiArea() : nullptr; }

QWidget* CDocManager::FrameWindow() const { return frame_ ? frame_->Window() : nullptr; }

CMDIChildWnd* CDocManager::ActiveChildFrame() const {
  QMdiArea* area = MdiArea();
  // The current window stays the active child while the program itself is inactive (a dialog
  // or another program has the focus, or the main frame is shown again).
  return area ? dynamic_cast<CMDIChildWnd*>(area->currentSubWindow()) : nullptr;
}

CLuvexDoc* CDocManager::ActiveDocument() const {
  CMDIChildWnd* frame = ActiveChildFrame();
  return frame ? dynamic_cast<CLuvexDoc*>(frame->GetActiveDocument()) : nullptr;
}

AppOptions* CDocManager::Options() const {
  return options_ ? options_ : ProgramOptions();
}

void CDocManager::OnSubWindowActivated(QMdiSubWindow* window) {
  if (window == lastActive_) return;
  // Losing the focus to another window is no change of the active child: only another child,
  // or the closing of this one, deactivates it (a playing document would stop otherwise).
  if (!window && lastActive_ && !lastActive_->isHidden()) {
    QMdiArea* area = MdiArea();
    if (area && area->subWindowList().contains(lastActive_.data())) return;
  }
  if (auto* previous = dynamic_cast<CLuvexChildFrame*>(lastActive_.data())) previous->OnMDIActivate(false);
  lastActive_ = window;
  // The active window's template menu replaces the main menu; without one the main menu is back.
  if (frame_) frame_->LoadMenu(MenuIdOf(dynamic_cast<CMDIChildWnd*>(window)));
  if (auto* next = dynamic_cast<CLuvexChildFrame*>(window)) next->OnMDIActivate(true);
}

int CDocManager::MenuIdOf(const CMDIChildWnd* frame) const {
  const CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
  const CDocTemplate* t = doc ? doc->GetDocTemplate() : nullptr;
  return t ? t->GetResourceId() : kMenuMainFrame;
}

void CDocManager::DocumentClosed() {
  QMdiArea* area = MdiArea();
  if (area && !area->currentSubWindow()) {
    lastActive_ = nullptr;
    if (frame_) frame_->LoadMenu(kMenuMainFrame);
  }
}

}  // namespace pelmora
