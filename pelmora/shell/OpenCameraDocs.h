#pragma once
// The choices behind opening camera documents: which document template a camera-table entry
// takes, the colour set each document type receives from the mode colours, and the debug
// camera table beside the program.

#include <array>
#include <string>

#include "common/CameraTable.h"
#include "pelmora/settings/ColorText.h"
#include "pelmora/settings/GeneralOptions.h"

namespace pelmora {

// Template indices of the camera documents.
enum CameraTemplate : int {
  kTemplateV4 = 0,
  kTemplateZeloV5 = 1,
  kTemplateQV5 = 2,
  kTemplateQV8 = 3,
  kTemplateQV2 = 4,
  kTemplateWK1 = 5,
  kTemplateJd = 6,
  kNoCameraTemplate = -1,
};

// The order in which the series are tried: Open Camera tries QV first, the automatic sequence
// JD first. Only an entry of two series at once tells the orders apart.
enum class SeriesOrder { QvFirst, JdFirst };

// The template of an entry, or kNoCameraTemplate when it fits none.
int ChooseCameraTemplate(const CTormavexJdtblParam& entry, SeriesOrder order);

// The name of a document type's colour set ("V4", "QV", "JD", "PKV", "AVI", "BMP", "JPG",
// "TIF"); empty for a type without one.
std::string TypeColourName(int docType);
// The five display colours of a name (background, text background, text, 0, 0); false when the
// map has no entry for it.
bool GetTypeColours(const ModeColorMap& colours, const std::string& name, std::array<ColorRef, 5>& out);

// The camera table to use while debugging: in `folder` (with its trailing '/') the first of
// TORMAVEX.tbl, TORMAVEX.tbl.lnk, TORMAVEXjd.tbl, TORMAVEXjd.tbl.lnk that exists; a ".lnk" is a
// symbolic link and counts only when its target exists, and then gives the target. Empty when
// `debug` is off or none exists (the caller then uses the table's own place).
std::string FindCameraTableFile(const std::string& folder, bool debug);

}  // namespace pelmora
