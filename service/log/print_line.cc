/*
 * Builds each line whole in memory, then writes it with one call and flushes, so a reader on a
 * pipe gets it without waiting for a buffer to fill.
 */
#include "log/print_line.h"

#include <cstdio>
#include <string>

namespace orvane::service {

namespace {

void writeLine(std::FILE* stream, std::string_view label, std::string_view text) {
  std::string line;
  if (!label.empty()) {
    line.append(label);
    line += ": ";
  }
  line.append(text);
  // Runs before the closing newline is added, which must survive; the label is covered too.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

void logLine(std::string_view component, std::string_view message) {
  writeLine(stderr, component, message);
}

void printResult(std::string_view label, std::string_view value) {
  writeLine(stdout, label, value);
}

}  // namespace orvane::service
