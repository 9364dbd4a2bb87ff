#include "pelmora/pkvddoc/doc/ConvertedOutputs.h"

#include "pelmora/docview/DocManager.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/writers/ConvertingDocument.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"

namespace pelmora {

namespace {

// The template of a converted file's document type (the types are the template indices).
CDocTemplate* TemplateOfType(CDocManager& manager, int docType) {
  switch (docType) {
    case kTmplAvi:
    case kTmplBmp:
    case kTmplJpeg:
    case kTmplTiff:
    case kTmplPkvd: return manager.GetTemplate(docType);
    default: return nullptr;
  }
}

}  // namespace

void* CQuorvelApp::OpenConvertedFile(const std::string& path, int docType, intptr_t) {
  CDocManager* manager = CDocManager::Get();
  CDocTemplate* t = manager ? TemplateOfType(*manager, docType) : nullptr;
  return t ? t->OpenDocumentFile(path) : nullptr;
}

void* CQuorvelApp::OpenConvertedRecording(const std::string& path, int, bool verticalFlip, bool horizontalFlip,
                                          intptr_t) {
  CDocManager* manager = CDocManager::Get();
  CDocTemplate* t = manager ? TemplateOfType(*manager, kTmplPkvd) : nullptr;
  auto* doc = t ? dynamic_cast<CPkvdDoc*>(t->OpenDocumentFile(path)) : nullptr;
  if (doc) doc->SetFlips(verticalFlip, horizontalFlip);
  return doc;
}

bool CQuorvelApp::HasWaveExport(ConvertingDocument& document) { return document.GetWaveTabView() != nullptr; }

void BindConvertedOutputs(MainFrameConvertingHost& host) {
  host.openConvertedFile = &CQuorvelApp::OpenConvertedFile;
  host.openConvertedRecording = &CQuorvelApp::OpenConvertedRecording;
}

}  // namespace pelmora
