#pragma once
// Puts an unsigned decimal edit in place of a dialog's edit control: the new edit takes the
// control's id, place (in its layout, or its geometry), text, tip, enabled and shown state and
// tab position; the old control goes. The dialog owns the new edit.

class QWidget;

namespace pelmora {

class CUnsignedDecimalEdit;

// An edit for unsigned numbers from `minimum` to `maximum` with one digit after the point,
// limited to `textLimit` characters (no limit for 0 or less). Null, dialog unchanged, when the
// dialog has no control of that id.
CUnsignedDecimalEdit* CreateUnsignedDecimalEdit(QWidget* dialog, int controlId, double minimum, double maximum,
                                                int textLimit);

}  // namespace pelmora
