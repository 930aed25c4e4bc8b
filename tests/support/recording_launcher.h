// Stands in for the desktop's URL opener, which would start a browser: records what it
// is asked to open and answers as told, later from the main loop as the plug-in does, or
// at once.
#pragma once

#include <string>
#include <vector>

#include "engine/platform.h"

namespace orvane::testing {

class RecordingLauncher : public engine::UrlLauncher {
 public:
  enum class Answer { launched, launchedAtOnce, cannotOpen, error, throws };

  Answer answer = Answer::launched;
  std::vector<std::string> opened;

  void open(const std::string& url, Done done) override;
};

}  // namespace orvane::testing
