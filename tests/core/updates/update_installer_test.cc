// The package download against a server on 127.0.0.1, into a temporary updates folder:
// progress, the length and digest checks, cancelling, and the folder emptied each time.
#include "core/updates/update_installer.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/updates/release_host.h"
#include "core/utils/diagnostics.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::iterateUntil;
using testing::runTask;
using testing::sha256Hex;
using testing::start;

constexpr const char* kPath = "/pacchetti/Orvane-1.5.0.apk";

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Answers with the body in chunks, without announcing its length.
void replyChunked(SoupServerMessage* message, const std::string& body, bool complete) {
  soup_server_message_set_status(message, 200, nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  SoupMessageBody* out = soup_server_message_get_response_body(message);
  for (std::size_t at = 0; at < body.size(); at += 4096) {
    soup_message_body_append(out, SOUP_MEMORY_COPY, body.data() + at,
                             std::min<std::size_t>(4096, body.size() - at));
  }
  if (complete) soup_message_body_complete(out);
}

class UpdateInstallerTest : public ::testing::Test {
 public:
  UpdateInstallerTest() {
    package.resize(300 * 1000);
    for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7 % 251);
    server.on(kPath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
      if (holdAnswer) return server.hold(message);
      HttpTestServer::reply(message, status, "application/octet-stream", served);
    });
    served = package;
  }

  ReleaseInfo release() const {
    ReleaseInfo info;
    info.version = "1.5.0";
    info.page = "https://orvane.example/novita";
    info.url = server.url(kPath);
    info.size = static_cast<std::int64_t>(package.size());
    info.sha256 = sha256Hex(package);
    return info;
  }

  // The message of the failure, "DownloadCancelled", or "" on success.
  std::string failureOf(ReleaseInfo info) {
    try {
      runTask(installer.download(std::move(info), [this](double f) { progress.push_back(f); }));
    } catch (const UpdateInstallerException& failure) {
      return failure.message();
    } catch (const DownloadCancelled& cancelled) {
      return cancelled.what();
    }
    return "";
  }

  fs::path packagePath() const { return updates / UpdateInstaller::kPackageFileName; }

  testing::TempDir folder;
  fs::path updates = folder / "cache" / "orvane" / "updates";
  HttpTestServer server;
  std::string package;
  std::string served;
  int status = 200;
  bool holdAnswer = false;
  UpdateInstaller installer{std::make_unique<DesktopUpdateBridge>(), updates};
  std::vector<double> progress;
};

