#pragma once
// CFindListDlg: the common part of the three find dialogs. It holds the caller's device table
// as a list of entries, normalises the address texts, runs the search of its subclass and
// raises the events through its owner. The search logic works without a window: Run() shows
// the list dialog (CFindListWindow, FindListWindow.h: caption "TORMAVEX Serch", the list as
// control 202, the Abort button as control 201) when called on the thread of the Qt application
// and runs the same search without a window when there is none or the caller is another thread.
// The dialog comes in an English and a Japanese variant: the Abort button's text and the font
// differ; the caption and the column titles are the same in both.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "findkelv/FindDeviceTable.h"
#include "findkelv/FindOwner.h"

class QDialog;

namespace findkelv {

class CFindListWindow;

struct FindEntry {
  void* record = nullptr;  // the caller's FindDevice or FindDeviceEx record
  int echoHandle = -1;     // open echo channel of the network searches; -1 when closed
  int32_t state = -1;      // -2 not probed (iSCSI sweep), -1 pending, 0 not found, 1 found
  int32_t index = 0;       // position (FindDevice table) or 0 (FindDeviceEx table)
};

class CFindListDlg {
 public:
  enum TableForm : int32_t { kNoTable = 0, kSimpleTable = 1, kExtendedTable = 2 };
  static constexpr int32_t kDefaultRetries = 10;
  static constexpr int32_t kDefaultTimeOutMs = 3000;

  CFindListDlg(CFindOwner& owner, int32_t connectionKind);
  virtual ~CFindListDlg();
  CFindListDlg(const CFindListDlg&) = delete;
  CFindListDlg& operator=(const CFindListDlg&) = delete;

  // Loads a table; a null table gives an empty one.
  virtual void LoadTable(FindDevice* table);
  virtual void LoadTableEx(FindDeviceEx* table);

  // Runs the search modally: on the Qt application's thread in a dialog that ends itself,
  // elsewhere (or without an application) directly. Returns when the search is over or was
  // stopped.
  void Run();

  // The search itself; returns after Finish or, after a stop request, at once.
  virtual void Search() = 0;
  // Records a stop request; the search looks at it before every probe.
  virtual void Abort() { abortRequested_ = true; }
  // The Abort button: Abort, then the dialog ends as with OK.
  void OnAbort();
  // Ends the dialog and raises EndedFind.
  virtual void Finish();
  virtual int16_t CheckDevice(void* record, int32_t targetId) = 0;
  virtual std::string GetFirstColumnCaption() const = 0;
  virtual std::string MakeCaption(const std::string& text) const { return text; }
  // Rewrites a dotted IPv4 address of four decimal octets (0 to 255, surrounding blanks allowed)
  // into canonical "%d.%d.%d.%d" form in the caller's buffer; any other text stays as it is.
  virtual void NormalizeAddress(char* text) const;

  void FireFoundDevice(int32_t position);
  // Each distinct address text with the position of its first entry, in byte-wise order of the
  // texts (so 10.0.0.10 comes before 10.0.0.9). A missing text counts as empty.
  std::map<std::string, size_t> BuildAddressMap() const;
  // The address text of an entry; empty when the record has none.
  std::string AddressOf(const FindEntry& entry) const;

  bool AbortRequested() const { return abortRequested_; }
  int32_t ConnectionKind() const { return connectionKind_; }
  int32_t TableFormOf() const { return tableForm_; }
  std::vector<FindEntry>& Entries() { return entries_; }
  const std::vector<FindEntry>& Entries() const { return entries_; }

  // The text of an entry's row in the list.
  std::string RowText(const FindEntry& entry) const;
  // The dialog while Run() shows it; null otherwise.
  QDialog* Window() const;

  uint32_t attempt = 0;
  int32_t retries = kDefaultRetries;
  int32_t timeOut = kDefaultTimeOutMs;
  // The variant of the dialog: English (1033) or Japanese (1041), from the user's locale.
  int language;

 protected:
  // Whether the dialog has ended (Finish or a stop).
  bool Ended() const { return ended_; }

 private:
  friend class CFindListWindow;
  void RunSearch();

  CFindOwner& owner_;
  int32_t connectionKind_;
  int32_t tableForm_ = kNoTable;
  std::vector<FindEntry> entries_;
  bool abortRequested_ = false;
  bool ended_ = false;
  CFindListWindow* window_ = nullptr;
};

// Normalises a dotted IPv4 address text; returns false (and leaves `text` unchanged) for any
// other text.
bool NormalizeIpv4Text(std::string& text);

}  // namespace findkelv
