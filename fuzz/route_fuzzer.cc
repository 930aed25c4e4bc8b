// The router's reading of a location against the route patterns. The first part (up to a
// NUL byte) is the pattern, the rest the location; the app's own patterns are tried too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/router/route_table.h"
#include "support/fuzz_input.h"

namespace {

constexpr std::string_view kPatterns[] = {
    "/home", "/article/:id", "/briefing/:id", "/clusters/:id", "/topics/:slug", "/sources/:id/edit",
};

void checkMatch(std::string_view pattern, std::string_view location) {
  auto match = orvane::matchPattern(pattern, location);
  if (!match) return;
  if (match->pattern != pattern || !location.starts_with(match->path)) std::abort();
  for (const auto& [name, value] : match->parameters) {
    match->integer(name);
    match->text(name);
  }
  for (const auto& [name, value] : match->query) {
    if (name.empty() || match->queryValue(name) != value) std::abort();
  }
  for (auto status : {orvane::AuthStatus::unknown, orvane::AuthStatus::unauthenticated,
                      orvane::AuthStatus::authenticated}) {
    orvane::guardRedirect(status, match->path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::fuzz::FuzzInput input(data, size);
  std::string_view pattern = input.takePart();
  std::string_view location = input.rest();
  checkMatch(pattern, location);
  for (auto known : kPatterns) checkMatch(known, location);
  return 0;
}
