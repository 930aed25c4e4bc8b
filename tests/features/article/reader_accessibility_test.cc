// The reader with the accessibility bridge on, as on a desktop where a screen reader runs:
// a child process of this binary, on an accessibility bus of the test's own, opens
// articles of the local service in the reader screen and pages with pictures, replaced
// pieces and many paragraphs in the body, while the test walks the tree over AT-SPI as a
// screen reader does; no critical warning of GTK, ATK or GLib comes out of it.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/auth/auth_controller.h"
#include "core/ui/image_loader.h"
#include "core/ui/image_test_images.h"
#include "features/article/article_body.h"
#include "features/article/article_screen.h"
#include "support/accessibility_bus.h"
#include "support/app_window_test.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::iterateUntil;

// The parent test sets this in the child's environment, and the child's test skips without it. A
// plain run of the whole binary therefore never opens the reader outside the prepared bus.
constexpr const char* kChildVariable = "ORVANE_TEST_READER_BRIDGE";

// Run in a child process with the bridge on (see below).
class ReaderUnderTheBridgeChild : public testing::AppWindowTest {};

TEST_F(ReaderUnderTheBridgeChild, OpensArticles) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP();
  testing::runTask(
      services->get<AuthController>().login(service.demoEmail(), service.demoPassword()));
  // A second sign-in, apart from the controller's login above, gives the token for the direct feed
  // call that finds the article ids.
  const std::string token = service.signInDemo()["access_token"];
  const nlohmann::json feed = service.call("GET", "/feed?limit=8", nullptr, token).json();
  window->set_default_size(1000, 800);
  // The feed is asked for at most eight items. With fewer than four the loop would open too few
  // screens to prove much, so the test stops here.
  ASSERT_GE(feed["items"].size(), 4u);
  for (const nlohmann::json& item : feed["items"]) {
    auto screen = std::make_unique<ArticleScreen>(*services, item["id"].get<std::int64_t>());
    window->add(*screen);
    window->show_all();
    ASSERT_TRUE(iterateUntil([&] { return !screen->state().loading && screen->get_mapped(); }));
    testing::settle();
    // The window holds one child, so each screen is taken out while it still lives. It is then
    // destroyed at the end of the pass, and the next one finds the window empty.
    window->remove();
  }

  testing::HttpTestServer server;
  testing::serveBytes(server, "/photo", testing::encodedImage(800, 400, "jpeg"), "image/jpeg");
  const std::string picture = "<img src='" + server.url("/photo") + "' alt='Il lago'>";
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "<p>riga <b>forte</b></p>";
  // Each inner list is the set of pieces for one setHtmlPieces call: a single piece, three pieces
  // with pictures and a rule, an empty first piece before two filled ones, and 3000 short
  // paragraphs in one piece.
  const std::vector<std::vector<std::string>> pages = {
      {"<h1>Primo</h1><p>Un <a href='https://esempio.it/a'>collegamento</a>.</p><figure>" +
       picture + "<figcaption>Il lago</figcaption></figure><hr><p>fine</p>"},
      {"<p>uno</p>" + picture, "<p>due</p><hr>",
       "<p>tre</p><img src='" + server.url("/photo") + "'>"},
      {"", "<p>solo</p>" + picture, "<p>tre</p>"},
      {many},
  };
  Gtk::ScrolledWindow scroller;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  scroller.add(column);
  window->add(scroller);
  window->show_all();
  // Within a round one body takes all the pages in turn, so each page replaces the text and
  // pictures of the one before. The body is destroyed at the end of the round, and the second
  // round repeats this with a new body in the same column, all while the parent walks the tree.
  for (int round = 0; round < 2; ++round) {
    ArticleBody body(services->get<ImageLoader>());
    column.pack_start(body, Gtk::PACK_SHRINK);
    body.show();
    for (const auto& pieces : pages) {
      body.setHtmlPieces(pieces);
      ASSERT_TRUE(iterateUntil([&] {
        // The image loop counts only once the body is complete and has text, since an empty list
        // of images would pass at once. After that any state but loading will do, so a picture
        // that was not asked for does not hold up the test.
        if (!body.complete() || body.get_buffer()->size() == 0) return false;
        for (std::size_t i = 0; i < body.images().size(); ++i)
          if (body.images().at(i).state == ReaderImage::State::loading) return false;
        return true;
      }));
      body.grab_focus();
      testing::settle();
    }
    column.remove(body);
  }
  window->remove();
}

