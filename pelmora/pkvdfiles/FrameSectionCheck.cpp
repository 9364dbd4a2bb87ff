#include "pelmora/pkvdfiles/FrameSectionCheck.h"

#include <exception>

#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {
namespace {

// The reader's code of a section whose data do not match its checksum.
constexpr int kSectionCrcError = 4;

}  // namespace

FrameSectionCheck::FrameSectionCheck(std::vector<std::string> paths, Done done)
    : worker_([this, paths = std::move(paths), done = std::move(done)] { Run(paths, done); }) {}

FrameSectionCheck::~FrameSectionCheck() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void FrameSectionCheck::Run(const std::vector<std::string>& paths, const Done& done) {
  for (const std::string& path : paths) {
    try {
      jd_pkvd_fc::IPKVD reader(path, true);
      const auto& sections = reader.GetSections();
      for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].m_fccTag != jd_pkvd_fc::kTagFRAM) continue;
        if (!reader.CheckSectionData(i, stop_)) return;
      }
    } catch (const ulvo::ulvoException& e) {
      if (e.code == kSectionCrcError) {
        const Damage damage{path, e.message};
        done(&damage);
        return;
      }
      // A file that cannot be read through now was read at open: the trace tells, the check
      // goes on with the next file.
      ulvo::DebugOutput("FrameSectionCheck: %s not checked: %s (%d)\n", path.c_str(), e.message.c_str(), e.code);
    } catch (const std::exception& e) {
      ulvo::DebugOutput("FrameSectionCheck: %s not checked: %s\n", path.c_str(), e.what());
    }
    if (stop_) return;
  }
  done(nullptr);
}

}  // namespace pelmora
