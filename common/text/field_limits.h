// The limits of the fields that both the program's forms and the service check, so that
// a text the form accepts is never refused by the service. Lengths count UTF-16 code
// units (utf16Length).
#pragma once

#include <cstddef>

namespace orvane {

inline constexpr std::size_t kMaxTagLength = 40;
inline constexpr std::size_t kMaxTags = 20;  // per source
inline constexpr std::size_t kMaxSourceTitleLength = 255;
inline constexpr std::size_t kMaxDisplayNameLength = 60;
inline constexpr std::size_t kMinNewPasswordLength = 10;

}  // namespace orvane
