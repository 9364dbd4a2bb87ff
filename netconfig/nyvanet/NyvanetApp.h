#pragma once
// Nyvanet's run: lists the boards through Portalis, shows the selection dialog and, after OK,
// writes each board's acknowledgement value and MTU, sets the ticked adapters' MTU through ip
// (an adapter untuned again gets the MTU the system gave it before back), keeps the old values
// in the backup file and lists the ticked adapters' hardware addresses.

#include <functional>
#include <string>

namespace nyvanet {

class CDlgNicSelect;

inline constexpr int kDefaultCameraMtu = 1496;
// What an adapter untuned again gets when the MTU the system gave it is not known.
inline constexpr int kDefaultEthernetMtu = 1500;

// This system is always current: not unsupported, not the 2000 generation, Vista or later.
bool IsUnsupportedWindows();
bool IsWindows2000OrOlder();
bool IsVistaOrLater();

class CNyvanetApp {
 public:
  // Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
  using DialogRunner = std::function<int(CDlgNicSelect&)>;

  // The whole run; always false (the program then ends). `run` replaces the modal loop (tests).
  bool InitInstance(const DialogRunner& run = {});

  int exitCode = 0;
  bool unsupportedWindows = false;
  bool windows2000 = false;
};

// The usage text for --help.
std::string UsageText();

}  // namespace nyvanet
