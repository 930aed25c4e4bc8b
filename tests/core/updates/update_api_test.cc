// The release lookup against a download site on 127.0.0.1: signature checked over the
// exact bytes with either built-in key, then the manifest read with every rule.
#include "core/updates/update_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/updates/release_host.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::ReleaseHost;
using testing::runTask;

// Also the version that the User-Agent and the min_version cases below are measured against.
const std::string kInstalled = "1.4.0";

// The release, or the failure's message.
struct Lookup {
  std::optional<ReleaseInfo> release;
  // Empty when nothing was thrown. If there is no release either, the site has none published.
  std::string failure;
};

// The client is built outside the try, so a rejected configuration reaches the test as an
// exception and is not mistaken for a failed lookup.
Lookup lookUp(const ReleaseHost& host, const std::string& installed = kInstalled) {
  BexmoorUpdateApi api(host.config(installed));
  try {
    return {runTask(api.fetchLatestRelease()), ""};
  } catch (const std::exception& failure) {
    return {std::nullopt, failure.what()};
  }
}

// Returns an empty text when the action finishes without throwing.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return "";
}

// Works on copies, so a manifest shared by several cases stays as it was.
json withFiles(json manifest, json files) {
  manifest["files"] = std::move(files);
  return manifest;
}

// An entry that passes the file rules. The spaces around the address are deliberate: the release
// must carry it trimmed.
const json kApk = {{"platform", "android"},
                   {"kind", "apk"},
                   {"url", " https://orvane.example/Orvane-1.5.0.apk "},
                   {"size", 1234},
                   {"sha256", std::string(64, 'a')}};

// Returns a copy with one key added or replaced, so calls can be nested to break two rules at
// once.
json with(json object, const std::string& key, json value) {
  object[key] = std::move(value);
  return object;
}

TEST(UpdateApiTest, ASignedManifestBecomesTheRelease) {
  ReleaseHost host;
  // The version and the page are padded with spaces to show that both are trimmed before they are
  // checked and returned.
  json manifest = ReleaseHost::release(" 1.5.0 ");
  manifest["page"] = " https://orvane.example/novita ";
  manifest["critical"] = true;
  manifest["extra"] = {{"ignored", true}};
  // The number and the Linux entry are passed over without failing the manifest, and the third
  // entry is taken.
  host.publish(withFiles(manifest, {42, with(kApk, "platform", "linux"), kApk}));

  Lookup lookup = lookUp(host);
  ASSERT_TRUE(lookup.release) << lookup.failure;
  const ReleaseInfo& release = *lookup.release;
  EXPECT_EQ(release.version, "1.5.0");
  EXPECT_EQ(release.page, "https://orvane.example/novita");
  EXPECT_EQ(release.notes, "## Novità\n\n- Più veloce");
  EXPECT_EQ(release.firstNoteLine(), "Novità");
  EXPECT_EQ(release.url, "https://orvane.example/Orvane-1.5.0.apk");
  EXPECT_EQ(release.size, 1234);
  EXPECT_EQ(release.sha256, std::string(64, 'a'));
  EXPECT_TRUE(release.critical);

  auto requests = host.server.requests();
  // Stops here on any other count, because the next lines index both requests. The manifest is
  // asked for first, then its signature.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, kManifestPath);
  EXPECT_EQ(requests[1].path, kSignaturePath);
  for (const auto& request : requests) EXPECT_EQ(request.headers.at("User-Agent"), "Orvane/1.4.0");
}

