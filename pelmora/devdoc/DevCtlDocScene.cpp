// What a download plan's scene reads of its document.

#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

int CDevCtlDoc::GetRecordRateNumber() { return GetFrameRate(); }

int CDevCtlDoc::CountDownloadOutputTypes() { return static_cast<int>(m_fileFilters.size()); }

}  // namespace pelmora
