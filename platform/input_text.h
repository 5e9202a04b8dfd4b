// Input events as short readable text ("Alt-X", "Ctrl-F1", "Mouse Down 4,7
// left double"), for test messages, logs and the terminal demo.
#pragma once

#include <string>

#include "platform/input.h"

namespace kelvo {

std::string DescribeKey(const KeyInput& key);
std::string DescribeInput(const InputEvent& event);

}  // namespace kelvo
