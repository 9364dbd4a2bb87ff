// The menus of the camera windows: JD cameras (125), the QV, DA-8, DE-5, QV-2 and WK cameras
// (126) and VOKA Eye cameras (1393). They share one layout; each family shows the commands its
// window carries out. The frames find some entries by position: the third popup is "&Control",
// its item 21 the Memory Segment popup (rebuilt from the camera's partitions), and on a JD
// window its items 27 and 28 the AOI and AE popups (greyed by position).

#include "pelmora/shell/src/MenuNodes.h"

namespace pelmora::menu_nodes {

namespace {

enum class CameraFamily { Jd, Qv, Voka };

MenuNode CameraFile(CameraFamily family) {
  std::vector<MenuNode> items{C(57601), C(32823), C(32892), S, T(57602, "camera.57602"), C(32871), S, C(32882),
                              C(32883)};
  // The recording-parameter files (".rec") of the JD and QV windows.
  if (family != CameraFamily::Voka) {
    items.push_back(C(32900));
    items.push_back(C(32901));
  }
  for (MenuNode node : {S, C(33008), C(32786), S, C(57665)}) items.push_back(std::move(node));
  return P("popup.File", std::move(items));
}

MenuNode CameraControl(CameraFamily family) {
  std::vector<MenuNode> items{
      C(32981), C(32982), C(1036), S,                                                 // 0-3
      C(1035), C(1038), S,                                                            // 4-6
      C(1033), C(1039), S,                                                            // 7-9
      C(1111), C(1113), S,                                                            // 10-12
      C(1042), T(1044, "camera.1044"), C(1090), S,                                    // 13-16
      C(32947), C(32948), C(32955), C(32956),                                         // 17-20
      P("#512", Range(32928, 32937)),                                                 // 21: x1 ... x1024
  };
  if (family == CameraFamily::Voka) return P("popup.Control", std::move(items));
  const MenuNode live = P("popup.LiveImageResolution", Range(32888, 32890));
  const MenuNode aoi = P("popup.AOI", Range(32987, 32993));
  const MenuNode ae = P("popup.AE", {C(32983), C(32984), C(32985), C(32986), S, C(32994)});
  if (family == CameraFamily::Jd) {
    for (MenuNode node : {S, live, S, C(32978), S, aoi, ae}) items.push_back(std::move(node));  // 22-28
  } else {
    for (MenuNode node : {S, live, P("popup.LuminanceEncoding", {C(33083), C(33084), C(33115)}), C(32978), S, aoi,
                          ae, P("popup.ImageTrigger", Range(33130, 33133)), S,
                          P("popup.SplitDisplay", Range(33139, 33142))}) {
      items.push_back(std::move(node));  // 22-31
    }
  }
  return P("popup.Control", std::move(items));
}

MenuNode CameraView(CameraFamily family) {
  std::vector<MenuNode> items{C(59394), C(32884), C(32885), C(33123), C(33124), C(32967), C(32946), S,
                              C(1126),  C(33129), S,        FrameDisplay(), S,     C(33073)};
  // The warning log belongs to the cameras that report warnings.
  if (family != CameraFamily::Voka) items.push_back(C(33049));
  for (MenuNode node : {C(33065), C(33200), S}) items.push_back(std::move(node));
  if (family == CameraFamily::Qv) {
    for (MenuNode node : {C(33066), C(33074), P("popup.MarkColor", Range(33075, 33079)), S})
      items.push_back(std::move(node));
  }
  items.push_back(C(33067));
  items.push_back(C(33068));
  items.push_back(P("popup.FitDirection", {C(33069), C(33070)}));
  return P("#4018", std::move(items));
}

MenuNode CameraTools() {
  return P("popup.Tools", {C(1045), C(1046), C(1125), C(1127), C(32872), C(32973), S, C(1088), S,
                           P("popup.RotateImage", Range(32963, 32966)), P("popup.ReverseImage", {C(32974), C(32975)})});
}

// The synchronised recordings, the stored settings and the one-shot control.
MenuNode CameraRecording() {
  return P("popup.Recording", {C(33117), C(33118), C(33119), C(33120), S, C(33145), C(33176), C(33203), S, C(33144),
                               C(33071)});
}

// The main frame's camera commands and the camera's own.
MenuNode CameraCamera(CameraFamily family) {
  MenuNode camera = Camera();
  camera.items.push_back(S);
  camera.items.push_back(C(33198));
  if (family == CameraFamily::Jd) camera.items.push_back(C(32962));
  if (family == CameraFamily::Qv) {
    for (MenuNode node : {C(33052), S, C(33002), C(33003), C(33004), S, C(33093), C(33094), S, C(33197)})
      camera.items.push_back(std::move(node));
  }
  return camera;
}

MenuResource CameraMenu(int id, CameraFamily family) {
  return MenuResource{id,
                      {CameraFile(family), Edit(), CameraControl(family), CameraView(family), CameraTools(),
                       CameraRecording(), AviSettings(false), CameraCamera(family), Settings(), Window(), Help()}};
}

}  // namespace

void AddCameraMenus(std::map<int, MenuResource>& menus) {
  menus[kMenuJdCamera] = CameraMenu(kMenuJdCamera, CameraFamily::Jd);
  menus[kMenuQvCamera] = CameraMenu(kMenuQvCamera, CameraFamily::Qv);
  menus[kMenuVokaCamera] = CameraMenu(kMenuVokaCamera, CameraFamily::Voka);
}

}  // namespace pelmora::menu_nodes
