/*
 * Builds the reader's column once and then refreshes its widgets in place. The constructor sets
 * names, styles, handlers and packing order, then calls setArticle(), which fills in what depends
 * on the article alone. update() applies the reader's state: the text scale, the saved flag, the
 * panel and the body's HTML. A new article therefore needs setArticle() first and update() after
 * it. The topic chips and the cluster section vary with the article, so they are created and
 * removed on demand.
 */
#include "features/article/article_column.h"

#include <initializer_list>
#include <utility>

#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "core/ui/wrapped_text.h"
#include "core/utils/diagnostics.h"
#include "core/utils/time_texts_it.h"
#include "features/article/reader_controller.h"
#include "features/article/reader_links.h"
#include "features/article/reader_widgets.h"
#include "features/cluster/cluster_section.h"
#include "features/topics/topics_routes.h"

namespace orvane {
namespace {

constexpr const char* kNoFullText =
    "Il testo completo non è disponibile: apri la pagina originale per leggere l'articolo.";

// Handed to date_ as a function, not as a finished string, so the label works out its text from
// the moment that setMoment() gives it.
std::string dateText(DateTime moment) {
  return formatDateIt(moment) + " · " + relativeTimeIt(moment);
}

}  // namespace

// Services, reader and links are kept as references, so all three must outlive the column. The
// image starts without an address; the setArticle() call at the end supplies the first article's
// content.
ArticleColumn::ArticleColumn(ServiceContainer& services, ReaderController& reader,
                             ReaderLinks& links, const Article& article)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      reader_(reader),
      links_(links),
      source_(services.get<ImageLoader>(), article, false),
      date_(dateText),
      panel_(reader),
      image_(services.get<ImageLoader>(), "", kImageHeight, ImageFit::cover),
      body_(services.get<ImageLoader>()) {
  set_name("article_column");
  setMargins(*this, 16, 16, 8, 32);

  title_.set_name("article_title");
  markHeading(title_);
  title_.get_style_context()->add_class("headline");
  title_.set_line_wrap(true);
  title_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  title_.set_xalign(0);
  title_.set_selectable(false);
  title_.set_margin_top(12);
  setLabelMetrics(title_, 1.2);

  date_.set_name("article_date");
  date_.get_style_context()->add_class("caption");
  date_.set_xalign(0);
  date_.set_line_wrap(true);
  date_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // The two size buttons only ask the controller for a step of 0.1. The column takes on the new
  // scale when update() hands it over, and update() also disables a button at its limit.
  buildToolButton(smaller_, "article_text_smaller", icons::kTextSmaller, "Testo più piccolo");
  smaller_.signal_clicked().connect([this] { reader_.changeTextScale(-0.1); });
  buildToolButton(larger_, "article_text_larger", icons::kTextLarger, "Testo più grande");
  larger_.signal_clicked().connect([this] { reader_.changeTextScale(+0.1); });
  dateRow_.set_margin_top(8);
  dateRow_.pack_start(date_, Gtk::PACK_EXPAND_WIDGET);
  // pack_end() fills from the end of the row inwards, so the larger button goes in first to stand
  // outermost, with the smaller one before it.
  dateRow_.pack_end(larger_, Gtk::PACK_SHRINK);
  dateRow_.pack_end(smaller_, Gtk::PACK_SHRINK);

  aiBox_.set_margin_top(16);
  topics_.set_name("article_topics");
  topics_.set_margin_top(12);
  aiBox_.pack_start(summary_, Gtk::PACK_SHRINK);
  aiBox_.pack_start(topics_, Gtk::PACK_SHRINK);

  image_.set_name("article_image");
  image_.setCornerRadius(12);
  image_.set_margin_top(8);

  body_.set_margin_top(20);
  body_.onLinkOpened([this](const std::string& address) { links_.openLink(address); });
  body_.onLinkRefused([](const std::string& address) {
    // Only the scheme: the rest of a refused address is nobody's business.
    debugPrint(kReaderComponent,
               "collegamento non aperto (schema " + address.substr(0, address.find(':')) + ")");
  });
  withoutText_.set_margin_top(20);
  excerpt_.set_name("article_excerpt");
  excerpt_.get_style_context()->add_class("article-excerpt");
  excerpt_.set_line_wrap(true);
  excerpt_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  excerpt_.set_xalign(0);
  excerpt_.set_selectable(true);
  note_.set_name("article_no_full_text");
  note_.set_text(kNoFullText);
  note_.get_style_context()->add_class("secondary-text");
  note_.set_line_wrap(true);
  note_.set_xalign(0);
  withoutText_.pack_start(excerpt_, Gtk::PACK_SHRINK);
  withoutText_.pack_start(note_, Gtk::PACK_SHRINK);

  buttons_.set_margin_top(28);
  buildIconButton(original_, "article_open_original", icons::kOpenExternal, "Apri originale",
                  "suggested-action");
  // url_ is read at the click, not when connecting, so after a reload the same handler opens the
  // address of the article now shown.
  original_.signal_clicked().connect([this] { links_.open(url_); });
  buildIconButton(discussion_, "article_discussion_button", icons::kForum, "Discussione",
                  "outlined");
  discussion_.signal_clicked().connect([this] {
    if (discussionUrl_) links_.open(*discussionUrl_);
  });
  buildIconButton(saveBottom_, "article_save_bottom", icons::kBookmarkAdd, "Salva", "outlined");
  saveBottom_.signal_clicked().connect([this] { spawn(reader_.toggleSaved()); });
  for (Gtk::Button* button : {&original_, &discussion_, &saveBottom_})
    appendToRow(buttons_, *button);

  // Packing order is the order on screen. The cluster section is not in the list because
  // showCluster() packs it later, which places it below the buttons.
  for (Gtk::Widget* part :
       std::initializer_list<Gtk::Widget*>{&source_, &title_, &dateRow_, &aiBox_, &panel_, &image_,
                                           &body_, &withoutText_, &buttons_})
    pack_start(*part, Gtk::PACK_SHRINK);
  // This makes the children visible, so it has to come before setArticle(), which hides the parts
  // the article lacks. In the other order, empty sections would reappear.
  show_all_children();
  setArticle(article);
}

// Defined here because the header only declares ClusterSection, and destroying the unique_ptr
// needs the complete type.
ArticleColumn::~ArticleColumn() = default;

// Optional parts are hidden rather than unpacked, so they keep their place in the column when a
// reload brings them back.
void ArticleColumn::setArticle(const Article& article) {
  url_ = article.url;
  discussionUrl_ = article.discussionUrl;
  source_.bind(article);
  title_.set_text(article.title);
  date_.setMoment(article.publishedAt);

  // An empty summary counts as none. The box around the summary and the chips is hidden only when
  // both are missing, which also takes away its top margin.
  const bool hasSummary = article.aiSummary && !article.aiSummary->empty();
  if (hasSummary) summary_.setText(*article.aiSummary);
  summary_.set_visible(hasSummary);
  showTopics(article.topics);
  aiBox_.set_visible(hasSummary || !article.topics.empty());

  const bool fullText = hasFullText(article);
  panel_.set_visible(fullText);
  if (article.imageUrl) image_.setAddress(*article.imageUrl);
  body_.setSource(article.url, article.imageUrl);
  image_.set_visible(article.imageUrl.has_value());
  body_.set_visible(fullText);
  withoutText_.set_visible(!fullText);
  excerpt_.set_text(article.excerpt.value_or(""));
  excerpt_.set_visible(article.excerpt && !article.excerpt->empty());
  discussion_.set_visible(article.discussionUrl.has_value());
  showCluster(article);
}

// setArticle() hides the body of an article without full text, so visibility tells which widget
// can take the focus.
void ArticleColumn::focusText() {
  if (body_.get_visible())
    body_.grab_focus();
  else
    original_.grab_focus();
}

// Rebuilds the chips from scratch. chips_ owns the buttons and the row only holds them, so each is
// taken out of the row before clear() destroys it.
void ArticleColumn::showTopics(const std::vector<Topic>& topics) {
  for (auto& chip : chips_) topics_.remove(*chip);
  chips_.clear();
  for (const Topic& topic : topics) {
    // A topic without a label shows its slug: an empty label with slug "energia" gives a chip
    // reading "energia".
    const std::string text = topic.label.empty() ? topic.slug : topic.label;
    auto chip = std::make_unique<Gtk::Button>();
    buildIconButton(*chip, "article_topic_" + topic.slug, icons::kTag, text, "chip");
    // The slug and text are captured by value because `topic` refers to the caller's vector, which
    // need not exist any more when the chip is clicked.
    chip->signal_clicked().connect([this, slug = topic.slug, text] {
      services_.get<Router>().push(routes::topicFeed(slug, text));
    });
    appendToRow(topics_, *chip);
    chips_.push_back(std::move(chip));
  }
  topics_.set_visible(!topics.empty());
}

void ArticleColumn::showCluster(const Article& article) {
  std::optional<ClusterRef> wanted;
  // A cluster of size 1 holds no other article to show, so it is treated like no cluster at all.
  if (article.cluster && article.cluster->size > 1) wanted = article.cluster;
  // The same id and size keep the present section, so a reload does not rebuild it. A story
  // growing from 3 to 4 articles gets a new one.
  if (clusterShown_ && wanted && clusterShown_->id == wanted->id &&
      clusterShown_->size == wanted->size)
    return;
  // The section leaves the box before it is destroyed, and clusterShown_ then records what is on
  // view, including nothing.
  if (cluster_) remove(*cluster_);
  cluster_.reset();
  clusterShown_ = wanted;
  if (!wanted) return;
  cluster_ = std::make_unique<ClusterSection>(services_, *wanted, article.id);
  cluster_->set_margin_top(32);
  pack_start(*cluster_, Gtk::PACK_SHRINK);
}

void ArticleColumn::update(const ReaderState& state) {
  smaller_.set_sensitive(state.textScale > ReaderState::kMinTextScale);
  larger_.set_sensitive(state.textScale < ReaderState::kMaxTextScale);
  saveBottom_.set_visible(!state.saved);
  // Without full text the body and the panel are hidden, so only the excerpt has to follow the
  // text scale.
  if (!state.article || !hasFullText(*state.article)) {
    setExcerptScale(state.textScale);
    return;
  }
  panel_.update(state);
  if (body_.textScale() != state.textScale) body_.setTextScale(state.textScale);
  std::vector<std::string> pieces = readerHtmlPieces(state);
  // pieces_ starts empty, so the first list with anything in it differs and reaches the body.
  if (pieces != pieces_) {
    pieces_ = std::move(pieces);
    body_.setHtmlPieces(pieces_);
  }
}

// The last argument is 16 times the scale: 1.25 gives 20.
void ArticleColumn::setExcerptScale(double scale) {
  setLabelMetrics(excerpt_, 1.6, 16 * scale);
}

}  // namespace orvane
