// UTF-8 that comes from outside the program (file names, imported files),
// which need not be valid.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The code point of the valid UTF-8 sequence that starts at s[i], with its
// length in bytes; nullopt when s[i] starts none (a stray or cut-short
// sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<char32_t> DecodeUtf8At(std::string_view s, std::size_t i, std::size_t& length);

// The text with every byte that starts no valid sequence replaced by
// U+FFFD, so that it is valid UTF-8 whatever it held.
std::string ValidUtf8(std::string_view bytes);

}  // namespace kelvo
