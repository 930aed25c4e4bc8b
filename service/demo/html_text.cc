/*
 * Reduces HTML to plain text by scanning for angle brackets and tag names, with no tree built.
 * plainText drops the tags, decodes entities through decodedEntities and then collapses white
 * space; elementTexts runs it on the inside of each matching element. mediaNames reads the raw
 * markup instead, since plainText would drop a name that sits in an attribute.
 */
#include "demo/html_text.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <utility>

#include "media/media_library.h"

namespace orvane::service {

namespace {

// Decodes in one pass: the output of an entity is not scanned again, so "&amp;lt;" gives "&lt;"
// and not "<". An entity outside the table is copied as it stands.
std::string decodedEntities(std::string_view text) {
  static const std::array<std::pair<std::string_view, std::string_view>, 7> entities = {{
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&#39;", "'"},
      {"&nbsp;", " "},
      {"&apos;", "'"},
  }};
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, character] : entities) {
        if (text.substr(i).starts_with(entity)) {
          result += character;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += text[i++];
  }
  return result;
}

}  // namespace

std::string plainText(std::string_view html) {
  // Inline elements join their text to the words around them; every other tag
  // separates words.
  static const std::array<std::string_view, 9> inlineTags = {"a",    "em",   "strong", "b",  "i",
                                                             "span", "code", "abbr",   "sup"};
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<') {
      text += html[i];
      continue;
    }
    std::size_t end = html.find('>', i);
    // A "<" that is never closed ends the scan, and the text after it is left out.
    if (end == std::string_view::npos) break;
    std::size_t nameStart = html[i + 1] == '/' ? i + 2 : i + 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < end && g_ascii_isalnum(html[nameEnd])) ++nameEnd;
    std::string_view name = html.substr(nameStart, nameEnd - nameStart);
    // A closing tag counts like its opening one, so two neighbouring block tags add two spaces;
    // the loop below reduces them to one.
    if (std::find(inlineTags.begin(), inlineTags.end(), name) == inlineTags.end()) text += ' ';
    i = end;
  }
  // Entities are decoded only once the tags are gone, so an escaped "&lt;" stays in the text
  // instead of opening a tag.
  std::string decoded = decodedEntities(text);
  std::string collapsed;
  for (char c : decoded) {
    bool space = g_ascii_isspace(c);
    if (space && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += space ? ' ' : c;
  }
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

std::vector<std::string> elementTexts(std::string_view html, std::string_view tag) {
  std::vector<std::string> texts;
  std::string open = std::string("<").append(tag);
  std::string close = "</" + std::string(tag) + ">";
  for (std::size_t at = html.find(open); at != std::string_view::npos; at = html.find(open, at)) {
    std::size_t after = at + open.size();
    if (after >= html.size() || (html[after] != '>' && html[after] != ' ')) {
      at = after;  // a longer tag name ("<li" in "<link")
      continue;
    }
    std::size_t start = html.find('>', after);
    std::size_t end = html.find(close, start);
    // An element left open ends the search; those found before it are still returned.
    if (start == std::string_view::npos || end == std::string_view::npos) break;
    texts.push_back(plainText(html.substr(start + 1, end - start - 1)));
    at = end + close.size();
  }
  return texts;
}

std::vector<std::string> mediaNames(std::string_view html) {
  std::vector<std::string> names;
  for (std::size_t at = html.find(kMediaPrefix); at != std::string_view::npos;
       at = html.find(kMediaPrefix, at + 1)) {
    std::size_t start = at + kMediaPrefix.size();
    std::size_t end = html.find_first_of("'\" >", start);
    // With no delimiter left, npos as the length takes the rest of the text. Repeated names are
    // kept.
    std::string name(html.substr(start, end == std::string_view::npos ? end : end - start));
    if (isMediaName(name)) names.push_back(name);
  }
  return names;
}

}  // namespace orvane::service
