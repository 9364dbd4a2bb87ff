// The waveform acquisition devices of the bar: opened from the acquisition add-ins' tables
// (Wacq.ini names the configured ones), started and stopped with the cameras' Rec and Stop,
// and the record-mode rule that keeps camera settings the waveform link cannot follow.
#include <cstdlib>
#include <cstring>

#include "pelmora/cambar/AcqWaveTime.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/wave/WacqDeviceList.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kParamTriggerSelect = 2020;  // R_TSEL (JD)
constexpr int kParamBlockCount = 2047;     // R_SEGCNT (JD): blocks of a multi-block recording
constexpr int kParamMultiBlock = 2034;     // R_MTBLK (QV)
constexpr int kParamRecMethod = 2038;      // R_RECMETHOD (QV)
constexpr int kStringManyBlocks = 913;
constexpr int kStringBurstRecording = 914;

bool IsBurstOrMultiMode(const std::string& text) {
  return text.find("BURST") != std::string::npos || text.find("MULTI") != std::string::npos;
}

std::string AcqProgramFolder(const ZeloBarHosts& hosts) {
  std::string folder = hosts.programFolder ? hosts.programFolder() : platform::dynlib::programFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

bool CopyTimeToWaveBlock(const std::array<int32_t, 8>& fields, std::span<uint8_t> block) {
  constexpr size_t kTriggerTimeOffset = 16;
  if (block.size() < kTriggerTimeOffset + 16) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(fields[i]) & 0xFFFF);
    block[kTriggerTimeOffset + 2 * i] = static_cast<uint8_t>(low & 0xFF);
    block[kTriggerTimeOffset + 2 * i + 1] = static_cast<uint8_t>(low >> 8);
  }
  return true;
}

int CZeloBar::OpenAcqDevices(bool configuredOnly) {
  if (m_hosts.acqAddinTables) m_addinTables = m_hosts.acqAddinTables();
  if (m_addinTables.empty()) return static_cast<int>(m_acqDevices.size());
  const std::string program = AcqProgramFolder(m_hosts);
  WacqDeviceMap configured;
  ReadWacqDeviceList(program + "addins/", configured);
  for (void* table : m_addinTables) {
    auto wrapper = std::make_shared<AIWAcq>(static_cast<addin::AIHFT>(table));
    if (!wrapper->IsValid() || wrapper->InitManager() == 0) continue;
    const int count = wrapper->GetDeviceTypeCount();
    if (count <= 0) continue;  // the wrapper goes with its last owner, ending the manager
    wrapper->SetSettingsPath(program);
    for (int i = 0; i < count; ++i) {
      const char* typeName = wrapper->GetDeviceTypeName(i);
      const std::string name = typeName ? typeName : "";
      const auto found = configured.find(name);
      const int use = found == configured.end() ? 0 : found->second;
      if (configuredOnly && use == 0) continue;
      AcqDeviceEntry entry{wrapper, 0, nullptr, {}};
      if (!OpenAcqDevice(entry, name)) continue;
      entry.use = use;
      std::string settings;
      if (GetDeviceSettingsPath(program, name, settings)) wrapper->LoadDeviceSettings(entry.handle, settings);
      m_acqDevices.push_back(std::move(entry));
    }
  }
  return static_cast<int>(m_acqDevices.size());
}

void CZeloBar::StartAcqDevices() {
  if (!IsAcqInUse() || !m_acqEnabled) return;
  for (const AcqDeviceEntry& entry : m_acqDevices)
    if (entry.use == 1 && entry.wrapper) entry.wrapper->WriteOutputLine(entry.handle);
}

void CZeloBar::StopAcqDevices() {
  if (!IsAcqInUse() || !m_acqEnabled) return;
  for (const AcqDeviceEntry& entry : m_acqDevices)
    if (entry.use == 1 && entry.wrapper) entry.wrapper->Collect(entry.handle);
}

int CZeloBar::CloseAcqDevice(AcqDeviceEntry& entry) {
  if (entry.handle == nullptr || !entry.wrapper) return 0;
  const int answer = entry.wrapper->CloseDevice(entry.handle);
  entry.handle = nullptr;
  return answer;
}

int CZeloBar::OpenAcqDevice(AcqDeviceEntry& entry, const std::string& name) {
  if (name.empty() || !entry.wrapper) return 0;
  CloseAcqDevice(entry);
  entry.handle = entry.wrapper->OpenDevice(name);
  if (entry.handle == nullptr) return 0;
  entry.name = name;
  return 1;
}

void CZeloBar::CloseAcqDevices() {
  for (AcqDeviceEntry& entry : m_acqDevices) CloseAcqDevice(entry);
  m_acqDevices.clear();
}

int CZeloBar::CheckAcqRecordMode(CDevCtlDoc* doc, int paramId) {
  if (!IsAcqInUse() || doc == nullptr) return 1;
  const int type = doc->GetDocType();
  if (type == kDocTypeJd && (paramId == kParamTriggerSelect || paramId == kParamBlockCount)) {
    // The recording's block count (2047), not the memory's segment count; without a camera
    // the count reads "---", which counts as no blocks.
    const int blocks = std::atoi(doc->GetMultiBlockCountText().c_str());
    return blocks < 2 && !IsBurstOrMultiMode(doc->GetRecMethodText()) ? 1 : 0;
  }
  if (type == kDocTypeQv && (paramId == kParamMultiBlock || paramId == kParamRecMethod))
    return IsBurstOrMultiMode(doc->GetRecMethodText()) ? 0 : 1;
  return 1;
}

int CZeloBar::GetAcqRefusalText(int paramId, std::string& text) {
  switch (paramId) {
    case kParamBlockCount:
    case kParamMultiBlock: text = LoadString(kStringManyBlocks); return 1;
    case kParamTriggerSelect:
    case kParamRecMethod: text = LoadString(kStringBurstRecording); return 1;
    default: return 0;
  }
}

}  // namespace pelmora
