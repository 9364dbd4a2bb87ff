#pragma once
// The JD camera document's place in the program: its document template ("ZELO", index 6) and
// the JD camera frame's hosts over the program's windows.

#include "pelmora/docview/DocTemplate.h"

namespace pelmora {

class CDocManager;

// Copies the program's options the JD document reads into CurrentZeloDocOptions() and lets the
// document write back the ones it changes; done again before each JD document is made.
void RefreshZeloDocOptions();
// CZeloDoc, CZeloChildFrame and CZeloView.
DocKind ZeloDocKind();
// The JD camera frames' hosts over the program's control bar, main frame and options.
void InstallZeloFrameHosts();
// Joins the JD kind to the manager's template 6 and installs the hosts; false without that
// template.
bool RegisterZeloDocuments(CDocManager& manager);

}  // namespace pelmora
