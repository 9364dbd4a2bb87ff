#pragma once
// Ends the event loop on SIGTERM, SIGINT and SIGHUP (a session that logs out, a Ctrl+C), so
// that the program shuts down through its normal exit and writes its options.

class QCoreApplication;

namespace pelmora::detail {

// Catches the signals from now on (call before start-up, so that none arriving during it ends
// the program unsaved); false when the handlers could not be installed.
bool CatchTerminationSignals();
// Acts on caught signals, those that arrived earlier included, once the event loop runs.
void QuitOnTerminationSignals(QCoreApplication& app);

}  // namespace pelmora::detail
