// The release manifest and its signature, where the program looks for them:
// "/download/orvane/latest.json" and "/download/orvane/latest.json.sig". Either the
// files a maker published in a folder (`serve --release-dir`), read at each request, or
// the demo release: one minor version above the program's own, signed at start with the
// development key of service/dev-keys/, whose public half the demo build trusts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/response.h"

namespace orvane::service {

inline constexpr std::string_view kManifestPath = "/download/orvane/latest.json";
inline constexpr std::string_view kSignaturePath = "/download/orvane/latest.json.sig";

class ReleaseFiles {
 public:
  // The demo release.
  ReleaseFiles();
  // The files "latest.json" and "latest.json.sig" of `folder`.
  explicit ReleaseFiles(std::filesystem::path folder);

  // The answer for a request path; none when the path is not one of the two, or the
  // maker's folder lacks that file.
  std::optional<Response> answer(std::string_view path) const;

  // The demo release's manifest: a version newer than `programVersion`.
  static std::string demoManifest(std::string_view programVersion);

 private:
  std::optional<std::filesystem::path> folder_;
  std::string manifest_;
  std::string signature_;
};

}  // namespace orvane::service
