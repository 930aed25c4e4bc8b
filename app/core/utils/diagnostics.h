// Diagnostic lines for developers: single lines on standard output, each beginning with
// the component's name and a colon. Output is throttled so that a burst of lines cannot
// stall the main loop; lines are never lost, only delayed. Never pass a secret here.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace orvane {

// Each line starts with exactly one component's name, declared by the component that
// prints it (kTokenStorageComponent in token_storage.cc, kReaderComponent in
// reader_controller.h…); messages carry no prefix of their own. This is the program's
// own, for start-up, preferences and background work.
namespace component {
inline constexpr std::string_view kOrvane = "Orvane";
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
