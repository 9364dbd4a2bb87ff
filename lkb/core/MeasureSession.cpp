#include "lkb/core/MeasureSession.h"

#include <cmath>

namespace lkb {

namespace {
std::string withArgument(std::string pattern, const std::string& what) {
  if (const auto at = pattern.find("%1"); at != std::string::npos) pattern.replace(at, 2, what);
  return pattern;
}
}  // namespace

std::string addAnotherPointPrompt(const std::string& what) {
  return withArgument(SessionTexts{}.addAnother, what);
}

std::string depressPrompt(const std::string& what) {
  return withArgument(SessionTexts{}.depress, what);
}

std::string MeasureSession::addAnotherPrompt(const std::string& what) const {
  return withArgument(texts.addAnother, what);
}

std::string MeasureSession::depressPromptFor(const std::string& what) const {
  return withArgument(texts.depress, what);
}

MeasureSession::MeasureSession(Calibration& cal, MeasurementLog& log, NumberStyle style)
    : cal_(cal), log_(log), style_(style) {}

std::string MeasureSession::velocityPosition(const TMeasurePoint& p, bool refined) const {
  const std::string x = refined ? num(p.SubX) : std::to_string(p.X);
  const std::string y = refined ? num(p.SubY) : std::to_string(p.Y);
  return "x: " + x + "  y: " + y + "   FFrame:" + std::to_string(p.FrameNumber);
}

bool MeasureSession::rotationalFrequencyAvailable() const {
  return run_ == Run::Angle2 && points_.size() == 4 &&
         points_[0].FrameNumber != points_[2].FrameNumber && frameRate != 0;
}

void MeasureSession::startRun(Run run) {
  if (run == Run::None || run_ != Run::None || calStep_ != 0) return;
  message_.clear();
  run_ = run;
  follow_ = true;
  points_.clear();
  switch (run) {
    case Run::Length:
      length_ = 0;
      texts_.distance.clear();
      break;
    case Run::Area:
      area_ = 0;  // AreaEdit keeps its last value until a new one is shown
      break;
    case Run::Angle1:
    case Run::Angle2:
      angle_ = 0;
      texts_.angleCCW.clear();
      texts_.angleCW.clear();
      if (angleDisplay == AngleDisplay::RotationalFrequency) angleDisplay = AngleDisplay::Degrees;
      break;
    case Run::Velocity:
      velocity_ = {};
      texts_.velocity.clear();
      texts_.velLength.clear();
      texts_.velPos1 = texts_.velPos2 = kEmptyVelocityPosition;
      // Uncalibrated, velocities are in pixels per second whatever the unit list says.
      if (isPixelUnit(cal_.CalUnits)) {
        savedVelocityUnit_ = {velocityUnitIndex, velocityUnitText};
        velocityUnitText = "pixel/s";
      } else if (velocityUnitIndex < 0) setVelocityUnit(0, "m/s");
      break;
    case Run::None:
      break;
  }
  prompt_ = texts.first;
}

void MeasureSession::writeBlock() {
  switch (run_) {
    case Run::Length: log_.writeLength(points_, length_, cal_); break;
    case Run::Area: log_.writeArea(points_, area_, cal_); break;
    case Run::Angle1: log_.writeAngle1(points_, angle_); break;
    case Run::Angle2: log_.writeAngle2(points_, angle_); break;
    case Run::Velocity:
      log_.writeVelocity(points_, velocity_, cal_, velocityUnitText);
      break;
    case Run::None: break;
  }
}

void MeasureSession::endRun() {
  if (run_ == Run::None) return;
  message_.clear();
  writeBlock();
  points_.clear();
  if (run_ == Run::Velocity && savedVelocityUnit_) {
    velocityUnitIndex = savedVelocityUnit_->first;
    velocityUnitText = savedVelocityUnit_->second;
    savedVelocityUnit_.reset();
  }
  run_ = Run::None;
  follow_ = false;
  prompt_.clear();
}

void MeasureSession::resetRun() {
  if (run_ == Run::None) return;
  writeBlock();
  points_.clear();
  switch (run_) {
    case Run::Length: length_ = 0; texts_.distance.clear(); break;
    case Run::Area: area_ = 0; texts_.area.clear(); break;
    case Run::Angle1:
    case Run::Angle2:
      angle_ = 0;
      texts_.angleCCW.clear();
      texts_.angleCW.clear();
      break;
    case Run::Velocity:
      velocity_ = {};
      texts_.velocity.clear();
      texts_.velLength.clear();
      texts_.velPos1 = texts_.velPos2 = kEmptyVelocityPosition;
      break;
    case Run::None: break;
  }
  prompt_ = texts.first;
}

void MeasureSession::startCalibration() {
  if (run_ != Run::None || calStep_ != 0) return;
  message_.clear();
  calStep_ = 1;
  follow_ = true;
  points_.clear();
  pos1_ = pos2_ = kEmptyPosition;
  prompt_ = texts.first;
}

void MeasureSession::endCalibration() {
  calStep_ = 0;
  points_.clear();
  follow_ = false;
  prompt_.clear();
}

void MeasureSession::cancelCalibration() {
  if (calStep_ != 3) return;
  pos1_ = pos2_ = kEmptyPosition;
  endCalibration();
}

void MeasureSession::confirmCalibration(const CalDialogModel& dialog) {
  if (calStep_ != 3) return;
  log_.writeCalibration(points_, dialog.pixelDistance(), dialog.calibrationDistance(), cal_);
  endCalibration();
}

void MeasureSession::confirmDirectCalibration() {
  log_.writeDirectCalibration(cal_);
  endCalibration();
}

void MeasureSession::showAngles() {
  const float degrees = toDegrees(angle_);
  if (angleDisplay == AngleDisplay::RotationalFrequency && rotationalFrequencyAvailable()) {
    const int apart = points_[0].FrameNumber - points_[2].FrameNumber;
    const auto f = rotationalFrequency(degrees, apart, frameRate);
    texts_.angleCCW = num(f->counterclockwise);
    texts_.angleCW = num(f->clockwise);
    texts_.angleLabel = texts.rps;
    return;
  }
  if (angleDisplay == AngleDisplay::Radians) {
    texts_.angleCCW = num(angle_);
    texts_.angleCW = num(static_cast<float>(2 * kPi - angle_));
    texts_.angleLabel = texts.radians;
    return;
  }
  angleDisplay = AngleDisplay::Degrees;
  texts_.angleCCW = num(degrees);
  texts_.angleCW = num(static_cast<float>(360.0L - degrees));
  texts_.angleLabel = texts.degrees;
}

void MeasureSession::setAngleDisplay(AngleDisplay display) {
  if (display == AngleDisplay::RotationalFrequency && !rotationalFrequencyAvailable()) return;
  angleDisplay = display;
  if ((run_ == Run::Angle1 && points_.size() == 3) || (run_ == Run::Angle2 && points_.size() == 4))
    showAngles();
}

void MeasureSession::computeVelocity(bool) {
  velocity_.distance = totalLength(points_, cal_.CalFactor);
  velocity_.velocity =
      velocityFrom(velocity_.distance, velocity_.deltaTime, cal_.CalUnits, velocityUnitIndex);
  texts_.velocity = num(velocity_.velocity);
  texts_.velLength = num(velocity_.distance);
}

void MeasureSession::setVelocityUnit(int index, const std::string& text) {
  velocityUnitIndex = index;
  velocityUnitText = text;
  if (run_ == Run::Velocity && points_.size() == 2 && velocity_.deltaTime != 0)
    computeVelocity(false);
}

void MeasureSession::clickMain(PixelPos pixel, const ClickContext& ctx) {
  message_.clear();
  SubPixelPos q{static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
  if (ctx.shift && !points_.empty()) {
    const TMeasurePoint& p = points_.back();
    q = shiftConstrained({static_cast<float>(p.X), static_cast<float>(p.Y)}, q);
  }
  const TMeasurePoint pt = mainViewPoint(static_cast<int32_t>(q.x), static_cast<int32_t>(q.y),
                                         ctx.frameNumber, ctx.time);
  const std::string posText = "x: " + std::to_string(pt.X) + " y: " + std::to_string(pt.Y);
  if (calStep_ == 1) {
    // A second pick while the first waits for its refinement replaces it: the calibration
    // has exactly two points.
    if (points_.empty()) points_.push_back(pt);
    else points_.back() = pt;
    pos1_ = posText;
    if (detail) {
      prompt_ = texts.exact;
      follow_ = false;
    } else {
      prompt_ = texts.second;
      calStep_ = 2;
    }
    return;
  }
  if (calStep_ == 2) {
    points_.push_back(pt);
    pos2_ = posText;
    calStep_ = 3;
    if (detail) {
      prompt_ = texts.exact;
      follow_ = false;
    } else {
      prompt_ = texts.workOut;
    }
    return;
  }
  if (calStep_ == 3) return;

  const auto exact = [&] {
    prompt_ = texts.exact;
    follow_ = false;
  };
  switch (run_) {
    case Run::None: return;
    case Run::Length: {
      points_.push_back(pt);
      if (points_.size() >= 2) {
        length_ = totalLength(points_, cal_.CalFactor);
        texts_.distance = num(length_);
      }
      if (detail) exact();
      else prompt_ = points_.size() == 1 ? texts.second : addAnotherPrompt(texts.length);
      return;
    }
    case Run::Velocity: {
      if (points_.size() == 2) resetRun();
      if (points_.empty()) {
        firstTime_ = ctx.time;
        texts_.velPos1 = velocityPosition(pt, false);
        texts_.velPos2.clear();
        points_.push_back(pt);
        if (detail && follow_) exact();
        else prompt_ = texts.forward;
        return;
      }
      const float dt = static_cast<float>(static_cast<long double>(ctx.time) - firstTime_);
      if (dt == 0) {
        message_ = texts.otherFrame;
        return;
      }
      texts_.velPos2 = velocityPosition(pt, false);
      points_.push_back(pt);
      velocity_.deltaTime = dt;
      computeVelocity(false);
      if (detail) exact();
      else prompt_ = depressPromptFor(texts.velocity);
      return;
    }
    case Run::Area: {
      points_.push_back(pt);
      area_ = polygonArea(points_, cal_.CalFactor);
      if (points_.size() > 2) texts_.area = num(area_);
      if (detail) exact();
      else prompt_ = points_.size() > 2 ? addAnotherPrompt(texts.area) : texts.next;
      return;
    }
    case Run::Angle1:
    case Run::Angle2: {
      const size_t complete = run_ == Run::Angle1 ? 3 : 4;
      if (points_.size() >= complete) resetRun();
      points_.push_back(pt);
      if (points_.size() == complete) {
        angle_ = run_ == Run::Angle1 ? angle1(points_[0], points_[1], points_[2])
                                     : angle2(points_[0], points_[1], points_[2], points_[3]);
        showAngles();
      }
      if (detail) exact();
      else prompt_ = points_.size() == complete ? depressPromptFor(texts.angle) : texts.next;
      return;
    }
  }
}

void MeasureSession::clickZoom(SubPixelPos sub, const ClickContext& ctx) {
  message_.clear();
  if (points_.empty()) return;
  SubPixelPos q = sub;
  if (ctx.shift && points_.size() >= 2) {
    const TMeasurePoint& p = points_[points_.size() - 2];
    q = shiftConstrained({p.SubX, p.SubY}, q);
  }
  const TMeasurePoint pt = zoomViewPoint(q.x, q.y, ctx.frameNumber, ctx.time);
  const std::string posText = "x: " + num(pt.SubX) + "  y: " + num(pt.SubY);
  if (calStep_ != 0) {
    points_.back() = pt;
    follow_ = true;
    if (points_.size() == 1) {
      pos1_ = posText;
      prompt_ = texts.second;
      calStep_ = 2;
    } else {
      pos2_ = posText;
      prompt_ = texts.workOut;
      calStep_ = 3;
    }
    return;
  }
  if (run_ == Run::None) return;
  points_.back() = pt;
  follow_ = true;
  const size_t n = points_.size();
  switch (run_) {
    case Run::None: return;
    case Run::Length:
      if (n >= 2) {
        length_ = totalLength(points_, cal_.CalFactor);
        texts_.distance = num(length_);
      }
      prompt_ = n == 1 ? texts.second : addAnotherPrompt(texts.length);
      return;
    case Run::Area:
      area_ = polygonArea(points_, cal_.CalFactor);
      if (n > 2) texts_.area = num(area_);
      prompt_ = n > 2 ? addAnotherPrompt(texts.area) : texts.next;
      return;
    case Run::Angle1:
    case Run::Angle2: {
      const size_t complete = run_ == Run::Angle1 ? 3 : 4;
      if (n == complete) {
        angle_ = run_ == Run::Angle1 ? angle1(points_[0], points_[1], points_[2])
                                     : angle2(points_[0], points_[1], points_[2], points_[3]);
        showAngles();
      }
      prompt_ = n == complete ? depressPromptFor(texts.angle) : texts.next;
      return;
    }
    case Run::Velocity: {
      if (n == 1) {
        texts_.velPos1 = velocityPosition(pt, true);
        firstTime_ = ctx.time;
        prompt_ = texts.forward;
        return;
      }
      texts_.velPos2 = velocityPosition(pt, true);
      const float dt =
          static_cast<float>(std::fabs(static_cast<long double>(ctx.time) - firstTime_));
      if (dt == 0) {
        message_ = texts.otherFrame;
        return;
      }
      velocity_.deltaTime = dt;
      computeVelocity(true);
      prompt_ = depressPromptFor(texts.velocity);
      return;
    }
  }
}

}  // namespace lkb
