#pragma once

// The little JSON the driver writes: strings escaped, numbers without a locale.

#include <string>
#include <string_view>

namespace host {

/// `text` as a quoted JSON string; UTF-8 passes through, control characters are escaped, and a byte that starts no
/// valid character becomes U+FFFD, so that the answer is always valid UTF-8.
std::string jsonString(std::string_view text);

/// A number as JSON writes it: integers without a fraction, others with up to three decimals.
std::string jsonNumber(double value);

}  // namespace host
