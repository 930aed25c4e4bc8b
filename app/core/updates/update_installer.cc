/*
 * Fetches a release's package over HTTP into an emptied directory, verifies it, and deletes it
 * again when a step fails. The installer and a running download share one Core; blocking file work
 * goes to its worker thread while the body streams into a PackageFile. cancel() reaches the
 * download through the signal in Core, and dispose() also takes away the client and the bridge, so
 * later calls test for null.
 */
#include "core/updates/update_installer.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>

#include "core/async/lifetime.h"
#include "core/async/worker.h"
#include "core/updates/package_file.h"
#include "core/utils/diagnostics.h"

namespace orvane {

namespace {

// 4 * 1024 * 1024 * 1024 = 4294967296 bytes; starting from a size_t keeps the product out of int,
// where it would overflow.
constexpr std::size_t kMaxPackageBytes = std::size_t{4} * 1024 * 1024 * 1024;

void logDeleteFailure(const std::filesystem::path& path, const std::error_code& error) {
  debugPrint(kUpdateInstallerComponent,
             "impossibile cancellare " + path.string() + ": " + error.message());
}

// Creates the directory with its parents, then deletes everything in it; an entry that
// cannot be deleted is skipped.
void prepareDirectory(std::filesystem::path directory) {
  // The throwing overloads are used here: a directory that cannot be made or listed ends the
  // download, while a leftover entry that stays is just logged.
  std::filesystem::create_directories(directory);
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::error_code error;
    std::filesystem::remove_all(entry.path(), error);
    if (error) logDeleteFailure(entry.path(), error);
  }
}

void deleteIfExists(std::filesystem::path path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::filesystem::remove(path, error);
  if (error) logDeleteFailure(path, error);
}

// A missing file throws, which the download turns into kDownloadFailed, not kPackageDamaged. The
// wrapper also gives runOn a single function to point at, since file_size is overloaded.
std::uintmax_t fileLength(std::filesystem::path path) {
  return std::filesystem::file_size(path);
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

struct UpdateInstaller::Core {
  std::filesystem::path directory;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<UpdateBridge> bridge;
  // The running download's cancel signal: ending it cancels that download.
  std::shared_ptr<Lifetime> cancelSignal;
  WorkerThread files{"orvane-updates"};
};

std::filesystem::path UpdateInstaller::defaultUpdatesDirectory() {
  return std::filesystem::path(g_get_user_cache_dir()) / "orvane" / "updates";
}

HttpClientConfig UpdateInstaller::downloadConfig() {
  HttpClientConfig config;
  config.receiveTimeout = std::chrono::seconds(30);
  config.deadline = std::chrono::hours(2);
  config.maxBodyBytes = kMaxPackageBytes;
  return config;
}

UpdateInstaller::UpdateInstaller(std::unique_ptr<UpdateBridge> bridge,
                                 std::filesystem::path updatesDirectory, HttpClientConfig config)
    : core_(std::make_shared<Core>()) {
  core_->directory = std::move(updatesDirectory);
  core_->http = std::make_unique<HttpClient>(std::move(config));
  core_->bridge = std::move(bridge);
}

UpdateInstaller::~UpdateInstaller() {
  dispose();
}

void UpdateInstaller::cancel() {
  if (core_->cancelSignal) core_->cancelSignal->end();
}

// The destructor calls this again after an explicit call; the exchange leaves a null bridge, so
// the bridge is disposed of once. The signal ends before the client goes, so an HttpFailure that
// follows counts as a cancellation.
void UpdateInstaller::dispose() {
  cancel();
  core_->http.reset();
  if (core_->bridge) std::exchange(core_->bridge, nullptr)->dispose();
}

Task<void> UpdateInstaller::install(std::string path) {
  // Not a coroutine: after dispose() this throws from the call itself, before there is a task to
  // await.
  if (!core_->bridge) throw UpdateChannelUnavailable(std::string(kUpdaterChannel) + " chiuso");
  return core_->bridge->install(std::move(path));
}

Task<bool> UpdateInstaller::canInstall() {
  if (!core_->bridge) throw UpdateChannelUnavailable(std::string(kUpdaterChannel) + " chiuso");
  return core_->bridge->canInstall();
}

Task<void> UpdateInstaller::openInstallSettings() {
  if (!core_->bridge) throw UpdateChannelUnavailable(std::string(kUpdaterChannel) + " chiuso");
  return core_->bridge->openInstallSettings();
}

Task<DownloadedApk> UpdateInstaller::download(ReleaseInfo release, Progress onProgress) {
  // The static coroutine holds its own reference to Core, which therefore lives until the download
  // ends even if the installer goes first.
  return _download(core_, std::move(release), std::move(onProgress));
}

Task<DownloadedApk> UpdateInstaller::_download(std::shared_ptr<Core> core, ReleaseInfo release,
                                               Progress onProgress) {
  if (!release.url || !core->http) throw UpdateInstallerException(kDownloadFailed);
  auto signal = std::make_shared<Lifetime>();
  core->cancelSignal = signal;
  LifetimeToken notCancelled = signal->token();
  std::filesystem::path target = core->directory / kPackageFileName;
  auto package = std::make_shared<PackageFile>(core->files, target, release.size, onProgress);

  // C++ forbids co_await inside a catch handler, so the failure is kept here and rethrown after
  // the awaited close and delete.
  std::exception_ptr failure;
  // The kind and text of a failure other than the two the caller gets.
  std::optional<std::string> unexpected;
  try {
    co_await runOn(core->files, &prepareDirectory, core->directory);
    if (!notCancelled || !core->http) throw DownloadCancelled();
    HttpRequest request = makeRequest("GET", *release.url);
    request.headers["User-Agent"] = "Orvane/1.8.0";
    request.lifetime = notCancelled;
    request.bodySink = package;
    HttpResponse head = co_await core->http->send(std::move(request));
    if (!notCancelled) throw DownloadCancelled();
    if (head.statusCode != 200) throw UpdateInstallerException(kDownloadFailed);
    co_await package->close();
    if (release.size) {
      // The file on disk, not the count of bytes received, is what gets installed.
      std::uintmax_t length = co_await runOn(core->files, &fileLength, target);
      if (length != static_cast<std::uintmax_t>(*release.size)) {
        throw UpdateInstallerException(kPackageDamaged);
      }
    }
    // The expected hash is lowercased first, so "AB12" in the release matches a digest of "ab12".
    if (release.sha256 && package->finishDigest() != lowercase(*release.sha256)) {
      throw UpdateInstallerException(kPackageDamaged);
    }
  } catch (const DownloadCancelled&) {
    failure = std::current_exception();
  } catch (const UpdateInstallerException&) {
    failure = std::current_exception();
  } catch (const HttpFailure& caught) {
    // The token is tested before the kind, since a cancelled request can surface as an
    // HttpFailure.
    if (!notCancelled) {
      failure = std::make_exception_ptr(DownloadCancelled());
    } else if (caught.kind() == HttpFailureKind::badStatus) {
      failure = std::make_exception_ptr(UpdateInstallerException(kDownloadFailed));
    } else {
      // Completes the bracket opened in the log line below, giving for example "download fallito
      // (rete): timeout".
      unexpected = std::string("rete): ") + caught.what();
    }
  } catch (const std::exception& caught) {
    unexpected = std::string("altro): ") + caught.what();
  }
  if (unexpected) {
    debugPrint(kUpdateInstallerComponent, "download fallito (" + *unexpected, currentStackTrace());
    failure = std::make_exception_ptr(UpdateInstallerException(kDownloadFailed));
  }
  // Reached after success and failure alike; after a success it is the second close, so close()
  // must accept a repeat. On failure the file is closed before it is deleted.
  co_await package->close();
  if (core->cancelSignal == signal) core->cancelSignal.reset();
  if (failure) {
    co_await runOn(core->files, &deleteIfExists, target);
    std::rethrow_exception(failure);
  }
  if (onProgress) onProgress(1.0);
  co_return DownloadedApk{target.string()};
}

}  // namespace orvane
