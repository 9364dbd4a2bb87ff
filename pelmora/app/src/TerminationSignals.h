#pragma once
// Ends the program on SIGTERM, SIGINT and SIGHUP (a session that logs out, a Ctrl+C) through its
// normal exit, so that it writes its options, also when the signal arrives during start-up or
// while a modal box waits for an answer.

class QCoreApplication;

namespace pelmora::detail {

// Catches the signals from now on (call before start-up, so that none arriving during it ends
// the program unsaved); false when the handlers could not be installed.
bool CatchTerminationSignals();
// Acts on caught signals, those that arrived earlier included, whenever events are processed:
// modal boxes open now or later are dismissed and the event loop is ended. Call before
// start-up, which may show boxes.
void QuitOnTerminationSignals(QCoreApplication& app);
// True once a termination signal has been acted on: start-up that returns afterwards goes
// straight to the normal exit instead of entering the event loop.
bool TerminationRequested();

}  // namespace pelmora::detail
