// The documents' context menu (185), shown for a document's row in the camera list: one
// sub-menu per document family, chosen by the document's index. The documents grey and adjust
// the entries by position, so the positions are fixed.

#include "pelmora/shell/src/MenuNodes.h"

namespace pelmora::menu_nodes {

namespace {

MenuNode Attach() { return T(32826, "context.32826"); }
MenuNode Control() { return T(32946, "context.32946"); }
MenuNode SegmentScan() { return T(32947, "context.32947"); }
MenuNode Property() { return T(32786, "context.32786"); }
// The auto-exposure levels: a document checks the entry at its level's position.
MenuNode AutoExposure() { return P("popup.AE", Range(32983, 32986)); }

}  // namespace

MenuResource DocumentContextMenu() {
  return MenuResource{
      kMenuDocumentContext,
      {
          P("popup.ContextRecording", {C(57602), S, C(32953), S, C(32786)}),
          P("popup.ContextFile", {C(57602), C(33182), C(33188), S, C(32786)}),
          // 0 Close, 2 Attach/Detach, 3 Control, 4 Segment Scan, 5 Detail Settings, 6 Download,
          // 7 USB Save, 9 AE, 11 Property, 12 I.I.Property.
          P("popup.ContextJdCamera", {C(57602), S, Attach(), Control(), SegmentScan(), C(1582), C(32957), C(33053), S,
                                      AutoExposure(), S, Property(), C(32962)}),
          P("popup.ContextQvCamera", {C(57602), S, Attach(), Control(), SegmentScan(), C(1582), C(32957), C(33053), S,
                                      AutoExposure(), S, Property()}),
          P("popup.ContextVokaCamera", {C(57602), S, Attach(), Control(), C(1582), C(32957), S, Property()}),
          // As the QV cameras', with the heads' Split Display at 11 and Property at 13.
          P("popup.ContextDe5Camera", {C(57602), S, Attach(), Control(), SegmentScan(), C(1582), C(32957), C(33053), S,
                                       AutoExposure(), S, P("popup.SplitDisplay", Range(33139, 33142)), S,
                                       Property()}),
      }};
}

}  // namespace pelmora::menu_nodes
