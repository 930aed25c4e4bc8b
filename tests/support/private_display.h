// An X server (Xvfb) of the test process's own. Windows of tests that run at the same
// time never meet: none covers another, takes its keyboard focus or receives its typing.
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace orvane::testing {

class PrivateDisplay {
 public:
  // Starts the server; name() stays empty when it could not start.
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  TempDir folder_;
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// Whether an X display is there to open windows on.
bool haveDisplay();

}  // namespace orvane::testing