TEST_F(UpdateInstallerTest, DownloadsWithProgressIntoAFolderOfItsOwn) {
  fs::create_directories(updates / "vecchia" / "cartella");
  std::ofstream(updates / "Orvane-1.4.0.apk") << "vecchio";
  ReleaseInfo info = release();
  info.sha256 = upper(*info.sha256);  // the digest compares without regard to case

  DownloadedApk apk =
      runTask(installer.download(info, [this](double f) { progress.push_back(f); }));
  EXPECT_EQ(apk.path, packagePath().string());
  EXPECT_EQ(testing::readFile(apk.path), package);
  EXPECT_EQ(entries(updates), std::vector<std::string>{UpdateInstaller::kPackageFileName});
  ASSERT_GE(progress.size(), 3u);
  EXPECT_LT(progress.front(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0);
  // No credentials, and the program's own agent.
  auto requests = server.requestsTo(kPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.count("Authorization"), 0u);
  EXPECT_EQ(requests[0].headers.at("User-Agent"), "Orvane/1.8.0");
}

TEST_F(UpdateInstallerTest, EveryFailureLeavesNoFile) {
  const std::string damaged = kPackageDamaged;
  const std::string failed = kDownloadFailed;
  struct Case {
    const char* name;
    std::function<void(UpdateInstallerTest&, ReleaseInfo&)> arrange;
    std::string failure;
    // The diagnostic line's start, for failures other than the two the card shows.
    std::string line = "";
  };
  const std::vector<Case> cases = {
      {"one byte short", [](UpdateInstallerTest& t, ReleaseInfo&) { t.served.pop_back(); },
       damaged},
      {"one byte more", [](UpdateInstallerTest& t, ReleaseInfo&) { t.served.push_back('x'); },
       damaged},
      {"another digest",
       [](UpdateInstallerTest&, ReleaseInfo& r) { r.sha256 = std::string(64, '0'); }, damaged},
      {"not found", [](UpdateInstallerTest& t, ReleaseInfo&) { t.status = 404; }, failed},
      {"no address", [](UpdateInstallerTest&, ReleaseInfo& r) { r.url.reset(); }, failed},
      {"nobody listening",
       [](UpdateInstallerTest&, ReleaseInfo& r) { r.url = "http://127.0.0.1:9/x.apk"; }, failed,
       "UpdateInstaller: download fallito (rete): "},
      {"no folder to write in",
       [](UpdateInstallerTest& t, ReleaseInfo&) {
         fs::remove_all(t.updates);
         std::ofstream(t.updates) << "un file al posto della cartella";
       },
       failed, "UpdateInstaller: download fallito (altro): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    served = package;
    status = 200;
    // Left by an earlier download: each one starts with an empty folder.
    fs::create_directories(updates);
    std::ofstream(updates / "avanzo.bin") << "x";
    ReleaseInfo info = release();
    c.arrange(*this, info);
    flushDebugPrint();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(failureOf(info), c.failure);
    flushDebugPrint();
    std::string printed = ::testing::internal::GetCapturedStdout();
    if (c.line.empty()) {
      EXPECT_EQ(printed, "");
    } else {
      EXPECT_TRUE(printed.starts_with(c.line)) << printed;
    }
    if (info.url && fs::is_directory(updates)) {
      EXPECT_EQ(entries(updates), std::vector<std::string>{});
    }
    fs::remove_all(updates);
  }
}

TEST_F(UpdateInstallerTest, WithoutAnyLengthProgressComesOnlyAtTheEnd) {
  server.on(kPath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
    replyChunked(message, package, true);
  });
  ReleaseInfo info = release();
  info.size.reset();
  info.sha256.reset();
  EXPECT_EQ(failureOf(info), "");
  EXPECT_EQ(progress, std::vector<double>{1.0});
  EXPECT_EQ(testing::readFile(packagePath()), package);
}

TEST_F(UpdateInstallerTest, CancellingBeforeTheAnswerOrInTheBody) {
  // Before the answer's head.
  holdAnswer = true;
  auto waiting = start(installer.download(release(), {}));
  ASSERT_TRUE(iterateUntil([&] { return server.heldCount() == 1; }));
  installer.cancel();
  ASSERT_TRUE(iterateUntil([&] { return waiting->done; }));
  EXPECT_THROW(std::rethrow_exception(waiting->error), DownloadCancelled);
  EXPECT_FALSE(fs::exists(packagePath()));
  server.releaseHeld();

  // In the middle of the body: half of it sent, the rest never comes.
  server.on(kPath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
    replyChunked(message, package.substr(0, package.size() / 2), false);
  });
  auto reading = start(installer.download(release(), [this](double f) {
    progress.push_back(f);
    if (f >= 0.25) installer.cancel();
  }));
  ASSERT_TRUE(iterateUntil([&] { return reading->done; }));
  EXPECT_THROW(std::rethrow_exception(reading->error), DownloadCancelled);
  EXPECT_FALSE(progress.empty());
  EXPECT_LT(progress.back(), 1.0);
  EXPECT_FALSE(fs::exists(packagePath()));

  // The installer goes on working afterwards.
  server.on(kPath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
    HttpTestServer::reply(message, 200, "application/octet-stream", package);
  });
  EXPECT_EQ(failureOf(release()), "");
}

TEST_F(UpdateInstallerTest, TheDesktopHasNoInstallChannel) {
  EXPECT_FALSE(runTask(installer.canInstall()));
  EXPECT_THROW(runTask(installer.install(packagePath().string())), UpdateChannelUnavailable);
  EXPECT_THROW(runTask(installer.openInstallSettings()), UpdateChannelUnavailable);
  installer.dispose();
  EXPECT_EQ(failureOf(release()), kDownloadFailed);
}

}  // namespace
}  // namespace orvane
