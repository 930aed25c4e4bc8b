// Item HTML with its relative addresses made absolute, so that it reads the same wherever
// it is shown: the href and src attributes of every element, resolved against the item's
// base. Everything else is kept as written, and so is a reference to a place in the
// text itself ("#notes") or one that resolves to no web address. HTML longer than an
// item's content may be is kept as written: the service leaves such content out.
#pragma once

#include <string>
#include <string_view>

namespace orvane::service {

std::string withAbsoluteAddresses(std::string_view html, const std::string& base);

}  // namespace orvane::service
