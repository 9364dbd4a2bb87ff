#pragma once
// What a conversion does with its output when the option CNVED_FOPEN asks for it: the output
// opens as a document of its kind (AVI, BMP, JPEG or TIFF through their templates; a recorded
// file as a recording with the source's flips).

namespace pelmora {

class MainFrameConvertingHost;

void BindConvertedOutputs(MainFrameConvertingHost& host);

}  // namespace pelmora
