// Readers of JSON object members with the records' shared rules: a missing key or null
// gives the default, a value of the wrong kind fails the whole read with FormatError.
// The lenient readers (textOr, flagOr, lenient…, readTextList) never fail: any value they
// cannot use gives the default.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/iso_time.h"

namespace orvane {

// A JSON value of the wrong kind (never an ApiException).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member `key`, or null when `object` lacks it.
const nlohmann::json& member(const nlohmann::json& object, const char* key);

// An integer from any JSON number; a non-integral number is truncated toward zero. A number
// beyond the 64-bit range fails like a value of the wrong kind.
std::int64_t readInteger(const nlohmann::json& object, const char* key, std::int64_t fallback);

// Like readInteger, but the member must be there.
std::int64_t requireInteger(const nlohmann::json& object, const char* key);

std::string readString(const nlohmann::json& object, const char* key,
                       const std::string& fallback = "");

// Optional text: a string, where null, a missing key and the empty string all give none.
std::optional<std::string> readOptionalString(const nlohmann::json& object, const char* key);

// Texts a screen shows, read as readString, readOptionalString and readTextList read
// them and made safe to lay out with shownText, cut past `maxLength`; the list keeps at
// most `maxCount` texts. Never for addresses, ids, slugs, cursors or tokens.
std::string readShownText(const nlohmann::json& object, const char* key, std::size_t maxLength,
                          const std::string& fallback = "");
std::optional<std::string> readOptionalShownText(const nlohmann::json& object, const char* key,
                                                 std::size_t maxLength);
std::vector<std::string> readShownTextList(const nlohmann::json& object, const char* key,
                                           std::size_t maxLength, std::size_t maxCount);

// An address that a screen may show, never cut: none when it is longer than
// kMaxShownAddressLength bytes.
std::optional<std::string> shownAddress(std::optional<std::string> address);

// A flag: true only for the JSON literal true; any other value gives false, never a failure.
bool readFlag(const nlohmann::json& object, const char* key);

// The member when it is a string; `fallback` for anything else.
std::string textOr(const nlohmann::json& object, const char* key, std::string_view fallback = "");

// The member when it is true or false; `fallback` for anything else.
bool flagOr(const nlohmann::json& object, const char* key, bool fallback);

// The member when it is of the kind asked for, else none, never a failure: a string (the
// empty one too), an integral number (an unsigned one beyond the 64-bit range is held at
// the maximum), any number, true or false.
std::optional<std::string> lenientText(const nlohmann::json& object, const char* key);
std::optional<std::int64_t> lenientInteger(const nlohmann::json& object, const char* key);
std::optional<double> lenientNumber(const nlohmann::json& object, const char* key);
std::optional<bool> lenientFlag(const nlohmann::json& object, const char* key);

// The strings of the member when it is an array, in order, other elements skipped; an
// empty list for anything else.
std::vector<std::string> readTextList(const nlohmann::json& object, const char* key);

// A date-time: a string parsed by parseIsoDateTime; any other value, an empty or unparsable
// string gives none, never a failure.
std::optional<DateTime> readDate(const nlohmann::json& object, const char* key);

// The member, which must be a JSON object.
const nlohmann::json& requireObject(const nlohmann::json& object, const char* key);

// A nested record, read with T::fromJson only when the member is a JSON object.
template <typename T>
std::optional<T> readNested(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_object()) return std::nullopt;
  return T::fromJson(value);
}

// The component named in the lines of items that readItemList skips.
inline constexpr std::string_view kJsonReadComponent = "JsonRead";

// Calls `read` on each element of the list `key` in order. A missing or null member has no
// elements; any other value that is not an array fails with FormatError. An element that is
// not an object, or that `read` fails on, is skipped with one diagnostic line giving its
// position and the reason, so one bad item never costs the whole list.
void forEachListItem(const nlohmann::json& object, const char* key,
                     const std::function<void(const nlohmann::json&)>& read);

// The items of a page the service lists, each read with T::fromJson as forEachListItem
// walks them.
template <typename T>
std::vector<T> readItemList(const nlohmann::json& object, const char* key) {
  std::vector<T> list;
  forEachListItem(object, key,
                  [&list](const nlohmann::json& item) { list.push_back(T::fromJson(item)); });
  return list;
}

// A list of records: when the member is an array, each element that is an object is read
// with T::fromJson in order and the others are skipped; any other value gives an empty list.
template <typename T>
std::vector<T> readObjectList(const nlohmann::json& object, const char* key) {
  std::vector<T> list;
  const auto& value = member(object, key);
  if (!value.is_array()) return list;
  list.reserve(value.size());
  for (const auto& element : value) {
    if (element.is_object()) list.push_back(T::fromJson(element));
  }
  return list;
}

}  // namespace orvane
