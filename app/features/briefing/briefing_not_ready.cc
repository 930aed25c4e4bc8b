/*
 * Builds every part of the view once, then lets show() switch them on and off from a View. The
 * constructor hands the same callback to "Prepara ora" and to "Riprova", and this class neither
 * starts nor tracks a preparation itself. The owner has to call show() with a new View whenever
 * something changes, the start and the end of a preparation included.
 */
#include "features/briefing/briefing_not_ready.h"

#include <initializer_list>
#include <utility>

#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/utils/time_texts_it.h"
#include "features/briefing/briefing_text.h"

namespace orvane {

NotReadyContent::NotReadyContent(std::function<void()> generate) : retry_("Riprova") {
  set_name("briefing_not_ready_view");
  // With the width fixed by the window the message wraps, and a low window scrolls.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_hexpand(true);
  set_vexpand(true);
  column_.property_margin() = 32;
  column_.set_valign(Gtk::ALIGN_CENTER);

  setupIcon(sun_, icons::kSun, 56, "primary-icon");
  title_.set_text("Il briefing di oggi");
  title_.get_style_context()->add_class("title-text");
  markHeading(title_);
  title_.set_margin_top(16);
  message_.set_name("briefing_not_ready_message");
  message_.get_style_context()->add_class("secondary-text");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_margin_top(8);

  generate_.set_name("briefing_generate_button");
  generate_.get_style_context()->add_class("suggested-action");
  generate_.set_halign(Gtk::ALIGN_CENTER);
  generate_.set_margin_top(20);
  setupIconButton(generate_, generateIcon_, generateLabel_, icons::kSparkle, 16, "Prepara ora");
  // Connects a copy, because the callback is needed again for the retry button, where it is moved;
  // the two connections cannot swap places as written.
  generate_.signal_clicked().connect(generate);

  generating_.set_name("briefing_generating");
  generating_.get_style_context()->add_class("card");
  generating_.get_style_context()->add_class("briefing-notice");
  generating_.set_margin_top(16);
  generatingText_.set_text("Sto preparando il briefing…");
  generatingText_.set_line_wrap(true);
  ring_.set_valign(Gtk::ALIGN_CENTER);
  generating_.pack_start(ring_, Gtk::PACK_SHRINK);
  generating_.pack_start(generatingText_, Gtk::PACK_SHRINK);

  failure_.set_name("briefing_generate_error");
  failure_.get_style_context()->add_class("card");
  failure_.get_style_context()->add_class("briefing-notice");
  failure_.get_style_context()->add_class("briefing-notice-error");
  failure_.set_margin_top(16);
  setupBriefingText(failureText_, "", "error-text");
  failureText_.set_name("briefing_generate_error_text");
  retry_.set_name("briefing_generate_retry");
  retry_.get_style_context()->add_class("flat");
  retry_.set_halign(Gtk::ALIGN_END);
  retry_.signal_clicked().connect(std::move(generate));
  failure_.pack_start(failureText_, Gtk::PACK_SHRINK);
  failure_.pack_start(retry_, Gtk::PACK_SHRINK);

  // The order of this list is the order on screen, from top to bottom.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&sun_, &title_, &message_,
                                                               &generate_, &generating_, &failure_})
    column_.pack_start(*part, Gtk::PACK_SHRINK);
  clamp_.add(column_);
  add(clamp_);
  // Shows everything first, so that the contents of the optional parts are already visible and
  // show() need only switch the outer widgets. The flag set afterwards keeps later show_all calls
  // from overriding that choice.
  show_all_children();
  for (Gtk::Widget* optional :
       std::initializer_list<Gtk::Widget*>{&generate_, &generating_, &failure_})
    optional->set_no_show_all(true);
}

// Sets every optional part on each call, so nothing remains from the previous View: one without an
// error also clears the old message.
void NotReadyContent::show(const View& view) {
  // The time is read only when it is present; a View marked as scheduled but without a time gets
  // the plain message.
  message_.set_text(view.scheduledInFuture && view.expectedAt
                        ? "Sarà pronto alle " + formatTimeIt(*view.expectedAt) + "."
                        : "Non è ancora pronto.");
  generate_.set_visible(!view.scheduledInFuture);
  // Both buttons go insensitive during a preparation, so that a second click cannot start another
  // one.
  generate_.set_sensitive(!view.generating);
  generating_.set_visible(view.generating);
  failure_.set_visible(view.generateError.has_value());
  failureText_.set_text(view.generateError.value_or(""));
  retry_.set_sensitive(!view.generating);
}

}  // namespace orvane
