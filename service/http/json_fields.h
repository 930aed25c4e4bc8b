// Reading members of a request body. A missing or null member reads as empty; a
// member of the wrong kind is recorded as a field error.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "http/field_errors.h"

namespace orvane::service {

std::string stringMember(const nlohmann::json& body, const std::string& key, FieldErrors& errors);

}  // namespace orvane::service
