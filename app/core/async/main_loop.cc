/*
 * Resumes suspended coroutines through one-shot sources on GLib's default main context, and
 * manages the reference an AsyncResult owns.
 */
#include "core/async/main_loop.h"

namespace orvane {

namespace {

gboolean resumeHandle(gpointer address) {
  std::coroutine_handle<>::from_address(address).resume();
  // Removes the source, since a second firing would resume a coroutine that has moved on or been
  // destroyed.
  return G_SOURCE_REMOVE;
}

}  // namespace

void resumeOnMainLoop(std::coroutine_handle<> handle) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, &resumeHandle, handle.address(), nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
  auto ms = delay.count();
  // Cast to guint, a negative delay would turn into weeks: -5 becomes 4294967291 ms.
  if (ms <= 0) {
    resumeOnMainLoop(handle);
    return;
  }
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(ms), &resumeHandle, handle.address(),
                     nullptr);
}

AsyncResult& AsyncResult::operator=(AsyncResult&& other) noexcept {
  if (this != &other) {
    if (result_) g_object_unref(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

AsyncResult::~AsyncResult() {
  if (result_) g_object_unref(result_);
}

}  // namespace orvane
