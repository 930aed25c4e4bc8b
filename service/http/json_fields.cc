#include "http/json_fields.h"

namespace orvane::service {

std::string stringMember(const nlohmann::json& body, const std::string& key, FieldErrors& errors) {
  auto member = body.find(key);
  if (member == body.end() || member->is_null()) return {};
  if (!member->is_string()) {
    errors.add(key, "Valore non valido");
    return {};
  }
  return member->get<std::string>();
}

}  // namespace orvane::service