TEST(UpdateApiTest, TheSignatureCoversTheExactBytes) {
  const std::string bytes = ReleaseHost::release("1.5.0").dump(2);
  struct Case {
    const char* name;
    std::function<void(ReleaseHost&)> serve;
    std::string failure;  // empty: accepted
  };
  std::string changed = bytes;
  // The JSON still means the same with the extra space, so this can only be rejected by checking
  // the signature over the raw bytes.
  changed.insert(changed.find("\"app\""), " ");  // white space only
  // The lambdas hold `bytes` and `changed` by reference, so they must run while both are in scope,
  // as they do in the loop below.
  const std::vector<Case> cases = {
      {"first key", [&](ReleaseHost& h) { h.publish(bytes, 0); }, ""},
      {"second key", [&](ReleaseHost& h) { h.publish(bytes, 1); }, ""},
      {"trailing line feed",
       [&](ReleaseHost& h) {
         h.publish(bytes);
         h.signature += "\n";
       },
       ""},
      {"white space around",
       [&](ReleaseHost& h) {
         h.signature = " \r\n" + h.sign(bytes) + "\t ";
         h.manifest = bytes;
       },
       ""},
      {"one byte changed",
       [&](ReleaseHost& h) {
         h.publish(bytes);
         // The signature was made by publish() over the original text and no longer fits what is
         // served.
         h.manifest = changed;
       },
       "Firma del manifesto non valida"},
      {"another key's signature",
       [&](ReleaseHost& h) {
         // A second host makes its own random key pairs, so its signature is well formed but
         // belongs to neither configured key.
         ReleaseHost other;
         h.manifest = bytes;
         h.signature = other.sign(bytes);
       },
       "Firma del manifesto non valida"},
      {"unsigned and not JSON either",
       [&](ReleaseHost& h) {
         ReleaseHost other;
         // Unparseable on purpose: the expected message is still the one about the signature,
         // which shows that it is checked before the JSON is read.
         h.manifest = "{\"schema\": 1,";
         h.signature = other.sign(h.manifest);
       },
       "Firma del manifesto non valida"},
      {"63 bytes",
       [&](ReleaseHost& h) {
         h.manifest = bytes;
         // Valid base64, but one byte short of the 64 of an Ed25519 signature, so the length is
         // reported and not the encoding.
         std::string sixtyThree(63, 'x');
         h.signature = testing::base64Text(
             reinterpret_cast<const unsigned char*>(sixtyThree.data()), sixtyThree.size());
       },
       "Firma del manifesto con lunghezza errata"},
      {"65 bytes",
       [&](ReleaseHost& h) {
         h.manifest = bytes;
         std::string sixtyFive(65, 'x');
         h.signature = testing::base64Text(reinterpret_cast<const unsigned char*>(sixtyFive.data()),
                                           sixtyFive.size());
       },
       "Firma del manifesto con lunghezza errata"},
      {"not base64",
       [&](ReleaseHost& h) {
         h.manifest = bytes;
         h.signature = "non è una firma";
       },
       "Firma del manifesto non in base64"},
      {"url-safe alphabet",
       [&](ReleaseHost& h) {
         h.manifest = bytes;
         // 86 characters and two padding signs are the right length for 64 bytes, which leaves the
         // alphabet as the reason for the refusal: "_" exists only in the url-safe variant.
         h.signature = std::string(86, '_') + "==";
       },
       "Firma del manifesto non in base64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, so nothing served earlier carries over.
    ReleaseHost host;
    c.serve(host);
    Lookup lookup = lookUp(host);
    EXPECT_EQ(lookup.failure, c.failure);
    // A release and a failure exclude each other: each case must give exactly one of them.
    EXPECT_EQ(lookup.release.has_value(), c.failure.empty());
  }
}

TEST(UpdateApiTest, StatusesOfTheTwoFiles) {
  struct Case {
    int manifestStatus;
    int signatureStatus;
    std::string failure;  // "-": no release, no failure
    int requests;
  };
  ReleaseHost probe;
  const std::string manifestUri = probe.server.url(kManifestPath);
  const std::string signatureUri = probe.server.url(kSignaturePath);
  // The request counts show that the signature is fetched only after the manifest was answered
  // with 200. A 404 for either file means no release, while other statuses fail with the address,
  // even 204, which is a success in HTTP.
  const std::vector<Case> cases = {
      {404, 200, "-", 1},
      {200, 404, "-", 2},
      {500, 200, "HTTP 500 per " + manifestUri, 1},
      {204, 200, "HTTP 204 per " + manifestUri, 1},
      {200, 403, "HTTP 403 per " + signatureUri, 2},
  };
  // Error pages are read whatever their size: a large 404 page still means no release.
  const std::string errorPage(64 * 1024, 'e');
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.manifestStatus) + "/" + std::to_string(c.signatureStatus));
    // Same port each time: the messages name the one address.
    probe.server.on(kManifestPath,
                    [&](SoupServerMessage* m, const testing::HttpTestServer::Request&) {
                      // Reads the current case by reference, so this handler is good for this
                      // round of the loop only.
                      testing::HttpTestServer::reply(m, c.manifestStatus, "application/json", "{}");
                    });
    probe.server.on(
        kSignaturePath, [&](SoupServerMessage* m, const testing::HttpTestServer::Request&) {
          // A 200 comes with a signature that fits the "{}" body, so a bad signature cannot be
          // what decides these cases.
          testing::HttpTestServer::reply(m, c.signatureStatus, "text/plain",
                                         c.signatureStatus == 200 ? probe.sign("{}") : errorPage);
        });
    // The server counts across the whole test, so each case is measured by the difference.
    int before = static_cast<int>(probe.server.requests().size());
    Lookup lookup = lookUp(probe);
    EXPECT_FALSE(lookup.release);
    EXPECT_EQ(lookup.failure, c.failure == "-" ? "" : c.failure);
    EXPECT_EQ(static_cast<int>(probe.server.requests().size()) - before, c.requests);
  }
}

