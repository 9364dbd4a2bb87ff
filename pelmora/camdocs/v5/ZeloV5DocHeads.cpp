// What the control bar refreshes in a QV document: the head settings of a multi-head camera,
// read before the body's layout display is updated, and the cached magnification text.
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {

void CZeloV5Doc::RefreshHeadSettings() {
  // The chip selection counts the heads the head information names, so it comes last.
  RefreshPoInfo();
  RefreshCamInfo();
  RefreshChipSelection();
}

void CZeloV5Doc::RefreshVideoMagText() { m_strVideoMag = GetVideoMagText(); }

}  // namespace pelmora
