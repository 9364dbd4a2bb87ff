#include "findkelv/FindListDlg.h"
#include "findkelv/FindListWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ulvolib/Utility/StringTableText.h"

namespace findkelv {

namespace {
constexpr int kColumnWidthPx = 150;
constexpr int kDialogWidthPx = 350;
constexpr int kDialogHeightPx = 390;
constexpr int kDialogFontPt = 9;
}  // namespace

CFindListWindow::CFindListWindow(CFindListDlg& dlg) : dlg_(dlg) {
  const bool japanese = dlg_.language == ulvo::kStringTableJapanese;
  // The caption and the column titles are the same in both variants.
  setWindowTitle(QStringLiteral("TORMAVEX Serch"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(kDialogWidthPx, kDialogHeightPx);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("id202"));
  list_->setGeometry(0, 0, kDialogWidthPx, kDialogHeightPx - 32);
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({QString::fromStdString(dlg_.GetFirstColumnCaption()), QStringLiteral("Status")});
  list_->header()->setStretchLastSection(false);
  list_->setColumnWidth(0, kColumnWidthPx);
  list_->setColumnWidth(1, kColumnWidthPx);
  for (const FindEntry& entry : dlg_.Entries()) {
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, QString::fromStdString(dlg_.RowText(entry)));
  }
  QFont font(japanese ? QStringLiteral("ＭＳ Ｐゴシック") : QStringLiteral("FixedSys"), kDialogFontPt);
  font.setStyleHint(japanese ? QFont::SansSerif : QFont::TypeWriter);
  setFont(font);
  auto* abort = new QPushButton(japanese ? QStringLiteral("中止") : QStringLiteral("Abort"), this);
  abort->setObjectName(QStringLiteral("id201"));
  abort->setGeometry((kDialogWidthPx - 100) / 2, kDialogHeightPx - 30, 100, 28);
  connect(abort, &QPushButton::clicked, this, [this] { dlg_.OnAbort(); });
}

void CFindListDlg::OnAbort() {
  Abort();
  if (window_) window_->accept();
}

bool NormalizeIpv4Text(std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  int octets[4] = {};
  int count = 0;
  size_t pos = begin;
  while (true) {
    if (count == 4) return false;
    size_t digits = 0;
    int value = 0;
    while (pos < end && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      value = value * 10 + (text[pos] - '0');
      if (value > 255) return false;
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    octets[count++] = value;
    if (pos == end) break;
    if (text[pos] != '.') return false;
    ++pos;
  }
  if (count != 4) return false;
  char out[16];
  std::snprintf(out, sizeof out, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
  text = out;
  return true;
}

CFindListDlg::CFindListDlg(CFindOwner& owner, int32_t connectionKind)
    : language(ulvo::LanguageFromLocale()), owner_(owner), connectionKind_(connectionKind) {}

CFindListDlg::~CFindListDlg() = default;

void CFindListDlg::NormalizeAddress(char* text) const {
  if (!text) return;
  std::string value(text);
  // The canonical form is never longer than the text it replaces.
  if (NormalizeIpv4Text(value)) std::memcpy(text, value.c_str(), value.size() + 1);
}

void CFindListDlg::LoadTable(FindDevice* table) {
  tableForm_ = kSimpleTable;
  entries_.clear();
  if (!table) return;
  for (int32_t i = 0; table[i].address; ++i) {
    NormalizeAddress(table[i].address);
    table[i].status = -1;
    entries_.push_back(FindEntry{&table[i], -1, -1, i});
  }
}

void CFindListDlg::LoadTableEx(FindDeviceEx* table) {
  tableForm_ = kExtendedTable;
  entries_.clear();
  if (!table) return;
  for (int32_t i = 0; table[i].deviceType; ++i) {
    NormalizeAddress(table[i].address);
    table[i].status = kStatusUndecided;
    entries_.push_back(FindEntry{&table[i], -1, -1, 0});
  }
}

std::string CFindListDlg::RowText(const FindEntry& entry) const {
  auto text = [](const char* s) { return std::string(s ? s : ""); };
  if (tableForm_ == kSimpleTable) return text(static_cast<const FindDevice*>(entry.record)->address);
  if (tableForm_ == kExtendedTable) {
    const auto* record = static_cast<const FindDeviceEx*>(entry.record);
    return text(record->deviceType) + " " + text(record->serialNumber);
  }
  return {};
}

std::string CFindListDlg::AddressOf(const FindEntry& entry) const {
  const char* text = nullptr;
  if (tableForm_ == kSimpleTable) text = static_cast<const FindDevice*>(entry.record)->address;
  else if (tableForm_ == kExtendedTable) text = static_cast<const FindDeviceEx*>(entry.record)->address;
  return text ? text : "";
}

std::map<std::string, size_t> CFindListDlg::BuildAddressMap() const {
  // std::string orders by unsigned byte value, the order the probes go in.
  std::map<std::string, size_t> map;
  for (size_t i = 0; i < entries_.size(); ++i) map.emplace(AddressOf(entries_[i]), i);
  return map;
}

void CFindListDlg::FireFoundDevice(int32_t position) { owner_.Fire_FoundDevice(position); }

void CFindListDlg::Finish() {
  ended_ = true;
  if (window_) window_->accept();
  owner_.Fire_EndedFind();
}

QDialog* CFindListDlg::Window() const { return window_; }

void CFindListDlg::RunSearch() {
  Search();
  // A stopped search ends the dialog without Finish.
  ended_ = true;
  if (window_ && window_->isVisible()) window_->accept();
}

void CFindListDlg::Run() {
  ended_ = false;
  // The window needs the application's event loop: a thread other than the application's (a
  // caller's worker thread) would wait for ever on a window whose start never comes.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || app->thread() != QThread::currentThread()) {
    RunSearch();
    return;
  }
  CFindListWindow window(*this);
  window_ = &window;
  // The search starts as the modal run begins, after the messages already queued.
  QTimer::singleShot(0, &window, [this] { RunSearch(); });
  window.exec();
  window_ = nullptr;
}

}  // namespace findkelv
