#include "support/private_display.h"

#include <cstdlib>

#include "support/test_loop.h"

namespace orvane::testing {

PrivateDisplay::PrivateDisplay() {
  // The server writes the number it took, and a new line, once it accepts clients.
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"},
      std::map<std::string, std::string>{}, folder_.path());
  std::string number;
  iterateUntil([&] {
    number = server_->standardOutput();
    return number.ends_with('\n') || server_->waitForExit(std::chrono::milliseconds(0));
  });
  if (!number.ends_with('\n')) return;
  number.pop_back();
  name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() = default;

bool haveDisplay() {
  return std::getenv("DISPLAY") != nullptr;
}

}  // namespace orvane::testing
