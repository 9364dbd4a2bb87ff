#include "pelmora/imagedocs/ImageDocuments.h"

#include "pelmora/docview/DocManager.h"
#include "pelmora/imagedocs/AviDoc.h"
#include "pelmora/imagedocs/BmpDoc.h"
#include "pelmora/imagedocs/JpegDoc.h"
#include "pelmora/imagedocs/TiffDoc.h"

namespace pelmora {

DocKind BmpDocKind() { return MakeFileDocKind<CBmpDoc, CBmpChildFrame, CBmpView>(); }
DocKind JpegDocKind() { return MakeFileDocKind<CJpegDoc, CJpegChildFrame, CJpegView>(); }
DocKind TiffDocKind() { return MakeFileDocKind<CTiffDoc, CTiffChildFrame, CTiffView>(); }

void RegisterImageDocuments(CDocManager& manager) {
  manager.SetDocumentKind(kTmplBmp, BmpDocKind());
  manager.SetDocumentKind(kTmplJpeg, JpegDocKind());
  manager.SetDocumentKind(kTmplTiff, TiffDocKind());
}

}  // namespace pelmora
