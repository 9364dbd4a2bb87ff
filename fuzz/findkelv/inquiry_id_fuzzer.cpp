// Feeds arbitrary bytes as a target's Inquiry data, as many as arrived: the identification text
// is read from the bytes that came only, holds no NUL and no blank at either end, is at most
// four bytes, and reads as a number or as the starting value.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "findkelv/InquiryId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = findkelv::InquiryIdText(data, size);
  if (text.size() > findkelv::kInquiryIdLength) std::abort();
  if (!text.empty() && size < findkelv::kInquiryIdOffset + text.size()) std::abort();
  if (text.find('\0') != std::string::npos) std::abort();
  if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                        std::isspace(static_cast<unsigned char>(text.back()))))
    std::abort();
  // Four hexadecimal digits at most: a number without a sign stays within 16 bits.
  const int32_t number = findkelv::InquiryIdNumber(text, -7);
  if (number != -7 && text.find('-') == std::string::npos && (number < 0 || number > 0xFFFF)) std::abort();
  return 0;
}
