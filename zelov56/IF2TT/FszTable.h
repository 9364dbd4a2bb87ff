#pragma once
// The camera's frame-size table: the records announced by R_NFSZ and described one by one by
// R_IFSZ, and per rate and width the selectable heights. It answers which record index belongs
// to a size at the current rate and which size to take after a change of rate, and couples the
// choices of different rates for the models that need it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace zelov56 {

class FszRecord {
 public:
  FszRecord() = default;
  // "index rate first second width height width2 height2".
  explicit FszRecord(const std::string& text);
  virtual ~FszRecord() = default;

  uint32_t index = 0;
  uint32_t rate = 0;
  std::string first;
  std::string second;
  uint32_t width = 0, height = 0, width2 = 0, height2 = 0;
  uint8_t valid = 0;
};

class FszTable {
 public:
  class SizeSel {
   public:
    explicit SizeSel(const FszRecord& record) : width(static_cast<int32_t>(record.width)) {
      heights[static_cast<int32_t>(record.height)] = false;
    }
    virtual ~SizeSel() = default;
    bool AddHeight(const FszRecord& record);
    int32_t HeightAt(size_t i) const;
    bool SameAs(const SizeSel& other) const;
    bool SelectHeight(int32_t height);
    void SelectLast();
    int32_t GetSelected() const;
    // The smallest height above `limit`, -1 when none.
    int32_t SmallestAbove(int32_t limit) const;

    int32_t width;
    std::map<int32_t, bool> heights;  // height -> selected
  };
  using WidthMap = std::map<int32_t, std::shared_ptr<SizeSel>>;

  virtual ~FszTable() = default;

  void SetModel(const std::string& model) { modelCode = model; }
  bool IsT6Family() const { return modelCode == "jdt6" || modelCode == "jdr6"; }
  void Add(const FszRecord& record);
  void Build();
  void SetCurrent(int32_t index);
  int32_t Select(int32_t width, int32_t height);
  int32_t FindIndex(int32_t rate, int32_t width, int32_t height) const;
  int32_t IndexForSize(int32_t width, int32_t height) const;
  int32_t IndexForRate(int32_t rate) const;
  // Empties the records (the selectors stay).
  void ClearRecords() { records.clear(); }
  const FszRecord* Record(int32_t index) const;

  std::map<int32_t, FszRecord> records;
  std::string modelCode;
  std::map<int32_t, WidthMap> selection;  // rate -> width -> shared selector
  std::map<int32_t, WidthMap> source;     // rate -> width -> selector
  uint32_t expectedCount = 0;
  int32_t currentWidth = 0;
  int32_t currentRate = 0;

 private:
  SizeSel* Selector(int32_t rate, int32_t width) const;
  int32_t NearestWidth(int32_t rate) const;
  void RuleT6(int32_t width, int32_t height);
  void RuleT4(int32_t height);
};

}  // namespace zelov56
