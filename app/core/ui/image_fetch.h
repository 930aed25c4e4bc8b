// Downloads the bytes of one image over a libsoup session that carries no credentials:
// an address with a user name or password is refused, and the session has no cookie
// jar and no authentication manager. The answer must be 2xx, begin like an image
// (image_decode.h: checked on its first bytes, so a page of HTML is given up at once),
// stay within the byte cap, arrive whole (as long as it said, or chunked with its last
// chunk) and within the deadline.
#pragma once

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/async/task.h"

namespace orvane {

struct ImageFetchLimits {
  std::size_t maxBytes = 10 * 1024 * 1024;
  std::chrono::milliseconds deadline{60000};
};

class ImageFetchError : public std::runtime_error {
 public:
  enum class Kind {
    refused,    // the address, the status or the content will not change on a retry
    transient,  // the network failed or the time ran out
    cancelled,
  };
  ImageFetchError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// A session for image downloads: no cookies, no authentication, no User-Agent of ours.
SoupSession* newImageSession();

// The bytes of the image at `url`, or raises ImageFetchError. `cancellable` stops it.
Task<std::string> fetchImageBytes(SoupSession* session, std::string url, GCancellable* cancellable,
                                  ImageFetchLimits limits);

}  // namespace orvane
