// Turns a series of the data set into article objects of the same form as the
// hand-written ones. A series names its source, how many items it has and how far
// apart they are, the slots that vary between items and one or more template
// variants; item i uses variant i modulo their number. In the templates "{name}"
// stands for a slot value and "{name.member}" for a member of an object value.
//   {"cycle": [...]}   value i modulo the list's length
//   {"pick": [...]}    a value chosen by a hash of the series, the item and the slot
//   {"range": [low, high], "decimals": 1, "signed": true}
//                      a number in the range, written as the language writes it
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orvane::service {

// The items of the series, in the language given (the source's). Throws
// std::runtime_error when the series is malformed.
std::vector<nlohmann::json> expandSeries(const nlohmann::json& series, const std::string& lang);

}  // namespace orvane::service
