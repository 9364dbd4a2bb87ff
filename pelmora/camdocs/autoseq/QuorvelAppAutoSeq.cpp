// The application's lines of the automatic-sequence log: the program's log writes them.

#include "pelmora/camdocs/autoseq/AutoSeqLog.h"
#include "pelmora/camdocs/autoseq/AutoSeqService.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/QuorvelApp.h"

namespace pelmora {

void CQuorvelApp::LogAutoSeqText(const std::string& text) { ProgramAutoSeqLog().WriteLine(text, true); }
void CQuorvelApp::LogAutoSeqStart(uint64_t run, uint64_t total) { ProgramAutoSeqLog().WriteStartCount(run, total); }
void CQuorvelApp::LogAutoSeqEnd() { ProgramAutoSeqLog().WriteEnd(); }
void CQuorvelApp::LogAutoSeqStep(int step, bool ok) { ProgramAutoSeqLog().WriteStep(step, ok); }

void CQuorvelApp::LogModeChanged(CDevCtlDoc* doc) {
  if (!doc) return;
  ProgramAutoSeqLog().WriteModeChanged(doc->GetDeviceText(), doc->GetCameraNumberText(), doc->GetCidText(),
                                       doc->GetNickname(), doc->m_strState);
}

void CQuorvelApp::LogAutoSeqDocument(CDevCtlDoc* doc, const std::string& text) {
  if (!doc) return;
  ProgramAutoSeqLog().WriteDocLine(doc->GetDeviceText(), doc->GetCidText(), doc->GetDisplayName(), text);
}

}  // namespace pelmora