// Returns the reply, which the caller must unref, or null on any failure, as no error is
// collected. The call waits at most 5000 ms and takes over floating arguments. No reply type is
// demanded, so a caller that unpacks the reply must check its type first.
GVariant* call(GDBusConnection* bus, const gchar* owner, const gchar* path, const char* interface,
               const char* method, GVariant* arguments) {
  return g_dbus_connection_call_sync(bus, owner, path, interface, method, arguments, nullptr,
                                     G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

// A screen reader's walk over AT-SPI: each object's name and states, then its children.
void walk(GDBusConnection* bus, const gchar* owner, const gchar* path, int depth) {
  // Both calls are made before the loop body runs. Only the asking matters, since it makes the
  // child's bridge answer, so the replies are released unread.
  for (GVariant* reply : {call(bus, owner, path, "org.a11y.atspi.Accessible", "GetState", nullptr),
                          call(bus, owner, path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", "org.a11y.atspi.Accessible", "Name"))})
    if (reply != nullptr) g_variant_unref(reply);
  g_autoptr(GVariant) children =
      call(bus, owner, path, "org.a11y.atspi.Accessible", "GetChildren", nullptr);
  // An object can vanish between being listed and being asked, which gives null and ends this
  // branch quietly. The type check comes before g_variant_get, which requires a value that fits
  // its format string.
  if (depth == 0 || children == nullptr ||
      !g_variant_is_of_type(children, G_VARIANT_TYPE("(a(so))")))
    return;
  g_autoptr(GVariantIter) each = nullptr;
  g_variant_get(children, "(a(so))", &each);
  const gchar* childOwner = nullptr;
  const gchar* childPath = nullptr;
  // The strings are borrowed from the children reply, which stays alive until this function
  // returns and so outlasts the recursion. The owner is passed on with the path because a child
  // may belong to another process than its parent.
  while (g_variant_iter_next(each, "(&s&o)", &childOwner, &childPath))
    walk(bus, childOwner, childPath, depth - 1);
}

int criticals(const std::string& log) {
  int count = 0;
  // The search resumes one character after each hit, so a log with one Gtk-CRITICAL and one
  // Atk-CRITICAL line gives 2.
  for (std::size_t at = 0; (at = log.find("-CRITICAL", at)) != std::string::npos; ++at) ++count;
  return count;
}

TEST(ReaderUnderTheBridge, OpeningArticlesWarnsOfNothingCritical) {
  ORVANE_REQUIRE(testing::haveSessionBus(), "a session bus");
  testing::TempDir dir;
  testing::AccessibilityBus accessibility(dir.path());
  ASSERT_FALSE(accessibility.address().empty()) << accessibility.launcherErrors();
  // The message bus flag makes the connection register with the bus and receive a unique name,
  // without which calls to other names on it could not be made.
  g_autoptr(GDBusConnection) bus = g_dbus_connection_new_for_address_sync(
      accessibility.address().c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  // The events a screen reader listens to, so that the bridge sends them.
  for (const char* event : {"object:", "window:", "focus:"}) {
    g_autoptr(GVariant) reply =
        call(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
             "RegisterEvent", g_variant_new("(s)", event));
    ASSERT_NE(reply, nullptr) << event;
  }
  // The child is this same binary. The filter matches the Child suite but not this test, so the
  // child does not start children of its own.
  testing::ChildProcess child({"/proc/self/exe", "--gtest_filter=ReaderUnderTheBridgeChild.*"},
                              {{kChildVariable, "1"},
                               {"NO_AT_BRIDGE", "0"},
                               {"GTK_A11Y", "atspi"},
                               {"AT_SPI_BUS_ADDRESS", accessibility.address()}},
                              dir.path());
  std::optional<int> status;
  const auto giveUp = std::chrono::steady_clock::now() + 100s;
  // The status stays empty until the child exits, and each pass that finds it still running walks
  // the tree once, up to 30 levels below the root. The limit of 100 seconds is tested between
  // walks, so a walk under way is finished first.
  while (!(status = child.waitForExit(10ms)) && std::chrono::steady_clock::now() < giveUp)
    walk(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", 30);
  // An empty status, left when time runs out, is not equal to 0 and fails here too.
  ASSERT_EQ(status, 0) << child.standardOutput() << child.standardError();
  // Ran, rather than skipped or missed by the filter.
  EXPECT_NE(child.standardOutput().find("[       OK ] ReaderUnderTheBridgeChild.OpensArticles"),
            std::string::npos)
      << child.standardOutput();
  EXPECT_EQ(criticals(child.standardError()), 0) << child.standardError();
}

}  // namespace
}  // namespace orvane
