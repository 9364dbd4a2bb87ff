#include "pelmora/wave/GraphDialogTexts.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

const std::map<int, const char*>& GraphDlgEnglish() {
  static const std::map<int, const char*> texts = {
      {531, "Warning"},
      {595, "Characters other than a numerical value were inputted.\nPlease input a numerical value."},
      {596, "The position of inputted \"+\" is inaccurate. \nPlease input the right numerical value."},
      {597, "The position of inputted \"-\" is inaccurate. \nPlease input the right numerical value."},
      {598, "Two or more \".\"(dot) were inputted.\nPlease input the right numerical value."},
      {854, "[sec]"},
      {855, "[F]"},
      {932, "Voltage[V]"},
      {936, "Input Device"},
      {937, "Channel No"},
      {938, "Channel Name"},
      {939, "Line Color"},
      {940, "Line Style"},
      {941, "[%d] %s"},
      {942, "The blank cannot be used for Y Axis name."},
      {943, "The Y Axis name must be %d characters or less."},
      {947, "There is Y axis which has no channel.\nDelete Y axis or add the channel to Y axis."},
      {948, "There is no channel displayed in the graph.\nAdd Y axis and the channel to the graph."},
      {949, "OFF,ON"},
      {950, "Apply Linear Equation"},
      {951, "The maximum and minimum of Wave data."},
      {952, "Input Range"},
      {953, "Minimum : %f, Maximum : %f"},
      {954, "The title must be %d characters or less."},
      {955, "The sub title must be %d characters or less."},
      {956, "The specification of the maximum value and minimum value is not correct."},
      {983, "The maximum number of y axis is %d.\nY axis cannot be added."},
      {984, "The maximum number of y axis is %d.\nAll channels cannot be separated on each Y axis."},
  };
  return texts;
}

}  // namespace

std::string GraphDlgText(int id) {
  std::string text = UiText(id);
  if (!text.empty()) return text;
  const auto it = GraphDlgEnglish().find(id);
  return it == GraphDlgEnglish().end() ? std::string() : std::string(it->second);
}

std::string GraphDlgFormat(int id, double value) {
  char text[512];
  std::snprintf(text, sizeof text, GraphDlgText(id).c_str(), value);
  return text;
}

std::string GraphDlgFormat(int id, int value) {
  char text[512];
  std::snprintf(text, sizeof text, GraphDlgText(id).c_str(), value);
  return text;
}

int CheckNumberText(const std::string& text) {
  if (text.empty() || text == "---") return 0;
  if (text.find_first_not_of("+-.0123456789") != std::string::npos) return 595;
  if (text.find('+', 1) != std::string::npos) return 596;
  if (text.find('-', 1) != std::string::npos) return 597;
  if (std::count(text.begin(), text.end(), '.') >= 2) return 598;
  return 0;
}

void ShowGraphDlgWarning(const std::string& text, void* owner) {
  namespace w = platform::window;
  w::messageBox(text, GraphDlgText(531), w::MB_OK | w::MB_ICONERROR, owner);
}

}  // namespace pelmora
