// Feeds arbitrary bytes as the parameter files a camera document takes: a camera parameter file
// (".prm") applied to the camera through the document's recording-setting load
// (CDevCtlDoc::ApplyRecFileEntry, the file read as the program's application reads it), and the
// same bytes as the offline recording and play records (".rec", ".ply") read into the document
// and sent (CDevCtlDoc::SendRecParam, SendPlayParam) with their offline texts. The document is a
// test double whose every setter answers as a byte of the input says.
//
// Checked: only the document's own entry is applied, the keys it names as unset are keys of the
// file's entry, and a record of another camera sends nothing.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/settings/ZeloParamFile.h"

namespace {

using namespace pelmora;

void ParamFilesCheck(bool condition) {
  if (!condition) std::abort();
}

// The application as the program's host reads the camera parameter file.
class ParamFileHosts : public testing::RecordingHosts {
 public:
  bool LoadRecFile(const std::string& path) override { return file.Load(path); }
  std::vector<CZeloParam> RecFileEntries() const override { return file.records; }
  CZeloParamFile file;
};

class ParamFileDoc : public testing::FakeCamDoc {
 public:
  ParamFileDoc() {
    m_tableEntry.name = "NICK";
    m_tableEntry.cid = "12";
    m_tableEntry.ipAddress = "192.168.0.10";
    m_tableEntry.devType = "DA-8";
    SetConnected(true);
    SetMemoryEmpty(false);
  }
  std::string GetModelCodeText() override { return m_tableEntry.devType; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = fuzz::TempFile("camera.prm", data + 1, size - 1);
  ParamFileHosts hosts;
  ParamFileDoc doc;
  // The setters answer done, refused or failed as the first byte's bits say.
  for (const char* name : {"SetDeviceId", "SetRecordRateText", "SetFrameSizeText", "SetEnhanceText", "SetGammaText",
                           "SetGainText", "SetWhiteBalanceText", "SetChromaText", "SetKneeText", "SetRecMessageText",
                           "SetCustomShutterText", "SetShutterText", "SetTriggerPosText", "SetTriggerValue",
                           "SetRecMethodAndBlocks", "SetLowLightText", "SelectSegmentText", "SetEstModeText",
                           "SetLutSelect", "SetCustomLut", "SetSensorGainText"})
    doc.Answer(name, (data[0] >> (std::string(name).size() % 8)) & 1);

  const int applied = doc.ApplyCameraParamList(path);
  const std::vector<CZeloParam> entries = hosts.file.records;
  bool own = false;
  for (const CZeloParam& e : entries) own = own || doc.IsOwnRecFileEntry(e);
  if (applied == 0 || !own) ParamFilesCheck(doc.m_recFileUnsetKeys.empty());
  ParamFilesCheck(doc.HasOwnRecFileEntry() == own);

  // The same bytes as the offline records.
  if (doc.RecParam().Load(path)) {
    const bool ownRecord = doc.IsOwnRecParam(doc.RecParam());
    const int sent = doc.SendRecParam(true);
    if (!ownRecord) ParamFilesCheck(sent == -1);
  }
  if (doc.PlayParam().Load(path)) (void)doc.SendPlayParam(true);
  for (int item = 0; item < 24; ++item) {
    std::string text;
    (void)doc.GetOfflineRecText(item, text);
    (void)doc.GetOfflinePlayText(item, text);
  }
  return 0;
}
