#pragma once
// Event times ("ETIM") of JD recordings: frame ranges whose exposure differs from the
// recording's shutter, each with its exposure as a fraction of a second.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace jd_pkvd_fc {

class BaseETime {
 public:
  virtual ~BaseETime();
  virtual int16_t GetEventCount() const;  // -1
  int16_t GetCount() const { return GetEventCount(); }
  // The exposure of the first range holding the frame; false (0, 0) when none does.
  virtual bool GetExposureAt(int32_t frame, uint32_t* numerator, uint32_t* denominator) const;
  // Entry `index`; false with (0, -1, 0, 0) past the end.
  virtual bool GetEvent(int index, int32_t* first, int32_t* last, uint32_t* numerator,
                        uint32_t* denominator) const;
  bool GetRecord(int index, int32_t* first, int32_t* last, uint32_t* numerator, uint32_t* denominator) const {
    return GetEvent(index, first, last, numerator, denominator);
  }
};

// `jd_gn_etime`: a 64-byte header (entry count at 50) and 16-byte entries.
class CJdETime : public BaseETime {
 public:
  static constexpr size_t kHeaderSize = 64;
  static constexpr size_t kEntrySize = 16;

  CJdETime() = default;
  // Raises PKVDException (code 3, read) when the section is shorter than its header or than
  // the entries its count announces.
  explicit CJdETime(std::span<const uint8_t> section);

  int16_t GetEventCount() const override;
  bool GetEvent(int index, int32_t* first, int32_t* last, uint32_t* numerator,
                uint32_t* denominator) const override;

  const std::array<uint8_t, kHeaderSize>& GetHeader() const { return m_header; }

 private:
  struct Entry {
    uint32_t numerator, denominator;
    int32_t first, last;
  };
  std::array<uint8_t, kHeaderSize> m_header{};
  std::vector<Entry> m_entries;
};

}  // namespace jd_pkvd_fc
