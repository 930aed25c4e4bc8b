#include "core/utils/diagnostics.h"

#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "core/async/main_loop.h"
#include "core/async/spawn.h"

namespace orvane {
namespace {

// At most this many bytes leave per window; the rest waits for the next window.
constexpr std::size_t kBytesPerWindow = 12 * 1024;
constexpr auto kWindow = std::chrono::milliseconds(1000);

class ThrottledPrinter {
 public:
  void enqueue(std::string text) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(text));
    drainLocked();
  }

  void flush() {
    std::lock_guard lock(mutex_);
    for (const auto& text : queue_) std::fwrite(text.data(), 1, text.size(), stdout);
    queue_.clear();
    std::fflush(stdout);
  }

 private:
  void drainLocked() {
    auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= kWindow) {
      windowStart_ = now;
      bytesInWindow_ = 0;
    }
    bool wrote = false;
    while (!queue_.empty() && (bytesInWindow_ < kBytesPerWindow || bytesInWindow_ == 0)) {
      const auto& text = queue_.front();
      std::fwrite(text.data(), 1, text.size(), stdout);
      bytesInWindow_ += text.size();
      queue_.pop_front();
      wrote = true;
    }
    if (wrote) std::fflush(stdout);
    if (!queue_.empty() && !drainScheduled_) {
      drainScheduled_ = true;
      auto wait =
          std::chrono::duration_cast<std::chrono::milliseconds>(kWindow - (now - windowStart_));
      // Suspends at once, so the lock is not taken again while it is held.
      spawn(drainAfter(this, std::max(wait, std::chrono::milliseconds(1))));
    }
  }

  // The printer is never destroyed, so the pointer outlives the wait.
  static Task<void> drainAfter(ThrottledPrinter* self, std::chrono::milliseconds wait) {
    co_await sleepFor(wait);
    std::lock_guard lock(self->mutex_);
    self->drainScheduled_ = false;
    self->drainLocked();
  }

  std::mutex mutex_;
  std::deque<std::string> queue_;
  std::chrono::steady_clock::time_point windowStart_{};
  std::size_t bytesInWindow_ = 0;
  bool drainScheduled_ = false;
};

ThrottledPrinter& printer() {
  // Never destroyed: lines may still be printed while static objects go away.
  static auto* instance = new ThrottledPrinter();
  return *instance;
}

// Appends `part` as one line: each run of line breaks becomes a space, trailing ones go.
void appendOnOneLine(std::string& text, std::string_view part) {
  bool broken = false;
  for (char ch : part) {
    if (ch == '\n' || ch == '\r') {
      broken = true;
      continue;
    }
    if (broken) text.push_back(' ');
    broken = false;
    text.push_back(ch);
  }
}

std::string line(std::string_view component, std::string_view message) {
  std::string text;
  text.reserve(component.size() + message.size() + 3);
  appendOnOneLine(text, component);
  text.append(": ");
  appendOnOneLine(text, message);
  text.push_back('\n');
  return text;
}

}  // namespace

void debugPrint(std::string_view component, std::string_view message) {
  printer().enqueue(line(component, message));
}

void debugPrint(std::string_view component, std::string_view message, std::string_view trace) {
  auto text = line(component, message);
  text.append(trace);
  if (!trace.empty() && trace.back() != '\n') text.push_back('\n');
  printer().enqueue(std::move(text));
}

std::string currentStackTrace() {
  void* frames[48];
  int count = backtrace(frames, 48);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  std::string trace;
  if (!symbols) return trace;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    trace.append("#").append(std::to_string(i - 1)).append(" ").append(symbols.get()[i]);
    trace.push_back('\n');
  }
  return trace;
}

void flushDebugPrint() {
  printer().flush();
}

std::string failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "errore sconosciuto";
}

}  // namespace orvane
