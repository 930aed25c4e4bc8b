/*
 * Turns a posted fault description into a Fault, and a Fault into the plan for answering a
 * request. parseFault gathers the problems of all members before it throws, so the caller sees
 * them together. faultMatches and interceptionFor only read the Fault; counting down "times" and
 * wiring up "hold" are left to their callers.
 */
#include "faults/fault.h"

#include "http/api_error.h"
#include "http/field_errors.h"
#include "http/json_fields.h"
#include "text/ascii_case.h"

namespace orvane::service {

namespace {

constexpr int kMaxDelayMs = 120000;

constexpr const char* kText = "Deve essere un testo";
constexpr const char* kFlag = "Deve essere vero o falso";

std::string rangeProblem(int minimum, int maximum) {
  return "Numero intero tra " + std::to_string(minimum) + " e " + std::to_string(maximum);
}

}  // namespace

Fault parseFault(const nlohmann::json& description) {
  Fault fault;
  FieldErrors errors;
  // The three helpers write back the target's own value when the reader returns none, so the
  // defaults in Fault stay in force for that member.
  auto text = [&](const char* key, std::string& target) {
    target = textMember(description, key, errors, kText).value_or(target);
  };
  auto flag = [&](const char* key, bool& target) {
    target = flagMember(description, key, errors, kFlag).value_or(target);
  };
  auto number = [&](const char* key, int& target, int minimum, int maximum) {
    target =
        integerMember(description, key, errors, minimum, maximum, rangeProblem(minimum, maximum))
            .value_or(target);
  };
  text("path", fault.path);
  text("method", fault.method);
  number("status", fault.status, 100, 599);
  flag("envelope", fault.envelope);
  text("code", fault.code);
  text("message", fault.message);
  fault.fields =
      objectMember(description, "fields", errors, "Deve essere un oggetto").value_or(fault.fields);
  text("body", fault.body);
  text("content_type", fault.contentType);
  number("delay_ms", fault.delayMs, 0, kMaxDelayMs);
  flag("drop", fault.drop);
  flag("hold", fault.hold);
  number("times", fault.times, 0, 1000000);
  // This also makes "path" required: its default is empty and fails the test.
  if (!fault.path.starts_with("/")) errors.add("path", "Percorso che inizia con /");
  errors.raiseIfAny();
  // faultMatches compares methods exactly, so "get" in a description has to become "GET" here.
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
  // A drop wins over any status. Status 0, the default, which cannot be posted, leaves the
  // response unset; the delay is already in the plan in both cases.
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
