#include "pelmora/pkvdinfo/PkvdInfoFactory.h"

#include "pelmora/pkvdfiles/PkvdFcClient.h"

namespace pelmora {

namespace {

enum class QvModel { kQv, kQv5, kQv8 };

QvModel QvModelOf(CPkvdFcClient& client) {
  const std::string type = client.GetDrpType();
  if (type == "qv5 " || type == "qv5f") return QvModel::kQv5;
  if (type == "qv8 " || type == "qv8f") return QvModel::kQv8;
  return QvModel::kQv;
}

// Makes the class of the family with `Make<Class>()`.
template <class Make>
std::unique_ptr<CPkvdPropetyBase> ByFamily(PkvdInfoDocument& document, Make make) {
  switch (document.GetFamily()) {
    case PkvdFamily::kTx893:
      return make.template operator()<CPkvdPropetyTX893, CPkvdConversionInfoTX893>();
    case PkvdFamily::kJd:
      return make.template operator()<CPkvdPropetyJd, CPkvdConversionInfoJd>();
    case PkvdFamily::kQv:
      switch (QvModelOf(document.GetClient())) {
        case QvModel::kQv5:
          return make.template operator()<CPkvdPropetyQv5, CPkvdConversionInfoQv5>();
        case QvModel::kQv8:
          return make.template operator()<CPkvdPropetyQv8, CPkvdConversionInfoQv8>();
        default:
          return make.template operator()<CPkvdPropetyQv, CPkvdConversionInfoQv>();
      }
    case PkvdFamily::kV4:
      return make.template operator()<CPkvdPropetyV4, CPkvdConversionInfoV4>();
    case PkvdFamily::kWk:
      return make.template operator()<CPkvdPropetyWK, CPkvdConversionInfoWk>();
    case PkvdFamily::kNone:
      break;
  }
  return make.template operator()<CPkvdPropetyBase, CPkvdConversionInfo>();
}

class PkvdConversionInfoText : public ConversionInfoText {
 public:
  explicit PkvdConversionInfoText(PkvdInfoDocument& document) : document_(document) {}

  void AppendPropertyText(std::string&) override {}

  void AppendConversionText(std::string& text, const ConversionInfoArgs& args) override {
    const ConversionFrameLists empty;
    const ConversionFrameLists& lists = args.lists ? *args.lists : empty;
    std::unique_ptr<CPkvdPropetyBase> info = CreateConversionInfo(
        document_, lists.wholeRanges, lists.otherAccuracyRanges, lists.firstMarkedText, lists.secondMarkedText);
    info->ReadProperties();
    std::string out = info->FormatText();
    info->BuildFileInformation(out, lists.conversionRanges, lists.wholeRanges, lists.otherAccuracyRanges,
                               lists.firstMarkedText, lists.secondMarkedText, lists.conversion, args.extension,
                               args.fourcc, static_cast<uint32_t>(args.quality), args.withFrameLists, args.awbOutput);
    text += out;
  }

 private:
  PkvdInfoDocument& document_;
};

}  // namespace

std::unique_ptr<CPkvdPropetyBase> CreateRecordingInfo(PkvdInfoDocument& document) {
  return ByFamily(document, [&]<class Property, class>() -> std::unique_ptr<CPkvdPropetyBase> {
    return std::make_unique<Property>(document);
  });
}

std::unique_ptr<CPkvdPropetyBase> CreateConversionInfo(PkvdInfoDocument& document, const SBILIST& convBlocks,
                                                       const SBILIST& secondBlocks, const std::string& outputNumbers,
                                                       const std::string& frameNumbers) {
  return ByFamily(document, [&]<class, class Conversion>() -> std::unique_ptr<CPkvdPropetyBase> {
    return std::make_unique<Conversion>(document, convBlocks, secondBlocks, outputNumbers, frameNumbers);
  });
}

std::string MakeRecordingInfoText(PkvdInfoDocument& document) {
  std::unique_ptr<CPkvdPropetyBase> info = CreateRecordingInfo(document);
  info->ReadProperties();
  return info->FormatText();
}

std::unique_ptr<ConversionInfoText> MakeConversionInfoText(PkvdInfoDocument& document) {
  return std::make_unique<PkvdConversionInfoText>(document);
}

}  // namespace pelmora
