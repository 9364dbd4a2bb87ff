#pragma once
// The QV camera classes' option hooks over the program's options (AppOptions): what the live
// composition, the camera view and the document read. Each hook reads the options afresh at
// every call, so a changed option takes effect at the next frame or redraw; without the
// program's options the hooks answer their own defaults.

namespace pelmora {

// Installs LiveComposeOptionsHook, CZeloV5View::OptionsHook, the document's options and the
// time-stamp warning option of the document's setting hosts. RegisterZeloV5Documents calls it.
void InstallZeloV5OptionHooks();

}  // namespace pelmora
