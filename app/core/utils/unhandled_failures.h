// A failure that escapes a signal handler or a main-loop callback reaches glibmm, which by
// default ends the program; one that unwinds through GLib's own C frames from a raw
// callback is undefined. Both are reported instead as one diagnostic line, and the window
// goes on.
#pragma once

namespace orvane {

// Installs the report for glibmm's handlers once for the process; later calls do nothing.
void reportUnhandledFailures();

// Prints the diagnostic line of the exception being handled.
void reportCurrentFailure() noexcept;

namespace detail {

template <auto Callback, typename Signature>
struct GuardedCallback;

template <auto Callback, typename Result, typename... Args>
struct GuardedCallback<Callback, Result (*)(Args...)> {
  static Result call(Args... args) noexcept {
    try {
      return Callback(args...);
    } catch (...) {
      reportCurrentFailure();
      // A source's callback so gives G_SOURCE_REMOVE, an event handler "not handled".
      return Result();
    }
  }
};

}  // namespace detail

// The function to hand to GLib in place of the raw callback `Callback` (a function, or a
// static member function): it calls it, and what it throws stops there.
//   g_signal_connect(widget, "activate", G_CALLBACK(guardedCallback<&onActivate>), data);
template <auto Callback>
inline constexpr auto guardedCallback =
    &detail::GuardedCallback<Callback, decltype(Callback)>::call;

}  // namespace orvane
