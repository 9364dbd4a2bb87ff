#pragma once
// Ends the event loop on SIGTERM, SIGINT and SIGHUP (a session that logs out, a Ctrl+C), so
// that the program shuts down through its normal exit and writes its options.

class QCoreApplication;

namespace pelmora::detail {

// Installs the handlers; false when they could not be installed.
bool QuitOnTerminationSignals(QCoreApplication& app);

}  // namespace pelmora::detail
