// For the tests of the suite's vector kernels: runs a check once for every instruction set they
// are built for that this processor has. Highway is held to that one while the check runs, so
// the kernels dispatch to its build; the failures the check reports carry its name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <hwy/targets.h>

namespace ulvo_test {

// The instruction sets of the vector kernels this processor runs, best last.
inline std::vector<int64_t> vectorTargets() {
    std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
    return {targets.rbegin(), targets.rend()};
}

template <typename Check>
void forEachVectorTarget(Check&& check) {
    struct Restore {
        ~Restore() { hwy::SetSupportedTargetsForTest(0); }
    } restore;
    for (const int64_t target : vectorTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(std::string("instruction set ") + hwy::TargetName(target));
        check();
    }
}

}  // namespace ulvo_test
