// Opening a web address outside the program, with the desktop's default handler (the
// browser, the mail client), through the URL-opener plug-in.
#pragma once

#include <string>

#include "core/async/task.h"

namespace orvane {

class ServiceContainer;

// Hands `url` to the desktop and ends once the desktop has answered. Only absolute
// "http" and "https" addresses with a host and "mailto" addresses are handed over (in any
// letter case); nothing else ever reaches the desktop, so an address from outside
// cannot make it run a program or open a local file. The task never fails and shows
// nothing: each problem ends as one diagnostic line of "ExternalLinks":
//   not a valid URI (bad percent escape, not absolute, control characters)
//                                        "URL non valido: <url>"
//   another scheme, no URL opener, or the desktop cannot open it
//                                        "impossibile aprire <url>"
//   the opener failed                    "apertura di <url> fallita: <error>" and the trace
// A password in the address is left out of the line. `services` is used only when the
// task starts; callers that do not wait for the answer spawn() it.
Task<void> openExternalUrl(ServiceContainer& services, std::string url);

// How handing an address to the desktop ended, for callers that tell the user.
enum class UrlOpening {
  opened,
  invalid,    // not a valid URI
  notOpened,  // another scheme, no URL opener, or the desktop did not open it
};

// openExternalUrl with its outcome: the same rules and the same diagnostic lines.
Task<UrlOpening> openExternalUrlReporting(ServiceContainer& services, std::string url);

}  // namespace orvane
