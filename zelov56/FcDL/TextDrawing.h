#pragma once
// The superimposed items are drawn with the application's fonts, which need the GUI application
// object. A client program that has no application object at all (a plain program driving the
// server by its ProgID) gets one for the process, made once on the offscreen platform and kept
// until the process ends; a client whose application object draws nothing (a core application)
// cannot superimpose.

namespace zelov56 {

// True when texts can be drawn (the GUI application object exists, or was made now).
bool EnsureTextDrawing();

}  // namespace zelov56
