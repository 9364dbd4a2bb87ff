#pragma once
// The icons of the camera lists by icon resource number: the program's icon file when one is
// installed ("icons/<number>.png" beside the program), else a plain generated icon whose colour
// tells the camera kind and whose shading tells found from not found.

#include <QIcon>

#include <string>

namespace pelmora {

// The 19 icons of the camera selection, by icon-table index.
int CamSelIconResource(int iconIndex);
QIcon CamSelIcon(int resourceNumber, const std::string& programFolder);

}  // namespace pelmora
