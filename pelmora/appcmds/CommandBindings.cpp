#include "pelmora/appcmds/CommandBindings.h"

#include <QObject>

#include <memory>

#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/MainFrameCommands.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

void BindMainFrameHooks(CDocManager& manager, CMainFrame& frame) {
  auto* commands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands());
  if (!commands) return;
  // The list conversion lives as long as the frame's command set.
  auto conversion = std::make_shared<CListConversion>(manager);
  commands->listConversionAllowed = [conversion] { return conversion->IsConversionAllowed(); };
  commands->runListConversion = [conversion, &frame] { conversion->OnConvertImageFormat(&frame); };
  commands->convertDocument = [](CLuvexDoc* doc, int& kind) {
    auto* recording = dynamic_cast<CPkvdDoc*>(doc);
    return recording && recording->ConvertImageFormat(kind) != 0;
  };
  commands->editCustomSuperimpose = [&manager, &frame, commands](CSpiParam& copy) {
    AppOptions* options = manager.Options();
    if (!options) return false;
    CSpiCustomDlg dialog(copy, options->conversion.spi, [commands] { commands->ApplyDisplaySettings(kApplySuperimposeType, true); },
                         &frame);
    return dialog.DoModal() == 1;
  };
}

}  // namespace pelmora
