// v3cam-iscsiadm: a stand-in of the iSCSI initiator tool for the V3 camera stand-in's portals.
// It answers the argument lists the control runs (sendtargets discovery, the node list, log-in,
// the session list, log-out, deletion of a discovery record) from a state file that the
// environment variable V3CAM_ISCSI_STATE names, and appends each call's arguments, one line per
// call separated by blanks, to that file's name with ".calls".
//
// State file lines:  portal <address> <target>   a portal the "network" has
//                    discovered <address>        a discovery record
//                    session <id> <address> <target>
//                    fail <mode>                 this mode (discovery, node, login, session,
//                                                logout, delete) ends with status 15
//                    hang <mode>                 this mode never ends

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct State {
  std::vector<std::pair<std::string, std::string>> portals;
  std::vector<std::string> discovered;
  struct Session {
    int id;
    std::string address, target;
  };
  std::vector<Session> sessions;
  std::vector<std::string> fail, hang;
};

State Load(const std::string& path) {
  State s;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, a, b, c;
    words >> kind >> a >> b >> c;
    if (kind == "portal") s.portals.emplace_back(a, b);
    if (kind == "discovered") s.discovered.push_back(a);
    if (kind == "session") s.sessions.push_back({std::atoi(a.c_str()), b, c});
    if (kind == "fail") s.fail.push_back(a);
    if (kind == "hang") s.hang.push_back(a);
  }
  return s;
}

void Save(const std::string& path, const State& s) {
  std::ofstream out(path, std::ios::trunc);
  for (const auto& [address, target] : s.portals) out << "portal " << address << ' ' << target << '\n';
  for (const auto& address : s.discovered) out << "discovered " << address << '\n';
  for (const auto& session : s.sessions)
    out << "session " << session.id << ' ' << session.address << ' ' << session.target << '\n';
  for (const auto& mode : s.fail) out << "fail " << mode << '\n';
  for (const auto& mode : s.hang) out << "hang " << mode << '\n';
}

bool Has(const std::vector<std::string>& list, const std::string& word) {
  for (const auto& w : list)
    if (w == word) return true;
  return false;
}

std::string Option(const std::vector<std::string>& args, const std::string& name) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return {};
}

// "127.0.0.1:3260" -> the address; empty unless the port is 3260.
std::string PortalAddress(const std::string& portal) {
  const std::size_t colon = portal.find(':');
  if (colon == std::string::npos || portal.substr(colon + 1) != "3260") return {};
  return portal.substr(0, colon);
}

}  // namespace

int main(int argc, char** argv) {
  const char* statePath = std::getenv("V3CAM_ISCSI_STATE");
  if (statePath == nullptr || *statePath == '\0') {
    std::fprintf(stderr, "v3cam-iscsiadm: V3CAM_ISCSI_STATE is not set\n");
    return 7;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  {
    std::ofstream calls(std::string(statePath) + ".calls", std::ios::app);
    for (std::size_t i = 0; i < args.size(); ++i) calls << (i ? " " : "") << args[i];
    calls << '\n';
  }
  State s = Load(statePath);
  const std::string mode = Option(args, "-m");
  std::string what = mode;
  if (mode == "node" && Has(args, "--login")) what = "login";
  if (mode == "session" && Has(args, "-u")) what = "logout";
  if (mode == "discoverydb") what = "delete";
  if (Has(s.hang, what)) {
    for (;;) ::pause();
  }
  if (Has(s.fail, what)) {
    std::fprintf(stderr, "iscsiadm: %s failed\n", what.c_str());
    return 15;
  }
  if (what == "discovery") {
    const std::string address = PortalAddress(Option(args, "-p"));
    bool any = false;
    for (const auto& [portal, target] : s.portals)
      if (portal == address) {
        std::printf("%s:3260,1 %s\n", portal.c_str(), target.c_str());
        any = true;
      }
    if (!any) {
      std::fprintf(stderr, "iscsiadm: cannot make connection to %s\n", address.c_str());
      return 4;
    }
    if (!Has(s.discovered, address)) s.discovered.push_back(address);
    Save(statePath, s);
    return 0;
  }
  if (what == "node") {
    bool any = false;
    for (const auto& address : s.discovered)
      for (const auto& [portal, target] : s.portals)
        if (portal == address) {
          std::printf("%s:3260,1 %s\n", portal.c_str(), target.c_str());
          any = true;
        }
    return any ? 0 : 21;
  }
  if (what == "login") {
    const std::string address = PortalAddress(Option(args, "-p"));
    const std::string target = Option(args, "-T");
    bool known = Has(s.discovered, address);
    bool match = false;
    for (const auto& [portal, name] : s.portals) match = match || (portal == address && name == target);
    if (!known || !match) return 21;
    int id = 1;
    for (const auto& session : s.sessions) id = std::max(id, session.id + 1);
    s.sessions.push_back({id, address, target});
    Save(statePath, s);
    std::printf("Login to [iface: default, target: %s, portal: %s,3260] successful.\n", target.c_str(),
                address.c_str());
    return 0;
  }
  if (what == "session") {
    for (const auto& session : s.sessions)
      std::printf("tcp: [%d] %s:3260,1 %s (non-flash)\n", session.id, session.address.c_str(),
                  session.target.c_str());
    return s.sessions.empty() ? 21 : 0;
  }
  if (what == "logout") {
    const int id = std::atoi(Option(args, "-r").c_str());
    for (std::size_t i = 0; i < s.sessions.size(); ++i)
      if (s.sessions[i].id == id) {
        s.sessions.erase(s.sessions.begin() + static_cast<long>(i));
        Save(statePath, s);
        return 0;
      }
    return 21;
  }
  if (what == "delete") {
    const std::string address = PortalAddress(Option(args, "-p"));
    for (std::size_t i = 0; i < s.discovered.size(); ++i)
      if (s.discovered[i] == address) {
        s.discovered.erase(s.discovered.begin() + static_cast<long>(i));
        Save(statePath, s);
        return 0;
      }
    return 21;
  }
  std::fprintf(stderr, "iscsiadm: unsupported arguments\n");
  return 7;
}
