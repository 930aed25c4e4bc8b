// Readers of JSON object members with the records' shared rules: a missing key or null
// gives the default, a value of the wrong kind fails the whole read with FormatError.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvane {

// A JSON value of the wrong kind (never an ApiException).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member `key`, or null when `object` lacks it.
const nlohmann::json& member(const nlohmann::json& object, const char* key);

// An integer from any JSON number; a non-integral number is truncated.
std::int64_t readInteger(const nlohmann::json& object, const char* key, std::int64_t fallback);

// Like readInteger, but the member must be there.
std::int64_t requireInteger(const nlohmann::json& object, const char* key);

std::string readString(const nlohmann::json& object, const char* key,
                       const std::string& fallback = "");

// The member, which must be a JSON object.
const nlohmann::json& requireObject(const nlohmann::json& object, const char* key);

}  // namespace orvane
