// Rows beside a page the process may not read, so that a vector load past a row's end (or,
// guarding the start, before its first sample) faults.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace develix_test {

class GuardedRows {
public:
    enum class Guard { End, Start };
    GuardedRows(int count, int width, Guard guard = Guard::End) : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        const std::size_t bytes = sizeof(int16_t) * static_cast<std::size_t>(width);
        span_ = (bytes + page_ - 1) / page_ * page_ + page_;
        for (int i = 0; i < count; ++i) {
            void* p = mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            EXPECT_NE(p, MAP_FAILED);
            auto* base = static_cast<uint8_t*>(p);
            if (guard == Guard::End) {
                EXPECT_EQ(mprotect(base + span_ - page_, page_, PROT_NONE), 0);
                rows_.push_back(reinterpret_cast<int16_t*>(base + span_ - page_ - bytes));
            } else {
                EXPECT_EQ(mprotect(base, page_, PROT_NONE), 0);
                rows_.push_back(reinterpret_cast<int16_t*>(base + page_));
            }
            maps_.push_back(base);
        }
    }
    ~GuardedRows() {
        for (uint8_t* m : maps_) munmap(m, span_);
    }
    GuardedRows(const GuardedRows&) = delete;
    GuardedRows& operator=(const GuardedRows&) = delete;
    int16_t* operator[](int i) const { return rows_[static_cast<std::size_t>(i)]; }

private:
    std::size_t page_, span_ = 0;
    std::vector<uint8_t*> maps_;
    std::vector<int16_t*> rows_;
};

}  // namespace develix_test
