#pragma once
// The property and conversion-information classes chosen by the recording's camera family, and
// the conversion information as the conversion writers take it.

#include <memory>
#include <string>

#include "pelmora/pkvdinfo/PkvdConversionInfo.h"
#include "pelmora/writers/ConvertingDocument.h"

namespace pelmora {

// TX893, JD, QV ("qv5 "/"qv5f": QV5, "qv8 "/"qv8f": QV8, else QV), V4, WK; the base class for
// a recording of no known family.
std::unique_ptr<CPkvdPropetyBase> CreateRecordingInfo(PkvdInfoDocument& document);
std::unique_ptr<CPkvdPropetyBase> CreateConversionInfo(PkvdInfoDocument& document, const SBILIST& convBlocks,
                                                       const SBILIST& secondBlocks, const std::string& outputNumbers,
                                                       const std::string& frameNumbers);

// The recording's property text; a failure of the server reaches the caller.
std::string MakeRecordingInfoText(PkvdInfoDocument& document);

// The conversion information of the document's recording for the writers' information text.
// The property part describes the conversion's lists, so both parts are written when the
// conversion text is asked for; a failure of the server reaches the writer, which then goes on
// without them. The document must outlive the object.
std::unique_ptr<ConversionInfoText> MakeConversionInfoText(PkvdInfoDocument& document);

}  // namespace pelmora
