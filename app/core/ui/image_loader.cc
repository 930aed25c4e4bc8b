/*
 * Answers image requests from the pixel cache, or queues them as jobs that download, decode and
 * then call back those who wait. Requests with an equal key join one job; pump starts queued jobs
 * while download slots are free, and runJob carries each to its end, giving its slot back before
 * decoding. The loader and the running coroutines share ownership of the state, while tickets hold
 * it weakly, so a ticket may outlive the loader. Since a coroutine can resume after its job or the
 * loader is gone, it checks the closed flag and looks the job up again.
 */
#include "core/ui/image_loader.h"

#include <glibmm/wrap.h>

#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "core/async/spawn.h"
#include "core/async/worker.h"
#include "core/ui/image_budget.h"
#include "core/ui/image_cache.h"
#include "core/utils/diagnostics.h"
#include "core/utils/glib_ptr.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kImagesComponent = "Images";

namespace {

// Addresses remembered as refused, each weighing 1.
constexpr std::size_t kRefusedMemory = 1024;

// Everything that changes the resulting pixels is in the key. A contain request of 320x200 with
// maxScale 2, not cached, gives the address, a newline and "320x200f2.000000-"; the final mark
// keeps it apart from a cached request of the same shape.
std::string requestKey(const ImageRequest& request) {
  std::string key = request.url;
  key += '\n';
  key += std::to_string(request.size.width);
  key += 'x';
  key += std::to_string(request.size.height);
  key += request.fit == ImageFit::cover ? 'c' : 'f';
  if (request.maxScale > 0) key += std::to_string(request.maxScale);
  if (!request.cached) key += '-';
  return key;
}

// Only the host: an image address may carry a signed query.
std::string hostOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return "?";
  std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "?";
  g_uri_unref(uri);
  return host;
}

// Sharing ownership of the bytes keeps them alive for the worker even if the byte cache drops its
// entry meanwhile.
PixbufPtr decodeShared(std::shared_ptr<const std::string> bytes, ImageRequest request) {
  return decodeImage(*bytes, request.size, request.fit, request.maxScale);
}

using CancellablePtr = ObjectPtr<GCancellable>;

}  // namespace

struct ImageTicket::Core {
  struct Waiter {
    ImageCallback done;
    bool visible = false;
  };
  enum class Stage { queued, downloading, decoding };
  struct Job {
    ImageRequest request;
    // Keyed by ticket id, so waiters are answered in the order they asked. A running job may have
    // none left.
    std::map<std::uint64_t, Waiter> waiters;
    Stage stage = Stage::queued;
    std::uint64_t order = 0;    // when it was first asked for
    std::uint64_t shownAt = 0;  // when a waiter last became visible; 0: never
    // Null until pump starts the job, and replaced by a new one if the job has to start again.
    CancellablePtr cancellable;
  };

  explicit Core(ImageLoaderConfig settings)
      : config(settings),
        session(newImageSession()),
        pixels(settings.pixelCacheBytes),
        bytes(settings.byteCacheBytes),
        refused(kRefusedMemory) {}
  ~Core() { g_object_unref(session); }
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  ImageLoaderConfig config;
  SoupSession* session;
  WorkerThread decoder{"orvane-images"};
  ImageCache<Glib::RefPtr<Gdk::Pixbuf>> pixels;
  ImageCache<std::shared_ptr<const std::string>> bytes;
  ImageCache<bool> refused;
  std::map<std::string, Job> jobs;
  std::uint64_t nextId = 1;
  std::uint64_t nextOrder = 1;
  std::uint64_t nextShown = 1;
  // Slots in use: pump takes one for each job it starts, runJob returns it when the bytes are
  // there or the fetch failed.
  int downloading = 0;
  bool closed = false;

  Job* find(const std::string& key) {
    auto found = jobs.find(key);
    return found == jobs.end() ? nullptr : &found->second;
  }
};

