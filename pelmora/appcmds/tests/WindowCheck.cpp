#include "pelmora/appcmds/tests/WindowCheck.h"

#include <QProcess>

#include <gtest/gtest.h>

#include "pelmora/appcmds/tests/ProgramWorld.h"

namespace pelmora::road {

uitest::TextLanguage RoadTextLanguage() {
  return RoadLanguage() == kLangJapanese ? uitest::TextLanguage::kJapanese : uitest::TextLanguage::kEnglish;
}

void ExpectWhole(QWidget& window, const std::string& name, const WindowCheckOptions& options) {
  uitest::ExpectWindowWhole(window, RoadTextLanguage(), name, options);
}

void ExpectWalkInJapanese(const std::string& filter, int limitMs) {
  QProcess walk;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TORMAVEX_ROAD_LANGUAGE"), QStringLiteral("1041"));
  walk.setProcessEnvironment(env);
  walk.setProcessChannelMode(QProcess::MergedChannels);
  walk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromStdString(filter)});
  ASSERT_TRUE(walk.waitForStarted());
  const bool finished = walk.waitForFinished(limitMs);
  if (!finished) walk.kill(), walk.waitForFinished();
  const std::string output = walk.readAll().toStdString();
  ASSERT_TRUE(finished) << "the Japanese walk took over " << limitMs << " ms:\n" << output;
  EXPECT_EQ(walk.exitCode(), 0) << output;
}

}  // namespace pelmora::road
