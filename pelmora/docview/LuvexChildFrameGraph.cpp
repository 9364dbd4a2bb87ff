// CLuvexChildFrame: the waveform pane of the lower row and the graph commands.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QStringList>
#include <QVBoxLayout>

#include "common/BlockList.h"
#include "common/datetime.h"
#include "common/ui/FileFilters.h"
#include "common/ui/PropertyDlg.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/filedialogs/CompositeFileDlg.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace {

constexpr int kCmdGraphProperties = 33009;
constexpr int kCmdSaveGraphList = 33011;
constexpr int kCmdPrintGraph = 33012;
constexpr int kCmdShowHideGraph = 33013;
constexpr int kCmdZoomPlayRange = 33016;
constexpr int kCmdResetGraphZoom = 33017;
constexpr int kCmdCursorLine = 33018;
constexpr int kCmdCursorSquare = 33020;
constexpr int kCmdTickMaster = 33021;
constexpr int kCmdGraphTimeZero = 33022;
constexpr int kCmdGraphTimeZeroReset = 33023;
constexpr int kCmdLegendOn = 33035;
constexpr int kCmdLegendOff = 33036;
constexpr int kCmdDisplaySettings = 33025;
constexpr int kCmdTimeNsec = 33204;
constexpr int kCmdCalculateTime = 33072;
constexpr int kRecordedFileDocType = 7;
constexpr int kThumbnailDocType = 9;
constexpr int kStampTextLayout = 2;
constexpr int kStrSaveListFilter = 981;
constexpr int kCmdOpenRelatedVwf = 33182;
constexpr int kStrRelatedVwfTitle = 33183;
constexpr int kRelatedVwfViewMode = 2;  // the file list as a list
constexpr int kGraphBarControls[] = {1704, 1706, 1707};

// "A|*.a|B|*.b||" as the dialog's name filters "A (*.a)".
QStringList GraphListFilters(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out;
}

}  // namespace

std::function<bool(const std::string&, const CLuvexChildFrame::RelatedVwfFilters&, const std::string&, std::string&)>&
CLuvexChildFrame::RelatedVwfDialog() {
  static std::function<bool(const std::string&, const RelatedVwfFilters&, const std::string&, std::string&)> dialog;
  return dialog;
}

std::string CLuvexChildFrame::RelatedVwfTitle(const AbsTime& t) {
  std::string format = LoadString(kStrRelatedVwfTitle);
  if (format.empty()) format = "Open Related Vwf - Trigger Time of Image %4d/%02d/%02d %02d:%02d:%02d.%03d%03d";
  return FormatText(format.c_str(), t.date.year + 2000, t.date.month, t.date.day, t.date.hour, t.date.minute,
                    t.date.second, t.millisecond, t.microsecond);
}

CLuvexChildFrame::RelatedVwfFilters CLuvexChildFrame::RelatedVwfFiltersFor(const AbsTime& t) {
  const int year = t.date.year + 2000;
  const std::string day = FormatText("%4d%02d%02d*.vwf", year, t.date.month, t.date.day);
  const std::string hour = FormatText("%4d%02d%02d%02d*.vwf", year, t.date.month, t.date.day, t.date.hour);
  const std::string minute =
      FormatText("%4d%02d%02d%02d%02d*.vwf", year, t.date.month, t.date.day, t.date.hour, t.date.minute);
  return {{"day (" + day + ")", day},
          {"day + hour (" + hour + ")", hour},
          {"day + hour + min (" + minute + ")", minute},
          {"All Vwf (*.vwf)", "*.vwf"},
          {"All Files (*.*)", "*.*"}};
}

