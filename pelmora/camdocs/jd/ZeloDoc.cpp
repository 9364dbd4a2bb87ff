// The JD camera document itself: construction, binding to the control bar's controller, the
// camera mode and its state text, and the single-parameter operations of the child frame and
// the control bar.
#include "pelmora/camdocs/jd/ZeloDoc.h"

#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/JdParamIds.h"

namespace pelmora {

ZeloDocOptions& CurrentZeloDocOptions() {
  static ZeloDocOptions options;
  if (options.load) options.load(options);
  return options;
}

CZeloDoc::CZeloDoc() { SetCameraMode(kModeDetached); }

CZeloDoc::~CZeloDoc() = default;

bool CZeloDoc::OnNewDocument() {
  if (!CDevCtlDoc::OnNewDocument()) return false;
  m_nDocType = kDocKind;
  return true;
}

bool CZeloDoc::OnOpenDocument(const std::string& path) {
  // A camera document reads no file; the base's open only takes the name.
  if (!CLuvexDoc::OnOpenDocument(path)) return false;
  m_nDocType = kDocKind;
  return true;
}

void CZeloDoc::BindController(CZeloCtl* jdControl, CCamCtlBase*) { m_pZeloCtl = jdControl; }

// ---- camera mode ----

std::string CZeloDoc::ModeText(int mode) { return CZeloCtl::GetModeText(mode); }

void CZeloDoc::SetCameraMode(int mode) {
  m_nCameraMode = mode;
  m_strState = ModeText(mode);
}

void CZeloDoc::RefreshStateText() {
  if (IsCameraConnected()) SetCameraMode(GetModeValue());
}

// ---- single-parameter operations ----

int32_t CZeloDoc::GetModeValue() { return IsCameraConnected() ? GetParamLong(jdid::kMode) : 0; }

int CZeloDoc::SetNotifyEnable(bool on) {
  if (GetParamBool(jdid::kNotify) == on) return 1;
  return SetParamBool(jdid::kNotify, on);
}

bool CZeloDoc::GetVideoOutFlag() { return GetParamBool(jdid::kVideoOut); }

int CZeloDoc::SetVideoOutFlag(bool on) {
  if (GetParamBool(jdid::kVideoOut) == on) return 1;
  return SetParamBool(jdid::kVideoOut, on);
}

int CZeloDoc::SendRs232c(const std::string& text) {
  if (!IsCameraConnected()) return 1;
  return SetParamText(jdid::kSerialPort, text);
}

int CZeloDoc::SetLensMode(const std::string& value) {
  // The mode goes out of the camera's serial port to the lens controller; the camera's
  // acceptance of the write is the confirmation the lens-control start waits for.
  const int result = SetParamText(jdid::kSerialPort, value);
  if (result == 1) m_bLensConfirmed = true;
  return result;
}

int32_t CZeloDoc::GetPlayFrame() { return GetParamLong(jdid::kPlayFrame); }

int32_t CZeloDoc::GetCurrentBlock() { return GetParamLong(jdid::kCurrentBlock); }

int CZeloDoc::SelectBlock(int block) {
  m_requestedPos.block = static_cast<int16_t>(block);
  return SetParamLong(jdid::kCurrentBlock, block);
}

int CZeloDoc::RefreshWhiteBalance() {
  if (IsMemoryEmpty()) return 0;
  return SetParamShort(jdid::kPlayWhiteBalance, GetParamShort(jdid::kPlayWhiteBalance));
}

int CZeloDoc::ApplyMirror() {
  if (!IsCameraConnected()) return 0;
  const int16_t code = static_cast<int16_t>((flipTopBottom ? 1 : 0) | (flipLeftRight ? 2 : 0));
  return SetParamShort(jdid::kMirror, code);
}

int CZeloDoc::GetLastCommandStatus() {
  if (!IsCameraConnected()) return 0;
  return m_pZeloCtl->LastRejectedStatus();
}

bool CZeloDoc::IsCameraUsable() { return m_bCameraAttached != 0 && IsCameraConnected(); }

int CZeloDoc::SetVideoOutput(bool on) {
  if (m_pZeloCtl == nullptr) return 0;
  return m_pZeloCtl->SetBooleanAndWait(Node(), jdid::kVideoSelect, on) ? 1 : 0;
}

std::string CZeloDoc::GetSavableFramesText() {
  const int32_t all = GetDownloadFrameCount(true);
  const int32_t range = GetDownloadFrameCount(false);
  return std::to_string(all) + " " + std::to_string(range);
}

}  // namespace pelmora
