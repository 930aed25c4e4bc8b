#include "core/ui/image_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/image_test_images.h"
#include "support/private_display.h"
#include "support/test_session.h"

namespace orvane {
namespace {

using testing::HttpTestServer;
using testing::iterateUntil;

struct Answer {
  bool done = false;
  Glib::RefPtr<Gdk::Pixbuf> image;
};

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pixbufs reach the callers as gdkmm objects.
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
  }

  ImageLoader& loader() {
    if (!loader_) loader_ = std::make_unique<ImageLoader>(config_);
    return *loader_;
  }

  ImageTicket start(const std::string& path, std::shared_ptr<Answer> answer,
                    ImageSize size = {320, 180}, ImageFit fit = ImageFit::cover,
                    bool visible = true) {
    return loader().load(
        ImageRequest{server_.url(path), size, fit},
        [answer](Glib::RefPtr<Gdk::Pixbuf> image) {
          answer->done = true;
          answer->image = std::move(image);
        },
        visible);
  }

  // Loads and waits for the answer.
  Answer load(const std::string& path, ImageSize size = {320, 180},
              ImageFit fit = ImageFit::cover) {
    auto answer = std::make_shared<Answer>();
    ImageTicket ticket = start(path, answer, size, fit);
    EXPECT_TRUE(iterateUntil([&] { return answer->done; })) << path;
    return *answer;
  }

  HttpTestServer server_;
  ImageLoaderConfig config_;
  std::unique_ptr<ImageLoader> loader_;
};

bool writable(const char* format) {
  GSList* formats = gdk_pixbuf_get_formats();
  bool found = false;
  for (GSList* item = formats; item; item = item->next) {
    auto* entry = static_cast<GdkPixbufFormat*>(item->data);
    gchar* name = gdk_pixbuf_format_get_name(entry);
    found = found || (std::string(name) == format && gdk_pixbuf_format_is_writable(entry));
    g_free(name);
  }
  g_slist_free(formats);
  return found;
}

TEST_F(ImageLoaderTest, DecodesAndScalesToTheDevicePixelsAskedFor) {
  struct Case {
    const char* format;
    int width, height;
    ImageSize target;
    ImageFit fit;
    ImageSize expected;
  };
  const Case cases[] = {
      {"jpeg", 1200, 800, {320, 180}, ImageFit::cover, {320, 180}},
      {"jpeg", 1200, 800, {640, 360}, ImageFit::cover, {640, 360}},  // scale factor 2
      {"png", 1200, 800, {320, 320}, ImageFit::contain, {320, 213}},
      {"png", 300, 100, {50, 50}, ImageFit::cover, {50, 50}},
      {"bmp", 16, 16, {40, 40}, ImageFit::cover, {40, 40}},
      {"webp", 600, 400, {96, 76}, ImageFit::cover, {96, 76}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + std::string(" ") + std::to_string(c.target.width));
    if (!writable(c.format)) {
      ADD_FAILURE() << "no writable GdkPixbuf loader for " << c.format;
      continue;
    }
    std::string path = "/" + std::string(c.format) + std::to_string(c.target.width);
    testing::serveBytes(server_, path, testing::encodedImage(c.width, c.height, c.format),
                        "application/octet-stream");
    Answer answer = load(path, c.target, c.fit);
    ASSERT_TRUE(answer.image);
    EXPECT_EQ(answer.image->get_width(), c.expected.width);
    EXPECT_EQ(answer.image->get_height(), c.expected.height);
    // Red on the left, blue on the right: neither flipped nor cropped off one side.
    const guint8* left = answer.image->get_pixels() +
                         (answer.image->get_height() / 2) * answer.image->get_rowstride();
    const guint8* right = left + (answer.image->get_width() - 1) * answer.image->get_n_channels();
    EXPECT_GT(left[0], left[2]);
    EXPECT_GT(right[2], right[0]);
  }
}

// A contained image is enlarged at most as far as asked (the reader shows an image at its
// own size, times the screen's scale); the reader's requests leave nothing in the cache.
TEST_F(ImageLoaderTest, ContainedImagesAreEnlargedOnlyAsFarAsAskedAndUncachedOnesAreNotKept) {
  testing::serveBytes(server_, "/small", testing::encodedImage(48, 24));
  struct Case {
    double maxScale;
    bool cached;
    ImageSize expected;
  };
  for (const Case& c :
       {Case{1, false, {48, 24}}, Case{2, false, {96, 48}}, Case{0, true, {700, 350}}}) {
    SCOPED_TRACE(c.maxScale);
    auto answer = std::make_shared<Answer>();
    ImageTicket ticket = loader().load(
        ImageRequest{server_.url("/small"), {700, 700}, ImageFit::contain, c.maxScale, c.cached},
        [answer](Glib::RefPtr<Gdk::Pixbuf> image) {
          answer->done = true;
          answer->image = std::move(image);
        });
    ASSERT_TRUE(iterateUntil([&] { return answer->done; }));
    ASSERT_TRUE(answer->image);
    EXPECT_EQ(answer->image->get_width(), c.expected.width);
    EXPECT_EQ(answer->image->get_height(), c.expected.height);
    EXPECT_EQ(loader().pixelCacheUsed() > 0, c.cached);
  }
}

