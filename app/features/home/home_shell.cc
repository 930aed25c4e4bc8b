/*
 * Lays out the signed-in shell: a top bar, a stack of sections, and a side rail or a bottom bar
 * depending on the width. A choice from either bar or from a window action goes through select()
 * to showSelected(), which builds the section on its first visit and then brings the title,
 * buttons and both bars in line with selected_. Window actions, the briefing notice and the
 * foreground checks are tied to the current toplevel window and are set up again whenever that
 * changes. Logging out, marking all as read and the checks run detached.
 */
#include "features/home/home_shell.h"

#include "core/async/spawn.h"
#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/transient_messages.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_read_marks.h"
#include "features/home/foreground_checks.h"
#include "features/home/home_actions.h"
#include "features/home/per_user_state.h"

namespace orvane {

namespace {

void makeIconButton(Gtk::Button& button, const char* iconName, const char* key,
                    const char* tooltip) {
  setIconButton(button, iconName, tooltip, 20);
  button.set_name(key);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
  auto style = button.get_style_context();
  style->add_class("flat");
}

}  // namespace

HomeShell::HomeShell(ServiceContainer& services, const HomeSectionFactories& sections)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), services_(services), factories_(sections) {
  set_name("home_shell");
  get_style_context()->add_class("home-shell");

  // Nothing of a previous user may reach the sections built below.
  services_.get<PerUserState>().discardAll();
  // Covers the opening of the shell; later runs come from onWindowActiveChanged().
  services_.get<ForegroundChecks>().run();

  topBar_.set_name("home_top_bar");
  topBar_.get_style_context()->add_class("top-bar");
  title_.set_name("home_title");
  title_.get_style_context()->add_class("top-bar-title");
  title_.set_xalign(0);
  title_.set_hexpand(true);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_margin_start(8);
  markHeading(title_);

  refreshButton_.set_name("home_refresh_button");
  refreshButton_.set_relief(Gtk::RELIEF_NONE);
  refreshButton_.set_valign(Gtk::ALIGN_CENTER);
  refreshButton_.get_style_context()->add_class("flat");
  refreshButton_.get_style_context()->add_class("image-button");
  refreshButton_.set_tooltip_text("Aggiorna");
  setAccessibleName(refreshButton_, "Aggiorna");
  refreshIcon_.set_from_icon_name(icons::kRefresh, Gtk::ICON_SIZE_BUTTON);
  refreshIcon_.set_pixel_size(20);
  refreshRing_.set_halign(Gtk::ALIGN_CENTER);
  refreshRing_.set_valign(Gtk::ALIGN_CENTER);
  refreshFace_.add(refreshIcon_, "icon");
  refreshFace_.add(refreshRing_, "ring");
  refreshButton_.add(refreshFace_);
  refreshButton_.signal_clicked().connect([this] {
    // The selection is read at the click, so the one button serves whichever section is shown.
    if (RefreshableList* list = sections_[selected_].refreshable) list->refreshFromUser();
  });

  makeIconButton(markAllReadButton_, icons::kCheck, "home_mark_all_read_button",
                 "Segna tutti come letti");
  markAllReadButton_.signal_clicked().connect(sigc::mem_fun(*this, &HomeShell::markAllRead));

  makeIconButton(searchButton_, icons::kSearch, "home_search_button", "Cerca");
  searchButton_.signal_clicked().connect(sigc::mem_fun(*this, &HomeShell::openSearch));

  makeIconButton(accountButton_, icons::kMore, "home_account_button", "Account");
  logoutEntry_.set_name("home_logout");
  logoutEntry_.property_text() = "Esci";
  logoutEntry_.signal_clicked().connect(sigc::mem_fun(*this, &HomeShell::signOut));
  accountEntries_.set_size_request(160, -1);
  accountEntries_.set_margin_top(4);
  accountEntries_.set_margin_bottom(4);
  accountEntries_.set_margin_start(4);
  accountEntries_.set_margin_end(4);
  accountEntries_.pack_start(logoutEntry_, Gtk::PACK_SHRINK);
  // The popover is not a packed child of the shell, so the show_all_children() below does not
  // reach its entries.
  accountEntries_.show_all();
  accountMenu_.get_style_context()->add_class("home-account-menu");
  accountMenu_.add(accountEntries_);
  accountMenu_.set_position(Gtk::POS_BOTTOM);
  accountButton_.set_popover(accountMenu_);

  topBar_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  topBar_.pack_start(refreshButton_, Gtk::PACK_SHRINK);
  topBar_.pack_start(markAllReadButton_, Gtk::PACK_SHRINK);
  topBar_.pack_start(searchButton_, Gtk::PACK_SHRINK);
  topBar_.pack_start(accountButton_, Gtk::PACK_SHRINK);

  stack_.set_name("home_sections");
  stack_.set_hexpand(true);
  stack_.set_vexpand(true);
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  stack_.set_transition_duration(120);
  // Each section holds its place with an empty box until it is first shown: building all
  // five up front delays the feed's first card by their requests and widgets.
  for (auto& section : sections_) {
    section.widget = std::make_unique<Gtk::Box>();
    stack_.add(*section.widget);
  }

  body_.pack_start(rail_, Gtk::PACK_SHRINK);
  body_.pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(topBar_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(bottomBar_, Gtk::PACK_SHRINK);

  rail_.signalChosen().connect(sigc::mem_fun(*this, &HomeShell::select));
  bottomBar_.signalChosen().connect(sigc::mem_fun(*this, &HomeShell::select));

  // Their visibility follows the width and the section, also after a show_all().
  rail_.set_no_show_all(true);
  bottomBar_.set_no_show_all(true);
  searchButton_.set_no_show_all(true);
  refreshButton_.set_no_show_all(true);
  markAllReadButton_.set_no_show_all(true);
  unreadChanged_ = services_.get<FeedController>().signalUnreadChanged().connect(
      sigc::mem_fun(*this, &HomeShell::showTitle));
  // A show_all() skips the refresh button together with its contents, so the face is shown here;
  // otherwise the button would appear blank once made visible.
  refreshFace_.show_all();
  show_all_children();
  useRail(false);  // until the first allocation tells the width
  // Comes after show_all_children() and builds the selected section, so the sections not yet
  // visited stay placeholders.
  showSelected();
}

// Runs before the members are destroyed, so a signal raised while the sections are torn down
// cannot call into a partly destroyed shell.
HomeShell::~HomeShell() {
  activeChanged_.disconnect();
  for (sigc::connection& connection : refreshingChanged_) connection.disconnect();
  unreadChanged_.disconnect();
}

void HomeShell::select(int index) {
  // Drops anything outside 0 to 4, since the index can also come from a window action's parameter.
  if (index < 0 || index >= kHomeSectionCount) return;
  if (index != selected_) {
    selected_ = index;
    showSelected();
    return;
  }
  // Choosing the section already shown scrolls to the top for the feed only; for the others it
  // does nothing.
  if (index == kFeedSection && sections_[index].scrollToTop) sections_[index].scrollToTop();
}

// A factory is dropped once it has built its section.
void HomeShell::build(int index) {
  // An empty factory means the section is already built, so later visits keep the same screen and
  // its state.
  if (!factories_[index]) return;
  HomeSectionFactory factory = std::move(factories_[index]);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly for the
  // test above.
  factories_[index] = nullptr;
  // The placeholder must leave the stack first, because the assignment below destroys it.
  stack_.remove(*sections_[index].widget);
  sections_[index] = factory(services_);
  stack_.add(*sections_[index].widget);
  // add() appends, so the position is restored. If section 2 is built, its screen lands at 4,
  // after the four others, and moves back to 2.
  stack_.child_property_position(*sections_[index].widget) = index;
  // GtkStack does not switch to a hidden child, so the screen has to be shown before
  // showSelected() selects it.
  sections_[index].widget->show_all();
  if (RefreshableList* list = sections_[index].refreshable) {
    refreshingChanged_.push_back(
        list->signalRefreshingChanged().connect(sigc::mem_fun(*this, &HomeShell::showRefreshing)));
  }
}

// build() comes first because it replaces the placeholder and fills in refreshable, which the
// lines below read.
void HomeShell::showSelected() {
  build(selected_);
  stack_.set_visible_child(*sections_[selected_].widget);
  showTitle();
  searchButton_.set_visible(selected_ == kFeedSection);
  markAllReadButton_.set_visible(selected_ == kFeedSection);
  refreshButton_.set_visible(sections_[selected_].refreshable != nullptr);
  showRefreshing();
  rail_.setSelected(selected_);
  bottomBar_.setSelected(selected_);
}

// Runs on a change of section and on a change of the unread counts. With 12 unread the feed's
// title is "Per te · 12"; with no counts yet, or a total of 0, it is the plain label.
void HomeShell::showTitle() {
  std::string title = kHomeSections[selected_].label;
  const std::optional<UnreadCounts>& unread = services_.get<FeedController>().unreadCounts();
  if (selected_ == kFeedSection && unread && unread->total > 0) {
    title.append(" · ").append(std::to_string(unread->total));
  }
  title_.set_text(title);
}

void HomeShell::markAllRead() {
  spawn(markFeedRead(services_.get<FeedController>(), services_.get<TransientMessages>()));
}

// Connected to the list of each built section, yet it looks only at the selected one, so a refresh
// in a hidden section does not turn the ring here.
void HomeShell::showRefreshing() {
  const RefreshableList* list = sections_[selected_].refreshable;
  refreshFace_.set_visible_child(list != nullptr && list->refreshing() ? "ring" : "icon");
}

void HomeShell::on_size_allocate(Gtk::Allocation& allocation) {
  // Decided here, on the width the shell really gets, so the layout follows every resize;
  // the children are laid out with the new choice right below.
  useRail(allocation.get_width() >= kRailMinWidth);
  Gtk::Box::on_size_allocate(allocation);
}

// Keeps exactly one of the two bars visible. It runs on every allocation, but GTK ignores a
// visibility that is already set, so the layout changes only when the width crosses kRailMinWidth.
void HomeShell::useRail(bool rail) {
  usesRail_ = rail;
  rail_.set_visible(rail);
  bottomBar_.set_visible(!rail);
}

// Everything bound to the previous window is released first, then bound to the new one. With no
// window, as when the shell is taken out of its parent, it stops after the release.
void HomeShell::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  activeChanged_.disconnect();
  sectionAction_ = {};
  searchAction_ = {};
  briefingNotice_.reset();
  Gtk::Widget* toplevel = get_toplevel();
  // get_toplevel() returns the topmost ancestor even when that is no window, possibly the shell
  // itself, hence both checks.
  window_ = toplevel->get_is_toplevel() ? dynamic_cast<Gtk::Window*>(toplevel) : nullptr;
  if (window_ == nullptr) return;
  briefingNotice_ = std::make_unique<BriefingReadyNotice>(services_, *window_);
  sectionAction_ =
      ActionBinding(*window_, homeActions::kSection, [this](const Glib::VariantBase& index) {
        // The index of "section(2)" arrives as a 32-bit integer variant; cast_dynamic throws on
        // another type, and select() checks the range.
        select(Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(index).get());
      });
  searchAction_ = ActionBinding(*window_, homeActions::kSearch,
                                [this](const Glib::VariantBase&) { openSearch(); });
  // The shell may already be mapped or not yet, so the new bindings start from its present state;
  // on_map() and on_unmap() follow it from there.
  enableActions(get_mapped());
  activeChanged_ = window_->property_is_active().signal_changed().connect(
      sigc::mem_fun(*this, &HomeShell::onWindowActiveChanged));
}

// Hidden below a pushed screen, the shell leaves the keys to that screen.
void HomeShell::on_map() {
  Gtk::Box::on_map();
  enableActions(true);
}

void HomeShell::on_unmap() {
  enableActions(false);
  Gtk::Box::on_unmap();
}

void HomeShell::enableActions(bool enabled) {
  sectionAction_.setEnabled(enabled);
  searchAction_.setEnabled(enabled);
}

// The property changes both when the window gains and when it loses activity; only the gain starts
// the checks.
void HomeShell::onWindowActiveChanged() {
  // The application came back to the foreground.
  if (window_ != nullptr && window_->is_active()) services_.get<ForegroundChecks>().run();
}

void HomeShell::openSearch() {
  services_.get<Router>().push("/search");
}

void HomeShell::signOut() {
  accountMenu_.popdown();
  // A second click while the logout is running must not start another.
  if (signingOut_) return;
  signingOut_ = true;
  // The guard leaves for "/login" once the state holder is signed out; this shell is
  // gone by then, so nothing here waits for the result.
  spawn(services_.get<AuthController>().logout());
}

}  // namespace orvane
