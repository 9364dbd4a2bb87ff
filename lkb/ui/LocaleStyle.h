#pragma once
// Number, date and time separators of the user's locale, for the texts the video window
// shows and logs.

#include <QChar>
#include <QLocale>
#include <QString>

#include "lkb/core/MeasurementLog.h"
#include "lkb/core/NumberText.h"

namespace lkb {

inline NumberStyle localeNumberStyle(const QLocale& locale = QLocale()) {
  const QString point = locale.decimalPoint();
  NumberStyle style;
  if (point.size() == 1 && point[0].unicode() < 0x80) style.decimalSeparator = point[0].toLatin1();
  return style;
}

namespace detail {
// The first character of a date or time format that is neither a field letter nor a blank.
inline char formatSeparator(const QString& format, char fallback) {
  for (const QChar c : format) {
    if (c.isLetter() || c.isSpace() || c == u'\'') continue;
    return c.unicode() < 0x80 ? c.toLatin1() : fallback;
  }
  return fallback;
}
}  // namespace detail

inline LogStyle localeLogStyle(const QLocale& locale = QLocale()) {
  LogStyle style;
  style.number = localeNumberStyle(locale);
  style.dateSeparator = detail::formatSeparator(locale.dateFormat(QLocale::ShortFormat), '/');
  style.timeSeparator = detail::formatSeparator(locale.timeFormat(QLocale::LongFormat), ':');
  return style;
}

}  // namespace lkb
