// ImageLoader: the one way images from the network reach the screen (article images,
// source icons, images in article text). Every request names an address, a size in
// device pixels and a fit; the loader downloads (image_fetch.h: no credentials, capped,
// only images), decodes and scales on its own thread (image_decode.h) and hands the
// pixbuf back on the main loop.
//
// - Two byte-bounded caches, least recently used first out: the scaled pixbufs shown
//   (those asked for as cached),
//   and the downloaded bytes, so that another size of the same image (a window resized)
//   is decoded again without downloading it again.
// - At most `maxDownloads` downloads run at once. Requests that are visible go first,
//   the most recently shown first; the others follow in the order they came.
// - Requests for the same address, size and fit share one download.
// - A request ends with its ticket: a queued download that nobody waits for any more
//   is dropped, a running one cancelled.
// - An address that was refused (not an image, too large, an error status) is not asked
//   for again while it is remembered; network failures are tried again on the next
//   request.
#pragma once

#include <gdkmm/pixbuf.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ui/image_decode.h"
#include "core/ui/image_fetch.h"

namespace orvane {

class ServiceContainer;

struct ImageLoaderConfig {
  ImageFetchLimits fetch;
  std::size_t pixelCacheBytes = 32 * 1024 * 1024;
  std::size_t byteCacheBytes = 16 * 1024 * 1024;
  int maxDownloads = 4;
};

struct ImageRequest {
  std::string url;
  ImageSize size;  // device pixels
  ImageFit fit = ImageFit::cover;
  // contain: enlarged at most this much (0: to the size asked for).
  double maxScale = 0;
  // Kept in the cache of scaled images; one that keeps its own pixels (the reader's) is
  // not, so that they go when it drops them.
  bool cached = true;
};

// Called once, on the main loop, with the image or with null when it could not be had.
// Not called once the ticket is gone.
using ImageCallback = std::function<void(Glib::RefPtr<Gdk::Pixbuf>)>;

class ImageTicket {
 public:
  ImageTicket() = default;
  ~ImageTicket();
  ImageTicket(ImageTicket&& other) noexcept;
  ImageTicket& operator=(ImageTicket&& other) noexcept;
  ImageTicket(const ImageTicket&) = delete;
  ImageTicket& operator=(const ImageTicket&) = delete;

  // True while the answer is still to come.
  bool pending() const;
  // A request on screen moves ahead of those that are not.
  void setVisible(bool visible);
  // Ends the request (as destruction does).
  void reset();

  // The loader's state, shared with its running downloads.
  struct Core;

 private:
  friend class ImageLoader;
  ImageTicket(std::weak_ptr<Core> core, std::string key, std::uint64_t id);

  std::weak_ptr<Core> core_;
  std::string key_;
  std::uint64_t id_ = 0;
};

class ImageLoader {
 public:
  explicit ImageLoader(ServiceContainer& services);
  explicit ImageLoader(ImageLoaderConfig config = {});
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // A cached image is delivered before this returns (and the ticket is empty).
  ImageTicket load(ImageRequest request, ImageCallback done, bool visible = true);

  const ImageLoaderConfig& config() const;
  std::size_t pixelCacheUsed() const;
  int downloadsRunning() const;
  int requestsQueued() const;

 private:
  std::shared_ptr<ImageTicket::Core> core_;
};

}  // namespace orvane
