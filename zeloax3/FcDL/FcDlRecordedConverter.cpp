// The recorded-file converters of the model groups as the download channel drives them.

#include <string>

#include "fcdl/FcConverterFactory.h"
#include "ulvolib/Utility/ulvoException.h"
#include "zeloax3/FcDL/FcDlConverter.h"

namespace zeloax3 {

namespace {

constexpr const char* kRecordedConverterSource = "zeloax3/FcDL/FcDlRecordedConverter";
constexpr std::size_t kBitmapHeaderBytes = 40;

class CFcDlRecordedConverter final : public CFcDlConverter {
 public:
  explicit CFcDlRecordedConverter(std::unique_ptr<fcdl::CPkvFcBase> converter) : converter_(std::move(converter)) {}

  fcdl::CPkvHedBuf& HeaderBuffer() override { return converter_->Header(); }
  void Prepare() override { converter_->Prepare(); }
  void BeginOutput() override { converter_->BeginOutput(); }
  std::size_t FrameBufferSize() const override { return converter_->GetFrameBufferSize(); }
  std::int64_t RecordSize() const override { return converter_->GetRecordSize(); }
  bool IsFrameSelected(std::int32_t block, std::int32_t frame, bool& blockStart) override {
    std::int64_t output = 0;
    return converter_->IsFrameSelected(block, frame, output, blockStart);
  }
  std::uint64_t ConvertFrame(std::int32_t block, std::int32_t frame, const std::uint8_t* record, bool firstFrame,
                             bool mark) override {
    const std::int64_t written = converter_->ConvertFrame(block, frame, record, 0, firstFrame, mark);
    return written > 0 ? static_cast<std::uint64_t>(written) : 0;
  }
  std::span<const std::uint8_t> PreviewPicture() override {
    const std::uint8_t* picture = converter_->GetPreviewPicture();
    if (picture == nullptr) return {};
    // The picture record's header tells the pixels' bytes (biSizeImage, little-endian at 20).
    const std::uint32_t pixels = std::uint32_t{picture[20]} | std::uint32_t{picture[21]} << 8 |
                                 std::uint32_t{picture[22]} << 16 | std::uint32_t{picture[23]} << 24;
    return {picture, kBitmapHeaderBytes + pixels};
  }
  // A text chunk that could not be rewritten keeps the first text (traced by the converter).
  void WriteInfoText() override { converter_->WriteInfoText(); }
  void EndOutput() override {
    if (!ended_ && !converter_->EndOutput()) {
      ended_ = true;
      throw ulvo::ulvoException(kRecordedConverterSource, __LINE__, 201, 0, "Conversion output end error.");
    }
    ended_ = true;
  }
  void SetErrorHandler(std::function<void(const ulvo::ulvoException&)> handler) override {
    converter_->SetErrorHandler(std::move(handler));
  }

 private:
  std::unique_ptr<fcdl::CPkvFcBase> converter_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<CFcDlConverter> MakeRecordedFileConverter(const fcdl::FcConverterChoice& choice, const CFcParams& params) {
  fcdl::FcConverterMade made =
      fcdl::CreateFcConverter(choice.code, fcdl::FcConvParamsOf(params), choice.nodeAngle, choice.flip);
  if (!made.converter) {
    if (made.error != 0)
      throw ulvo::ulvoException(kRecordedConverterSource, __LINE__, made.error, 0, made.message);
    return nullptr;
  }
  return std::make_unique<CFcDlRecordedConverter>(std::move(made.converter));
}

}  // namespace zeloax3
