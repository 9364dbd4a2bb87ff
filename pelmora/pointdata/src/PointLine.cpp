#include "pelmora/pointdata/src/PointLine.h"

#include "pelmora/pointdata/src/LineReader.h"

namespace pelmora::pointdata_detail {

PointLine ParsePointLine(const std::vector<std::string>& fields) {
  PointLine line;
  line.frame = FieldInt(FieldAt(fields, 0));
  line.time = FieldAt(fields, 1);
  line.point.SetX(FieldReal(FieldAt(fields, 2)));
  line.point.SetY(FieldReal(FieldAt(fields, 3)));
  line.point.SetX0(FieldReal(FieldAt(fields, 4)));
  line.point.SetY0(FieldReal(FieldAt(fields, 5)));
  if (fields.size() >= 9) {
    line.full = true;
    line.block = FieldInt(FieldAt(fields, 6)) - 1;
    line.point.SetNumberText(FieldAt(fields, 7));
    line.point.SetStatus(static_cast<int>(FieldInt(FieldAt(fields, 8))));
    if (fields.size() == 11 || fields.size() == 14) {
      line.hasReference = true;
      line.reference = {FieldReal(fields[9]), FieldReal(fields[10])};
    }
    if (fields.size() == 12) {
      line.point.SetColorRGB(static_cast<int>(FieldInt(fields[9])),
                             static_cast<int>(FieldInt(fields[10])),
                             static_cast<int>(FieldInt(fields[11])));
    } else if (fields.size() == 14) {
      line.point.SetColorRGB(static_cast<int>(FieldInt(fields[11])),
                             static_cast<int>(FieldInt(fields[12])),
                             static_cast<int>(FieldInt(fields[13])));
    }
  } else {
    line.point.SetStatus(CPointData::kValid);
  }
  return line;
}

}  // namespace pelmora::pointdata_detail