void CLuvexChildFrame::OnOpenRelatedVwf() {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  if (!doc || !doc->UsesWaveLink()) return;
  const AbsTime trigger = doc->GetBlockDateTime(0);
  const std::string title = RelatedVwfTitle(trigger);
  const RelatedVwfFilters filters = RelatedVwfFiltersFor(trigger);
  const AppOptions* options = DocOptions();
  const std::string folder = options ? options->option.inputFolder : std::string();
  std::string path;
  bool ok;
  if (RelatedVwfDialog()) {
    ok = RelatedVwfDialog()(title, filters, folder, path);
  } else {
    // The list-styled open dialog without its fit choice, its files in list view.
    std::string filter;
    for (const auto& f : filters) filter += f.first + "|" + f.second + "|";
    filter += "|";
    CListStyledFileDlg dialog(true, std::string(), this);
    dialog.setNameFilters(QtNameFilters(filter));
    dialog.setDefaultSuffix(QString());
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.SetViewMode(kRelatedVwfViewMode);
    dialog.initialDir = folder;
    ok = dialog.DoModal() == 1;
    if (ok) path = dialog.GetPathName();
  }
  if (!ok || path.empty()) return;
  doc->LinkWaveFile(path);
}

std::function<bool(const std::string& filter, std::string& path)>& CLuvexChildFrame::SaveListDialog() {
  static std::function<bool(const std::string&, std::string&)> dialog;
  return dialog;
}

bool CLuvexChildFrame::MakeWavePane() {
  if (wavePane_) return true;
  const auto& create = waveLinkServices().createPane;
  if (!create || !graphPane_) return false;
  wavePane_ = create(*this, graphPane_);
  if (!wavePane_) return false;
  auto* layout = graphPane_->layout() ? graphPane_->layout() : new QVBoxLayout(graphPane_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(wavePane_->Widget());
  return true;
}

bool CLuvexChildFrame::AttachWaveListToPane(const std::vector<std::pair<IWaveLink*, std::uint32_t>>& links) {
  if (links.empty() || !MakeWavePane()) return false;
  wavePane_->ShowLinks(links);
  HideGraph(1);
  ShowGraph();
  return true;
}

bool CLuvexChildFrame::AttachWaveToPane(IWaveLink* link) {
  if (!MakeWavePane()) return false;
  wavePane_->ShowLink(link);
  HideGraph(link ? 1 : 0);
  if (link) ShowGraph();
  else CollapseGraph();
  return true;
}

bool CLuvexChildFrame::IsWaveLinkActive(const CLuvexDoc* doc) const {
  return doc && doc->HasWaveLink() && wavePane_ != nullptr;
}

CLuvexDoc* CLuvexChildFrame::GetGraphDocument() const {
  CLuvexDoc* doc = GetActiveLuvexDoc();
  return IsWaveLinkActive(doc) ? doc : nullptr;
}

void CLuvexChildFrame::MoveGraphCursor(double milliseconds) {
  if (wavePane_) wavePane_->MoveToTime(milliseconds);
}

bool CLuvexChildFrame::PassToPane(const FramePos& pos) {
  if (!wavePane_) return false;
  wavePane_->ShowPosition(pos);
  return true;
}

void CLuvexChildFrame::ApplyGraphOptions(CLuvexDoc* /*document*/) {
  const AppOptions* options = DocOptions();
  if (!options) return;
  const int cursorType = options->waveView.gcsType;
  const bool onOff = options->waveView.lgndDisp != 0;
  const bool nanoseconds = options->waveView.dispNsec != 0;
  if (const auto& share = waveLinkServices().shareNanoseconds) share(nanoseconds);
  if (!wavePane_ || firstActivation_) return;
  // The pane reads the document's frame display mode when it redraws.
  wavePane_->SetCursorStyle(cursorType);
  wavePane_->SetLegend(onOff);
  wavePane_->Redraw();
}

int CLuvexChildFrame::ApplyGraphSetting(const GraphConfig& setting, IWaveLink* link) {
  if (const auto& store = waveLinkServices().storeGraphSetting) store(setting);
  return link ? link->ApplyGraphSetting(setting) : 0;
}

int CLuvexChildFrame::ApplyGraphConfig(const GraphConfig& config) {
  CLuvexDoc* doc = GetGraphDocument();
  IWaveLink* link = doc ? doc->GetWaveLink() : nullptr;
  return link ? ApplyGraphSetting(config, link) : 0;
}

bool CLuvexChildFrame::IsFrameTimeAxis() const {
  const CLuvexDoc* doc = GetActiveLuvexDoc();
  return !doc || (doc->GetEstMode() < 1 && doc->GetDocType() != kThumbnailDocType);
}

bool CLuvexChildFrame::HasStampedTimeAxis() const {
  const CLuvexDoc* doc = GetActiveLuvexDoc();
  return doc && doc->GetDocType() == kRecordedFileDocType && doc->HasTimeStamps() && doc->GetEstMode() > 0;
}

void CLuvexChildFrame::OnShowHideGraph() {
  if (IsGraphShown()) {
    CollapseGraph();
    graphShown_ = 0;
  } else {
    HideGraph(1);
    ShowGraph();
  }
}

void CLuvexChildFrame::OnSaveGraphList() {
  CLuvexDoc* doc = GetGraphDocument();
  if (!doc) return;
  std::string filter = LoadString(kStrSaveListFilter);
  if (filter.empty()) filter = "CSV file (*.csv)|*.csv|TSV file (*.txt)|*.txt||";
  std::string path = doc->GetDocType() == 9 ? std::string() : doc->GetBaseName();
  bool ok;
  if (SaveListDialog()) {
    ok = SaveListDialog()(filter, path);
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(GraphListFilters(filter));
    if (AppOptions* options = DocOptions()) dialog.setDirectory(QString::fromStdString(options->option.inputFolder));
    dialog.selectFile(QString::fromStdString(path));
    ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (ok) path = dialog.selectedFiles().front().toStdString();
  }
  if (!ok || path.empty()) return;
  const auto& separatorOf = waveLinkServices().listSeparator;
  const char separator = separatorOf ? separatorOf(path) : '\t';
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = wavePane_->SaveList(path, separator, error);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    namespace pw = platform::window;
    pw::messageBox(error, "", pw::MB_OK | pw::MB_ICONERROR, this);
  }
}

void CLuvexChildFrame::RegisterGraphCommands() {
  auto options = [] { return DocOptions(); };
  OnCommand(kCmdShowHideGraph, [this](int) { OnShowHideGraph(); });
  OnUpdateCommand(kCmdShowHideGraph, [](CCmdUI& ui) { ui.Enable(true); });
  auto notPlaying = [this](CCmdUI& ui) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    ui.Enable(!doc || !doc->IsPlayActive());
  };
  OnCommand(kCmdZoomPlayRange, [this](int) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    if (!wavePane_ || !doc) return;
    wavePane_->ZoomToRange(doc->PositionTime(doc->GetRangeStart()) / 1000.0, doc->PositionTime(doc->GetRangeEnd()) / 1000.0);
  });
  OnUpdateCommand(kCmdZoomPlayRange, notPlaying);
  OnCommand(kCmdResetGraphZoom, [this](int) {
    if (wavePane_) wavePane_->ResetZoom();
  });
  OnUpdateCommand(kCmdResetGraphZoom, notPlaying);
  OnCommandRange(kCmdCursorLine, kCmdCursorSquare, [this, options](int id) {
    const int style = id - kCmdCursorLine + 1;
    if (wavePane_) wavePane_->SetCursorStyle(style);
    if (AppOptions* o = options()) o->waveView.gcsType = style;
    CheckToolButton(id, true);
  });
  OnUpdateCommandRange(kCmdCursorLine, kCmdCursorSquare, [this, options](CCmdUI& ui) {
    AppOptions* o = options();
    ui.SetCheck(o && o->waveView.gcsType == ui.GetID() - kCmdCursorLine + 1 ? 1 : 0);
    ui.Enable(!IsBusy());
  });
  OnCommand(kCmdTickMaster, [this](int) {
    if (CLuvexDoc* doc = GetActiveLuvexDoc()) doc->frameDriven.store(doc->frameDriven.load() != 0 ? 0 : 1);
  });
  OnUpdateCommand(kCmdTickMaster, [this](CCmdUI& ui) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    const bool enable = !IsBusy() && (!doc || (doc->GetEstMode() <= 0 && doc->GetDocType() != 9));
    ui.Enable(enable);
    if (enable && doc) ui.SetCheck(doc->frameDriven.load() == 0 ? 1 : 0);
  });
  OnCommand(kCmdGraphTimeZero, [this](int) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    if (!doc || !doc->HasWaveLink()) return;
    double t = 0.0;
    if (doc->GetWaveTime(t)) doc->SetWaveTime(-t);
    if (wavePane_) wavePane_->Redraw();
  });
  OnCommand(kCmdGraphTimeZeroReset, [this](int) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    if (!doc || !doc->HasWaveLink()) return;
    doc->ClearWaveTime();
    if (wavePane_) wavePane_->Redraw();
  });
  OnCommandRange(kCmdLegendOn, kCmdLegendOff, [this, options](int id) {
    const bool on = id == kCmdLegendOn;
    if (wavePane_) wavePane_->SetLegend(on);
    if (AppOptions* o = options()) o->waveView.lgndDisp = on ? 1 : 0;
  });
  OnCommand(kCmdTimeNsec, [this, options](int) {
    AppOptions* o = options();
    const bool on = o ? o->waveView.dispNsec == 0 : true;
    if (o) o->waveView.dispNsec = on ? 1 : 0;
    if (wavePane_) wavePane_->SetTimeInNanoseconds(on);
  });
  OnCommand(kCmdSaveGraphList, [this](int) { OnSaveGraphList(); });
  OnCommand(kCmdPrintGraph, [this](int) {
    if (GetGraphDocument() && wavePane_->GraphCount() > 0) wavePane_->PrintGraph();
  });
  OnCommand(kCmdDisplaySettings, [this](int) {
    if (GetGraphDocument()) wavePane_->ShowDisplaySettings();
  });
  OnCommand(kCmdGraphProperties, [this](int) {
    CLuvexDoc* doc = GetGraphDocument();
    if (!doc) return;
    std::string name;
    doc->GetWaveName(name);
    CPropertyDlg dialog(DocMainWindow());
    dialog.setObjectName(QStringLiteral("id1368"));
    dialog.SetIconId(kDocumentWindowIconId);
    dialog.SetText(name);
    dialog.DoModal();
  });
  OnCommand(kCmdCalculateTime, [this](int) {
    CLuvexDoc* doc = GetGraphDocument();
    if (!doc || doc->GetDocType() != kRecordedFileDocType) return;
    // The list's time column of frames shows each frame's time stamp; a recording without
    // stamps only loses the texts it had.
    std::map<int, std::string> texts;
    if (doc->HasTimeStamps()) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      QElapsedTimer timer;
      timer.start();
      FramePos start, end;
      doc->GetRangeBlockPositions(start, end);
      const int32_t rate = doc->GetFrameRate();
      int valid = 0;
      for (int64_t f = start.frame; f <= end.frame; ++f) {
        TimeOffset stamp;
        std::string& text = texts[static_cast<int>(f)];
        if (doc->GetFrameTimeStamp(static_cast<int32_t>(f), rate, stamp)) {
          stamp.Format(kStampTextLayout);
          text = stamp.text;
          ++valid;
        }
      }
      ulvo::DebugOutput("Enum TMS Frame Time elapsed tick : %d, valid tms count %d\n",
                        static_cast<int>(timer.elapsed()), valid);
      QApplication::restoreOverrideCursor();
    }
    QElapsedTimer redraw;
    redraw.start();
    wavePane_->SetFrameTimeTexts(std::move(texts));
    ulvo::DebugOutput("RedrawItems TMS Frame Time elapsed tick : %d\n", static_cast<int>(redraw.elapsed()));
  });
  OnUpdateCommand(kCmdCalculateTime, [this](CCmdUI& ui) {
    CLuvexDoc* doc = GetGraphDocument();
    ui.Enable(doc && doc->GetDocType() == kRecordedFileDocType && doc->HasTimeStamps() && !doc->IsPlayActive());
  });
  OnCommand(kCmdOpenRelatedVwf, [this](int) { OnOpenRelatedVwf(); });
  OnUpdateCommand(kCmdOpenRelatedVwf, [this](CCmdUI& ui) {
    CLuvexDoc* doc = GetActiveLuvexDoc();
    ui.Enable(doc && doc->UsesWaveLink());
  });
  for (const int id : kGraphBarControls) OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(true); });
}

}  // namespace pelmora
