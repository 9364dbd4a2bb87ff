#pragma once
// Model names of the device-type codes that recordings and cameras carry ("jdp5", "jd3 ",
// ...): the hyphenated short form drawn on converted frames and the long form with the unit
// name of the information texts, and numbers written in thousands for the shutter texts.
// A row matches when its code occurs anywhere in the device-type code; the first match wins;
// a code that no row matches is its own name.

#include <string>

namespace fcdl {

std::string ModelNameShort(const std::string& deviceType);
std::string ModelNameLong(const std::string& deviceType);
// "%ld" below 1000; else thousands with the hundreds digit ("1.5k") or without it ("2k").
std::string KiloText(long value);

}  // namespace fcdl
