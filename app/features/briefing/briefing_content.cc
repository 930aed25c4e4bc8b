/*
 * Lays out a briefing as a column of managed widgets inside a scrolling, width-limited view. Each
 * show() empties the column and builds it again: the header first, then each section that has
 * items, so nothing is updated in place. The add… methods append one block each and get their
 * texts, chips and expandable summaries from the helpers. Click handlers keep their own copies of
 * ids, routes and texts, so they do not depend on the briefing passed to show().
 */
#include "features/briefing/briefing_content.h"

#include "content/article_parts.h"
#include "core/router/router.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/wrap_row.h"
#include "core/utils/time_texts_it.h"
#include "features/article/article_routes.h"
#include "features/briefing/briefing_text.h"
#include "features/cluster/cluster_routes.h"
#include "features/topics/topics_routes.h"

namespace orvane {
namespace {

// `lineHeight` 0 leaves the font's own.
Gtk::Label& text(const std::string& content, const char* styleClass, double lineHeight = 0) {
  // Managed: the container it is packed into owns the label, so the returned reference holds only
  // as long as that container keeps it.
  auto* label = Gtk::manage(new Gtk::Label());
  setupBriefingText(*label, content, styleClass, {.lineHeight = lineHeight});
  return *label;
}

Gtk::Image& icon(const char* iconName, int size, const char* styleClass = nullptr) {
  auto* image = Gtk::manage(new Gtk::Image());
  setupIcon(*image, iconName, size, styleClass);
  return *image;
}

// Returns the same widget with its own type, so that one expression can create it, space it and
// pack it.
template <typename WidgetType>
WidgetType& below(WidgetType& widget, int gap) {
  widget.set_margin_top(gap);
  return widget;
}

}  // namespace

BriefingContent::BriefingContent(Router& router) : router_(router) {
  set_name("briefing_content");
  get_style_context()->add_class("briefing-content");
  // Without horizontal scrolling the text has to wrap to the width of the window instead of
  // widening the page.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_hexpand(true);
  set_vexpand(true);
  setMargins(column_, 16, 16, 8, 32);
  // Ties the keyboard focus to the scroll position: moving to a chip outside the visible part
  // scrolls it into view.
  column_.set_focus_vadjustment(get_vadjustment());
  clamp_.add(column_);
  add(clamp_);
}

// Can be called again for another briefing. get_children returns a separate list, so removing
// while looping is fine, and a removed managed widget is destroyed along with its handlers.
void BriefingContent::show(const Briefing& briefing, bool offline) {
  for (Gtk::Widget* child : column_.get_children()) column_.remove(*child);
  addHeader(briefing, offline);
  if (!briefing.top.empty()) {
    addSectionTitle("In primo piano", 24, 8);
    for (std::size_t n = 0; n < briefing.top.size(); ++n) addTopItem(briefing.top[n], n);
  }
  if (!briefing.topics.empty()) {
    addSectionTitle("I tuoi argomenti", 24, 8);
    for (const BriefingTopicItem& item : briefing.topics) addTopicItem(item);
  }
  if (!briefing.brief.empty()) {
    addSectionTitle("In breve", 24, 4);
    for (std::size_t n = 0; n < briefing.brief.size(); ++n) addBriefRow(briefing.brief[n], n);
  }
  // New widgets start hidden, so the whole column is shown once it is complete.
  column_.show_all();
  // The view keeps its scroll offset when its content is replaced; a new briefing has to start at
  // its title.
  get_vadjustment()->set_value(0);
}

// The title is added in every case, while the date, the offline note and the intro leave no gap
// when they are missing.
void BriefingContent::addHeader(const Briefing& briefing, bool offline) {
  Gtk::Label& title = text(briefing.title, "briefing-title", 1.2);
  title.set_name("briefing_title");
  column_.pack_start(title, Gtk::PACK_SHRINK);
  if (briefing.date) {
    Gtk::Label& date = below(text(formatLongDateIt(*briefing.date), "briefing-date"), 6);
    date.set_name("briefing_date");
    column_.pack_start(date, Gtk::PACK_SHRINK);
  }
  if (offline) {
    auto* note = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
    note->set_name("briefing_offline_note");
    note->set_margin_top(6);
    note->pack_start(icon(icons::kOffline, 14, "secondary-text"), Gtk::PACK_SHRINK);
    note->pack_start(text("Versione salvata, lettura offline", "briefing-label-small"),
                     Gtk::PACK_SHRINK);
    column_.pack_start(*note, Gtk::PACK_SHRINK);
  }
  if (!briefing.intro.empty())
    column_.pack_start(below(text(briefing.intro, "briefing-intro", 1.5), 16), Gtk::PACK_SHRINK);
}

void BriefingContent::addSectionTitle(const char* title, int gapAbove, int gapBelow) {
  Gtk::Label& label = below(text(title, "briefing-section-title"), gapAbove);
  markHeading(label);
  label.set_margin_bottom(gapBelow);
  column_.pack_start(label, Gtk::PACK_SHRINK);
}

// The position makes the widget names unique: the first story's key is "briefing_top_0", and its
// chip for article 42 is "briefing_top_0_article_42".
void BriefingContent::addTopItem(const BriefingTopItem& item, std::size_t position) {
  const std::string key = "briefing_top_" + std::to_string(position);
  auto* block = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  block->set_margin_bottom(18);
  block->pack_start(text(item.headline, "briefing-headline", 1.25), Gtk::PACK_SHRINK);
  block->pack_start(below(summary(item.text, item.fullText, key, 1.45), 4), Gtk::PACK_SHRINK);
  if (!item.articles.empty())
    block->pack_start(below(articleChips(item.articles, key + "_article_"), 8), Gtk::PACK_SHRINK);
  // The coverage button needs a cluster to open and at least two articles; a story with a single
  // article offers just that article's chip.
  if (item.clusterId && item.articles.size() > 1) {
    auto* coverage = Gtk::manage(new Gtk::Button());
    coverage->set_name("briefing_cluster_" + std::to_string(position));
    coverage->get_style_context()->add_class("flat");
    coverage->get_style_context()->add_class("briefing-coverage");
    coverage->set_halign(Gtk::ALIGN_START);
    coverage->set_margin_top(4);
    setupIconButton(*coverage, *Gtk::manage(new Gtk::Image()), *Gtk::manage(new Gtk::Label()),
                    icons::kLayers, 18, "Copertura completa");
    // Copied because `item` belongs to the caller's briefing, which may be gone when the button is
    // clicked.
    const std::int64_t clusterId = *item.clusterId;
    coverage->signal_clicked().connect(
        [this, clusterId] { router_.push(routes::cluster(clusterId)); });
    block->pack_start(*coverage, Gtk::PACK_SHRINK);
  }
  column_.pack_start(*block, Gtk::PACK_SHRINK);
}

// Named by slug instead of position, so a topic keeps its widget names when the order of the
// topics changes.
void BriefingContent::addTopicItem(const BriefingTopicItem& item) {
  const std::string key = "briefing_topic_" + item.slug;
  auto* block = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  block->set_margin_bottom(18);
  Gtk::Button& topic = chip(icons::kTag, item.displayLabel(), key);
  topic.get_style_context()->add_class("briefing-topic-chip");
  topic.set_halign(Gtk::ALIGN_START);
  // The route is built now and captured by value, so the click needs nothing from `item`.
  const std::string feed = routes::topicFeed(item.slug, item.displayLabel());
  topic.signal_clicked().connect([this, feed] { router_.push(feed); });
  block->pack_start(topic, Gtk::PACK_SHRINK);
  block->pack_start(below(summary(item.text, item.fullText, key, 1.45), 6), Gtk::PACK_SHRINK);
  if (!item.articles.empty())
    block->pack_start(below(articleChips(item.articles, key + "_article_"), 8), Gtk::PACK_SHRINK);
  column_.pack_start(*block, Gtk::PACK_SHRINK);
}

// Builds the same bullet and text for every row, then wraps them in a button only if there is an
// article to open. `shown` is the outermost widget in either case, and it is the one that gets the
// name and the margins.
void BriefingContent::addBriefRow(const BriefingBriefItem& item, std::size_t position) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  Gtk::Label& bullet = text("•", "briefing-bullet");
  bullet.set_valign(Gtk::ALIGN_START);
  // Keeps the bullet at its own width, so that the rest of the row goes to the text.
  bullet.set_hexpand(false);
  row->pack_start(bullet, Gtk::PACK_SHRINK);
  auto* lines = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  lines->pack_start(text(item.text, "briefing-body", 1.4), Gtk::PACK_SHRINK);
  if (item.article)
    lines->pack_start(below(text(item.article->displaySource(), "briefing-label-small"), 2),
                      Gtk::PACK_SHRINK);
  row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);

  const std::string key = "briefing_brief_" + std::to_string(position);
  Gtk::Widget* shown = row;
  if (item.article) {
    auto* button = Gtk::manage(new Gtk::Button());
    button->get_style_context()->add_class("flat");
    button->get_style_context()->add_class("briefing-brief-row");
    button->add(*row);
    // The button holds a box instead of a label of its own, so its accessible name is set
    // explicitly, with the source as the description.
    setAccessibleName(*button, item.text);
    setAccessibleDescription(*button, item.article->displaySource());
    const std::int64_t articleId = item.article->id;
    button->signal_clicked().connect(
        [this, articleId] { router_.push(routes::article(articleId)); });
    shown = button;
  } else {
    row->get_style_context()->add_class("briefing-brief-row");
  }
  shown->set_name(key);
  shown->set_margin_top(8);
  shown->set_margin_bottom(8);
  column_.pack_start(*shown, Gtk::PACK_SHRINK);
}