// Answers with a body of `size` bytes that begins like a PNG, in chunks of 1 MiB.
void replyChunked(SoupServerMessage* message, std::size_t size) {
  soup_server_message_set_status(message, 200, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_headers_set_content_type(headers, "image/png", nullptr);
  SoupMessageBody* body = soup_server_message_get_response_body(message);
  std::string chunk = testing::encodedImage(8, 8);
  chunk.resize(1024 * 1024);
  for (std::size_t sent = 0; sent < size; sent += chunk.size()) {
    soup_message_body_append(body, SOUP_MEMORY_COPY, chunk.data(), chunk.size());
  }
  soup_message_body_complete(body);
}

TEST_F(ImageLoaderTest, RefusesWhatIsNotAWholeImageWithoutStalling) {
  const std::string png = testing::encodedImage(400, 300, "png");
  const std::string jpeg = testing::encodedImage(400, 300, "jpeg");
  std::string big = png;
  big.resize(20 * 1024 * 1024);
  std::string garbled = png.substr(0, 64) + std::string(png.size() - 64, '\x5a');
  struct Case {
    const char* path;
    HttpTestServer::Handler handler;
  };
  const std::vector<Case> cases = {
      {"/page",
       [](SoupServerMessage* m, const auto&) {
         HttpTestServer::reply(m, 200, "image/jpeg", "<!DOCTYPE html><html><body>x</body></html>");
       }},
      {"/declared-20mib",
       [&](SoupServerMessage* m, const auto&) { HttpTestServer::reply(m, 200, "image/png", big); }},
      {"/chunked-20mib", [](SoupServerMessage* m, const auto&) { replyChunked(m, 20 << 20); }},
      {"/cut-off",
       [&](SoupServerMessage* m, const auto&) {
         HttpTestServer::replyRaw(m,
                                  "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"
                                  "Content-Length: " +
                                      std::to_string(jpeg.size()) + "\r\n\r\n" +
                                      jpeg.substr(0, jpeg.size() / 2));
       }},
      {"/truncated-file",
       [&](SoupServerMessage* m, const auto&) {
         HttpTestServer::reply(m, 200, "image/png", png.substr(0, png.size() / 2));
       }},
      {"/garbled", [&](SoupServerMessage* m,
                       const auto&) { HttpTestServer::reply(m, 200, "image/png", garbled); }},
      {"/missing",
       [&](SoupServerMessage* m, const auto&) { HttpTestServer::reply(m, 404, "image/png", png); }},
      {"/empty",
       [](SoupServerMessage* m, const auto&) { HttpTestServer::reply(m, 200, "image/png", ""); }},
  };
  for (const Case& c : cases) server_.on(c.path, c.handler);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer answer = load(c.path);
    EXPECT_TRUE(answer.done);
    EXPECT_FALSE(answer.image);
  }
  EXPECT_EQ(loader().downloadsRunning(), 0);
  EXPECT_EQ(loader().pixelCacheUsed(), 0u);
}

TEST_F(ImageLoaderTest, SendsNoCredentialsToImageHosts) {
  const std::string png = testing::encodedImage(40, 40);
  server_.on("/with-cookie", [&](SoupServerMessage* m, const auto&) {
    soup_message_headers_append(soup_server_message_get_response_headers(m), "Set-Cookie",
                                "session=secret; Path=/");
    HttpTestServer::reply(m, 200, "image/png", png);
  });
  server_.on("/moved", [&](SoupServerMessage* m, const auto&) {
    HttpTestServer::redirect(m, 302, server_.url("/image"));
  });
  testing::serveBytes(server_, "/image", png);

  EXPECT_TRUE(load("/with-cookie").image);
  EXPECT_TRUE(load("/moved").image);
  ASSERT_EQ(server_.count("/image"), 1);
  for (const auto& request : server_.requests()) {
    SCOPED_TRACE(request.path);
    EXPECT_FALSE(request.headers.contains("Authorization"));
    EXPECT_FALSE(request.headers.contains("Cookie"));
  }

  // Credentials written into the address are refused, not sent.
  auto answer = std::make_shared<Answer>();
  std::string withUser = "http://user:password@127.0.0.1:" + std::to_string(server_.port()) + "/x";
  ImageTicket ticket =
      loader().load(ImageRequest{withUser, {40, 40}}, [answer](Glib::RefPtr<Gdk::Pixbuf> image) {
        answer->done = true;
        answer->image = image;
      });
  ASSERT_TRUE(iterateUntil([&] { return answer->done; }));
  EXPECT_FALSE(answer->image);
  EXPECT_EQ(server_.count("/x"), 0);
}

