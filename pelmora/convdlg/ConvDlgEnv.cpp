#include "pelmora/convdlg/ConvDlgEnv.h"

#include <strings.h>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {
namespace {

ConvDlgEnvironment*& Installed() {
  static ConvDlgEnvironment* env = nullptr;
  return env;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

FcJobDocument* JobDocument(const FCParam& job) { return dynamic_cast<FcJobDocument*>(job.sourceDocument); }

AppOptions& ConvDlgEnvironment::Options() {
  if (CQuorvelApp* app = CQuorvelApp::Get()) return app->options;
  static AppOptions defaults;
  return defaults;
}

bool ConvDlgEnvironment::HasMainFrame() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app && app->MainFrame();
}

int ConvDlgEnvironment::OpenRecordingCount() {
  CDocManager* manager = CDocManager::Get();
  if (!manager) return 0;
  std::vector<CLuvexDoc*> list;
  manager->GetDocumentsOfType(kTmplPkvd, list);
  return static_cast<int>(list.size());
}

std::string ConvDlgEnvironment::DefaultOutputFolder() {
  const AppOptions& options = Options();
  return options.option.rootFolder.empty() ? options.dataFolder : options.option.rootFolder;
}

bool ConvDlgEnvironment::WaveSupport() {
  CQuorvelApp* app = CQuorvelApp::Get();
  return app && !app->GetAddinTables(107).empty();
}

bool ConvDlgEnvironment::HasWaveAddins() { return WaveSupport(); }

CLuvexDoc* ConvDlgEnvironment::FindDocument(const std::string& name, const std::string& extension) {
  CDocManager* manager = CDocManager::Get();
  if (!manager) return nullptr;
  for (CLuvexDoc* doc : manager->AllDocuments()) {
    if (!doc) continue;
    std::string title;
    doc->GetFileTitle(title);
    if ((EqualNoCase(title, name) || EqualNoCase(doc->GetBaseName(), name)) &&
        EqualNoCase(doc->GetExtensionNoDot(), extension))
      return doc;
  }
  return nullptr;
}

void ConvDlgEnvironment::CloseDocument(CLuvexDoc* document) {
  if (document) document->OnCloseDocument();
}

int ConvDlgEnvironment::ActiveRecordingFileCount() {
  CDocManager* manager = CDocManager::Get();
  CLuvexDoc* doc = manager ? manager->ActiveDocument() : nullptr;
  if (!doc || doc->GetDocType() != 7) return 0;
  auto* job = dynamic_cast<FcJobDocument*>(doc);
  return job ? job->GetFileCount() : 0;
}

ConvDlgEnvironment& ConvDlgEnv() {
  if (ConvDlgEnvironment* env = Installed()) return *env;
  static ConvDlgEnvironment program;
  return program;
}

void SetConvDlgEnvironment(ConvDlgEnvironment* environment) { Installed() = environment; }

bool TimeDisplay() { return ConvDlgEnv().Options().option.frameDisp == 1; }
int FrameDispOption() { return ConvDlgEnv().Options().option.frameDisp; }

int16_t AppCompRatio() {
  const int16_t r = ConvDlgEnv().Options().conversion.compRatio;
  return r < 1 ? 1 : (r > 100 ? 100 : r);
}

void SetAppCompRatio(int16_t ratio) { ConvDlgEnv().Options().conversion.compRatio = ratio; }

}  // namespace pelmora
