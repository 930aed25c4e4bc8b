// HttpDownload: the one way an answer is read from a libsoup session, by the JSON client,
// the image fetcher and, through the client's body sink, the update downloads.
//
// - The message is sent, and once the answer's head has come its body is read chunk by
//   chunk on the main loop and handed on as it arrives.
// - A cap bounds the body: a declared length beyond it fails before anything is read, and
//   so does the first chunk that would pass it.
// - A body that ends early (short of its Content-Length, or chunked without its last
//   chunk) is a failure, never a complete answer.
// - A body not read to its end (a failure, a refused answer, a destroyed download) is
//   given up: the download is cancelled first, so that closing does not wait for the
//   rest, and the connection is not reused.
// Every failure of the download's own is a DownloadFailure; its users give it their words.
#pragma once

#include <libsoup/soup.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/async/task.h"
#include "core/utils/glib_ptr.h"

namespace orvane {

class DownloadFailure : public std::runtime_error {
 public:
  enum class Kind {
    network,    // the send or a read failed: error() tells why (a cancellation among them)
    tooLarge,   // the body is longer than the cap
    truncated,  // the body ended early
  };
  explicit DownloadFailure(Kind kind);
  // A network failure; takes `error`.
  explicit DownloadFailure(GError* error);

  Kind kind() const { return kind_; }
  // The network failure's error; null for the other kinds.
  const GError* error() const { return error_.get(); }

 private:
  Kind kind_;
  std::shared_ptr<GError> error_;
};

class HttpDownload {
 public:
  // Takes each chunk of the body; a failure it raises ends the download with that failure.
  using ChunkStep = std::function<Task<void>(std::string_view chunk)>;

  // The session, the message and the cancellable are borrowed: they outlive the download.
  // Its reads and its send run at `priority`.
  HttpDownload(SoupSession* session, SoupMessage* message, GCancellable* cancellable,
               int priority = G_PRIORITY_DEFAULT);
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // Sends the message; once it returns, the answer's status and headers are on it.
  Task<void> send();
  // Reads the body to its end, at most `maxBytes`, handing each chunk to `onChunk` (used
  // only while this runs), then closes it.
  Task<void> readBody(std::size_t maxBytes, const ChunkStep& onChunk);

 private:
  void abandon();

  SoupSession* session_;
  SoupMessage* message_;
  GCancellable* cancellable_;
  int priority_;
  ObjectPtr<GInputStream> stream_;
  bool bodyRead_ = false;
};

}  // namespace orvane
