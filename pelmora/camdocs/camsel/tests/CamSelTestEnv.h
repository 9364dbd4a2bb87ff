#pragma once
// The environment of the camera selection's tests: a temporary registry store and per-user
// folders (removed when the program ends), the Qt application offscreen with the window
// layer's support, the English string table, and the folder for samples a person may open.

#include <string>

namespace pelmora::camsel_test {

// The temporary root of this test program.
const std::string& TestRoot();
// A fresh folder below the root.
std::string FreshFolder(const std::string& name);
// build/test-output/pelmora_camdocs (or a folder below the root when run elsewhere).
std::string OutputFolder();
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace pelmora::camsel_test
