#pragma once
// The still-image document kinds (BMP, JPEG and TIFF sequences) for the document manager's
// templates.

#include "pelmora/docview/DocTemplate.h"

namespace pelmora {

class CDocManager;

DocKind BmpDocKind();
DocKind JpegDocKind();
DocKind TiffDocKind();
// Joins the three kinds to the BMP, JPEG and TIFF templates.
void RegisterImageDocuments(CDocManager& manager);

}  // namespace pelmora
