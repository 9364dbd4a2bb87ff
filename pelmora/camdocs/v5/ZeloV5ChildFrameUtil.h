#pragma once
// Helpers the sources of CZeloV5ChildFrame share: the hosts, the string texts with their
// English fallback and the filling of a "%s" / "%d" text.

#include <string>

#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::v5frame {

inline IZeloV5FrameBar* V5Bar() { return CurrentZeloV5FrameHosts().bar; }
inline IZeloV5FrameMain* V5Main() { return CurrentZeloV5FrameHosts().main; }
inline IZeloV5FrameApp* V5App() { return CurrentZeloV5FrameHosts().app; }
inline IDevFrameMain* V5DevMain() { return CurrentDevFrameHosts().main; }
// The application's options (defaults when the program has none installed).
AppOptions& V5Options();

// The string-table text of the id; the English text when the table has none.
std::string Text(int id, const char* english);
// Fills the "%s" fields of a text in order with the values, and "%d" / "%ld" with the number.
std::string Fill(const std::string& format, const std::string& a, const std::string& b = {});
std::string FillNumber(const std::string& format, long number);

}  // namespace pelmora::v5frame
