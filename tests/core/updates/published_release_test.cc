// Releases as the local news service publishes them, checked by the program's own
// lookup: the demo release, signed with the development key that the demo build trusts,
// and a maker's manifest signed with `orvane-service sign` and served from a folder.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <fstream>
#include <string>

#include "build_config.h"
#include "core/updates/release_host.h"
#include "core/updates/semver.h"
#include "core/updates/update_api.h"
#include "support/child_process.h"
#include "support/local_service.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::base64Text;
using testing::runTask;

const std::string kService = ORVANE_BINARY_DIR "/service/orvane-service";

TEST(PublishedReleaseTest, TheDemoOffersANewerSignedRelease) {
  testing::LocalService service;
  BexmoorUpdateApi api(UpdateApiConfig{
      service.origin(), {buildConfig::updatePublicKey1, buildConfig::updatePublicKey2}, "1.0.0"});
  auto release = runTask(api.fetchLatestRelease());
  ASSERT_TRUE(release);
  EXPECT_TRUE(isNewer(release->version, ORVANE_PROJECT_VERSION));
  EXPECT_TRUE(release->page.starts_with("https://"));
  EXPECT_TRUE(release->firstNoteLine().has_value());
  EXPECT_FALSE(release->critical);
}

TEST(PublishedReleaseTest, AManifestSignedByTheSignCommandIsAccepted) {
  ASSERT_GE(sodium_init(), 0);
  unsigned char seed[crypto_sign_SEEDBYTES];
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  randombytes_buf(seed, sizeof seed);
  crypto_sign_seed_keypair(publicKey, secretKey, seed);

  testing::TempDir folder;
  const std::string manifest =
      "{\n  \"schema\": 1, \"app\": \"orvane\", \"version\": \"2.0.0\",\n"
      "  \"page\": \"https://orvane.example/2.0.0\", \"notes\": \"# Due\"\n}\n";
  std::ofstream(folder / "latest.json", std::ios::binary) << manifest;
  std::ofstream(folder / "maker.key") << base64Text(seed, sizeof seed) << "\n";

  testing::ChildProcess sign({kService, "sign", "--manifest", (folder / "latest.json").string(),
                              "--key-file", (folder / "maker.key").string()},
                             {}, folder.path());
  ASSERT_EQ(sign.waitForExit(30s), 0) << sign.standardError();
  std::string publicText = base64Text(publicKey, sizeof publicKey);
  EXPECT_NE(sign.standardOutput().find(publicText), std::string::npos);
  EXPECT_EQ(sign.standardOutput().find(base64Text(seed, sizeof seed)), std::string::npos);

  testing::LocalService service(
      testing::LocalService::Options{true, {"--release-dir", folder.path().string()}, {}});
  // The maker's key second: a rotated key still verifies.
  BexmoorUpdateApi api(
      UpdateApiConfig{service.origin(), {buildConfig::updatePublicKey1, publicText}, "1.0.0"});
  auto release = runTask(api.fetchLatestRelease());
  ASSERT_TRUE(release);
  EXPECT_EQ(release->version, "2.0.0");
  EXPECT_EQ(release->firstNoteLine(), "Due");

  // Not published (yet): no release, and no failure.
  std::filesystem::remove(folder / "latest.json.sig");
  EXPECT_FALSE(runTask(api.fetchLatestRelease()));
}

}  // namespace
}  // namespace orvane
