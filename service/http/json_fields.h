// Reading members of a request body, the one way every endpoint does it. A missing or
// null member reads as none; a member of another kind reads as none too, and `problem`
// is recorded for its field.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/field_errors.h"

namespace orvane::service {

inline constexpr const char* kInvalidValue = "Valore non valido";

// Whether the body names the member, null included (a null member clears a value).
bool hasMember(const nlohmann::json& body, const std::string& key);

std::optional<std::string> textMember(const nlohmann::json& body, const std::string& key,
                                      FieldErrors& errors,
                                      const std::string& problem = kInvalidValue);

// A text that `accepts` takes; another text is a problem too.
std::optional<std::string> acceptedTextMember(const nlohmann::json& body, const std::string& key,
                                              FieldErrors& errors, const std::string& problem,
                                              bool (*accepts)(std::string_view));

// The text, or the empty text when there is none.
std::string stringMember(const nlohmann::json& body, const std::string& key, FieldErrors& errors);

std::optional<bool> flagMember(const nlohmann::json& body, const std::string& key,
                               FieldErrors& errors, const std::string& problem);

std::optional<nlohmann::json> objectMember(const nlohmann::json& body, const std::string& key,
                                           FieldErrors& errors, const std::string& problem);

// An integer from `minimum` to `maximum`, both included; anything else is a problem.
std::optional<int> integerMember(const nlohmann::json& body, const std::string& key,
                                 FieldErrors& errors, int minimum, int maximum,
                                 const std::string& problem);

// A list of texts in valid UTF-8; anything else is a problem.
std::optional<std::vector<std::string>> textListMember(const nlohmann::json& body,
                                                       const std::string& key, FieldErrors& errors,
                                                       const std::string& problem = kInvalidValue);

}  // namespace orvane::service
