// The feed of one topic: "/topics/:slug", with an optional "?label=".
#pragma once

#include <string>

#include "core/router/screen_registry.h"

namespace orvane {

namespace routes {

// "/topics/<slug>", with "?label=<label>" only when the label is not empty; both
// percent-encoded.
std::string topicFeed(const std::string& slug, const std::string& label);

}  // namespace routes

void addTopicsRoutes(ScreenRegistry& screens);

}  // namespace orvane
