#pragma once

// The little JSON the driver writes: strings escaped, numbers without a locale.

#include <string>
#include <string_view>

namespace host {

/// `text` as a quoted JSON string; UTF-8 passes through, control characters are escaped.
std::string jsonString(std::string_view text);

/// A number as JSON writes it: integers without a fraction, others with up to three decimals.
std::string jsonNumber(double value);

}  // namespace host
