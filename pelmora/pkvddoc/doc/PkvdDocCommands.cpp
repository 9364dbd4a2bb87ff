// The recorded-file document's operations behind the frame's menu commands that need a dialog:
// the conversion command, loading conversion settings, the cut-out dialog and the custom
// look-up table.
#include <QFileDialog>

#include <filesystem>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/CustomCutOutImg.h"
#include "common/ui/DialogControls.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

// The recording's client as the cut-out dialog's preview.
class CutOutPreview : public CutOutPreviewSource {
 public:
  explicit CutOutPreview(CPkvdDoc& doc) : doc_(doc) {}
  int32_t GetBitmapSize() override { return doc_.GetClient()->GetBitmapSize(); }
  bool ConvertCurrentFrame(uint8_t* buffer, int32_t size) override {
    const FramePos pos = doc_.GetCurrentPos();
    return doc_.GetClient()->ConvertBitmap(pos.block, pos.frame, buffer, size) == 1;
  }
  bool FlipLeftRight() override { return doc_.flipLeftRight != 0; }
  bool FlipTopBottom() override { return doc_.flipTopBottom != 0; }

 private:
  CPkvdDoc& doc_;
};

}  // namespace

int CPkvdDoc::ConvertImageFormat(int& type) {
  CDocManager* manager = CDocManager::Get();
  AppOptions* o = PkvdDocOptions();
  // The dialog's type checks and size estimate ask the recording through the job document.
  PkvdJobDocument source(*this);
  FcJobSettings settings;
  if (o) settings.conversion = o->conversion;
  settings.outputFolder = ConvDlgEnv().DefaultOutputFolder();
  FCParam job(&source, 0, settings);
  const int32_t limit = DownloadOverheadBytes(source.GetDeviceTypeText(), source.GetHeadVariant());
  CConvFileSave dialog(manager ? manager->FrameWindow() : nullptr, limit, job);
  dialog.sourceDocument = &source;
  GetOutputFrameSize(dialog.width, dialog.height);
  const FramePos start = GetStartPos(), end = GetEndPos(), first = GetFirstPos(), last = GetLastPos();
  dialog.SetBounds(first.block, first.frame, last.block, last.frame);
  dialog.SetRange(start.block, start.frame, end.block, end.frame);
  dialog.SetBlockList(blockList);
  dialog.SetTimeBlockList(fileBlockList);
  dialog.SetCodec(conversion.codecText, conversion.quality, conversion.fourcc, conversion.keyFrames,
                  conversion.dataRate, conversion.codecState);
  dialog.SetPlaybackRate(conversion.aviScale, conversion.aviRate);
  dialog.mjpeg = conversion.motionJpeg ? 1 : 0;
  dialog.avi2 = conversion.avi2 ? 1 : 0;
  dialog.recordingRate = GetFrameRate();
  dialog.recordingMethod = recordMode;
  dialog.SetConvFrameRate(convFrameRateLimit_ > GetFrameRate() ? 0 : convFrameRateLimit_);
  // The default name: the recording's name without its extension; the dialog adds the one of
  // the type chosen.
  dialog.selectFile(QString::fromStdString(std::filesystem::path(GetFullPath()).stem().string()));
  if (dialog.DoModal() != kIdOk) return 0;
  conversion.outputPath = dialog.GetPathName();
  const std::string ext = std::filesystem::path(conversion.outputPath).extension().string();
  conversion.typeText = ext.empty() ? std::string() : ext.substr(1);
  conversion.codecText = dialog.codecName;
  conversion.quality = dialog.quality;
  conversion.fourcc = dialog.fourcc;
  conversion.keyFrames = dialog.keyFrames;
  conversion.dataRate = dialog.dataRate;
  conversion.codecState = dialog.codecState;
  conversion.avi2 = dialog.avi2 != 0;
  conversion.motionJpeg = dialog.mjpeg != 0;
  type = dialog.GetSelectedType();
  int16_t sb = 0, eb = 0;
  int32_t sf = 0, ef = 0;
  dialog.GetRange(sb, sf, eb, ef);
  SetStartPos({sb, sf});
  SetEndPos({eb, ef});
  conversion.channels = dialog.GetChannels();
  conversion.bitDepth = dialog.GetBitCount();
  conversion.imageType = dialog.GetColorName();
  int32_t scale = 1, rate = 30;
  dialog.GetPlaybackRate(scale, rate);
  conversion.aviScale = scale;
  conversion.aviRate = rate;
  convFrameRateLimit_ = dialog.GetConvFrameRate();
  if (StartConversion(1) == 1) return o && o->option.closeConvPkvd != 0 ? 1 : 0;
  pw::messageBox("It failed in the format conversion. ", "", pw::MB_OK | pw::MB_ICONERROR);
  return 0;
}

int CPkvdDoc::LoadConversionSettings() {
  // The dialog starts in the application's parameter folder, which then follows the file read.
  FileDialogRequest request;
  request.open = true;
  request.filter = "Conversion Parameter File (*.fcv)|*.fcv||";
  request.defaultExt = "fcv";
  request.fileName = "*.fcv";
  request.initialFolder = ParamFileFolder();
  std::string path;
  if (!RunFileDialog(request, path) || path.empty()) return 0;
  const int applied = LoadConversionSettingsFrom(path);
  if (applied == 1) RememberParamFileFolder(path);
  return applied;
}

int CPkvdDoc::EnableCutOut() {
  if (geometry_.cutOutMode == 0 || !client_ || !opened_) return 0;
  const int32_t w = geometry_.GetDisplayWidth(), h = geometry_.GetDisplayHeight();
  client_->SetConvertRect(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
  const FramePos pos = GetCurrentPos();
  if (SelectFrame(pos.block, pos.frame, true) != 1) return 0;
  CutOutPreview preview(*this);
  const CutOutRect& r = geometry_.rect;
  AppOptions* o = PkvdDocOptions();
  CCustomCutOutImg dialog(&preview, geometry_.cutOutWidth, geometry_.cutOutHeight, CutRect{r.left, r.top, r.right, r.bottom},
                          -geometry_.canvasOffset.x, -geometry_.canvasOffset.y, geometry_.zoomPercent,
                          o ? static_cast<int>(o->conversion.crectColor) : 0, GetEffectiveRotation());
  if (dialog.DoModal() != kIdOk) return 0;
  if (o) o->conversion.crectColor = static_cast<decltype(o->conversion.crectColor)>(dialog.colourIndex);
  geometry_.cutOutWidth = dialog.cutWidth;
  geometry_.cutOutHeight = dialog.cutHeight;
  const CutRect cut = dialog.GetCutRectInImage();
  geometry_.rect = CutOutRect{cut.left, cut.top, cut.right, cut.bottom};
  geometry_.zoomPercent = dialog.Resize();
  int32_t x = 0, y = 0;
  dialog.GetBlock0Pos(x, y);
  geometry_.canvasOffset = {-x, -y};
  RecenterCutOut();
  return 1;
}

int CPkvdDoc::EditCustomLut() {
  if (!client_ || !opened_) return 0;
  const int16_t lut = client_->GetLutSel();
  const int16_t min = client_->GetCustomLutMin(), max = client_->GetCustomLutMax(), gamma = client_->GetCustomLutGamma();
  SetLuminanceEncoding("CUSTOM");
  const int32_t result = client_->CustomLutDlg();
  if (result != 1) {
    client_->SetCustomLutMin(min);
    client_->SetCustomLutMax(max);
    client_->SetCustomLutGamma(gamma);
    client_->SetLutSel(lut);
  }
  SetCurrentPos(GetCurrentPos());
  return result;
}

}  // namespace pelmora
