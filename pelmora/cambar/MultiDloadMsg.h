#pragma once
// The report of a camera's download to the bar (posted with WM_APP+0x13, the record's address
// in wParam): the bar owns every record it receives.

namespace pelmora {

class CDevCtlDoc;

struct CMultiDloadMsg {
  CDevCtlDoc* document = nullptr;
  int kind = 0;
  int value1 = 0;
  int value2 = 0;
};

}  // namespace pelmora
