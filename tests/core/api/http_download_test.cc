// Bodies that end early, as each downloader of the program meets them: the JSON client and
// the image fetcher take them for a broken connection, on a new connection and on one kept
// from a whole answer before.
#include "core/api/http_download.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/api/http_client.h"
#include "core/api/http_test_server.h"
#include "core/ui/image_fetch.h"
#include "core/ui/image_test_images.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::HttpTestServer;
using testing::runTask;

guint16 clientPort(SoupServerMessage* message) {
  return g_inet_socket_address_get_port(
      G_INET_SOCKET_ADDRESS(soup_server_message_get_remote_address(message)));
}

// Chunk sizes go on the wire in hexadecimal without a prefix, so 255 becomes "ff".
std::string hex(std::size_t number) {
  std::ostringstream text;
  text << std::hex << number;
  return text.str();
}

// There is no default case: `cancelled` leaves the switch for the last return, which also gives
// the function a value on every path.
const char* kindName(ImageFetchError::Kind kind) {
  switch (kind) {
    case ImageFetchError::Kind::refused:
      return "refused";
    case ImageFetchError::Kind::transient:
      return "transient";
    case ImageFetchError::Kind::cancelled:
      break;
  }
  return "cancelled";
}

TEST(HttpDownloadTest, ABodyThatEndsEarlyFailsInEveryDownloaderAlsoOnAKeptConnection) {
  const std::string image = testing::encodedImage(64, 64);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
  struct Case {
    const char* name;
    std::string answer;
  };
  // In the first case every byte of the image arrives and just the closing zero-size chunk is
  // missing, so the framing alone can reveal the cut. In the second the header promises the full
  // size and half of it comes.
  const Case cases[] = {
      {"chunked without its last chunk",
       head + "Transfer-Encoding: chunked\r\n\r\n" + hex(image.size()) + "\r\n" + image + "\r\n"},
      {"shorter than its length", head + "Content-Length: " + std::to_string(image.size()) +
                                      "\r\n\r\n" + image.substr(0, image.size() / 2)},
  };
  HttpTestServer server;
  // The client's port of every request, in order: the same port, the same connection.
  std::vector<guint16> ports;
  // The "/cut" handler reads this when a request arrives, so it has to point to a case before the
  // first get("/cut").
  const Case* current = nullptr;
  server.on("/whole", [&](SoupServerMessage* message, const auto&) {
    ports.push_back(clientPort(message));
    HttpTestServer::reply(message, 200, "image/png", image);
  });
  server.on("/cut", [&](SoupServerMessage* message, const auto&) {
    ports.push_back(clientPort(message));
    HttpTestServer::replyRaw(message, current->answer);
  });

  // Client and session outlive all the rounds below, which lets a connection opened for "/whole"
  // serve the "/cut" after it.
  HttpClient client(HttpClientConfig{.baseUrl = server.origin()});
  ObjectPtr<SoupSession> images(newImageSession());
  struct Downloader {
    const char* name;
    // Asked for `path`: empty when the whole body came, else the failure's kind and text.
    std::function<std::string(const std::string& path)> get;
    std::string cutShort;
  };
  const Downloader downloaders[] = {
      {"client",
       [&](const std::string& path) -> std::string {
         try {
           runTask(client.get(path));
           return "";
         } catch (const HttpFailure& failure) {
           return std::string(toString(failure.kind())) + ": " + failure.description();
         }
       },
       "connection: La risposta del server si è interrotta prima della fine."},
      {"images",
       [&](const std::string& path) -> std::string {
         // Nothing cancels this object, so a "cancelled" result could not come from the test
         // itself.
         ObjectPtr<GCancellable> cancellable(g_cancellable_new());
         try {
           runTask(fetchImageBytes(images.get(), server.url(path), cancellable.get(), {}));
           return "";
         } catch (const ImageFetchError& failure) {
           return std::string(kindName(failure.kind())) + ": " + failure.what();
         }
       },
       "transient: risposta interrotta"},
  };
  for (const auto& downloader : downloaders) {
    for (const auto& c : cases) {
      // replyRaw closes the connection after each "/cut", so the next round finds none left over:
      // with `kept` false the request opens a new one, with `kept` true "/whole" opens it first.
      for (bool kept : {false, true}) {
        SCOPED_TRACE(std::string(downloader.name) + ", " + c.name + (kept ? ", kept" : ", new"));
        current = &c;
        if (kept) {
          // Also shows that a complete body is accepted, so the failure below is due to the cut.
          EXPECT_EQ(downloader.get("/whole"), "");
        }
        EXPECT_EQ(downloader.get("/cut"), downloader.cutShort);
        if (kept) {
          // Guards the index below. The last two ports belong to "/whole" and "/cut" of this
          // round; a "/cut" repeated on a new connection would add a differing port and fail the
          // comparison.
          ASSERT_GE(ports.size(), 2u);
          EXPECT_EQ(ports[ports.size() - 2], ports.back()) << "not on the kept connection";
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane
