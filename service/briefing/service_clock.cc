/*
 * Supplies the current time, which two test routes can fix at a given instant or release again.
 * Those routes keep a reference to the clock, so it must outlive the router.
 */
#include "briefing/service_clock.h"

#include <glib.h>

#include <string>

#include "http/api_error.h"
#include "http/json_fields.h"
#include "store/clock.h"

namespace orvane::service {

namespace {

std::int64_t instantOf(const nlohmann::json& body) {
  // The refusal is this endpoint's own, whatever is wrong with the member.
  FieldErrors errors;
  if (auto text = textMember(body, "now", errors)) {
    // Without a default zone, GLib returns null for a text that names none, which leads to the
    // refusal below.
    g_autoptr(GDateTime) time = g_date_time_new_from_iso8601(text->c_str(), nullptr);
    if (time != nullptr) {
      return g_date_time_to_unix(time) * 1000 + g_date_time_get_microsecond(time) / 1000;
    }
  }
  throw ApiError(422, "validation_error", "Indica l'istante con il fuso orario.",
                 {{"now", "Istante ISO 8601 con fuso orario"}});
}

}  // namespace

std::int64_t ServiceClock::nowMilliseconds() const {
  // The qualified name reaches the free function; unqualified, the call would find this method and
  // recurse.
  return fixed_ ? *fixed_ : service::nowMilliseconds();
}

void addTestClockEndpoints(Router& router, ServiceClock& clock) {
  router.add("PUT", "/__test/clock", Access::open, [&clock](Request& request) {
    clock.fix(instantOf(request.jsonObject()));
    return Response::noContent();
  });
  router.add("DELETE", "/__test/clock", Access::open, [&clock](Request&) {
    clock.release();
    return Response::noContent();
  });
}

}  // namespace orvane::service
