#pragma once
// printf-style formatting of the short texts the play and summary classes build (at most 95
// characters; longer results are cut).

#include <cstdio>
#include <string>

namespace jd_pkvd_fc::detail {

template <class... Args>
std::string ShortFormat(const char* format, Args... args) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace jd_pkvd_fc::detail
