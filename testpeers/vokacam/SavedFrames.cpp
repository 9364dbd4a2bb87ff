#include "testpeers/vokacam/SavedFrames.h"

namespace vokacam {

uint16_t SavedSample(const CameraModel& model, int frame, int row, int column) {
  // 360 x 412 records: output row r holds sensor row r (the crop starts at row 1); the first
  // and last rows repeat rows 2 and 409.
  const int sensorRow = row == 0 ? 2 : row == 411 ? 409 : row;
  const int raw = CameraModel::RawSample(frame, column, sensorRow);
  const int black = CameraModel::BlackSample(frame, column, sensorRow);
  const CameraModel::CurveRow c = model.Curve(0, column / CameraModel::kCurveColumns);
  const int thresholds[5] = {c.threshold[0], c.threshold[1], c.threshold[2], c.threshold[3], 65535};
  int s = 0;
  for (int k = 0; k < 5; ++k) {
    if (4 * raw <= thresholds[k]) {
      s = k;
      break;
    }
  }
  const double v = (c.gain[s] / 1024.0 * (4.0 * (raw - black) + 256) + c.offset[s]) / 4 + 0.5;
  return v < 0 ? 0 : v >= 65535 ? 65535 : static_cast<uint16_t>(v);
}

}  // namespace vokacam
