// An HTTP server on 127.0.0.1 for the documents the local news service reads as feeds.
// It runs on a thread of its own with its own main context, so it answers while a test
// waits in a blocking call to the service.
#pragma once

#include <libsoup/soup.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::testing {

class FeedServer {
 public:
  struct Document {
    int status = 200;
    std::string contentType = "application/rss+xml";
    std::string body;
    std::string redirectTo;  // a 302 to this address instead
    bool chunked = false;    // sent without a Content-Length
    bool held = false;       // kept back until release()
    // More headers of the answer.
    std::map<std::string, std::string> headers;
  };

  FeedServer();
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  // Unknown paths answer 404.
  void serve(const std::string& path, Document document);
  // "http://127.0.0.1:PORT" + path
  std::string url(const std::string& path) const;
  int port() const { return port_; }

  int requestCount(const std::string& path) const;
  // Waits (a few seconds at most) until `path` was asked for `count` times.
  bool waitForRequests(const std::string& path, int count) const;
  // Sends the answers kept back.
  void release();

 private:
  static void onRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                        gpointer self);
  void answer(SoupServerMessage* message, const std::string& path);
  void run();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, Document> documents_;
  std::map<std::string, int> counts_;
  std::vector<SoupServerMessage*> held_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  SoupServer* server_ = nullptr;
  int port_ = 0;
  bool ready_ = false;
  std::thread thread_;
};

}  // namespace orvane::testing