TEST(UpdateApiTest, ManifestRulesInTheirOrder) {
  const json valid = ReleaseHost::release("1.5.0");
  json noSchema = valid;
  noSchema.erase("schema");
  struct Case {
    const char* name;
    // Kept as raw text because some cases are not JSON at all, and dump() would throw on the
    // invalid UTF-8.
    std::string bytes;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"array", "[1, 2]", "Manifesto non valido"},
      {"not JSON", "{\"schema\": 1,", "Manifesto non valido"},
      {"not UTF-8", "{\"notes\": \"\xff\"}", "Manifesto non valido"},
      {"no schema", noSchema.dump(), "Manifesto senza \"schema\" valido"},
      {"schema as text", with(valid, "schema", "1").dump(), "Manifesto senza \"schema\" valido"},
      {"schema as fraction", with(valid, "schema", 1.0).dump(),
       "Manifesto senza \"schema\" valido"},
      {"schema 0, wrong app too", with(with(valid, "schema", 0), "app", "x").dump(),
       "Manifesto senza \"schema\" valido"},
      {"another app", with(valid, "app", "Orvane").dump(), "Manifesto non destinato a Orvane"},
      {"leading v", with(valid, "version", "v1.5.0").dump(), "Manifesto senza \"version\" valida"},
      {"pre-release", with(valid, "version", "1.5.0-beta").dump(),
       "Manifesto senza \"version\" valida"},
      {"version as number", with(valid, "version", 150).dump(),
       "Manifesto senza \"version\" valida"},
      {"plain http page", with(valid, "page", "http://orvane.example/").dump(),
       "Manifesto senza \"page\" https"},
      {"page without host", with(valid, "page", "https:///x").dump(),
       "Manifesto senza \"page\" https"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseHost host;
    // Each text is signed properly, so the failure comes from the manifest rules and not from the
    // signature.
    host.publish(c.bytes);
    EXPECT_EQ(lookUp(host).failure, c.failure);
  }
}