// Without a full text this returns the bare label and `key` goes unused; otherwise it returns a
// box with the label and its toggle. Callers set their margin on whichever widget comes back.
Gtk::Widget& BriefingContent::summary(const std::string& shortText,
                                      const std::optional<std::string>& fullText,
                                      const std::string& key, double lineHeight) {
  Gtk::Label& label = text(shortText, "briefing-body", lineHeight);
  if (!fullText) return label;
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  box->set_name(key + "_summary");
  box->pack_start(label, Gtk::PACK_SHRINK);
  auto* toggle = Gtk::manage(new Gtk::Button("Mostra tutto"));
  toggle->set_name(key + "_more");
  toggle->set_halign(Gtk::ALIGN_START);
  toggle->get_style_context()->add_class("flat");
  toggle->get_style_context()->add_class("briefing-more");
  // Both texts are copied into the handler because the briefing may not outlive the click. The
  // label is captured by reference: it sits in the same box as the toggle, so the two live and go
  // together.
  toggle->signal_clicked().connect([&label, toggle, shortText, whole = *fullText, lineHeight] {
    // The button's label is the only record of the state, so this text must stay identical to the
    // one given at creation and the one set below.
    const bool expand = toggle->get_label() == "Mostra tutto";
    setupBriefingText(label, expand ? whole : shortText, "briefing-body",
                      {.lineHeight = lineHeight});
    toggle->set_label(expand ? "Mostra meno" : "Mostra tutto");
  });
  box->pack_start(*toggle, Gtk::PACK_SHRINK);
  return *box;
}

