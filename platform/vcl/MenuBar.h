// Shows a main menu's items in a form's menu bar.
#pragma once

#include "Menus.h"

namespace vcl::detail {
// The root item's children become the bar's menus; later changes follow.
void AttachMenuBar(TMenuItem& root, QMenuBar* bar);
}  // namespace vcl::detail
