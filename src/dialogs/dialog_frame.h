#pragma once
// The frame of the configuration dialogs: a dialog border with a caption and
// no system buttons, so a dialog ends only through its own buttons.

#include <Qt>

namespace harlix {

inline constexpr Qt::WindowFlags BorderWithoutSystemButtons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace harlix
