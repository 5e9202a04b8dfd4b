// The program's menu bar tree and status line definitions.
#pragma once

#include <vector>

#include "tui/menu_item.h"
#include "tui/status_line.h"

namespace kelvo {

std::vector<tui::MenuItem> KelvoMenuTree();
std::vector<tui::StatusDef> KelvoStatusDefs();

}  // namespace kelvo
