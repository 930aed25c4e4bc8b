/*
 * Turns members of a parsed JSON body into optional C++ values through two shared helpers: one
 * folds absent and null together, the other adds the check of the JSON kind. Problems collect in
 * the caller's FieldErrors instead of stopping the read, so one pass over a body can report
 * several fields. As none can mean absent or refused, a caller must consult the errors to tell
 * which.
 */
#include "http/json_fields.h"

#include <cstdint>

#include "text/unicode_text.h"

namespace orvane::service {

namespace {

// The member when present and not null.
const nlohmann::json* presentMember(const nlohmann::json& body, const std::string& key) {
  // On a value that is not an object, find gives end(), so it reads as missing. The pointer
  // returned leads into the body and lasts only as long as the body stays alive and unchanged.
  auto found = body.find(key);
  return found == body.end() || found->is_null() ? nullptr : &*found;
}

// The member when present and of the kind `is` checks; one of another kind is recorded.
const nlohmann::json* memberOfKind(const nlohmann::json& body, const std::string& key,
                                   bool (nlohmann::json::*is)() const noexcept, FieldErrors& errors,
                                   const std::string& problem) {
  const nlohmann::json* member = presentMember(body, key);
  // A missing member leaves here without an error; only a present one of the wrong kind reaches
  // the add below.
  if (member == nullptr || (member->*is)()) return member;
  errors.add(key, problem);
  return nullptr;
}

bool isIntegerIn(const nlohmann::json& value, int minimum, int maximum) {
  // A number written as 3.0 is stored as floating point and is refused here.
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    // Compared as unsigned, because a value above the int64 range would turn negative if read as
    // signed. A minimum of zero or less is met by any unsigned value, and casting a negative one
    // would make it huge, hence the test before the cast.
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(maximum) &&
           (minimum <= 0 || value.get<std::uint64_t>() >= static_cast<std::uint64_t>(minimum));
  }
  auto number = value.get<std::int64_t>();
  return number >= minimum && number <= maximum;
}

}  // namespace

// Lets a caller tell an explicit null from a missing member, which the readers below both give as
// none.
bool hasMember(const nlohmann::json& body, const std::string& key) {
  return body.contains(key);
}

std::optional<std::string> textMember(const nlohmann::json& body, const std::string& key,
                                      FieldErrors& errors, const std::string& problem) {
  const auto* member = memberOfKind(body, key, &nlohmann::json::is_string, errors, problem);
  if (member == nullptr) return std::nullopt;
  return member->get<std::string>();
}

std::optional<std::string> acceptedTextMember(const nlohmann::json& body, const std::string& key,
                                              FieldErrors& errors, const std::string& problem,
                                              bool (*accepts)(std::string_view)) {
  auto text = textMember(body, key, errors, problem);
  // An empty string is present, so `accepts` judges it too. A wrong kind was already recorded by
  // textMember and leaves here as none, so one call adds at most one error.
  if (!text || accepts(*text)) return text;
  errors.add(key, problem);
  return std::nullopt;
}

std::string stringMember(const nlohmann::json& body, const std::string& key, FieldErrors& errors) {
  return textMember(body, key, errors).value_or("");
}

std::optional<bool> flagMember(const nlohmann::json& body, const std::string& key,
                               FieldErrors& errors, const std::string& problem) {
  const auto* member = memberOfKind(body, key, &nlohmann::json::is_boolean, errors, problem);
  if (member == nullptr) return std::nullopt;
  return member->get<bool>();
}

std::optional<nlohmann::json> objectMember(const nlohmann::json& body, const std::string& key,
                                           FieldErrors& errors, const std::string& problem) {
  const auto* member = memberOfKind(body, key, &nlohmann::json::is_object, errors, problem);
  if (member == nullptr) return std::nullopt;
  // Copies the object, so the result does not depend on the body's lifetime.
  return *member;
}

std::optional<int> integerMember(const nlohmann::json& body, const std::string& key,
                                 FieldErrors& errors, int minimum, int maximum,
                                 const std::string& problem) {
  const nlohmann::json* member = presentMember(body, key);
  if (member == nullptr) return std::nullopt;
  if (!isIntegerIn(*member, minimum, maximum)) {
    errors.add(key, problem);
    return std::nullopt;
  }
  // The range check has passed, so the narrowing to int loses nothing.
  return member->get<int>();
}

std::optional<std::vector<std::string>> textListMember(const nlohmann::json& body,
                                                       const std::string& key, FieldErrors& errors,
                                                       const std::string& problem) {
  const auto* member = memberOfKind(body, key, &nlohmann::json::is_array, errors, problem);
  if (member == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  // All or nothing: the first bad element drops the whole list and records one error. An empty
  // array gives an empty list, not none.
  for (const auto& element : *member) {
    if (!element.is_string() || !isValidUtf8(element.get<std::string>())) {
      errors.add(key, problem);
      return std::nullopt;
    }
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

}  // namespace orvane::service
