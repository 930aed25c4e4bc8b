#include "core/utils/external_links.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "engine/platform.h"
#include "support/recording_launcher.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::RecordingLauncher;

// What opening `url` printed; `outcome` gets how it ended.
std::string printedWhileOpening(ServiceContainer& services, const std::string& url,
                                UrlOpening* outcome = nullptr) {
  flushDebugPrint();
  ::testing::internal::CaptureStdout();
  UrlOpening ended = testing::runTask(openExternalUrlReporting(services, url));
  flushDebugPrint();
  if (outcome != nullptr) *outcome = ended;
  return ::testing::internal::GetCapturedStdout();
}

TEST(OpenExternalUrl, OnlyWebAndMailAddressesReachTheDesktopAndProblemsEndAsOneLine) {
  using Answer = RecordingLauncher::Answer;
  struct Case {
    const char* url;
    Answer answer;
    bool reachesDesktop;
    std::string printed;  // a trace follows when it ends in "fallita: …"
  };
  const Case cases[] = {
      {"https://example.com/articolo?id=1#testo", Answer::launched, true, ""},
      {"HTTP://Example.com/a%20b", Answer::launched, true, ""},
      {"mailto:redazione@example.com?subject=Ciao", Answer::launchedAtOnce, true, ""},
      {"MailTo:redazione@example.com", Answer::launched, true, ""},
      {"https://[::1]:8080/locale", Answer::launched, true, ""},

      {"https://example.com/pagina", Answer::cannotOpen, true,
       "ExternalLinks: impossibile aprire https://example.com/pagina\n"},
      {"https://utente:segreta@example.com/", Answer::cannotOpen, true,
       "ExternalLinks: impossibile aprire https://utente@example.com/\n"},
      {"https://example.com/x", Answer::error, true,
       "ExternalLinks: apertura di https://example.com/x fallita: Nessuna applicazione per "
       "questo indirizzo\n"},
      {"https://example.com/y", Answer::throws, true,
       "ExternalLinks: apertura di https://example.com/y fallita: errore del plug-in\n"},

      {"file:///etc/passwd", Answer::launched, false,
       "ExternalLinks: impossibile aprire file:///etc/passwd\n"},
      {"javascript:alert(1)", Answer::launched, false,
       "ExternalLinks: impossibile aprire javascript:alert(1)\n"},
      {"data:text/html,<b>x</b>", Answer::launched, false,
       "ExternalLinks: impossibile aprire data:text/html,<b>x</b>\n"},
      {"steam://run/440", Answer::launched, false,
       "ExternalLinks: impossibile aprire steam://run/440\n"},
      {"ftp://example.com/file", Answer::launched, false,
       "ExternalLinks: impossibile aprire ftp://example.com/file\n"},
      {"https:///senza-host", Answer::launched, false,
       "ExternalLinks: impossibile aprire https:///senza-host\n"},

      {"https://example.com/%zz", Answer::launched, false,
       "ExternalLinks: URL non valido: https://example.com/%zz\n"},
      {"example.com/pagina", Answer::launched, false,
       "ExternalLinks: URL non valido: example.com/pagina\n"},
      {" https://example.com/", Answer::launched, false,
       "ExternalLinks: URL non valido:  https://example.com/\n"},
      {"https://example.com/\nriga", Answer::launched, false,
       "ExternalLinks: URL non valido: https://example.com/ riga\n"},
      {"", Answer::launched, false, "ExternalLinks: URL non valido: \n"},
      {"https://utente:segr%zzeta@example.com/", Answer::launched, false,
       "ExternalLinks: URL non valido: https://utente@example.com/\n"},
      {"https://utente:segreta@example.com/%zz?a=b:c@d", Answer::launched, false,
       "ExternalLinks: URL non valido: https://utente@example.com/%zz?a=b:c@d\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto launcher = std::make_shared<RecordingLauncher>();
    launcher->answer = c.answer;
    ServiceContainer services({.platform = {.urlLauncher = launcher}});
    UrlOpening outcome = UrlOpening::opened;
    std::string printed = printedWhileOpening(services, c.url, &outcome);
    EXPECT_EQ(outcome, c.printed.empty() ? UrlOpening::opened
                       : c.printed.find("URL non valido") != std::string::npos
                           ? UrlOpening::invalid
                           : UrlOpening::notOpened);
    if (c.printed.find(" fallita: ") != std::string::npos) {
      EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
      EXPECT_GT(printed.size(), c.printed.size()) << "no trace";
    } else {
      EXPECT_EQ(printed, c.printed);
    }
    EXPECT_EQ(launcher->opened,
              c.reachesDesktop ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

TEST(OpenExternalUrl, WithoutAnOpenerTheAddressCannotBeOpened) {
  ServiceContainer services;
  EXPECT_EQ(printedWhileOpening(services, "https://example.com/"),
            "ExternalLinks: impossibile aprire https://example.com/\n");
}

}  // namespace
}  // namespace orvane