namespace {

using Core = ImageTicket::Core;

Task<void> runJob(std::shared_ptr<Core> core, std::string key);

// The next queued job: the visible one shown most recently, else the oldest.
std::optional<std::string> nextQueued(Core& core) {
  const std::string* best = nullptr;
  std::uint64_t bestShown = 0;
  std::uint64_t bestOrder = std::numeric_limits<std::uint64_t>::max();
  for (const auto& [key, job] : core.jobs) {
    if (job.stage != Core::Stage::queued) continue;
    // With jobs (shownAt 0, order 1), (5, 2) and (7, 3), the first is taken, then beaten by 5,
    // then by 7. Once a shown job leads, one never shown cannot replace it, however old.
    bool better =
        job.shownAt > 0 ? job.shownAt > bestShown : bestShown == 0 && job.order < bestOrder;
    if (!better) continue;
    best = &key;
    bestShown = job.shownAt;
    bestOrder = job.order;
  }
  return best ? std::optional<std::string>(*best) : std::nullopt;
}

void pump(const std::shared_ptr<Core>& core) {
  while (!core->closed && core->downloading < core->config.maxDownloads) {
    auto key = nextQueued(*core);
    if (!key) return;
    Core::Job& job = *core->find(*key);
    // Stage, cancellable and count are set before the spawn, because runJob reads the job through
    // its key and the loop must not pick it twice.
    job.stage = Core::Stage::downloading;
    job.cancellable.reset(g_cancellable_new());
    ++core->downloading;
    spawn(runJob(core, *key));
  }
}

// Ends the job and answers its waiters; they may start or end requests meanwhile.
void finish(Core& core, const std::string& key, const Glib::RefPtr<Gdk::Pixbuf>& image) {
  auto found = core.jobs.find(key);
  if (found == core.jobs.end()) return;
  // The waiters are moved out and the job erased before any callback runs, so a callback that asks
  // for the same image starts a new job instead of joining a finished one.
  auto waiters = std::move(found->second.waiters);
  core.jobs.erase(found);
  for (auto& [id, waiter] : waiters) waiter.done(image);
}

Task<void> runJob(std::shared_ptr<Core> core, std::string key) {
  // Copies of the request and a reference to the cancellable are taken now, since the job may be
  // erased while the coroutine is suspended.
  ImageRequest request = core->find(key)->request;
  CancellablePtr cancellable(G_CANCELLABLE(g_object_ref(core->find(key)->cancellable.get())));
  std::shared_ptr<const std::string> data;
  std::optional<ImageFetchError> failure;
  // Kept by address alone, so another size or fit of the same image skips the download.
  if (const auto* kept = core->bytes.find(request.url)) {
    data = *kept;
  } else {
    try {
      std::string body = co_await fetchImageBytes(core->session, request.url, cancellable.get(),
                                                  core->config.fetch);
      data = std::make_shared<const std::string>(std::move(body));
    } catch (const ImageFetchError& error) {
      failure.emplace(error);
    }
  }
  // Given back on success and failure alike, before any return, or the slot would be lost for
  // good.
  --core->downloading;
  if (core->closed) co_return;
  Core::Job* job = core->find(key);
  if (failure) {
    // The last ticket went and cancelled the download, then a new request joined the job before
    // the cancellation arrived here. The used cancellable cannot serve it, so it queues for a
    // fresh start.
    if (failure->kind() == ImageFetchError::Kind::cancelled && job && !job->waiters.empty()) {
      // Asked for again after it was given up: it waits for a slot again.
      job->stage = Core::Stage::queued;
    } else {
      if (failure->kind() == ImageFetchError::Kind::refused)
        core->refused.put(request.url, true, 1);
      if (failure->kind() != ImageFetchError::Kind::cancelled) {
        debugPrint(kImagesComponent,
                   "immagine non caricata da " + hostOf(request.url) + ": " + failure->what());
      }
      finish(*core, key, {});
    }
    pump(core);
    co_return;
  }
  // Stored before looking for waiters: a download that completed after everybody left still serves
  // a later request.
  core->bytes.put(request.url, data, data->size());
  if (!job || job->waiters.empty()) {
    core->jobs.erase(key);
    pump(core);
    co_return;
  }
  // From here dropWaiter leaves the job alone; the decoding runs on, and finish removes the job
  // even with no waiters. The slot is already free, so pump can start another download meanwhile.
  job->stage = Core::Stage::decoding;
  pump(core);

  PixbufPtr decoded;
  std::string problem;
  try {
    decoded = co_await runOn(core->decoder, &decodeShared, data, request);
  } catch (const ImageDecodeError& error) {
    problem = error.what();
  }
  if (core->closed) co_return;
  if (!decoded) {
    core->refused.put(request.url, true, 1);
    // Bytes that do not decode would fail again at each size, so they give up their room in the
    // cache.
    core->bytes.erase(request.url);
    debugPrint(kImagesComponent,
               "immagine non decodificata da " + hostOf(request.url) + ": " + problem);
    finish(*core, key, {});
    co_return;
  }
  // The wrapper takes over the reference that release() gives up.
  auto image = Glib::wrap(decoded.release());
  if (request.cached) {
    // Weighed by the memory of its rows: a rowstride of 960 and a height of 200 count as 192000
    // bytes.
    core->pixels.put(key, image,
                     static_cast<std::size_t>(image->get_rowstride()) *
                         static_cast<std::size_t>(image->get_height()));
  }
  finish(*core, key, image);
}

void dropWaiter(const std::shared_ptr<Core>& core, const std::string& key, std::uint64_t id) {
  Core::Job* job = core->find(key);
  // Nothing erased means the waiter was already answered or dropped; while others still wait, the
  // job goes on.
  if (!job || job->waiters.erase(id) == 0 || !job->waiters.empty()) return;
  if (job->stage == Core::Stage::queued) {
    core->jobs.erase(key);
  } else if (job->stage == Core::Stage::downloading) {
    // The job stays in the map: its coroutine still holds a slot and removes the job when the
    // cancellation reaches it.
    g_cancellable_cancel(job->cancellable.get());
  }
}

}  // namespace

