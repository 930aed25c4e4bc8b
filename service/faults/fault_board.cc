#include "faults/fault_board.h"

namespace orvane::service {

std::optional<Fault> FaultBoard::take(const std::string& method, const std::string& path) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!faultMatches(*it, method, path)) continue;
    Fault fault = *it;
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void FaultBoard::clear() {
  faults_.clear();
  release();
}

void FaultBoard::release() {
  // A request that has not arrived yet is not held either: the test need not know
  // whether it went out before the release.
  for (Fault& fault : faults_) fault.hold = false;
  // A resumed answer may come back to the board; it finds an empty list.
  std::vector<std::function<void()>> held = std::move(held_);
  held_.clear();
  for (const auto& resume : held) resume();
}

void FaultBoard::count(const std::string& method, const std::string& path) {
  ++counts_[method + " " + path];
}

nlohmann::json FaultBoard::counts() const {
  nlohmann::json result = nlohmann::json::object();
  for (const auto& [key, value] : counts_) result[key] = value;
  return result;
}

}  // namespace orvane::service
