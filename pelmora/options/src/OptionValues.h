#pragma once
// Moving settings into the pages of the Options sheet and back.

#include <string>

#include "pelmora/settings/AppOptions.h"

namespace pelmora {
class CFcTypeDlg;
class CModeChangePage;
class CPrescriptFolderPage;
}  // namespace pelmora

namespace pelmora::options_detail {

void FillModeChangePage(CModeChangePage& page, const AppOptions& options);
void FillFolderPage(CPrescriptFolderPage& page, const AppOptions& options);
// The default conversion output from section CONVERSION (and CONV_IMG_WAVE).
FCTypeParam ConversionType(const AppOptions& options);
// Stores a conversion output into section CONVERSION.
void StoreConversionType(AppOptions& options, const FCTypeParam& type);
std::string FcTypeCaption(const CFcTypeDlg& page);

}  // namespace pelmora::options_detail
