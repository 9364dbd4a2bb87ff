#pragma once
// The Auto Download dialog as the control bar runs it: the dialog on the bar's plan, its owner
// bar answered by the control bar.

#include <memory>

#include "pelmora/cambar/ZeloBarMultiDlDoc.h"

namespace pelmora {

class ContDownloadParam;
class CZeloBar;
class IContDownloadFrame;

// The dialog on the plan with the bar as its owner (frame null: the program's main frame).
std::unique_ptr<IAutoDownloadDialog> MakeAutoDownloadDialog(CZeloBar& bar, ContDownloadParam& plan,
                                                            IContDownloadFrame* frame = nullptr);

}  // namespace pelmora
