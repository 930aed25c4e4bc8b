// What happens to a request before (or instead of) its normal handling: a delay, a
// dropped connection, or a fixed answer. The server carries it out; who decides (the
// test fault switch) lives elsewhere.
#pragma once

#include <functional>
#include <optional>

#include "http/request.h"
#include "http/response.h"

namespace orvane::service {

struct Interception {
  int delayMs = 0;
  // Close the connection without an answer (after the delay).
  bool drop = false;
  // Answer this instead of the handler's answer (after the delay).
  std::optional<Response> response;
  // When set, the answer waits, instead of the delay, until whoever decided calls the
  // function it is handed here.
  std::function<void(std::function<void()> resume)> hold;
};

using Interceptor = std::function<std::optional<Interception>(const Request&)>;

}  // namespace orvane::service
