#include "pelmora/app/wiring/DocViewProgram.h"

#include <memory>
#include <string>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/Sliveron.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

CDocManager& RegisterDocView() {
  ShellServices& services = shellServices();
  auto manager = std::dynamic_pointer_cast<CDocManager>(services.documents);
  if (!manager) {
    manager = std::make_shared<CDocManager>();
    manager->RegisterStandardTemplates();
    manager->MakeCurrent();
    services.documents = manager;
  }
  CDocManager* raw = manager.get();
  services.registerTemplates = [raw](DocTemplateRegistry& registry) {
    for (int i = 0; i < raw->GetTemplateCount(); ++i) {
      CDocTemplate* t = raw->GetTemplate(i);
      DocTemplate entry;
      entry.index = i;
      entry.resourceId = t->GetResourceId();
      t->GetDocString(entry.filter, CDocTemplate::filterExt);
      entry.open = [raw](const std::string& path) { return raw->OpenDocumentFile(path); };
      registry.Add(std::move(entry));
    }
  };
  controlBarFactories().playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
  std::string folder = platform::dynlib::programFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  UseSliveronControl(folder);
  // The first of the main frame's steps: the parts registered after the framework add theirs.
  services.mainFrameCreated = [raw](CMainFrame& frame) { AttachDocViewToMainFrame(*raw, frame); };
  return *manager;
}

}  // namespace pelmora
