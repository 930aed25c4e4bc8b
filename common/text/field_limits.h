// The limits of the fields that both the program and the service check: a text a form
// accepts is never refused by the service, and a text the service stores is shown whole.
// Lengths count UTF-16 code units (utf16Length).
#pragma once

#include <cstddef>

namespace orvane {

inline constexpr std::size_t kMaxTagLength = 40;
inline constexpr std::size_t kMaxTags = 20;  // per source
inline constexpr std::size_t kMaxSourceTitleLength = 255;
inline constexpr std::size_t kMaxDisplayNameLength = 60;
inline constexpr std::size_t kMinNewPasswordLength = 10;
inline constexpr std::size_t kMaxItemTitleLength = 300;
inline constexpr std::size_t kMaxItemAuthorLength = 200;
inline constexpr std::size_t kMaxExcerptLength = 300;

}  // namespace orvane