ImageTicket::ImageTicket(std::weak_ptr<Core> core, std::string key, std::uint64_t id)
    : core_(std::move(core)), key_(std::move(key)), id_(id) {}

ImageTicket::~ImageTicket() {
  reset();
}

ImageTicket::ImageTicket(ImageTicket&& other) noexcept
    : core_(std::move(other.core_)),
      key_(std::move(other.key_)),
      id_(std::exchange(other.id_, 0)) {}

ImageTicket& ImageTicket::operator=(ImageTicket&& other) noexcept {
  if (this != &other) {
    reset();
    core_ = std::move(other.core_);
    key_ = std::move(other.key_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool ImageTicket::pending() const {
  auto core = core_.lock();
  if (!core || id_ == 0) return false;
  Core::Job* job = core->find(key_);
  return job && job->waiters.contains(id_);
}

void ImageTicket::setVisible(bool visible) {
  auto core = core_.lock();
  if (!core || id_ == 0) return;
  Core::Job* job = core->find(key_);
  if (!job) return;
  auto waiter = job->waiters.find(id_);
  // Repeating the same state changes nothing, so a job does not jump the queue merely by being
  // reported visible again.
  if (waiter == job->waiters.end() || waiter->second.visible == visible) return;
  waiter->second.visible = visible;
  if (visible) job->shownAt = core->nextShown++;
}

void ImageTicket::reset() {
  if (auto core = core_.lock(); core && id_ != 0) dropWaiter(core, key_, id_);
  core_.reset();
  id_ = 0;
}

ImageLoader::ImageLoader(ServiceContainer&) : ImageLoader(imageConfigForDisplay()) {}

ImageLoader::ImageLoader(ImageLoaderConfig config) : core_(std::make_shared<Core>(config)) {}

ImageLoader::~ImageLoader() {
  // The flag goes up first, so that coroutines resumed later stop without touching jobs or calling
  // back. The cancellables are kept by reference while the jobs are cleared, and cancelled after
  // the loop, because cancelling runs its handlers at once.
  core_->closed = true;
  std::vector<CancellablePtr> running;
  for (auto& [key, job] : core_->jobs) {
    if (job.cancellable) running.emplace_back(G_CANCELLABLE(g_object_ref(job.cancellable.get())));
  }
  core_->jobs.clear();
  for (auto& cancellable : running) g_cancellable_cancel(cancellable.get());
  soup_session_abort(core_->session);
}

ImageTicket ImageLoader::load(ImageRequest request, ImageCallback done, bool visible) {
  if (request.size.width <= 0 || request.size.height <= 0 || core_->refused.contains(request.url)) {
    done({});
    return {};
  }
  std::string key = requestKey(request);
  if (const auto* kept = core_->pixels.find(key)) {
    done(*kept);
    return {};
  }
  // A request that joins an existing job keeps that job's first order, but a visible one still
  // moves it forward below.
  auto [entry, added] = core_->jobs.try_emplace(key);
  Core::Job& job = entry->second;
  if (added) {
    job.request = std::move(request);
    job.order = core_->nextOrder++;
  }
  std::uint64_t id = core_->nextId++;
  job.waiters[id] = Core::Waiter{std::move(done), visible};
  if (visible) job.shownAt = core_->nextShown++;
  ImageTicket ticket(core_, key, id);
  pump(core_);
  return ticket;
}

const ImageLoaderConfig& ImageLoader::config() const {
  return core_->config;
}

std::size_t ImageLoader::pixelCacheUsed() const {
  return core_->pixels.usedBytes();
}

int ImageLoader::downloadsRunning() const {
  return core_->downloading;
}

int ImageLoader::requestsQueued() const {
  int queued = 0;
  for (const auto& [key, job] : core_->jobs) queued += job.stage == Core::Stage::queued;
  return queued;
}

}  // namespace orvane
