#include "pelmora/app/wiring/OneShotRecording.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/pkvdfiles/PkvdFcClient.h"
#include "pelmora/settings/TumbleVoxParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

class COneShotRecording : public CZeloBar::IOneShotRecording {
 public:
  COneShotRecording(CDocTemplate& docTemplate, CPkvdDoc& doc) : template_(docTemplate), doc_(doc) {}

  void SetConversion(const std::string& output, int value, int bitsPerPixel, int channels, const std::string& colour,
                     bool chromaOff) override {
    PkvdConversionSettings& settings = doc_.conversion;
    settings.outputPath = output;
    std::string type = std::filesystem::path(output).extension().string();
    if (!type.empty()) type.erase(0, 1);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    settings.typeText = type;
    settings.quality = value;
    settings.bitDepth = bitsPerPixel;
    settings.channels = channels;
    settings.imageType = colour;
    if (chromaOff && doc_.GetClient() != nullptr) doc_.GetClient()->SetChroma(0);
  }
  bool Convert() override {
    doc_.SetOneShotConversion(true);
    return doc_.StartConversion(0) == 1;
  }
  void Close() override { template_.CloseDocument(&doc_); }

 private:
  CDocTemplate& template_;
  CPkvdDoc& doc_;
};

}  // namespace

std::unique_ptr<CZeloBar::IOneShotRecording> OpenOneShotRecording(CDocManager& manager, const CTumbleVoxParam& entry,
                                                                   int angle) {
  CDocTemplate* docTemplate = manager.GetTemplate(kTmplPkvd);
  if (docTemplate == nullptr) return nullptr;
  auto* doc = dynamic_cast<CPkvdDoc*>(entry.document);
  if (doc == nullptr) {
    if (entry.tempFile.empty()) return nullptr;
    doc = dynamic_cast<CPkvdDoc*>(docTemplate->OpenDocumentFile(entry.tempFile, true));
    if (doc == nullptr) return nullptr;
    // The bar hands over the conversion's angle, 90 and 270 exchanged under exactly one mirror;
    // the document takes the angle as the camera gave it and makes that exchange itself.
    const bool topBottom = entry.flip1 != 0, leftRight = entry.flip2 != 0;
    doc->SetOrientation(CZeloBar::OneShotRotation(angle, topBottom, leftRight), topBottom, leftRight);
  }
  return std::make_unique<COneShotRecording>(*docTemplate, *doc);
}

void RegisterOneShotRecordings() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    auto* bar = dynamic_cast<CZeloBar*>(frame.ZeloBar());
    if (bar == nullptr) return;
    bar->openOneShotRecording = [](const CTumbleVoxParam& entry, int angle) -> std::unique_ptr<CZeloBar::IOneShotRecording> {
      CDocManager* manager = CDocManager::Get();
      return manager ? OpenOneShotRecording(*manager, entry, angle) : nullptr;
    };
  });
}

}  // namespace pelmora
