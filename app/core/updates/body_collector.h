// A body sink that keeps a successful answer's exact bytes (no text or JSON decoding).
#pragma once

#include <string>
#include <string_view>

#include "core/api/http_types.h"

namespace orvane {

class BodyCollector : public HttpBodySink {
 public:
  Task<void> begin(int, const HttpHeaders&) override { co_return; }
  Task<void> write(std::string_view chunk) override {
    bytes.append(chunk);
    co_return;
  }

  std::string bytes;
};

}  // namespace orvane
