// Steps shared by the reader's AI operations (translation page, chunks, deep dive).
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/api/api_exception.h"
#include "core/async/task.h"
#include "core/models/json_read.h"
#include "core/utils/diagnostics.h"
#include "features/article/reader_controller.h"

namespace orvane {

// The answer's record. One with a value of the wrong kind is as unusable as an answer of
// the wrong shape, so both reach the reader as the client's invalid-response failure.
template <typename T>
Task<T> readableAnswer(Task<T> request) {
  try {
    co_return co_await std::move(request);
  } catch (const FormatError&) {
    throw ApiException::invalidResponse;
  }
}

// A write to the local store whose failure only costs the copy: it is reported as
// `what` and otherwise ignored.
inline Task<void> writeLocally(Task<void> write, std::string what) {
  try {
    co_await std::move(write);
  } catch (const std::exception& error) {
    debugPrint(kReaderComponent, what + ": " + error.what());
  }
}

}  // namespace orvane
