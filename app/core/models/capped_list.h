// A list that a screen reads whole from one answer, kept to the length a person can use:
// the items read, and how many more the service listed past the cap.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane {

template <typename T>
struct CappedList {
  std::vector<T> items;
  std::size_t omitted = 0;

  bool cut() const { return omitted > 0; }
  // The length of the list as the service has it.
  std::size_t listed() const { return items.size() + omitted; }
};

}  // namespace orvane
