// The main frame's T=0 operations: the application's command table owns the T=0 setting and
// its windows.

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/timezero/TimeZeroSetting.h"

namespace pelmora {

namespace {

CTimeZeroSetting* AppTimeZero() {
  CDocManager* manager = CDocManager::Get();
  auto* commands = manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
  return commands ? &commands->TimeZero() : nullptr;
}

}  // namespace

bool CMainFrame::ApplyTimeZero(const TimeZeroRequest& request) {
  CTimeZeroSetting* setting = AppTimeZero();
  return setting && setting->ApplyTimeZero(request);
}

bool CMainFrame::CheckFrameRange(CLuvexDoc* document, int64_t value, bool allBlocks) {
  CTimeZeroSetting* setting = AppTimeZero();
  return setting && setting->CheckFrameRange(document, value, allBlocks);
}

void CMainFrame::NotifyTimeZeroWindowsPlayRequested(CLuvexDoc* document, bool flag) {
  if (CTimeZeroSetting* setting = AppTimeZero()) setting->NotifyTimeZeroWindowsPlayRequested(document, flag);
}

void CMainFrame::NotifyTimeZeroWindowsPlaying(CLuvexDoc* document, bool flag) {
  if (CTimeZeroSetting* setting = AppTimeZero()) setting->NotifyTimeZeroWindowsPlaying(document, flag);
}

}  // namespace pelmora
