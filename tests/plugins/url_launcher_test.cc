// The desktop URL opener, on addresses that no desktop handles, so nothing is started.
#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_loop.h"
#include "url_launcher/url_launcher_plugin.h"

namespace orvane {
namespace {

struct Answer {
  bool launched = true;
  std::string error;
};

Answer open(const std::string& url) {
  std::optional<Answer> answer;
  makeDesktopUrlLauncher()->open(url, [&answer](bool launched, std::string error) {
    answer = Answer{launched, std::move(error)};
  });
  EXPECT_TRUE(testing::iterateUntil([&] { return answer.has_value(); }));
  return answer.value_or(Answer{});
}

TEST(DesktopUrlLauncherTest, AnAddressWithoutAHandlerCannotBeOpenedAndOtherProblemsAreErrors) {
  g_unsetenv("GTK_USE_PORTAL");  // the desktop's own handlers, never the portal's
  Answer unhandled = open("x-orvane-prova://notizia/1");
  EXPECT_FALSE(unhandled.launched);
  EXPECT_EQ(unhandled.error, "");

  Answer missing = open("file:///orvane-non-esiste/pagina.html");
  EXPECT_FALSE(missing.launched);
  EXPECT_NE(missing.error, "");
}

}  // namespace
}  // namespace orvane
