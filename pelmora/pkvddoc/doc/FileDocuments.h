#pragma once
// Joins the file documents to the program: the recorded-file document to the recorded-file
// template, the AVI document to the AVI template, the split-recording reduction of File Open,
// and the servers they create (registered from the program's folder when this machine does not
// know them yet).

namespace pelmora {

class CDocManager;

void RegisterFileDocuments(CDocManager& manager);

}  // namespace pelmora
