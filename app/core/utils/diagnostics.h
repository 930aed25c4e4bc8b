// Diagnostic lines for developers: single lines on standard output, each beginning with
// the component's name and a colon. Output is throttled so that a burst of lines cannot
// stall the main loop; lines are never lost, only delayed. Never pass a secret here.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace orvane {

// The names that begin the lines, one constant per component; each line starts with
// exactly one of them, and messages carry no prefix of their own.
namespace component {
inline constexpr std::string_view kOrvane = "Orvane";  // start-up, preferences, background work
inline constexpr std::string_view kTokenStorage = "TokenStorage";
inline constexpr std::string_view kApiClient = "ApiClient";
inline constexpr std::string_view kExternalLinks = "ExternalLinks";
inline constexpr std::string_view kTheme = "Theme";  // palette, stylesheets, colour scheme
inline constexpr std::string_view kIcons = "Icons";
inline constexpr std::string_view kFeed = "Feed";                  // the feed state
inline constexpr std::string_view kSaved = "Saved";                // the saved articles
inline constexpr std::string_view kReader = "Reader";              // the article reader
inline constexpr std::string_view kBriefing = "Briefing";          // the morning briefing
inline constexpr std::string_view kImages = "Images";              // image downloads and decoding
inline constexpr std::string_view kUpdateClient = "UpdateClient";  // the release lookup
inline constexpr std::string_view kUpdateManager = "UpdateManager";
inline constexpr std::string_view kUpdateInstaller = "UpdateInstaller";
inline constexpr std::string_view kUpdateCard = "UpdateCard";
}  // namespace component

// Writes "<component>: <message>" on one line (line breaks in either become spaces).
void debugPrint(std::string_view component, std::string_view message);

// Writes "<component>: <message>", a line break and the stack trace text.
void debugPrint(std::string_view component, std::string_view message, std::string_view trace);

// The calling thread's current stack, one frame per line.
std::string currentStackTrace();

// Writes every queued line now (used before the process exits and by tests).
void flushDebugPrint();

// A caught failure's text for a diagnostic line: its what(), or "errore sconosciuto" for
// something that is not a std::exception.
std::string failureText(const std::exception_ptr& failure);

}  // namespace orvane
