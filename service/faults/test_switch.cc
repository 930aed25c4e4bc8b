/*
 * Connects the fault board to the HTTP layer: endpoints that change or read it, and an interceptor
 * that consults it for the other requests. The handlers and the interceptor hold references, so
 * the board and the session store must outlive them.
 */
#include "faults/test_switch.h"

namespace orvane::service {

namespace {

constexpr std::string_view kControlPrefix = "/__test/";

}  // namespace

void addTestSwitchEndpoints(Router& router, FaultBoard& board, SessionStore& sessions) {
  router.add("POST", "/__test/faults", Access::open, [&board](Request& request) {
    // parseFault throws before add is reached, so a bad description leaves the board unchanged.
    board.add(parseFault(request.jsonObject()));
    return Response::noContent();
  });
  router.add("DELETE", "/__test/faults", Access::open, [&board](Request&) {
    board.clear();
    return Response::noContent();
  });
  router.add("POST", "/__test/release", Access::open, [&board](Request&) {
    board.release();
    return Response::noContent();
  });
  router.add("GET", "/__test/requests", Access::open, [&board](Request&) {
    return Response::json(200, {{"requests", board.counts()}});
  });
  router.add("DELETE", "/__test/requests", Access::open, [&board](Request&) {
    board.resetCounts();
    return Response::noContent();
  });
  router.add("POST", "/__test/expire-access-tokens", Access::open, [&sessions](Request&) {
    sessions.expireAccessTokens();
    return Response::noContent();
  });
}

Interceptor testSwitchInterceptor(FaultBoard& board) {
  return [&board](const Request& request) -> std::optional<Interception> {
    // Checked before counting and taking, so a control request cannot use up a fault.
    if (request.path.starts_with(kControlPrefix)) return std::nullopt;
    board.count(request.method, request.path);
    auto fault = board.take(request.method, request.path);
    if (!fault) return std::nullopt;
    Interception plan = interceptionFor(*fault);
    if (fault->hold) {
      // The hold is attached here because interceptionFor has no access to the board that keeps
      // the waiting answers.
      plan.hold = [&board](std::function<void()> resume) { board.hold(std::move(resume)); };
    }
    return plan;
  };
}

}  // namespace orvane::service
