// Numbers typed as decimal text ("1.5", "-33.9"), as label heights and
// coordinates are entered.
#pragma once

#include <string_view>

namespace kelvo {

// Optional blanks, an optional sign, digits with an optional "." and more
// digits (at least one digit in all), optional trailing blanks. Anything
// else, and the empty text, gives 0.
double DecimalValue(std::string_view text);

}  // namespace kelvo
