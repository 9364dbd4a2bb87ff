#include "pelmora/appcmds/CommandBindings.h"

#include <QObject>

#include <memory>

#include "pelmora/appcmds/SpiCustomDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/pkvddoc/doc/ListConversion.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"

namespace pelmora {

namespace {

constexpr const char* kListConversionName = "ListConversion";

// The frame's list conversion, a child of the frame so that it is found from the frame.
class ListConversionHolder : public QObject {
 public:
  ListConversionHolder(std::shared_ptr<CListConversion> conversion, QObject* parent)
      : QObject(parent), conversion(std::move(conversion)) {
    setObjectName(kListConversionName);
  }
  std::shared_ptr<CListConversion> conversion;
};

}  // namespace

CListConversion* ListConversionOf(CMainFrame& frame) {
  auto* holder = dynamic_cast<ListConversionHolder*>(
      frame.findChild<QObject*>(kListConversionName, Qt::FindDirectChildrenOnly));
  return holder ? holder->conversion.get() : nullptr;
}

void BindMainFrameHooks(CDocManager& manager, CMainFrame& frame) {
  auto* commands = dynamic_cast<CMainFrameCommands*>(manager.MainFrameCommands());
  if (!commands) return;
  // The list conversion lives as long as the frame's command set (and the frame keeps it too).
  auto conversion = std::make_shared<CListConversion>(manager);
  delete frame.findChild<QObject*>(kListConversionName, Qt::FindDirectChildrenOnly);
  new ListConversionHolder(conversion, &frame);
  commands->listConversionAllowed = [conversion] { return conversion->IsConversionAllowed(); };
  commands->runListConversion = [conversion, &frame] { conversion->StartFormatConversion(&frame); };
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
