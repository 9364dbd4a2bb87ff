#pragma once
// The QV kinds' places in the program: templates 1 (CZeloV5Doc), 2 (DE-5), 3 (DA-8) and 4 (QV-2)
// of the "ZELOV5" documents. Each kind is a document, a frame and a view; the sources that
// define them fill in their parts of the kind (the QV frame fills index 1's document and frame
// itself), and the program joins the complete kinds to their templates at start.

#include "pelmora/docview/DocTemplate.h"

namespace pelmora {

class CDocManager;

// The kind of a QV template index (1 to 4); any other index answers an empty kind that joins
// nothing. Index 1 starts with CZeloV5Doc and CZeloV5ChildFrame; its view, and the DA-8, DE-5
// and QV-2 kinds, are set by the sources of those classes before RegisterZeloV5Documents runs.
DocKind& ZeloV5TemplateKind(int index);
// The QV camera frames' hosts over the program's control bar, main frame and application.
void InstallZeloV5FrameHosts();
// Joins every complete QV kind to its template and installs the frames' hosts; false when index 1 is not complete or the
// manager has no such template.
bool RegisterZeloV5Documents(CDocManager& manager);

}  // namespace pelmora
