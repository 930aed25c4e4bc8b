// Reading from the keyboard in the real bundle: an article opened from the feed shows its
// full text, is saved with Ctrl+S, and going back leaves the focus on its card; with the
// service down, the same article opens again from the program's own store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/bundle_driver.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

bool isArticleCard(const std::string& name) {
  return name == "featured_article" || name.starts_with("article_");
}

TEST(ReaderTest, AnArticleReadFromTheKeyboardOpensAgainWithoutTheService) {
  LocalService service;
  TempDir dir;
  std::filesystem::create_directory(dir / "home");
  BundleDriver orvane(
      dir.path(), {{"ORVANE_API_BASE_URL", service.baseUrl()}, {"HOME", (dir / "home").string()}});
  ASSERT_FALSE(orvane.window().empty()) << orvane.process().standardError();
  ASSERT_TRUE(orvane.signIn(service.demoEmail(), service.demoPassword()))
      << orvane.process().standardOutput();

  // Tab to the first article card of the feed.
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("featured_article"); }, 20s));
  const std::string card = orvane.tabTo(isArticleCard);
  ASSERT_TRUE(isArticleCard(card)) << orvane.focused();

  orvane.key("Return");
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("article_screen"); }));
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("article_body"); }))
      << orvane.process().standardOutput();
  std::string id = card.substr(std::string("article_").size());
  if (card == "featured_article") {
    const std::string token = service.signInDemo()["access_token"];
    id = std::to_string(
        service.call("GET", "/feed?limit=1", nullptr, token).json()["items"][0]["id"].get<long>());
  }
  orvane.key("ctrl+s");
  // A save or a removal, whichever the article's state was.
  const std::string save = "/articles/" + id + "/save";
  ASSERT_TRUE(iterateUntil([&] {
    return service.requestCount("POST", save) + service.requestCount("DELETE", save) == 1;
  }));

  orvane.key("Escape");
  ASSERT_TRUE(iterateUntil([&] { return !orvane.shows("article_screen"); }));
  ASSERT_TRUE(iterateUntil([&] { return orvane.focused() == card; })) << orvane.focused();

  // Without the service, the copy in the program's store.
  ASSERT_TRUE(service.stop().has_value());
  orvane.key("Return");
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("article_screen"); }));
  ASSERT_TRUE(iterateUntil([&] { return orvane.shows("article_body"); }, 20s))
      << orvane.process().standardOutput();
  EXPECT_FALSE(orvane.shows("article_error"));
  clearStoredSession();
}

}  // namespace
}  // namespace orvane::testing