// Names come from article ids, not positions: articles 7 and 12 under "briefing_top_0_article_"
// give names ending in 7 and 12.
Gtk::Widget& BriefingContent::articleChips(const std::vector<BriefingArticle>& articles,
                                           const std::string& keyPrefix) {
  auto* row = Gtk::manage(new WrapRow(8, 4));
  for (const BriefingArticle& article : articles) {
    Gtk::Button& each =
        chip(icons::kArticle, article.chipLabel(), keyPrefix + std::to_string(article.id));
    // The chip's label can be cut, so the tooltip and the accessible description carry the title
    // in full; an article without a title gets neither.
    if (!article.title.empty()) {
      each.set_tooltip_text(article.title);
      setAccessibleDescription(each, article.title);
    }
    const std::int64_t articleId = article.id;
    each.signal_clicked().connect([this, articleId] { router_.push(routes::article(articleId)); });
    row->add(each);
  }
  return *row;
}

// Only the look and the label are set here; callers connect the click themselves, because topics
// and articles open different routes.
Gtk::Button& BriefingContent::chip(const char* iconName, const std::string& label,
                                   const std::string& key) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->set_name(key);
  button->get_style_context()->add_class("chip");
  button->get_style_context()->add_class("briefing-chip");
  auto* name = Gtk::manage(new Gtk::Label());
  setupIconButton(*button, *Gtk::manage(new Gtk::Image()), *name, iconName, 16, label, 6);
  // Lets the label shrink below its text's width; otherwise a long title would impose its full
  // length as the chip's minimum.
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_max_width_chars(56);  // an article's cut title and its source
  return *button;
}

}  // namespace orvane
