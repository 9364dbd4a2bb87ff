#include "v3link/SystemServices.h"

#include "platform/services/RunTool.h"

namespace v3link {

bool IsNt6OrLater() { return true; }

int run_hidden_process(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output, std::chrono::milliseconds timeout) {
  output.clear();
  const platform::services::ToolResult result = platform::services::RunTool(program, arguments, timeout);
  output = result.output;
  if (!result.started || result.timedOut) return -1;
  return result.exitStatus;
}

bool RunHiddenProcess(const std::string& program, const std::vector<std::string>& arguments) {
  std::string output;
  return run_hidden_process(program, arguments, output) >= 0;
}

}  // namespace v3link
