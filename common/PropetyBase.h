#pragma once
// A property text: an ordered list of entries, each a label and a property item, turned into
// lines "label text\n". Only shown items make a line. Subclasses own the items, fill them and
// insert, remove or move entries after a named anchor entry.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

struct CPropetyItem {
  std::string text;
  int32_t shown = 1;

  // Texts end at a zero byte, as the server's fixed-size text fields do.
  void Set(std::string value) {
    value.resize(std::min(value.size(), value.find('\0')));
    text = std::move(value);
  }
  void Hide() { shown = 0; }
};

class CPropetyBase {
 public:
  struct Entry {
    std::string label;
    CPropetyItem* item;
  };

  CPropetyBase() = default;
  virtual ~CPropetyBase() = default;
  CPropetyBase(const CPropetyBase&) = delete;
  CPropetyBase& operator=(const CPropetyBase&) = delete;

  // label + text + "\n" for every shown entry, in list order.
  std::string FormatText() const;
  std::string GetText() const { return FormatText(); }
  // Inserts {label, item} right after the first entry labelled `anchor` (exact comparison) and
  // answers 1. An empty anchor inserts at the front and answers 0; an anchor that no entry has
  // inserts nothing and answers 0.
  int SetProperty(const std::string& anchor, const std::string& label, CPropetyItem* item);
  int InsertAfter(const std::string& anchor, const std::string& label, CPropetyItem* item) {
    return SetProperty(anchor, label, item);
  }
  int InsertEntryAfter(const std::string& anchor, const std::string& label, CPropetyItem* item) {
    return SetProperty(anchor, label, item);
  }
  // Removes the first entry with the label; 0 in every case.
  int RemoveProperty(const std::string& label);

  const std::vector<Entry>& Entries() const { return entries_; }
  // Empties the list (the items stay with their owner).
  void ClearProperties() { entries_.clear(); }

 protected:
  void AppendProperty(const std::string& label, CPropetyItem* item) { entries_.push_back({label, item}); }

  // The value of the section heading entry.
  CPropetyItem m_header;
  // Layout numbers of the time texts: absolute times (AbsTime::Format), a third kept for
  // subclasses, relative times of events, triggers and blocks, and the relative time of a
  // single frame (TimeOffset::Format).
  int m_absTimeLayout = 2;
  int m_thirdLayout = 3;
  int m_relTimeLayout = 1;
  int m_frameRelTimeLayout = 2;

 private:
  std::vector<Entry> entries_;
};

}  // namespace pelmora
