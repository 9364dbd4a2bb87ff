#include "zeloax3/ttcv3db/ttcmdcsv.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

#include "zeloax3/ttcv3db/ttcv3db.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "ttcv3db/ttcmdcsv";

// A limit cell as a signed 32-bit number (saturating), widened to 64 bits.
std::int64_t Limit32(const std::string& cell) {
  const long long v = std::strtoll(cell.c_str(), nullptr, 10);
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return v;
}

}  // namespace

ttcv3csvbase::ttcv3csvbase(const std::string& path, std::size_t cells)
    : C2DVector(path, ','), name_(path), cells_(cells) {}

ttcv3csvbase::ttcv3csvbase(ulvo::C2DVector table, std::string name, std::size_t cells)
    : C2DVector(std::move(table)), name_(std::move(name)), cells_(cells) {}

void ttcv3csvbase::CheckRow(std::size_t row) const {
  if (Columns(row) < cells_)
    throw ttcv3db_record_illegal(__LINE__, "row " + std::to_string(row) + " of " + name_ + " has " +
                                               std::to_string(Columns(row)) + " cells of " +
                                               std::to_string(cells_));
}

bool ttcv3csvbase::FlagCell(std::size_t row, std::size_t column) const {
  return At(row, column).find('v') != std::string::npos;
}

std::int32_t ttcv3csvbase::NumberCell(std::size_t row, std::size_t column) const {
  const long long v = std::strtoll(At(row, column).c_str(), nullptr, 10);
  return static_cast<std::int32_t>(v);
}

char ttcv3csv::Category(std::size_t row) const {
  const std::string& cell = At(row, 2);
  return cell.empty() ? 0 : cell[0];
}

std::unique_ptr<ttParam> ttcpv3csv::Template(std::size_t row) const {
  const std::string& kind = At(row, 9);
  if (kind == "TEXT") return std::make_unique<ttStr>();
  if (kind == "SEL") {
    auto sel = std::make_unique<ttSel>();
    sel->SetSelection(At(row, 12));
    return sel;
  }
  if (kind == "VAL") {
    if (At(row, 10).find("0x") != std::string::npos) {
      auto hex = std::make_unique<ttHexVal>();
      hex->SetRange(ttHexVal::ParseHex(At(row, 10)), ttHexVal::ParseHex(At(row, 11)));
      return hex;
    }
    auto dec = std::make_unique<ttDecVal>();
    dec->SetRange(Limit32(At(row, 10)), Limit32(At(row, 11)));
    return dec;
  }
  throw ulvoException(kSource, __LINE__, 0, 0, "illegal parameter type");
}

// ---- records ----

ttcpv3dbRec::ttcpv3dbRec(std::size_t row, const ttcpv3csv& file)
    : number(file.Number(row)),
      key(file.Key(row)),
      position(file.Position(row)),
      filter(file.Filter(row)),
      value(file.Template(row)),
      setting(file.SettingFlag(row)),
      execution(file.ExecutionFlag(row)),
      inquiry(file.InquiryFlag(row)),
      notification(file.NotificationFlag(row)),
      setting2(file.Setting2Flag(row)),
      inquiry2(file.Inquiry2Flag(row)) {}

bool ttcpv3dbRec::UsedFor(int form) const {
  switch (form) {
    case kFormInquiry: return inquiry;
    case kFormInquiry2: return inquiry2;
    case kFormNotification: return notification;
    case kFormSetting: return setting;
    case kFormSetting2: return setting2;
    case kFormExecution: return execution;
    default: return false;
  }
}

ttcv3dbRec::ttcv3dbRec(std::size_t row, const ttcv3csv& file)
    : number(file.Number(row)),
      key(file.Key(row)),
      category(file.Category(row)),
      code(file.Code(row)),
      setting(file.SettingFlag(row)),
      execution(file.ExecutionFlag(row)),
      inquiry(file.InquiryFlag(row)),
      notification(file.NotificationFlag(row)),
      filter(file.Filter(row)) {}

bool ttcv3dbRec::Usable(int form) const {
  switch (form) {
    case kFormInquiry:
    case kFormInquiry2: return inquiry;
    case kFormNotification: return notification;
    case kFormSetting:
    case kFormSetting2: return setting;
    case kFormExecution: return execution;
    default: return false;
  }
}

std::size_t ttcv3dbRec::CollectParams(std::vector<ttParam*>& list, int form,
                                      const std::string& text) const {
  for (const auto& [position, param] : params)
    if (param->filter.find(text) != std::string::npos && param->UsedFor(form))
      list.push_back(param->value.get());
  return list.size();
}

}  // namespace zeloax3
