#pragma once
// What the link tests share: a temporary root with a private runtime folder (set up by the
// tests' main), fresh folders under it, text files, a pump of the event loop, and the place
// samples go.
#include <functional>
#include <string>

namespace pelmora::links_test {

const std::string& TestRoot();
std::string FreshFolder(const std::string& name);
std::string OutputFolder();
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Runs the event loop until `done` answers true or `limitMs` passed; true when it did.
bool PumpUntil(const std::function<bool()>& done, int limitMs);

}  // namespace pelmora::links_test
