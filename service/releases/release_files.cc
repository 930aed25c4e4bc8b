/*
 * Answers two fixed paths, the release manifest and its signature, either from strings prepared in
 * the constructor or from a folder read at each request. Whether a folder was given decides this
 * for the life of the object. In the demo case the signature is computed over the very string that
 * is served, so the two belong together.
 */
#include "releases/release_files.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "releases/demo_release_settings.h"
#include "releases/release_signing.h"

namespace orvane::service {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "1.0.0" → "1.1.0"; anything else gives a version newer than any real one.
std::string nextMinor(std::string_view version) {
  unsigned major = 0, minor = 0;
  // Only the first two numbers count: "1.4.2" gives "1.5.0", while "dev" matches nothing and gives
  // "99.0.0". The copy into a std::string supplies the terminating zero that sscanf needs.
  if (std::sscanf(std::string(version).c_str(), "%u.%u", &major, &minor) != 2) return "99.0.0";
  return std::to_string(major) + "." + std::to_string(minor + 1) + ".0";
}

// With no-store, clients keep neither answer, so a newly published manifest and signature are
// fetched together rather than mixed with an older copy.
Response answerWith(std::string body, std::string contentType) {
  return Response{200, std::move(contentType), std::move(body), {{"Cache-Control", "no-store"}}};
}

}  // namespace

ReleaseFiles::ReleaseFiles() {
  manifest_ = demoManifest(demo_release::kProgramVersion);
  signature_ = SigningKey::fromText(demo_release::kDevelopmentKey).sign(manifest_);
}

ReleaseFiles::ReleaseFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ReleaseFiles::demoManifest(std::string_view programVersion) {
  std::string version = nextMinor(programVersion);
  nlohmann::json manifest = {
      {"schema", 1},
      {"app", "orvane"},
      {"version", version},
      {"page", std::string("https://") + demo_release::kSiteHost + "/download/orvane/"},
      {"notes", "## Novità di Orvane " + version +
                    "\n\n---\n\n- Il briefing del mattino si apre più in fretta\n"
                    "- Traduzioni più scorrevoli\n- [Tutte le novità](https://" +
                    demo_release::kSiteHost + "/download/orvane/)\n"},
      {"critical", false},
      {"files", nlohmann::json::array()}};
  // The final line feed is part of the signed text, so adding or dropping it after signing would
  // make the signature fail.
  return manifest.dump(2) + "\n";
}

std::optional<Response> ReleaseFiles::answer(std::string_view path) const {
  bool manifest = path == kManifestPath;
  if (!manifest && path != kSignaturePath) return std::nullopt;
  if (!folder_) {
    return manifest ? answerWith(manifest_, "application/json")
                    : answerWith(signature_, "text/plain; charset=utf-8");
  }
  // The maker's files as they are on disk: the signature covers these exact bytes.
  auto body = readFile(*folder_ / (manifest ? "latest.json" : "latest.json.sig"));
  if (!body) return std::nullopt;  // not published: the 404 of any unknown path
  return answerWith(std::move(*body), manifest ? "application/json" : "text/plain; charset=utf-8");
}

}  // namespace orvane::service
