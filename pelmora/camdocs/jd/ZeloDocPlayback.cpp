// The JD document's cached model features the selection lists test, the settings reload and
// the download operations of the interface.
#include "common/camctl/ZeloCtl.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTextUtil.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace pelmora {

void CZeloDoc::RefreshOptionFlags() {
  uint32_t flags = 0;
  if (GetParamLong(jdid::kSegmentCount) > 0) flags |= 1;
  if (GetParamShort(jdid::kRecEstMode) >= 0) flags |= 2;
  if (GetParamLong(jdid::kCurrentBlock) >= 0) flags |= 4;
  if (GetParamShort(jdid::kRecKnee) >= 0) flags |= 8;
  m_nOptionFlags = flags;
}

int CZeloDoc::LoadSettingParams() {
  if (!IsCameraConnected()) return 0;
  RefreshOptionFlags();
  RefreshColourFilters();
  InitCustomShutter();
  RefreshShutterInfo();
  return 1;
}

// A range download is SaveFrameRange (ZeloDocDownload.cpp); the converting download goes
// through the save with the conversion set (SetConversionProps, FCSaveStart).
int CZeloDoc::DownloadWithConversion(const FramePos&, const FramePos&) { return 0; }

}  // namespace pelmora
