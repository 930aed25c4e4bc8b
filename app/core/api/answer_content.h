// Reading records out of a successful answer. Content a reader cannot use (a value of the
// wrong kind, a number beyond range) is as much the service's fault as an answer of the
// wrong shape: it fails as ApiException::unexpectedContent, so that every screen ends in
// the error view it shows for any bad answer instead of waiting for ever.
#pragma once

#include <nlohmann/json.hpp>

#include "core/api/api_exception.h"
#include "core/models/json_read.h"

namespace orvane {

// What `read` gives; its FormatError or JSON failure as ApiException::unexpectedContent.
template <typename Read>
auto readAnswer(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const FormatError&) {
    throw ApiException::unexpectedContent;
  } catch (const nlohmann::json::exception&) {
    throw ApiException::unexpectedContent;
  }
}

// The record T read from `content` with T::fromJson.
template <typename T>
T readAnswerAs(const nlohmann::json& content) {
  return readAnswer([&content] { return T::fromJson(content); });
}

}  // namespace orvane