TEST_F(ImageLoaderTest, RemembersRefusalsButRetriesNetworkFailures) {
  server_.on("/missing", [](SoupServerMessage* m, const auto&) {
    HttpTestServer::reply(m, 404, "text/plain", "no");
  });
  server_.on("/dropped", [](SoupServerMessage* m, const auto&) { HttpTestServer::drop(m); });
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(load("/missing").image);
    EXPECT_FALSE(load("/dropped").image);
  }
  EXPECT_EQ(server_.count("/missing"), 1);
  EXPECT_EQ(server_.count("/dropped"), 2);
}

TEST_F(ImageLoaderTest, SharesDownloadsAndKeepsWithinItsCacheBudget) {
  // Room for one 320×180 image and a bit: every other size pushes the last one out.
  config_.pixelCacheBytes = 320 * 180 * 3 + 1000;
  testing::serveBytes(server_, "/photo", testing::encodedImage(1200, 800, "jpeg"), "image/jpeg");

  auto first = std::make_shared<Answer>();
  auto second = std::make_shared<Answer>();
  ImageTicket a = start("/photo", first);
  ImageTicket b = start("/photo", second);
  ASSERT_TRUE(iterateUntil([&] { return first->done && second->done; }));
  ASSERT_TRUE(first->image);
  EXPECT_EQ(first->image, second->image);

  // From the cache, before load returns.
  auto again = std::make_shared<Answer>();
  ImageTicket c = start("/photo", again);
  EXPECT_TRUE(again->done);
  EXPECT_FALSE(c.pending());
  EXPECT_EQ(again->image, first->image);

  // Other sizes are decoded again from the kept bytes; the pixels stay within budget.
  EXPECT_TRUE(load("/photo", {200, 100}).image);
  EXPECT_TRUE(load("/photo", {320, 180}).image);
  EXPECT_LE(loader().pixelCacheUsed(), config_.pixelCacheBytes);
  EXPECT_GT(loader().pixelCacheUsed(), 0u);
  EXPECT_EQ(server_.count("/photo"), 1);
}

TEST_F(ImageLoaderTest, AnEndedRequestIsDroppedOrCancelled) {
  config_.maxDownloads = 1;
  const std::string png = testing::encodedImage(40, 40);
  for (const char* path : {"/slow", "/queued"}) {
    server_.on(path, [&](SoupServerMessage* m, const auto&) {
      HttpTestServer::reply(m, 200, "image/png", png);
      server_.hold(m);
    });
  }
  auto slow = std::make_shared<Answer>();
  auto queued = std::make_shared<Answer>();
  ImageTicket running = start("/slow", slow);
  ImageTicket waiting = start("/queued", queued);
  ASSERT_TRUE(iterateUntil([&] { return server_.heldCount() == 1; }));
  EXPECT_EQ(loader().downloadsRunning(), 1);
  EXPECT_EQ(loader().requestsQueued(), 1);

  waiting.reset();
  EXPECT_EQ(loader().requestsQueued(), 0);
  running.reset();
  EXPECT_TRUE(iterateUntil([&] { return loader().downloadsRunning() == 0; }));
  server_.releaseHeld();
  iterateUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_FALSE(slow->done);
  EXPECT_FALSE(queued->done);
  EXPECT_EQ(server_.count("/queued"), 0);
}

TEST_F(ImageLoaderTest, VisibleRequestsGoFirstTheLatestShownFirst) {
  config_.maxDownloads = 1;
  const std::string png = testing::encodedImage(40, 40);
  for (const char* path : {"/busy", "/a", "/b", "/c"}) {
    server_.on(path, [&](SoupServerMessage* m, const auto&) {
      HttpTestServer::reply(m, 200, "image/png", png);
      server_.hold(m);
    });
  }
  std::vector<std::shared_ptr<Answer>> answers;
  std::vector<ImageTicket> tickets;
  for (auto [path, visible] :
       {std::pair{"/busy", true}, {"/a", false}, {"/b", false}, {"/c", true}}) {
    answers.push_back(std::make_shared<Answer>());
    tickets.push_back(start(path, answers.back(), {40, 40}, ImageFit::cover, visible));
  }
  tickets[1].setVisible(true);  // "/a" scrolled into view after "/c"
  for (std::size_t seen = 1; seen <= 4; ++seen) {
    ASSERT_TRUE(iterateUntil([&] { return server_.requests().size() == seen; }));
    server_.releaseHeld();
  }
  ASSERT_TRUE(iterateUntil([&] {
    for (const auto& answer : answers) {
      if (!answer->done) return false;
    }
    return true;
  }));
  std::vector<std::string> order;
  for (const auto& request : server_.requests()) order.push_back(request.path);
  EXPECT_EQ(order, (std::vector<std::string>{"/busy", "/a", "/c", "/b"}));
}

}  // namespace
}  // namespace orvane