TEST(UpdateApiTest, InstallableFilesAndTheRequiredFlag) {
  const json valid = ReleaseHost::release("1.5.0");
  struct Case {
    const char* name;
    json manifest;
    std::optional<std::string> url;
    bool critical;
  };
  // An unusable file costs only the download, and the release itself still stands. In "the first
  // usable one" the aab entry is skipped and b.apk wins over the entry after it. With 1.4.0
  // installed, a min_version of 1.4.1 makes the release critical even against an explicit false.
  // An equal or unreadable one does not, and neither does "true" given as text.
  const std::vector<Case> cases = {
      {"schema 2 ignores files", with(withFiles(valid, {kApk}), "schema", 2), std::nullopt, false},
      {"upper-case digest skipped", withFiles(valid, {with(kApk, "sha256", std::string(64, 'A'))}),
       std::nullopt, false},
      {"size 0 skipped", withFiles(valid, {with(kApk, "size", 0)}), std::nullopt, false},
      {"fractional size skipped", withFiles(valid, {with(kApk, "size", 12.0)}), std::nullopt,
       false},
      {"http address skipped", withFiles(valid, {with(kApk, "url", "http://orvane.example/a.apk")}),
       std::nullopt, false},
      {"digest with a space skipped",
       withFiles(valid, {with(kApk, "sha256", " " + std::string(63, 'a'))}), std::nullopt, false},
      {"the first usable one",
       withFiles(valid,
                 {with(kApk, "kind", "aab"), with(kApk, "url", "https://b.example/b.apk"), kApk}),
       "https://b.example/b.apk", false},
      {"files not a list", withFiles(valid, kApk), std::nullopt, false},
      {"critical false, newer min_version",
       with(with(valid, "critical", false), "min_version", "v1.4.1"), std::nullopt, true},
      {"min_version equal", with(valid, "min_version", "1.4.0"), std::nullopt, false},
      {"min_version unreadable", with(valid, "min_version", "presto"), std::nullopt, false},
      {"critical as text", with(valid, "critical", "true"), std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseHost host;
    host.publish(c.manifest);
    Lookup lookup = lookUp(host);
    // Stops the test if there is no release, since the checks below dereference it.
    ASSERT_TRUE(lookup.release) << lookup.failure;
    EXPECT_EQ(lookup.release->url, c.url);
    // Address, size and digest come together or not at all.
    EXPECT_EQ(lookup.release->size.has_value(), c.url.has_value());
    EXPECT_EQ(lookup.release->sha256.has_value(), c.url.has_value());
    EXPECT_EQ(lookup.release->critical, c.critical);
  }
}

TEST(UpdateApiTest, BuiltInKeysMustBeThirtyTwoBytes) {
  // Only the length matters here, so the bytes are all the same value.
  auto keyOf = [](std::size_t size) {
    std::string bytes(size, '\x07');
    return testing::base64Text(reinterpret_cast<const unsigned char*>(bytes.data()), size);
  };
  ReleaseHost host;
  auto config = [&](std::string second) {
    auto c = host.config(kInstalled);
    // The bad key goes second, behind a good one, so the check has to look past the first key.
    c.publicKeys[1] = std::move(second);
    return c;
  };
  for (const std::string& bad : {keyOf(31), keyOf(33), std::string("chiave"), std::string()}) {
    // The constructor itself throws, before any request is made.
    EXPECT_EQ(failureOf([&] { BexmoorUpdateApi api(config(bad)); }),
              "Chiave pubblica ed25519 non valida")
        << bad;
  }
  // White space around a key is trimmed before its length is checked.
  EXPECT_EQ(failureOf([&] { BexmoorUpdateApi api(config("\n " + keyOf(32) + " \n")); }), "");
}

TEST(UpdateApiTest, OversizedFilesAreRefused) {
  ReleaseHost host;
  json manifest = ReleaseHost::release("1.5.0");
  // The notes alone fill the limit, so the other fields push the manifest over it.
  manifest["notes"] = std::string(kMaxManifestBytes, 'n');
  host.publish(manifest);
  Lookup lookup = lookUp(host);
  EXPECT_FALSE(lookup.release);
  // Just some message is required here, since its wording is not fixed by this test.
  EXPECT_FALSE(lookup.failure.empty());
  // The lookup ends with the manifest, so the signature is not requested.
  EXPECT_EQ(host.server.count(kSignaturePath), 0);
}

TEST(UpdateApiTest, TheUpdateHostAndItsOverride) {
  struct Case {
    const char* override;
    std::string host;  // empty: refused
  };
  const std::vector<Case> cases = {
      {nullptr, "https://orvane.example"},
      {"", "https://orvane.example"},
      {"updates.example", "https://updates.example"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"http://updates.example", ""},
      {"ftp://updates.example", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override ? c.override : "(unset)");
    // Stays empty when resolveUpdateHost throws, which is what a refused case expects.
    std::string resolved;
    std::string failure =
        failureOf([&] { resolved = resolveUpdateHost(c.override, "orvane.example"); });
    EXPECT_EQ(resolved, c.host);
    EXPECT_EQ(failure.empty(), !c.host.empty());
  }
  ReleaseHost host;
  BexmoorUpdateApi api(host.config(kInstalled));
  // The signature's address is the manifest's with ".sig" added, on the configured host.
  EXPECT_EQ(api.manifestUri(), host.server.origin() + "/download/orvane/latest.json");
  EXPECT_EQ(api.signatureUri(), host.server.origin() + "/download/orvane/latest.json.sig");
}

}  // namespace
}  // namespace orvane
