/*
 * Decides which parsed elements stand for outside content and finds the one web address each would
 * load. embedElement goes by tag and leaves the remaining HTML elements to socialPost, which
 * accepts only block quotes with a known class. embedAddress reads the attributes that suit the
 * tag and, for media and block quotes, falls back to a search of the descendants. Each address it
 * returns has passed through webAddressOf, so an empty string means that none was usable.
 * embedHost and embedLabel need only the address string.
 */
#include "features/article/html_embeds.h"

#include <glib.h>

#include <initializer_list>

#include "features/article/html_attributes.h"
#include "features/article/image_sources.h"
#include "text/ascii_case.h"

namespace orvane {
namespace {

// The class names of the block quotes that social networks' scripts turn into posts.
constexpr std::string_view kSocialClasses[] = {
    "twitter-tweet",   "twitter-video", "instagram-media", "tiktok-embed",         "reddit-card",
    "reddit-embed-bq", "bluesky-embed", "text-post-media", "fb-xfbml-parse-ignore"};

std::string webAddressOf(std::string address, std::string_view base) {
  address = trimmed(address);
  if (base.empty() && address.starts_with("//")) address = "https:" + address;
  address = resolvedAddress(base, address);
  return webAddress(address) ? address : std::string();
}

const GumboElement* childElement(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT ? &node->v.element : nullptr;
}

// The first web address among the `source` children (video, audio) or, for a post, the
// last link inside it (the post's own page, after its text).
std::string addressInside(const GumboElement& element, GumboTag tag, const char* name, bool last,
                          std::string_view base) {
  std::string found;
  const GumboVector& children = element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const GumboElement* child = childElement(static_cast<const GumboNode*>(children.data[i]));
    if (child == nullptr) continue;
    // A matching child whose address is unusable is searched like any other child, so a bad outer
    // match does not hide a good inner one.
    std::string address = child->tag == tag ? webAddressOf(attribute(*child, name), base) : "";
    if (address.empty()) address = addressInside(*child, tag, name, last, base);
    if (!address.empty()) {
      // When `last` is set the loop runs on and later finds overwrite earlier ones, in document
      // order at each depth.
      found = std::move(address);
      if (!last) break;
    }
  }
  return found;
}

}  // namespace

bool socialPost(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_BLOCKQUOTE) return false;
  for (std::string_view name : kSocialClasses)
    if (hasClass(element, name)) return true;
  return false;
}

bool embedElement(const GumboElement& element) {
  // Gumbo's tag values are shared between namespaces, so elements inside SVG or MathML are ruled
  // out first.
  if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
  switch (element.tag) {
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_OBJECT:
      return true;
    default:
      return socialPost(element);
  }
}

std::string embedAddress(const GumboElement& element, std::string_view base) {
  switch (element.tag) {
    case GUMBO_TAG_OBJECT:
      return webAddressOf(attribute(element, "data"), base);
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_AUDIO: {
      std::string own = webAddressOf(attribute(element, "src"), base);
      return own.empty() ? addressInside(element, GUMBO_TAG_SOURCE, "src", false, base) : own;
    }
    case GUMBO_TAG_BLOCKQUOTE:
      // The order is the preference: an unusable permalink falls through to `cite`, and only then
      // to the links inside.
      for (const char* name : {"data-instgrm-permalink", "cite"}) {
        if (std::string address = webAddressOf(attribute(element, name), base); !address.empty())
          return address;
      }
      return addressInside(element, GUMBO_TAG_A, "href", true, base);
    default:
      return webAddressOf(attribute(element, "src"), base);
  }
}

std::string embedHost(std::string_view address) {
  GUri* uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return {};
  // The host belongs to `uri`, so it is copied before the unref.
  std::string host = g_uri_get_host(uri) != nullptr ? asciiLower(g_uri_get_host(uri)) : "";
  g_uri_unref(uri);
  if (host.starts_with("www.")) host.erase(0, 4);
  return host;
}

std::string embedLabel(std::string_view address) {
  const std::string host = embedHost(address);
  return host.empty() ? "Contenuto incorporato" : "Contenuto incorporato · " + host;
}

}  // namespace orvane
