#pragma once
// The defect-pixel list of a recording ("DFCT"): a 64-byte record (common header, data words,
// list length, defect count, the area the coordinates refer to, list offset) followed by the
// defects as big-endian signed 16-bit x, y pairs. The list can be extended after reading; the
// record's length words grow with it so that it can be written back consistently.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace jd_pkvd_fc {

template <typename T>
struct Point2D {
  T x = 0;
  T y = 0;
  T z = 0;
  bool operator==(const Point2D&) const = default;
};

class BaseDefect {
 public:
  virtual ~BaseDefect();
  virtual uint32_t GetTag() const = 0;
  virtual uint32_t GetRecordLength() const = 0;
  virtual int16_t GetRecordRevision() const = 0;
  virtual int32_t GetBinWord1() const;  // -1
  virtual uint16_t GetBinWord2() const = 0;
  virtual uint16_t GetBinWord3() const = 0;
  virtual uint16_t GetAreaWidth() const = 0;
  virtual uint16_t GetAreaHeight() const = 0;
  virtual uint32_t GetDefectCount() const;  // the list length
  uint32_t Count() const { return GetDefectCount(); }
  // Writes every defect as big-endian 16-bit x, y (4 bytes each); returns the count.
  virtual size_t GetDefectPoints(uint8_t* buffer) const;
  // Writes every defect as x, y 16-bit values in host order (2 × count values); returns the
  // count of the list.
  size_t CopyPoints(uint16_t* out) const;
  virtual const std::vector<Point2D<int>>& GetDefectList() const;
  const std::vector<Point2D<int>>& GetList() const { return GetDefectList(); }
  virtual void AddDefect(const Point2D<int>& point);
  // Appends `count` big-endian x, y pairs read from `bytes` (which holds at least 4 × count).
  virtual void AddDefects(size_t count, const uint8_t* bytes);

  bool IsChanged() const { return m_changed; }
  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }

 protected:
  BaseDefect() = default;
  BaseDefect(const BaseDefect&) = default;
  uint32_t m_layoutVersion = 0;
  std::vector<Point2D<int>> m_list;
  bool m_changed = false;
};

// The record shared by the JD, F2 and v4 families.
class GnDefect : public BaseDefect {
 public:
  static constexpr size_t kHeadSize = 64;

  uint32_t GetTag() const override;  // "DFCT"
  uint32_t GetRecordLength() const override;
  int16_t GetRecordRevision() const override;
  int32_t GetBinWord1() const override;
  uint16_t GetBinWord2() const override;
  uint16_t GetBinWord3() const override;
  uint16_t GetAreaWidth() const override;
  uint16_t GetAreaHeight() const override;
  uint32_t GetDefectCount() const override;  // record offset 56
  void AddDefect(const Point2D<int>& point) override;
  void AddDefects(size_t count, const uint8_t* bytes) override;
  uint32_t GetHeadLength() const { return kHeadSize; }
  uint16_t SetBinWord1(uint16_t v) { return Put16(48, v); }
  uint16_t SetBinWord2(uint16_t v) { return Put16(50, v); }
  uint16_t SetBinWord3(uint16_t v) { return Put16(52, v); }
  uint16_t SetAreaWidth(uint16_t v) { return Put16(58, v); }
  uint16_t SetAreaHeight(uint16_t v) { return Put16(60, v); }

  std::span<const uint8_t> GetRecord() const { return m_record; }
  // The section as it would be written: the record and the list.
  std::vector<uint8_t> BuildSection() const;
  // A defect as the conversion server reports it: moved by half the difference between the
  // coordinate area and the frame when an area is recorded.
  Point2D<int> ToFramePoint(const Point2D<int>& p, int frameWidth, int frameHeight) const;

 protected:
  GnDefect();  // the empty record
  // Builds from section bytes; a list that lies outside the section is read only as far as the
  // section holds it.
  explicit GnDefect(std::span<const uint8_t> section);
  GnDefect(const GnDefect&) = default;
  explicit GnDefect(const BaseDefect& other);

 private:
  uint16_t Put16(size_t offset, uint16_t v);
  void Grow(uint32_t bytes, uint32_t count);
  std::array<uint8_t, kHeadSize> m_record{};
};

class JdDefect : public GnDefect {
 public:
  JdDefect() = default;
  explicit JdDefect(std::span<const uint8_t> section) : GnDefect(section) {}
};

class F2Defect : public GnDefect {
 public:
  F2Defect() = default;
  explicit F2Defect(std::span<const uint8_t> section) : GnDefect(section) {}
  explicit F2Defect(const BaseDefect& other) : GnDefect(other) {}
};

class v4Defect : public GnDefect {
 public:
  explicit v4Defect(std::span<const uint8_t> section) : GnDefect(section) {}
};

}  // namespace jd_pkvd_fc
