#pragma once
// Helpers the Auto Download dialog's sources share (not part of its interface).

#include <memory>
#include <vector>

#include "pelmora/convdlg/FileSizeChk.h"

namespace pelmora {

class AppOptions;
class ContDownloadParam;
class IContDownloadFrame;

// The size-check entries of the checked scenes of a plan, with the documents they read kept
// alive beside them. avi10FromType: the AVI 1.0 limit follows each scene's output type; else
// no entry has it.
struct CdlSizeEntries {
  CdlSizeEntries();
  ~CdlSizeEntries();
  CdlSizeEntries(CdlSizeEntries&&) noexcept = default;
  std::vector<FileSizeChkParam> params;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
CdlSizeEntries BuildSizeEntries(const ContDownloadParam& plan, bool avi10FromType);

// The program's options, or the built-in defaults without them.
const AppOptions& CdlOptions(IContDownloadFrame* frame);

// The open markers of a save range.
bool CdlIsOpenStart(double seconds);
bool CdlIsOpenEnd(double seconds);

}  // namespace pelmora
