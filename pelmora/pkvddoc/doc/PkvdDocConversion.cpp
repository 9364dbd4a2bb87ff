// The recorded-file document's conversions: one run through the writer its output extension
// chooses, the ranges and event frames it converts, and the output frames' superimposed texts.
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "movie/AviStream.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/pkvddoc/doc/ConvertedOutputs.h"
#include "pelmora/pkvddoc/doc/PkvdConvertingSource.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// The text of the failure being handled, as a conversion reports it.
std::string FailureText() {
  try {
    throw;
  } catch (const movie::CMovieException& e) {
    return e.text ? e.text : "Convert Failed.";
  } catch (const platform::com::ComException& e) {
    return e.what() && *e.what() ? e.what() : "Convert Failed.";
  } catch (const std::string& text) {
    return text;
  } catch (const ulvo::ulvoException& e) {
    return e.message.empty() ? "Convert Failed." : e.message;
  } catch (...) {
    std::string text = "Convert Failed.( ... )";
    if (errno != 0) {
      std::string reason;
      ulvo::FormatSystemError(errno, reason);
      text += "\n" + reason;
    }
    return text;
  }
}

}  // namespace

ConvertingHost*& CPkvdDoc::ConvertingHostHook() {
  static ConvertingHost* host = nullptr;
  return host;
}

int CPkvdDoc::StartConversion(int showMessages) {
  CDocManager* manager = CDocManager::Get();
  AppOptions* options = PkvdDocOptions();
  CMainFrame* mainFrame = manager ? MainFrameOf(*manager) : nullptr;
  ConvertingHost* host = ConvertingHostHook();
  std::unique_ptr<MainFrameConvertingHost> ownHost;
  if (!host) {
    ownHost = std::make_unique<MainFrameConvertingHost>(mainFrame, options);
    BindConvertedOutputs(*ownHost);
    // A recording whose waveform pane has graphs gets the waveform below each converted frame.
    ownHost->hasWaveExport = &CQuorvelApp::HasWaveExport;
    host = ownHost.get();
  }
  // Without a job dialog that follows it, the main window is disabled for the run.
  QWidget* window = mainFrame;
  bool disable = !host->HasNotifyWindow() && window && window->isEnabled();
  if (disable) window->setEnabled(false);
  UpdateSuperimposeContent(GetCurrentPos(), true, false);

  const std::string ext = LowerExtension(conversion.outputPath);
  int result = 0;
  std::unique_ptr<CMyConvertingDlg> writer;
  CPkvdConvertingSource source(*this);
  errno = 0;
  try {
    writer = CreateConvertingDlg(source, *host, conversion.outputPath, ext);
    if (!writer) {
      pw::messageBox("not support conversiontype " + ext, LoadString(120), pw::MB_OK);
    } else {
      const int written = writer->Write();
      result = written != 0 || conversionDone != 0 || source.IsStoppedByLimit() != 0 ? 1 : 0;
      // The conversion is over: the window takes input again before an output opens in it (a
      // disabled window cannot bring the output's window to the front).
      if (disable) {
        window->setEnabled(true);
        disable = false;
      }
      if (result == 1 && oneShotControl_ == 0) {
        if (options && options->option.closeConvPkvd != 0) CloseRecording();
        if (options && options->program.cnvedFopen == 1) {
          writer->OpenResultDocument();
          if (manager && !host->HasNotifyWindow()) manager->ShowOpenErrors("Could not open file.");
        }
      }
    }
  } catch (...) {
    const std::string text = FailureText();
    ulvo::DebugOutput("CPkvdDoc::StartConversion: %s\n", text.c_str());
    if (showMessages) pw::messageBox(text, LoadString(120), pw::MB_OK);
    result = 0;
  }
  if (oneShotControl_ == 0 && manager) manager->RememberInputFolder(conversion.outputPath);
  if (!options || (options->option.closeConvPkvd == 0 && !host->Settings().deleteSourceAfterConversion))
    UpdateSuperimposeContent(GetCurrentPos(), false, false);
  if (disable) window->setEnabled(true);
  writer.reset();
  if (result == 0 && host->HasNotifyWindow()) host->NotifyConversion(kConvFailed, 0);
  conversionDone = 0;
  return result;
}

int CPkvdDoc::StartPendingConversion() {
  if (pendingConversion) {
    StartConversion(0);
    pendingConversion = false;
  }
  return 1;
}

int CPkvdDoc::CollectConversionRanges(std::vector<ConversionRange>& list) {
  int64_t frames = 0;
  if (blockList.kind == SBILIST::kBurst) {
    const FramePos start = GetStartPos(), end = GetEndPos();
    list.push_back({0, start.frame, end.frame});
    frames = int64_t{end.frame} - start.frame + 1;
  } else {
    for (const SBIITEM& b : blockList.blocks) {
      if (!b.IsDownloadRangeValid()) continue;
      list.push_back({b.blockNo, b.dlStart, b.dlEnd});
      frames += int64_t{b.dlEnd} - b.dlStart + 1;
    }
  }
  return static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));
}

std::vector<int32_t> CPkvdDoc::GetEventFrames() {
  std::vector<int32_t> frames;
  if (!client_ || !opened_) return frames;
  const std::string text = client_->GetEventFrameList();
  const char* p = text.c_str();
  for (;;) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) break;
    frames.push_back(static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX)));
    p = end;
  }
  return frames;
}

void CPkvdDoc::UpdateOutputFrameCounter(int16_t block, int32_t number, const SBILIST& blocks, int32_t rate) {
  std::unique_ptr<PkvdInfoDocument> source = MakeInfoSource();
  if (!source) return;
  PkvdSuperimposeSettings settings = SuperimposeSettings();
  if (const AppOptions* o = PkvdDocOptions(); o && o->conversion.siFrameType == 0) settings.frameNumberType = 0;
  try {
    PkvdSuperimposeBuilder(*source, settings).BuildFrameCounterText({block, number}, blocks, rate, superimposeTexts_);
  } catch (...) {
    ulvo::DebugOutput("CPkvdDoc::UpdateOutputFrameCounter: the counter of (%d, %d) could not be read\n", block, number);
  }
}

}  // namespace pelmora
