#include "apcmd/ui/App.h"

#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/Texts.h"
#include "apcmd/ui/EditDlg.h"
#include "platform/window/MessageBox.h"

namespace qvapcmd {

namespace pw = platform::window;

bool CQVAPCmdApp::InitInstance(const Runner& run) {
  ApplyTtTexts();
  const std::string tablePath = ProgramFolder() + kPcCmdTableName;
  CQVPcCmdTbl table;
  if (!table.Load(tablePath)) {
    pw::messageBox(Format(kIdsTableLoadFailed, tablePath.c_str()), "QVAPCmdEdit", pw::MB_OK | pw::MB_ICONEXCLAMATION);
    return false;
  }
  if (!table.Rejected().empty()) {
    std::string text = Text(kIdsTableFormatError);
    for (const std::string& line : table.Rejected()) text += "\n" + line;
    pw::messageBox(text, "QVAPCmdEdit", pw::MB_OK | pw::MB_ICONEXCLAMATION);
  }
  CQvApEditDlg editor;
  editor.engine.table = table;
  if (!editor.engine.LoadTtDatabase({})) return false;
  editorShown = true;
  if (run)
    run(editor);
  else
    editor.DoModal();
  return false;
}

std::string UsageText() { return Text(kIdsUsage); }

}  // namespace qvapcmd
