#pragma once
// The T=0 windows of the main frame: the recorded-file documents' T0SettingDlg shown through the
// T=0 setting's window interface, its buttons' choices carried out by CTimeZeroSetting.

#include <functional>
#include <memory>

namespace pelmora {

class CDocManager;
class CMainFrame;
class CTimeZeroSetting;
class ITimeZeroWindow;

// The window factory to install as CTimeZeroSetting::createWindow.
std::function<std::unique_ptr<ITimeZeroWindow>(int kind, CMainFrame* frame)> TimeZeroWindowFactory(
    CTimeZeroSetting& setting, CDocManager& manager);

}  // namespace pelmora
