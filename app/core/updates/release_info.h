// One published release as read from the signed manifest, and the outcome of an
// explicit update check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

struct ReleaseInfo {
  std::string version;
  // The release page (https).
  std::string page;
  // Light Markdown; empty when the manifest has none.
  std::string notes;
  // The installable file, when the manifest names one that passes every rule.
  std::optional<std::string> url;
  std::optional<std::int64_t> size;
  std::optional<std::string> sha256;
  // The user may not ignore it.
  bool critical = false;

  std::optional<std::string> firstNoteLine() const;

  bool operator==(const ReleaseInfo&) const = default;
};

enum class UpdateCheckStatus { updateAvailable, upToDate, error };

struct UpdateCheckResult {
  UpdateCheckStatus status = UpdateCheckStatus::upToDate;
  // Present only with updateAvailable.
  std::optional<ReleaseInfo> release;
};

}  // namespace orvane
