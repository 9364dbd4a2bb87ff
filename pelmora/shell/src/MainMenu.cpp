#include "pelmora/shell/src/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>
#include <string>

#include "pelmora/shell/StringTable.h"

namespace pelmora::detail {

namespace {

constexpr int kSeparator = 0;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString PopupTitle(const char* name) { return Q(LoadMenuText(std::string("popup.") + name)); }

class MenuFiller {
 public:
  explicit MenuFiller(const std::function<void(int)>& onCommand) : onCommand_(onCommand) {}

  void Fill(QMenu* menu, std::initializer_list<int> ids) const {
    for (int id : ids) {
      if (id == kSeparator) {
        menu->addSeparator();
        continue;
      }
      const QString full = Q(LoadMenuText(std::to_string(id)));
      const qsizetype tab = full.indexOf(QLatin1Char('\t'));
      auto* action = new QAction(tab < 0 ? full : full.left(tab), menu);
      action->setObjectName(QStringLiteral("id%1").arg(id));
      if (tab >= 0) action->setShortcut(QKeySequence(full.mid(tab + 1)));
      action->setStatusTip(Q(CommandPrompt(id)));
      QObject::connect(action, &QAction::triggered, menu, [cb = onCommand_, id] {
        if (cb) cb(id);
      });
      menu->addAction(action);
    }
  }

 private:
  std::function<void(int)> onCommand_;
};

}  // namespace

void BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& onCommand) {
  const MenuFiller fill(onCommand);

  QMenu* file = bar->addMenu(PopupTitle("File"));
  fill.Fill(file, {57601, 32823, 32892, kSeparator, 32871, kSeparator, 57665});

  QMenu* edit = bar->addMenu(PopupTitle("Edit"));
  fill.Fill(edit, {57642, 32869});

  QMenu* view = bar->addMenu(Q(LoadString(4018)));
  fill.Fill(view, {59394, 32884, 32885, 33123, 33124, 32967, 32946, kSeparator, 1126, 33129,
                   kSeparator});
  QMenu* frameDisplay = view->addMenu(PopupTitle("FrameDisplay"));
  fill.Fill(frameDisplay, {32919, 32920});
  fill.Fill(view, {kSeparator, 33065, 33200});

  QMenu* avi = bar->addMenu(Q(LoadString(4019)));
  QMenu* superimpose = avi->addMenu(PopupTitle("Superimpose"));
  fill.Fill(superimpose, {32902, 32903, 32904, 32905, kSeparator, 32906});
  QMenu* frameNumber = avi->addMenu(PopupTitle("FrameNumber"));
  fill.Fill(frameNumber, {32907, 32908, 32909, 32910});
  fill.Fill(avi, {kSeparator, 33037, 33038});
  QMenu* imageSize = avi->addMenu(PopupTitle("ImageSize"));
  fill.Fill(imageSize, {33039, 33040, 33041, 33042});
  QMenu* imagePosition = avi->addMenu(PopupTitle("ImagePosition"));
  fill.Fill(imagePosition, {33043, 33044, 33045, 33046});
  QMenu* commentPosition = avi->addMenu(PopupTitle("CommentPosition"));
  fill.Fill(commentPosition, {33100, 33101, 33102, 33103});
  fill.Fill(avi, {kSeparator, 33064});

  QMenu* camera = bar->addMenu(PopupTitle("Camera"));
  fill.Fill(camera, {32826, 32945, kSeparator, 32824, 32825, 32827, kSeparator, 32971, 32972,
                     33097, kSeparator, 33027});

  // The connection-type items sit between two separators right after Option: pruning them
  // for the non-JD layout removes the separator at position 1 as well.
  QMenu* settings = bar->addMenu(Q(LoadString(4020)));
  fill.Fill(settings, {32776, kSeparator, 32873, 32874, 32875, kSeparator, 33122, 32828});

  QMenu* window = bar->addMenu(PopupTitle("Window"));
  fill.Fill(window, {57650, 57651, 57649});

  QMenu* help = bar->addMenu(PopupTitle("Help"));
  fill.Fill(help, {57664});
}

}  // namespace pelmora::detail
