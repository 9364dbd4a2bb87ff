#pragma once
// The commands the editor offers with their default arguments, and the ids of each command's
// description and help texts.

#include <map>
#include <string>
#include <vector>

namespace qvapcmd {

// The built-in command templates in list order ("NAME default arguments...").
const std::vector<std::string>& CommandTemplates();

// The six commands whose texts name the command (STOP, VIEW, ARM, REC, PLAY and LOOP).
bool IsModeCommand(const std::string& name);

// Command name to string id: the one-line descriptions and the help texts.
const std::map<std::string, int>& DescriptionIds();
const std::map<std::string, int>& HelpIds();

}  // namespace qvapcmd
