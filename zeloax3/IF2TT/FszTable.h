#pragma once
// The frame sizes a camera can record: one row per combination of rate and size, reported as
// the texts of parameter 2999 ("index rate text text width height number number"). The table
// groups the rows by rate and width, keeps one selected height per (rate, width) pair, and the
// current choice (rate, width, height). Equal selectors are shared between rates, so selecting
// a height at one rate selects it at every rate that shares it; two camera-model rules carry a
// choice over further.
//
// The table has no lock of its own: it lives in the node's catalogue and every access runs
// under the catalogue's lock.

#include <cstdint>
#include <map>
#include <string>

namespace zeloax3 {

struct FszRecord {
  FszRecord() = default;
  // Reads the blank-separated tokens in order; missing or unreadable ones leave 0 or empty.
  explicit FszRecord(const std::string& text);
  virtual ~FszRecord() = default;

  std::int32_t index = 0;
  std::int32_t rate = 0;
  std::string text1;  // the rate as text
  std::string text2;  // the size as text
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t third = 0;
  std::int32_t fourth = 0;
};

class FszTable {
 public:
  // The heights of one (rate, width) pair, ascending; at most one is selected.
  class SizeSel {
   public:
    explicit SizeSel(std::int32_t width = 0) : width(width) {}
    virtual ~SizeSel() = default;

    // The height at a position in ascending order; -1 past the end.
    std::int32_t GetAt(std::int32_t position) const;
    std::int32_t HeightAt(std::int32_t position) const { return GetAt(position); }
    // Selects the height alone; false, changing nothing, when it is not offered.
    bool Select(std::int32_t height);
    void SelectLast();
    // Adds the row's height (unselected) when the row's width is this width.
    bool Add(const FszRecord& row);
    bool Equals(const SizeSel& other) const;
    // The lowest selected height; -1 when none is selected.
    std::int32_t SelectedHeight() const;

    std::int32_t width;
    std::map<std::int32_t, bool> heights;
  };

  FszTable() = default;
  virtual ~FszTable() = default;
  FszTable(const FszTable&) = delete;  // the selection map points into the store
  FszTable& operator=(const FszTable&) = delete;

  // Empties the rows and expects `count` of them (the selectors stay).
  void Expect(std::int32_t count);
  // Files a row (a row under an index already held is kept); finishes the table when the
  // expected number of rows is held.
  void Add(const FszRecord& row);
  // Makes a held row the current choice and applies it; an index outside the rows does nothing.
  void Select(std::int32_t index);
  // Selects the height for the width at the current rate and carries it over; the row index
  // of the choice at the current rate, or -1 (nothing changed) when the rate, width or height
  // is not offered.
  std::int32_t SetSize(std::int32_t width, std::int32_t height);
  // The first row (by index) with exactly these values, or -1.
  std::int32_t FindRow(std::int32_t rate, std::int32_t width, std::int32_t height) const;
  std::int32_t FindIndex(std::int32_t rate, std::int32_t width, std::int32_t height) const {
    return FindRow(rate, width, height);
  }

  // The lookups of a size or rate set.
  // The row for the current rate and this size, or -1.
  std::int32_t IndexForSize(std::int32_t width, std::int32_t height) const;
  // The row for a rate with a size chosen for it (it may select a height), or -1.
  std::int32_t IndexForRate(std::int32_t rate);
  // The width entry at a rate nearest the current width; null when the rate offers none.
  SizeSel* NearestWidth(std::int32_t rate);
  // The width entry the model rule of "jdt4" and "jdt5" chooses for a new rate; it may select
  // a height in it.
  SizeSel* ChooseSizeForRate(std::int32_t rate);

  std::size_t RowCount() const { return rows.size(); }
  bool IsDeviceType(const char* code) const;

  std::map<std::int32_t, FszRecord> rows;
  std::string deviceType;
  std::map<std::int32_t, std::map<std::int32_t, SizeSel*>> selection;
  std::map<std::int32_t, std::map<std::int32_t, SizeSel>> store;
  std::int32_t expected = 0;
  std::int32_t currentWidth = 0;
  std::int32_t currentHeight = 0;
  std::int32_t currentRate = 0;

 private:
  void Finish();
  SizeSel* SelectorAt(std::int32_t rate, std::int32_t width);
};

}  // namespace zeloax3
