#include "pelmora/shell/MenuResources.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <map>

#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/src/MenuNodes.h"

namespace pelmora {

namespace menu_nodes {

MenuNode Edit() { return P("popup.Edit", {C(57642), C(32869)}); }
MenuNode FrameDisplay() { return P("popup.FrameDisplay", {C(32919), C(32920)}); }

MenuNode AviSettings(bool fontSizes) {
  std::vector<MenuNode> items{P("popup.Superimpose", {C(32902), C(32903), C(32904), C(32905), S, C(32906)}),
                              P("popup.FrameNumber", {C(32907), C(32908), C(32909), C(32910)})};
  if (fontSizes) items.push_back(P("popup.FontSize", {C(32968), C(32969), C(32970)}));
  for (MenuNode node : {S, C(33037), C(33038), P("popup.ImageSize", {C(33039), C(33040), C(33041), C(33042)}),
                        P("popup.ImagePosition", {C(33043), C(33044), C(33045), C(33046)}),
                        P("popup.CommentPosition", {C(33100), C(33101), C(33102), C(33103)}), S, C(33064)}) {
    items.push_back(std::move(node));
  }
  return P("#4019", std::move(items));
}

MenuNode Camera() {
  return P("popup.Camera", {C(32826), C(32945), S, C(32824), C(32825), C(32827), S, C(32971), C(32972), C(33097), S,
                            C(33027)});
}

// The connection-type items sit between two separators right after Option: pruning them for
// the non-JD layout removes the separator at position 1 as well.
MenuNode Settings() {
  return P("#4020", {C(32776), S, C(32873), C(32874), C(32875), S, C(33122), C(32828)});
}

MenuNode Window() { return P("popup.Window", {C(57650), C(57651), C(57649)}); }
MenuNode Help() { return P("popup.Help", {C(57664)}); }

}  // namespace menu_nodes

namespace {

using namespace menu_nodes;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// --- the popups of the file documents' menus ---

MenuNode FileMain() { return P("popup.File", {C(57601), C(32823), C(32892), S, C(32871), S, C(57665)}); }

MenuNode FileDocument() {
  return P("popup.File", {C(57601), C(32823), C(32892), S, C(57602), C(32871), S, C(33008), C(32786), S, C(57665)});
}

MenuNode FileRecording() {
  return P("popup.File", {C(57601), C(32823), C(32892), S, C(57602), C(32871), S, C(32953), C(32915), C(32893), S,
                          C(33008), C(32786), S, C(57665)});
}

// A waveform file has no picture to snap.
MenuNode FileWaveform() {
  return P("popup.File", {C(57601), C(32823), C(32892), S, C(57602), C(32871), S, C(32786), S, C(57665)});
}

MenuNode ViewMain() {
  return P("#4018", {C(59394), C(32884), C(32885), C(33123), C(33124), C(32967), C(32946), S, C(1126), C(33129), S,
                     FrameDisplay(), S, C(33065), C(33200)});
}

MenuNode ViewDocument() {
  return P("#4018", {C(59394), C(32884), C(32885), C(33123), C(33124), C(32967), C(32946), S, C(1126), C(33129), S,
                     FrameDisplay(), S, C(33073), C(33049), C(33065), C(33200)});
}

MenuNode Play() {
  return P("popup.Play", {C(32981), C(32982), C(1036), S, C(1035), C(1038), S, C(1033), C(1039), C(1044), S, C(1111),
                          C(1113)});
}

MenuNode Tools() {
  return P("popup.Tools", {C(1045), C(1046), C(1125), C(1127), C(32872), C(32973), S, C(1088)});
}

// The image-quality popup of the recorded-file window: White Balance, Chroma and Luminance
// encoding stay at positions 1, 4 and 7.
MenuNode ImageQuality() {
  return P("popup.ImageQuality",
           {P("popup.Gain", {C(32791), C(32792), C(32793)}),
            P("popup.WhiteBalance", {C(30000), C(30001), C(30002), C(30003), S, C(30004), C(30005), S, C(30006),
                                     C(30007), S, C(30009)}),
            P("popup.Gamma", {C(32802), C(32803), C(32804)}),
            P("popup.Enhance", {C(32799), C(32940), C(32800), C(32801)}),
            P("popup.Chroma", {C(32817), C(32818), C(32819), C(32820), C(32821), C(32879), C(32880), S, C(32878)}),
            P("popup.Knee", {C(32894), C(32895)}),
            P("popup.LowPassFilter", {C(32886), C(32887)}),
            P("popup.LuminanceEncoding", {C(33083), C(33084), C(33206), C(33115), S, C(33208), C(33210)}),
            S,
            C(32876),
            C(32941),
            P("popup.RgbMatrix", {C(32943), C(32944)}),
            S,
            P("popup.RotateImage", {C(32963), C(32964), C(32965), C(32966)}),
            P("popup.ReverseImage", {C(32974), C(32975)}),
            P("popup.Cutout", {C(32913), C(32914)}),
            S,
            C(32822)});
}

std::map<int, MenuResource> MakeMenus() {
  std::map<int, MenuResource> menus;
  auto add = [&](int id, std::vector<MenuNode> popups) { menus[id] = MenuResource{id, std::move(popups)}; };
  add(kMenuMainFrame, {FileMain(), Edit(), ViewMain(), AviSettings(false), Camera(), Settings(), Window(), Help()});
  // Still images (BMP 121, JPEG 122, TIFF 123) and AVI files (124).
  for (int id : {121, 122, 123, 124}) {
    add(id, {FileDocument(), Edit(), ViewDocument(), Play(), Tools(), AviSettings(false), Camera(), Settings(), Window(),
             Help()});
  }
  add(kMenuRecording, {FileRecording(), Edit(), ViewDocument(), ImageQuality(), Play(), Tools(), AviSettings(true), Camera(),
            Settings(), Window(), Help()});
  // The sync display: the documents' grid plays and steps; its sizes are the thumbnail sizes.
  add(kMenuSyncDisplay,
      {P("popup.File", {C(57601), C(32823), C(32892), S, C(57602), C(32871), S, C(57665)}), Edit(), ViewDocument(),
       P("popup.Play", {C(32981), C(1036), S, C(1035), C(1038), S, C(1033), C(1039), C(1044)}),
       P("popup.ThumbnailSize", {C(32968), C(32969), C(32970)}), Camera(), Settings(), Window(), Help()});
  // A waveform file: its graph commands are the graph bar's.
  add(kMenuWaveform, {FileWaveform(), Edit(), ViewDocument(), Play(), Camera(), Settings(), Window(), Help()});
  AddCameraMenus(menus);
  menus[kMenuDocumentContext] = DocumentContextMenu();
  return menus;
}

const std::map<int, MenuResource>& Menus() {
  static const std::map<int, MenuResource> menus = MakeMenus();
  return menus;
}

const std::vector<Accelerator> kMainAccelerators = {
    {"Ctrl+O", 57601}, {"Ctrl+C", 32823},       {"Ctrl+A", 57642},       {"F7", 59394},
    {"F8", 32884},     {"F9", 32885},           {"F2", 33123},           {"F3", 33124},
    {"Ctrl+Y", 1126},  {"Ctrl+S", 33129},       {"Ctrl+L", 32824},       {"Ctrl+V", 32827},
    {"Ctrl+Shift+O", 32776}, {"Ctrl+Shift+C", 33122}, {"Ctrl+Shift+R", 32828},
};

// The keys of a document's window: Close of the window (the camera windows' File > Close key,
// which closes the window in front whatever it is), the playback keys (only with the option
// SHORTCUTKEY, by their rules) and, where the window has a picture of its own, the view tools
// and Property.
std::vector<Accelerator> DocumentAccelerators(bool viewTools) {
  std::vector<Accelerator> keys = kMainAccelerators;
  keys.push_back({"Ctrl+W", 57602});
  const Accelerator playback[] = {{"Ctrl+Space", 1965},       {"Ctrl+Right", 1966},      {"Ctrl+Left", 1967},
                                  {"Ctrl+T", 1968},           {"Ctrl+Home", 1969},       {"Ctrl+End", 1970},
                                  {"Ctrl+Shift+Space", 33178}, {"Ctrl+Shift+End", 33180}, {"Ctrl+Shift+Home", 33181}};
  const Accelerator tools[] = {{"Ctrl+P", 32786}, {"Ctrl+H", 1045}, {"Ctrl+Z", 1046}, {"Ctrl++", 1125},
                               {"Ctrl+-", 1127},  {"Ctrl+1", 32872}, {"Ctrl+F", 32973}, {"Ctrl+M", 1088}};
  keys.insert(keys.end(), std::begin(playback), std::end(playback));
  if (viewTools) keys.insert(keys.end(), std::begin(tools), std::end(tools));
  return keys;
}

// A waveform window has no picture: the playback keys and Property.
std::vector<Accelerator> WaveformAccelerators() {
  std::vector<Accelerator> keys = DocumentAccelerators(false);
  keys.push_back({"Ctrl+P", 32786});
  return keys;
}

// A camera's window adds the camera keys: Detail Settings, and the ARM and VIEW keys (with
// SHORTCUTKEY, by their rules).
std::vector<Accelerator> CameraAccelerators() {
  std::vector<Accelerator> keys = DocumentAccelerators(true);
  const Accelerator camera[] = {{"Ctrl+D", 1090}, {"Ctrl+R", 1971}, {"Ctrl+I", 33186}};
  keys.insert(keys.end(), std::begin(camera), std::end(camera));
  return keys;
}

QMenu* FillPopup(QMenu* menu, const MenuNode& popup, const std::function<void(int)>& onCommand) {
  for (const MenuNode& node : popup.items) {
    if (node.IsPopup()) {
      QMenu* sub = menu->addMenu(Q(MenuTitleText(node.title)));
      FillPopup(sub, node, onCommand);
      continue;
    }
    if (node.IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    const int id = node.id;
    // The text after a tab is the key shown beside the item; the keys themselves are the
    // accelerator table's.
    auto* action = new QAction(Q(MenuItemText(node)), menu);
    action->setObjectName(QStringLiteral("id%1").arg(id));
    action->setData(id);
    action->setStatusTip(Q(CommandPrompt(id)));
    QObject::connect(action, &QAction::triggered, menu, [cb = onCommand, id] {
      if (cb) cb(id);
    });
    menu->addAction(action);
  }
  return menu;
}

}  // namespace

const MenuResource* FindMenuResource(int id) {
  auto it = Menus().find(id);
  return it == Menus().end() ? nullptr : &it->second;
}

std::vector<int> MenuResourceIds() {
  std::vector<int> ids;
  for (const auto& [id, menu] : Menus()) ids.push_back(id);
  return ids;
}

const std::vector<Accelerator>& AcceleratorTable(int id) {
  static const std::vector<Accelerator> document = DocumentAccelerators(true);
  static const std::vector<Accelerator> syncDisplay = DocumentAccelerators(false);
  static const std::vector<Accelerator> waveform = WaveformAccelerators();
  static const std::vector<Accelerator> camera = CameraAccelerators();
  if (id == kMenuSyncDisplay) return syncDisplay;
  if (id == kMenuWaveform) return waveform;
  if (id == kMenuJdCamera || id == kMenuQvCamera || id == kMenuVokaCamera) return camera;
  return id == kMenuMainFrame || !FindMenuResource(id) ? kMainAccelerators : document;
}

std::string MenuTitleText(const std::string& title) {
  if (!title.empty() && title[0] == '#') return LoadString(std::atoi(title.c_str() + 1));
  return LoadMenuText(title);
}

std::string MenuCommandText(int id) { return LoadMenuText(std::to_string(id)); }

std::string MenuItemText(const MenuNode& node) {
  if (node.IsPopup()) return MenuTitleText(node.title);
  return node.text.empty() ? MenuCommandText(node.id) : LoadMenuText(node.text);
}

std::vector<QMenu*> BuildMenuBarPopups(const MenuResource& menu, QWidget* parent,
                                       const std::function<void(int)>& onCommand) {
  std::vector<QMenu*> popups;
  for (const MenuNode& popup : menu.popups) {
    popups.push_back(FillPopup(new QMenu(Q(MenuTitleText(popup.title)), parent), popup, onCommand));
  }
  return popups;
}

QMenu* BuildPopupMenu(const MenuNode& popup, QWidget* parent, const std::function<void(int)>& onCommand) {
  auto* menu = new QMenu(Q(MenuTitleText(popup.title)), parent);
  return FillPopup(menu, popup, onCommand);
}

}  // namespace pelmora
