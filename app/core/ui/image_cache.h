// ImageCache: the loader's memory of recent images, least recently used first out,
// bounded by the bytes its values hold rather than by their number (one photo weighs as
// much as hundreds of icons). A value larger than the whole budget is not kept.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace orvane {

template <typename Value>
class ImageCache {
 public:
  explicit ImageCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

  // The value under `key`, now the most recently used; nullptr when absent.
  const Value* find(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->value;
  }

  // Keeps `value`, weighing `bytes`, as the most recently used; evicts the least
  // recently used entries until the budget holds again.
  void put(const std::string& key, Value value, std::size_t bytes) {
    erase(key);
    if (bytes > capacity_) return;
    entries_.push_front(Entry{key, std::move(value), bytes});
    index_[key] = entries_.begin();
    used_ += bytes;
    while (used_ > capacity_) erase(entries_.back().key);
  }

  void erase(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return;
    used_ -= found->second->bytes;
    entries_.erase(found->second);
    index_.erase(found);
  }

  bool contains(const std::string& key) const { return index_.contains(key); }
  std::size_t usedBytes() const { return used_; }
  std::size_t capacityBytes() const { return capacity_; }
  std::size_t size() const { return index_.size(); }

 private:
  struct Entry {
    std::string key;
    Value value;
    std::size_t bytes;
  };

  std::size_t capacity_;
  std::size_t used_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace orvane
