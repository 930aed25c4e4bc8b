// Splitting one fuzzer input into the parts a harness feeds to the code under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvane::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The first byte (0 when there is none), taken off the input.
  std::uint8_t takeByte() {
    if (rest_.empty()) return 0;
    auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  // The text up to the next NUL byte, taken off with the NUL; all the rest when none follows.
  std::string_view takePart() {
    std::size_t end = rest_.find('\0');
    std::string_view part = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return part;
  }

  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace orvane::fuzz
