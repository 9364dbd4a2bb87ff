#pragma once
// Controls carry their command or control id in their object name ("id<number>"), which is how
// the command update rules and the tests find them.
#include <QString>

namespace pelmora {

inline QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace pelmora
