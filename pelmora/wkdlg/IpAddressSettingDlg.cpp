#include "pelmora/wkdlg/IpAddressSettingDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cstdint>
#include <optional>

#include "pelmora/wkdlg/WkBoxes.h"

namespace pelmora {
namespace {

constexpr const char* kIpSettingNoGateway = "-";

// Four decimal parts of 0 to 255 separated by dots, nothing else.
std::optional<uint32_t> IpSettingParse(const std::string& text) {
  uint32_t value = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    const char* start = p;
    while (p != end && *p >= '0' && *p <= '9') ++p;
    if (p == start || p - start > 3) return std::nullopt;
    unsigned piece = 0;
    std::from_chars(start, p, piece);
    if (piece > 255) return std::nullopt;
    value = (value << 8) | piece;
  }
  if (p != end) return std::nullopt;
  return value;
}

QLineEdit* IpSettingEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("id%1").arg(id));
  edit->setAlignment(Qt::AlignCenter);
  return edit;
}

}  // namespace

std::string CheckIpSettings(const std::string& address, const std::string& mask, const std::string& gateway) {
  const auto ip = IpSettingParse(address);
  if (!ip) return "IPアドレスは0～255の4つの数をピリオドで区切って入力してください。";
  const auto m = IpSettingParse(mask);
  // A contiguous mask: ones from the top, then zeros (not all zeros).
  if (!m || *m == 0 || ((~*m + 1) & ~*m) != 0)
    return "サブネットマスクは255.255.255.0のように上位から1が続くマスクを入力してください。";
  if ((*ip & ~*m) == 0 || (*ip & ~*m) == ~*m)
    return "IPアドレスにはネットワークアドレスとブロードキャストアドレス以外のアドレスを入力してください。";
  // A camera without a gateway reports "-" and takes "-" or 0.0.0.0 back.
  if (gateway == kIpSettingNoGateway || gateway == "0.0.0.0") return {};
  const auto gw = IpSettingParse(gateway);
  if (!gw) return "デフォルトゲートウェイは0～255の4つの数をピリオドで区切って入力してください（なしの場合は -）。";
  // Another host of the camera's network: not the camera, the network itself or its broadcast.
  if ((*gw & *m) != (*ip & *m) || *gw == *ip || (*gw & ~*m) == 0 || (*gw & ~*m) == ~*m)
    return "デフォルトゲートウェイにはカメラと同じネットワークの、カメラ以外のアドレスを入力してください。";
  return {};
}

CIpAddressSettingDlg::CIpAddressSettingDlg(QWidget* parent) : CCmdUiDlg(535, parent) {
  setWindowTitle(QStringLiteral("IPアドレス設定"));
  mac_ = new QLabel(this);
  mac_->setObjectName(QStringLiteral("id%1").arg(IDC_MAC));
  mac_->setAlignment(Qt::AlignCenter);
  address_ = IpSettingEdit(this, IDC_ADDRESS);
  mask_ = IpSettingEdit(this, IDC_MASK);
  gateway_ = IpSettingEdit(this, IDC_GATEWAY);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("MACアドレス"), mac_);
  form->addRow(QStringLiteral("IPアドレス"), address_);
  form->addRow(QStringLiteral("サブネットマスク"), mask_);
  form->addRow(QStringLiteral("デフォルトゲートウェイ"), gateway_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QStringLiteral("設定")));
  buttons->addWidget(AddPushButton(2, QStringLiteral("キャンセル")));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(buttons);
}

int CIpAddressSettingDlg::DoModalFor(EthConfig& config) {
  config_ = &config;
  return DoModal();
}

bool CIpAddressSettingDlg::OnInitDialog() {
  if (!config_) return true;
  mac_->setText(QString::fromStdString(config_->texts[0]));
  address_->setText(QString::fromStdString(config_->texts[1]));
  mask_->setText(QString::fromStdString(config_->texts[2]));
  gateway_->setText(QString::fromStdString(config_->texts[3]));
  return true;
}

void CIpAddressSettingDlg::OnOK() {
  const std::string address = address_->text().trimmed().toStdString();
  const std::string mask = mask_->text().trimmed().toStdString();
  const std::string gateway = gateway_->text().trimmed().toStdString();
  const std::string problem = CheckIpSettings(address, mask, gateway);
  if (!problem.empty()) {
    ShowWkRefusal(problem, this);
    return;
  }
  if (config_) {
    config_->texts[1] = address;
    config_->texts[2] = mask;
    config_->texts[3] = gateway;
  }
  EndDialog(1);
}

}  // namespace pelmora
