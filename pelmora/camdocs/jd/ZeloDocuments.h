#pragma once
// The JD camera document's place in the program: its document template ("ZELO", index 6) and
// the JD camera frame's hosts over the program's windows.

#include "pelmora/docview/DocTemplate.h"

namespace pelmora {

class CDocManager;

// Lets CurrentZeloDocOptions() read the program's options afresh at each access and the
// document write back the ones it changes; done before each JD document is made.
void RefreshZeloDocOptions();
// CZeloDoc, CZeloChildFrame and CZeloView.
DocKind ZeloDocKind();
// The JD camera frames' hosts over the program's control bar, main frame and options.
void InstallZeloFrameHosts();
// Joins the JD kind to the manager's template 6 and installs the hosts; false without that
// template.
bool RegisterZeloDocuments(CDocManager& manager);

}  // namespace pelmora
