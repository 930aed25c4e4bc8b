#include "core/utils/diagnostics.h"

#include <gio/gio.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "core/utils/unhandled_failures.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

template <typename Print>
std::string printed(Print print) {
  flushDebugPrint();
  ::testing::internal::CaptureStdout();
  print();
  flushDebugPrint();
  return ::testing::internal::GetCapturedStdout();
}

TEST(DiagnosticsTest, LinesNameTheirComponentAndCarryTheTraceBelow) {
  struct Case {
    const char* name;
    void (*print)();
    const char* output;
  };
  const Case cases[] = {
      {"plain", [] { debugPrint("Feed", "pagina 2 caricata"); }, "Feed: pagina 2 caricata\n"},
      {"line breaks in the message", [] { debugPrint("Feed", "riga uno\nriga due\r\n"); },
       "Feed: riga uno riga due\n"},
      {"trace", [] { debugPrint("Auth", "rinnovo fallito", "#0 a\n#1 b"); },
       "Auth: rinnovo fallito\n#0 a\n#1 b\n"},
      {"trace ending in a line break", [] { debugPrint("Auth", "x", "#0 a\n"); },
       "Auth: x\n#0 a\n"},
      {"empty trace", [] { debugPrint("Auth", "x", ""); }, "Auth: x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printed(c.print), c.output);
  }
}

TEST(DiagnosticsTest, ABurstOfLinesIsNeitherLostNorReordered) {
  // Far more than one throttling window lets out at once.
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "Burst: riga " + std::to_string(i) + "\n";
  EXPECT_EQ(printed([] {
              for (int i = 0; i < 3000; ++i) debugPrint("Burst", "riga " + std::to_string(i));
            }),
            expected);
}

TEST(DiagnosticsTest, AFailureThatEscapesAMainLoopCallbackIsOneLineAndTheLoopGoesOn) {
  reportUnhandledFailures();
  bool later = false;
  std::string output = printed([&] {
    Glib::signal_idle().connect([]() -> bool { throw std::length_error("testo troppo lungo"); });
    Glib::signal_idle().connect([&] {
      later = true;
      return false;
    });
    ASSERT_TRUE(testing::iterateUntil([&] { return later; }));
  });
  EXPECT_EQ(output, "Orvane: errore non gestito in un gestore di eventi: testo troppo lungo\n");
}

int failedSourceCalls = 0;

gboolean failingSource(gpointer) {
  ++failedSourceCalls;
  throw std::length_error("sorgente guasta");
}

void failingHandler(GCancellable*, gpointer) {
  throw std::runtime_error("gestore guasto");
}

TEST(DiagnosticsTest, AFailureInARawGlibCallbackIsOneLineAndGoesNoFurther) {
  std::string output = printed([] {
    // A source's callback: removed, as if it had said so.
    g_idle_add(guardedCallback<&failingSource>, nullptr);
    int turns = 0;
    Glib::signal_idle().connect([&] { return ++turns < 3; });
    ASSERT_TRUE(testing::iterateUntil([&] { return turns == 3; }));
    EXPECT_EQ(failedSourceCalls, 1);
    // A signal handler: the emission returns to its caller.
    GCancellable* cancellable = g_cancellable_new();
    g_signal_connect(cancellable, "cancelled", G_CALLBACK(guardedCallback<&failingHandler>),
                     nullptr);
    g_cancellable_cancel(cancellable);
    EXPECT_TRUE(g_cancellable_is_cancelled(cancellable));
    g_object_unref(cancellable);
  });
  EXPECT_EQ(output,
            "Orvane: errore non gestito in un gestore di eventi: sorgente guasta\n"
            "Orvane: errore non gestito in un gestore di eventi: gestore guasto\n");
}

}  // namespace
}  // namespace orvane
