// The reader's article HTML: the linear tag scan, the plain-text reading and the document
// builder, with the app's limits or, picked by the first byte, limits small enough that the
// plain-text fallback runs often. From valid UTF-8 every text of the document must be valid
// UTF-8 too, since the body hands it to a text buffer that refuses anything else.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/article/html_document.h"
#include "features/article/html_scan.h"
#include "support/fuzz_input.h"

namespace {

void requireUtf8(const std::string& text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) std::abort();
}

void checkDocument(const orvane::HtmlDocument& document, bool validInput) {
  for (const auto& block : document.blocks) {
    if (block.kind == orvane::HtmlBlockKind::heading && (block.level < 1 || block.level > 6)) {
      std::abort();
    }
    for (const auto& run : block.runs) orvane::openableLink(run.link);
    if (!validInput) continue;
    requireUtf8(block.marker);
    requireUtf8(block.image.alt);
    requireUtf8(block.image.url);
    requireUtf8(block.embed);
    for (const auto& run : block.runs) requireUtf8(run.link);
    requireUtf8(orvane::blockText(block));
  }
  // A target points into the text of a block there is.
  for (const auto& target : document.targets) {
    requireUtf8(target.name);
    if (target.block >= document.blocks.size() || target.offset < 0) std::abort();
    const std::string text = orvane::blockText(document.blocks[target.block]);
    if (target.offset > g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::fuzz::FuzzInput input(data, size);
  const std::uint8_t shape = input.takeByte();
  const std::string_view html = input.rest();
  const bool validInput = g_utf8_validate(html.data(), static_cast<gssize>(html.size()), nullptr);

  orvane::HtmlLimits limits;
  if (shape & 1) {
    limits.maxBytes = 64 + (shape & 0x0e) * 256;
    limits.maxNodes = 4 + (shape >> 4) * 8;
    limits.maxDepth = 2 + (shape >> 5);
    limits.maxScanDepth = limits.maxDepth * 4;
  }
  checkDocument(orvane::parseHtmlFragment(html, limits), validInput);
  checkDocument(orvane::plainTextDocument(html), validInput);
  orvane::takeTagCensus(html, limits.maxNodes, limits.maxScanDepth);
  return 0;
}
