// One injected failure of the test switch, as posted to "/__test/faults":
//   {"path": "/me", "method": "GET", "status": 502, "envelope": false,
//    "body": "<html>…</html>", "content_type": "text/html", "delay_ms": 0,
//    "drop": false, "hold": false, "times": 1, "code": "...", "message": "...",
//    "fields": {...}}
// Only "path" is required. A fault applies to the next `times` requests of that method
// (any method when none is given) and path; `times` 0 keeps it until cleared. With
// "hold" the answer waits, instead of the delay, until the test releases it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "http/interception.h"

namespace orvane::service {

struct Fault {
  std::string path;
  std::string method;
  int status = 0;
  bool envelope = true;
  std::string code = "test_fault";
  std::string message = "Errore simulato dal servizio di prova.";
  nlohmann::json fields;
  std::string body;
  std::string contentType;
  int delayMs = 0;
  bool drop = false;
  bool hold = false;
  int times = 1;
};

// Throws ApiError 422 with per-field messages when the description is unusable.
Fault parseFault(const nlohmann::json& description);

bool faultMatches(const Fault& fault, const std::string& method, const std::string& path);

Interception interceptionFor(const Fault& fault);

}  // namespace orvane::service
