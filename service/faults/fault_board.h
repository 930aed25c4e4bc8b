// The faults in force and the count of requests seen, for the test switch.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faults/fault.h"

namespace orvane::service {

class FaultBoard {
 public:
  void add(Fault fault) { faults_.push_back(std::move(fault)); }
  // Removes every fault and lets every held answer go.
  void clear();
  // The oldest fault that matches, used up by one.
  std::optional<Fault> take(const std::string& method, const std::string& path);

  void count(const std::string& method, const std::string& path);
  // {"GET /me": 2, "POST /auth/refresh": 1}
  nlohmann::json counts() const;
  void resetCounts() { counts_.clear(); }

  // A held answer waits until release() calls `resume`.
  void hold(std::function<void()> resume) { held_.push_back(std::move(resume)); }
  // Lets every held answer go, and the faults in force hold no more.
  void release();

 private:
  std::list<Fault> faults_;
  std::vector<std::function<void()>> held_;
  std::map<std::string, int> counts_;
};

}  // namespace orvane::service
