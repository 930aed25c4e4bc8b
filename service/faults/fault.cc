#include "faults/fault.h"

#include "http/api_error.h"
#include "http/field_errors.h"
#include "text/text_rules.h"

namespace orvane::service {

namespace {

constexpr int kMaxDelayMs = 120000;

class Reader {
 public:
  explicit Reader(const nlohmann::json& description) : description_(description) {}

  void text(const char* key, std::string& target) {
    if (const auto* value = accepted(key, &nlohmann::json::is_string, "Deve essere un testo")) {
      target = value->get<std::string>();
    }
  }

  void flag(const char* key, bool& target) {
    if (const auto* value =
            accepted(key, &nlohmann::json::is_boolean, "Deve essere vero o falso")) {
      target = value->get<bool>();
    }
  }

  void object(const char* key, nlohmann::json& target) {
    if (const auto* value = accepted(key, &nlohmann::json::is_object, "Deve essere un oggetto")) {
      target = *value;
    }
  }

  void number(const char* key, int& target, int minimum, int maximum) {
    const auto* value = find(key);
    if (value == nullptr) return;
    bool fits = value->is_number_integer() && value->get<long long>() >= minimum &&
                value->get<long long>() <= maximum;
    if (!fits) {
      errors_.add(key,
                  "Numero intero tra " + std::to_string(minimum) + " e " + std::to_string(maximum));
      return;
    }
    target = value->get<int>();
  }

  FieldErrors& errors() { return errors_; }

 private:
  // The member when present and of the kind `is` checks; a member of another kind is
  // recorded as a field error.
  const nlohmann::json* accepted(const char* key, bool (nlohmann::json::*is)() const noexcept,
                                 const char* problem) {
    const auto* value = find(key);
    if (value == nullptr || (value->*is)()) return value;
    errors_.add(key, problem);
    return nullptr;
  }

  const nlohmann::json* find(const char* key) const {
    auto found = description_.find(key);
    return found == description_.end() || found->is_null() ? nullptr : &*found;
  }

  const nlohmann::json& description_;
  FieldErrors errors_;
};

}  // namespace

Fault parseFault(const nlohmann::json& description) {
  Fault fault;
  Reader reader(description);
  reader.text("path", fault.path);
  reader.text("method", fault.method);
  reader.number("status", fault.status, 100, 599);
  reader.flag("envelope", fault.envelope);
  reader.text("code", fault.code);
  reader.text("message", fault.message);
  reader.object("fields", fault.fields);
  reader.text("body", fault.body);
  reader.text("content_type", fault.contentType);
  reader.number("delay_ms", fault.delayMs, 0, kMaxDelayMs);
  reader.flag("drop", fault.drop);
  reader.number("times", fault.times, 0, 1000000);
  if (!fault.path.starts_with("/")) reader.errors().add("path", "Percorso che inizia con /");
  reader.errors().raiseIfAny();
  fault.method = asciiUpper(fault.method);
  return fault;
}

bool faultMatches(const Fault& fault, const std::string& method, const std::string& path) {
  return fault.path == path && (fault.method.empty() || fault.method == method);
}

Interception interceptionFor(const Fault& fault) {
  Interception plan;
  plan.delayMs = fault.delayMs;
  plan.drop = fault.drop;
  if (fault.drop || fault.status == 0) return plan;
  if (fault.envelope) {
    plan.response =
        Response::json(fault.status, errorEnvelope(fault.code, fault.message, fault.fields));
  } else {
    std::string type = fault.contentType;
    if (type.empty() && !fault.body.empty()) type = "text/plain; charset=utf-8";
    plan.response = Response{fault.status, type, fault.body, {}};
  }
  return plan;
}

}  // namespace orvane::service
