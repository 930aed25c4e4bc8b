// The faults in force and the count of requests seen, for the test switch.
#pragma once

#include <nlohmann/json.hpp>

#include <list>
#include <map>
#include <optional>
#include <string>

#include "faults/fault.h"

namespace orvane::service {

class FaultBoard {
 public:
  void add(Fault fault) { faults_.push_back(std::move(fault)); }
  void clear() { faults_.clear(); }
  // The oldest fault that matches, used up by one.
  std::optional<Fault> take(const std::string& method, const std::string& path);

  void count(const std::string& method, const std::string& path);
  // {"GET /me": 2, "POST /auth/refresh": 1}
  nlohmann::json counts() const;
  void resetCounts() { counts_.clear(); }

 private:
  std::list<Fault> faults_;
  std::map<std::string, int> counts_;
};

}  // namespace orvane::service
