#pragma once
// The VOKA Eye document's place in the program: its document template (index 0) and the hosts
// of the document and its frame over the program's windows.

#include "pelmora/docview/DocTemplate.h"

namespace pelmora {

class CDocManager;

// CV4Doc, CV4ChildFrame and CV4View.
DocKind V4DocKind();
// The document's and the frame's hosts over the program's control bar, main frame and options.
void InstallV4Hosts();
// Joins the VOKA Eye kind to the manager's template 0 and installs the hosts; false without
// that template.
bool RegisterV4Documents(CDocManager& manager);

}  // namespace pelmora
