/*
 * Looks up members of JSON objects and turns them into C++ values. The lookups go through member,
 * which answers with one shared null for an absent key, so the readers built on it have just the
 * value's kind to judge. On a wrong kind the strict readers throw FormatError and the lenient ones
 * return none, while the readers of shown text pass their result through shownText.
 * forEachListItem is where a failure stops: it catches what the record reader throws, logs it and
 * goes on with the next element.
 */
#include "core/models/json_read.h"

#include <cmath>
#include <limits>

#include "core/models/shown_lengths.h"
#include "core/utils/diagnostics.h"
#include "text/shown_text.h"

namespace orvane {

namespace {

// Being noreturn, it lets readInteger end on this call without a return value.
[[noreturn]] void wrongKind(const char* key, const char* expected) {
  throw FormatError(std::string("valore non valido per \"") + key + "\": atteso " + expected);
}

}  // namespace

// The reference points into `object` or at the static null, so `object` must outlive it: do not
// pass a temporary and keep the result. An `object` that is itself an array, a text or null also
// gives the null, which lets lookups be chained.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  static const nlohmann::json null;
  if (!object.is_object()) return null;
  auto found = object.find(key);
  return found == object.end() ? null : *found;
}

std::int64_t readInteger(const nlohmann::json& object, const char* key, std::int64_t fallback) {
  const auto& value = member(object, key);
  if (value.is_null()) return fallback;
  // Must come before the next test, because is_number_integer is true for unsigned values too.
  // Without it 9223372036854775808 (2^63) would be converted to a negative number.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
    wrongKind(key, "un intero a 64 bit");
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    double number = std::trunc(value.get<double>());
    // Converting a double outside the range of int64 is undefined, so infinities, NaN and large
    // values stop here. The bound lies just under 2^63, about 9.223e18.
    if (!std::isfinite(number) || std::fabs(number) > 9.2e18) wrongKind(key, "un intero");
    return static_cast<std::int64_t>(number);
  }
  // Texts, booleans, arrays and objects end here; a number in quotes such as "42" is refused, not
  // parsed.
  wrongKind(key, "un numero");
}

std::int64_t requireInteger(const nlohmann::json& object, const char* key) {
  // An explicit null counts as missing. Since it is ruled out here, the fallback 0 passed below is
  // not used.
  if (member(object, key).is_null()) {
    throw FormatError(std::string("manca \"") + key + "\"");
  }
  return readInteger(object, key, 0);
}

std::string readString(const nlohmann::json& object, const char* key, const std::string& fallback) {
  const auto& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_string()) wrongKind(key, "un testo");
  return value.get<std::string>();
}

std::optional<std::string> readOptionalString(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) wrongKind(key, "un testo");
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  return text;
}

std::string readShownText(const nlohmann::json& object, const char* key, std::size_t maxLength,
                          const std::string& fallback) {
  return shownText(readString(object, key, fallback), maxLength);
}

std::optional<std::string> readOptionalShownText(const nlohmann::json& object, const char* key,
                                                 std::size_t maxLength) {
  std::optional<std::string> text = readOptionalString(object, key);
  if (text) text = shownText(*text, maxLength);
  return text;
}

std::vector<std::string> readShownTextList(const nlohmann::json& object, const char* key,
                                           std::size_t maxLength, std::size_t maxCount) {
  std::vector<std::string> list;
  const auto& value = member(object, key);
  if (!value.is_array()) return list;
  for (const auto& element : value) {
    // Counts the texts kept, not the elements seen: with maxCount 2, [1, "a", "b", "c"] gives "a"
    // and "b".
    if (list.size() == maxCount) break;
    if (element.is_string())
      list.push_back(shownText(element.get_ref<const std::string&>(), maxLength));
  }
  return list;
}

// The size is in bytes: 2048 are kept, 2049 give none. Cutting would leave an address that leads
// elsewhere.
std::optional<std::string> shownAddress(std::optional<std::string> address) {
  if (address && address->size() > kMaxShownAddressLength) address.reset();
  return address;
}

bool readFlag(const nlohmann::json& object, const char* key) {
  return flagOr(object, key, false);
}

std::string textOr(const nlohmann::json& object, const char* key, std::string_view fallback) {
  return lenientText(object, key).value_or(std::string(fallback));
}

bool flagOr(const nlohmann::json& object, const char* key, bool fallback) {
  return lenientFlag(object, key).value_or(fallback);
}

std::optional<std::string> lenientText(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Judged by how the number is stored, so 3.0, a float, gives none where readInteger gives 3.
std::optional<std::int64_t> lenientInteger(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
    // Held at the maximum where readInteger would throw, since a lenient reader must not fail.
    return std::numeric_limits<std::int64_t>::max();
  }
  return value.get<std::int64_t>();
}

std::optional<double> lenientNumber(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

std::optional<bool> lenientFlag(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::vector<std::string> readTextList(const nlohmann::json& object, const char* key) {
  std::vector<std::string> list;
  const auto& value = member(object, key);
  if (!value.is_array()) return list;
  list.reserve(value.size());
  for (const auto& element : value) {
    if (element.is_string()) list.push_back(element.get<std::string>());
  }
  return list;
}

std::optional<DateTime> readDate(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_string()) return std::nullopt;
  return parseIsoDateTime(value.get_ref<const std::string&>());
}

// FormatError and the JSON library's own exceptions cost one element; other exceptions leave the
// loop. What `read` did before throwing stays done, so it should store its result last, as
// readItemList does by appending once fromJson has returned.
void forEachListItem(const nlohmann::json& object, const char* key,
                     const std::function<void(const nlohmann::json&)>& read) {
  const auto& value = member(object, key);
  if (value.is_null()) return;
  if (!value.is_array()) throw FormatError(std::string("\"") + key + "\" non è una lista");
  std::size_t position = 0;
  for (const auto& element : value) {
    // Counted from 1 and before the checks, so skipped elements keep their place in the numbering.
    ++position;
    std::string reason;
    if (!element.is_object()) {
      reason = "non è un oggetto";
    } else {
      try {
        read(element);
        continue;
      } catch (const FormatError& error) {
        // Two handlers are needed, as the library's exceptions do not derive from FormatError.
        reason = error.what();
      } catch (const nlohmann::json::exception& error) {
        reason = error.what();
      }
    }
    debugPrint(kJsonReadComponent,
               "elemento " + std::to_string(position) + " di \"" + key + "\" scartato: " + reason);
  }
}

const nlohmann::json& requireObject(const nlohmann::json& object, const char* key) {
  const auto& value = member(object, key);
  if (!value.is_object()) throw FormatError(std::string("\"") + key + "\" non è un oggetto");
  return value;
}

}  // namespace orvane
