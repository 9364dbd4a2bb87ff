#include "pelmora/docview/tests/SyntheticDoc.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/framecmds/DocViewJoin.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora::testkit {

namespace gdi = platform::gdi;

void SyntheticDoc::PrepareContextMenu(void* menu) {
  auto* popup = static_cast<QMenu*>(menu);
  for (int id : removedCommands) {
    for (QAction* action : popup->actions())
      if (action->objectName() == QStringLiteral("id%1").arg(id)) popup->removeAction(action);
  }
}

bool SyntheticDoc::OnOpenDocument(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int count = 100;
  while (std::getline(in, line)) {
    if (line.rfind("frames=", 0) == 0) count = std::atoi(line.c_str() + 7);
  }
  if (count < 1 || count > 1000000) return false;
  SetFileName(path, false);
  typeText = "Synthetic";
  MakeFrames(count);
  return true;
}

namespace {

class LatePlayThread : public CLuvexPlayThread {
 public:
  using CLuvexPlayThread::CLuvexPlayThread;
  void WaitStarted() override {
    QApplication::processEvents();
    CLuvexPlayThread::WaitStarted();
  }
};

}  // namespace

std::unique_ptr<CLuvexPlayThread> SyntheticDoc::NewPlayThread() {
  if (!lateThreadStart.load()) return CLuvexDoc::NewPlayThread();
  return std::make_unique<LatePlayThread>("Player", this, GetViewFrame());
}

void SyntheticDoc::MakeFrames(int count) {
  frames = count;
  blockList.SetSingleBlock(0, count - 1, "", 0);
  SetFirstPos({0, 0});
  SetLastPos({0, count - 1});
  SetRangeStart({0, 0});
  SetRangeEnd({0, count - 1});
  fileOpened = 1;
  ReadFrameAt({0, 0});
}

void SyntheticDoc::ReadFrameAt(const FramePos& pos) {
  if (int delay = readDelayMs.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  gdi::BITMAPINFOHEADER header;
  header.biWidth = kWidth;
  header.biHeight = -kHeight;  // top-down
  header.biBitCount = 32;
  void* bits = nullptr;
  gdi::BitmapPtr bitmap = gdi::CreateDIBSection(header, nullptr, &bits);
  if (!bitmap) return;
  // A grey ramp whose bright bar moves with the frame number.
  const int bar = (pos.frame * 7) % kWidth;
  std::vector<uint32_t> row(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    const uint32_t v = static_cast<uint32_t>(x * 255 / kWidth) / 2;
    row[x] = (x >= bar && x < bar + 16) ? 0x00FFD040u : (v | (v << 8) | (v << 16));
  }
  auto* out = static_cast<uint8_t*>(bits);
  const size_t stride = bitmap->dib().stride();
  for (int y = 0; y < kHeight; ++y) std::memcpy(out + y * stride, row.data(), kWidth * 4);
  SetFrameBitmap(std::move(bitmap));
  CLuvexDoc::SetCurrentPos(pos);
  reads.fetch_add(1);
}

int SyntheticDoc::SetCurrentPos(const FramePos& pos) {
  frameLock.Enter();
  ReadFrameAt(pos);
  frameLock.Leave();
  return 1;
}

DocKind SyntheticKind() {
  DocKind kind;
  kind.createDocument = [] { return std::make_unique<SyntheticDoc>(); };
  kind.createFrame = [] { return new CLuvexChildFrame(); };
  kind.createView = [] { return new CLuvexView(); };
  return kind;
}

DocViewWorld::DocViewWorld(const std::string& folderPath) : folder(folderPath) {
  options.optionsPath = folder + "/Pelmora.ini";
  controlBarFactories().playback = [](CMainFrame& frame) { return std::make_unique<CToolBarjd>(frame.Options()); };
  manager = std::make_unique<CDocManager>();
  manager->RegisterStandardTemplates();
  manager->MakeCurrent();
  manager->SetOptions(&options);
  manager->SetDocumentKind(kTmplPkvd, SyntheticKind());
  frame = std::make_unique<CMainFrame>(options);
  frame->Create();
  frame->resize(1280, 900);
  frame->show();
  AttachDocViewToMainFrame(*manager, *frame);
}

DocViewWorld::~DocViewWorld() {
  for (int i = 0; i < manager->GetTemplateCount(); ++i) manager->GetTemplate(i)->CloseAllDocuments(true);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  frame.reset();
  manager.reset();
  controlBarFactories().playback = nullptr;
}

SyntheticDoc* DocViewWorld::Open(const std::string& name, int frameCount) {
  const std::string path = folder + "/" + name;
  std::ofstream(path) << "frames=" << frameCount << "\n";
  return dynamic_cast<SyntheticDoc*>(manager->OpenDocument(path));
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace pelmora::testkit
