#include "jd_pkvd_fc/pkvd/ETimeSections.h"

#include <algorithm>
#include <string>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"

namespace jd_pkvd_fc {

BaseETime::~BaseETime() = default;

int16_t BaseETime::GetEventCount() const { return -1; }

bool BaseETime::GetExposureAt(int32_t frame, uint32_t* numerator, uint32_t* denominator) const {
  *numerator = 0;
  *denominator = 0;
  const int count = GetEventCount();
  for (int i = 0; i < count; ++i) {
    int32_t first = 0, last = -1;
    uint32_t n = 0, d = 0;
    if (!GetEvent(i, &first, &last, &n, &d)) break;
    if (first <= frame && frame <= last) {
      *numerator = n;
      *denominator = d;
      return true;
    }
  }
  return false;
}

bool BaseETime::GetEvent(int, int32_t* first, int32_t* last, uint32_t* numerator,
                         uint32_t* denominator) const {
  *first = 0;
  *last = -1;
  *numerator = 0;
  *denominator = 0;
  return false;
}

CJdETime::CJdETime(std::span<const uint8_t> section) {
  if (section.size() < kHeaderSize)
    throw PKVDException(__FILE__, __LINE__, kErrRead, 0, "event-time section shorter than its header");
  std::copy_n(section.begin(), kHeaderSize, m_header.begin());
  const uint16_t n = LoadBE16(m_header.data() + 50);
  // The count comes from the file: the entries it announces must all be there.
  if ((section.size() - kHeaderSize) / kEntrySize < n)
    throw PKVDException(__FILE__, __LINE__, kErrRead, n,
                        "event-time section holds fewer entries than its count");
  m_entries.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = section.data() + kHeaderSize + kEntrySize * i;
    m_entries.push_back({LoadBE32(p), LoadBE32(p + 4), static_cast<int32_t>(LoadBE32(p + 8)),
                         static_cast<int32_t>(LoadBE32(p + 12))});
  }
}

int16_t CJdETime::GetEventCount() const {
  return static_cast<int16_t>(LoadBE16(m_header.data() + 50));
}

bool CJdETime::GetEvent(int index, int32_t* first, int32_t* last, uint32_t* numerator,
                        uint32_t* denominator) const {
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
    return BaseETime::GetEvent(index, first, last, numerator, denominator);
  const Entry& e = m_entries[static_cast<size_t>(index)];
  *first = e.first;
  *last = e.last;
  *numerator = e.numerator;
  *denominator = e.denominator;
  return true;
}

}  // namespace jd_pkvd_fc
