// Feeds arbitrary bytes to the shell's readers of outside text: the command line (arguments
// split at NUL characters, as UTF-8), the version comparison of the first two arguments, and,
// with the first byte odd, the saved bar layout of an options file whose text is the input.
// A request to open a file names the first file argument; a loaded layout lists at most the
// bars a layout may hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QString>
#include <QStringList>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/shell/ComponentVersions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/src/BarLayout.h"
#include "platform/profile/profile.h"

namespace {

void CommandLine(const uint8_t* data, size_t size) {
  QStringList arguments;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      arguments << QString::fromUtf8(reinterpret_cast<const char*>(data + start), static_cast<qsizetype>(i - start));
      start = i + 1;
    }
  }
  const pelmora::CommandLineRequest request = pelmora::CQuorvelApp::ParseCommandLine(arguments);
  if (request.openFile && (request.files.empty() || request.file != request.files.front())) std::abort();
  if (arguments.size() >= 2) {
    const std::string a = arguments[0].toStdString(), b = arguments[1].toStdString();
    (void)pelmora::IsVersionAtLeast(a, b);
    if (!pelmora::IsVersionAtLeast(a, a)) std::abort();
  }
}

void BarLayout(const uint8_t* data, size_t size) {
  const std::string path = fuzz::TempFile("layout.ini", data, size);
  platform::profile::Batch batch(path);
  pelmora::detail::BarLayout layout;
  int listed = 0;
  if (pelmora::detail::LoadBarLayout(path, pelmora::kBarStateProfile, layout, listed) == pelmora::detail::LayoutLoad::Loaded &&
      layout.bars.size() > static_cast<size_t>(pelmora::detail::kMaxSavedBars))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1)
    BarLayout(data + 1, size - 1);
  else
    CommandLine(data + 1, size - 1);
  return 0;
}
