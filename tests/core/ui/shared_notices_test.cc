// The offline and error banners and the transient message bar, as real widgets in a
// window under the application's theme.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/service_container.h"
#include "core/ui/banners.h"
#include "core/ui/icons.h"
#include "core/ui/theme.h"
#include "core/ui/transient_messages.h"
#include "palette_gen/tonal_scheme.h"
#include "support/private_display.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::findByKey;
using testing::haveDisplay;
using testing::iterateUntil;
using testing::saveScreenshot;

// Reads real widgets back as GTK resolved them and compares the result with the texts, timing and
// colours expected of them. Colours leave the style context as GdkRGBA and are packed here into
// 0xRRGGBB numbers without alpha, so they can be compared exactly with the fields of a
// ColorScheme. The message bar tests post to the TransientMessages of a ServiceContainer and watch
// the bar built on it. Colour transitions and the hiding of the bar take main loop time, so those
// checks wait with iterateUntil().
std::uint32_t rgbOf(const GdkRGBA& color) {
  auto channel = [](double value) {
    // Rounds instead of cutting off, so a channel that lands just under a whole number still gives
    // that number; 0.5 becomes 127.5 and then 128. The clamp keeps a value outside 0 to 1 from
    // spilling into the neighbouring channel when the three are shifted together.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  return (channel(color.red) << 16) | (channel(color.green) << 8) | channel(color.blue);
}

// Gives the colour of this moment for the widget's current state. During a transition that is a
// value in between, which is why callers poll it.
std::uint32_t backgroundOf(Gtk::Widget& widget) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget.gobj());
  GdkRGBA* color = nullptr;
  // GTK hands out a newly allocated copy of the colour, so it has to be freed once it is packed.
  gtk_style_context_get(context, gtk_style_context_get_state(context), "background-color", &color,
                        nullptr);
  std::uint32_t rgb = rgbOf(*color);
  gdk_rgba_free(color);
  return rgb;
}

std::uint32_t foregroundOf(Gtk::Widget& widget) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget.gobj());
  GdkRGBA color;
  gtk_style_context_get_color(context, gtk_style_context_get_state(context), &color);
  return rgbOf(color);
}

// Collects the root itself if it matches, then everything below it, parents before their children.
// The probes take element 0 of such a result, so they count on there being a match.
template <typename WidgetType>
std::vector<WidgetType*> descendants(Gtk::Widget& root) {
  std::vector<WidgetType*> found;
  if (auto* typed = dynamic_cast<WidgetType*>(&root)) found.push_back(typed);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    // forall() also visits the internal children a container made for itself, which foreach()
    // would leave out.
    container->forall([&found](Gtk::Widget& child) {
      for (auto* widget : descendants<WidgetType>(child)) found.push_back(widget);
    });
  }
  return found;
}

// Takes in hidden labels too, so comparing with a single text also proves that the widget has no
// other label.
std::vector<std::string> labelTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  for (auto* label : descendants<Gtk::Label>(root)) texts.push_back(label->get_text());
  return texts;
}

AtkObject* accessibleOf(Gtk::Widget& widget) {
  return gtk_widget_get_accessible(widget.gobj());
}

std::string accessibleName(Gtk::Widget& widget) {
  const char* name = atk_object_get_name(accessibleOf(widget));
  // ATK gives null for an object without a name, and a std::string must not be built from null.
  return name != nullptr ? name : "";
}

TEST(Banners, ShowTheirTextsInTheirThemeColoursWithoutControls) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  installIcons();
  Gtk::Window window;
  window.set_default_size(480, 240);
  Gtk::Box content(Gtk::ORIENTATION_VERTICAL, 16);
  OfflineBanner offline;
  ErrorBanner error("Email o password non corretti.");
  content.pack_start(offline, Gtk::PACK_SHRINK);
  content.pack_start(error, Gtk::PACK_SHRINK);
  window.add(content);
  window.show_all();

  EXPECT_EQ(findByKey(window, "offline_banner"), &offline);
  EXPECT_EQ(findByKey(window, "error_banner"), &error);
  EXPECT_EQ(labelTexts(offline),
            std::vector<std::string>{"Offline: stai vedendo i contenuti salvati."});
  EXPECT_EQ(labelTexts(error), std::vector<std::string>{"Email o password non corretti."});
  error.setMessage("Il codice di invito non è valido.");
  EXPECT_EQ(labelTexts(error), std::vector<std::string>{"Il codice di invito non è valido."});
  EXPECT_EQ(accessibleName(error), "Il codice di invito non è valido.");
  EXPECT_EQ(accessibleName(offline), "Offline: stai vedendo i contenuti salvati.");
  EXPECT_TRUE(descendants<Gtk::Button>(offline).empty());
  EXPECT_TRUE(descendants<Gtk::Button>(error).empty());

  auto images = descendants<Gtk::Image>(offline);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->get_icon_name(), icons::kOffline);
  EXPECT_EQ(images[0]->get_pixel_size(), 18);
  EXPECT_EQ(offline.get_spacing(), 8);
  // Across the full width of the window.
  EXPECT_EQ(offline.get_allocated_width(), content.get_allocated_width());

  // The colours are pointers to members of ColorScheme, not values, so one table serves both
  // rounds: scheme.*probe.background picks the field from the light or the dark scheme of that
  // round.
  struct Probe {
    const char* name;
    Gtk::Widget* widget;
    std::uint32_t ColorScheme::*background;  // null: transparent, drawn on its parent
    std::uint32_t ColorScheme::*foreground;
  };
  const Probe probes[] = {
      {"offline strip", &offline, &ColorScheme::secondaryContainer,
       &ColorScheme::onSecondaryContainer},
      {"offline text", descendants<Gtk::Label>(offline)[0], nullptr,
       &ColorScheme::onSecondaryContainer},
      {"offline icon", images[0], nullptr, &ColorScheme::onSecondaryContainer},
      {"error box", &error, &ColorScheme::errorContainer, &ColorScheme::onErrorContainer},
      {"error text", descendants<Gtk::Label>(error)[0], nullptr, &ColorScheme::onErrorContainer},
  };
  ThemeController theme;
  for (bool dark : {false, true}) {
    theme.apply(dark);
    const ColorScheme scheme = colorSchemeFromSeed(kSeedColor, dark);
    GtkStyleContext* errorStyle = gtk_widget_get_style_context(GTK_WIDGET(error.gobj()));
    GtkBorder padding;
    gtk_style_context_get_padding(errorStyle, gtk_style_context_get_state(errorStyle), &padding);
    EXPECT_EQ(std::vector<int>({padding.top, padding.right, padding.bottom, padding.left}),
              std::vector<int>({12, 12, 12, 12}));
    int radius = 0;
    gtk_style_context_get(errorStyle, gtk_style_context_get_state(errorStyle),
                          GTK_STYLE_PROPERTY_BORDER_RADIUS, &radius, nullptr);
    EXPECT_EQ(radius, 12);
    for (const Probe& probe : probes) {
      SCOPED_TRACE(std::string(probe.name) + (dark ? " dark" : " light"));
      // Colour changes are animated: wait for the end of the transition.
      if (probe.background != nullptr) {
        EXPECT_TRUE(iterateUntil([&] {
          return backgroundOf(*probe.widget) == scheme.*probe.background;
        })) << cssColor(backgroundOf(*probe.widget));
      }
      // The streamed colour is read only when the wait has failed, so the message shows where the
      // colour got stuck.
      EXPECT_TRUE(iterateUntil([&] {
        return foregroundOf(*probe.widget) == scheme.*probe.foreground;
      })) << cssColor(foregroundOf(*probe.widget));
    }
    // Taken after the waits of all probes, so the picture shows the finished colours and not a
    // transition.
    saveScreenshot(window, dark ? "banners-dark" : "banners-light");
  }
}

// Members are destroyed in reverse order, the bar first and the window last. The messages come
// from outside; the tests declare their container before the BarWindow so that it lives longer.
struct BarWindow {
  explicit BarWindow(TransientMessages& messages, std::chrono::milliseconds duration)
      : bar(messages, duration) {
    window.set_default_size(640, 360);
    overlay.add(page);
    overlay.add_overlay(bar);
    window.add(overlay);
    window.show_all();
  }
  Gtk::Window window;
  Gtk::Overlay overlay;
  Gtk::Label page{"Pagina"};
  TransientMessageBar bar;
};

TEST(TransientMessageBar, ShowsTheNewestMessageAtTheBottomAndHidesAfterItsTime) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  ServiceContainer services;
  auto& messages = services.get<TransientMessages>();
  BarWindow ui(messages, 150ms);
  // Nothing has been posted yet; the false lets the search find the text inside a bar that is
  // still closed.
  Gtk::Widget* text = findByKey(ui.window, "transient_message_text", false);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(ui.bar.showing());
  EXPECT_EQ(findByKey(ui.window, "transient_message"), &ui.bar);

  messages.show("Fonte aggiunta");
  EXPECT_TRUE(ui.bar.showing());
  EXPECT_EQ(labelTexts(ui.bar), std::vector<std::string>{"Fonte aggiunta"});
  // No main loop runs between the two calls, so the bar must follow show() directly, and a second
  // message replaces the first instead of queueing behind it.
  messages.show("Fonte rimossa");
  EXPECT_EQ(labelTexts(ui.bar), std::vector<std::string>{"Fonte rimossa"});
  EXPECT_EQ(atk_object_get_role(accessibleOf(*ui.bar.get_child())), ATK_ROLE_NOTIFICATION);
  EXPECT_EQ(accessibleName(*ui.bar.get_child()), "Fonte rimossa");

  // At the bottom centre of the window.
  ASSERT_TRUE(iterateUntil([&] { return ui.bar.get_child_revealed(); }));
  // The child counts as revealed when the animation is over; settling lets pending layout finish
  // before positions are measured.
  testing::settle();
  int x = 0, y = 0;
  ASSERT_TRUE(ui.bar.translate_coordinates(ui.window, 0, 0, x, y));
  EXPECT_EQ(y + ui.bar.get_allocated_height(), ui.window.get_allocated_height());
  // One pixel of tolerance covers odd widths: a bar 201 wide in a window 640 wide starts at 219 or
  // 220, so its centre is at 319.5 or 320.5 instead of 320.
  EXPECT_NEAR(x + ui.bar.get_allocated_width() / 2.0, ui.window.get_allocated_width() / 2.0, 1.0);

  EXPECT_TRUE(iterateUntil([&] { return !ui.bar.showing() && !ui.bar.get_child_revealed(); }));
  // An empty text must not open the bar, and the message after it must still do so.
  messages.show("");
  EXPECT_FALSE(ui.bar.showing());
  messages.show("Articolo rimosso dai salvati");
  EXPECT_TRUE(ui.bar.showing());
  EXPECT_EQ(labelTexts(ui.bar), std::vector<std::string>{"Articolo rimosso dai salvati"});
}

TEST(TransientMessageBar, ANewerMessageGetsItsOwnFullTime) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  ServiceContainer services;
  auto& messages = services.get<TransientMessages>();
  constexpr auto kDuration = 400ms;
  BarWindow ui(messages, kDuration);

  // The second message comes halfway through the first one's time; the probe looks just
  // after the first one's time has run out. Timers that fall due together run in the
  // order they were made, so the probe always runs after the first message's timer.
  messages.show("Prima");
  struct Probe {
    TransientMessages* messages;
    bool looked = false;
    bool showing = false;
    std::string text;
    TransientMessageBar* bar;
  } probe{&messages, false, false, {}, &ui.bar};
  g_timeout_add(
      kDuration.count() / 2,
      [](gpointer data) -> gboolean {
        static_cast<Probe*>(data)->messages->show("Seconda");
        return G_SOURCE_REMOVE;
      },
      &probe);
  // With 400 ms per message, the second one comes at 200 and this probe at 500. The first
  // message's time ended at 400 and the second's lasts until 600, so the bar is open here only if
  // the newer message restarted the time.
  g_timeout_add(
      kDuration.count() * 5 / 4,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<Probe*>(data);
        p->looked = true;
        // Copied inside the callback, because the bar may have changed by the time the waiting
        // loop returns.
        p->showing = p->bar->showing();
        p->text = p->bar->text();
        return G_SOURCE_REMOVE;
      },
      &probe);
  ASSERT_TRUE(iterateUntil([&] { return probe.looked; }));
  EXPECT_TRUE(probe.showing);
  EXPECT_EQ(probe.text, "Seconda");
  EXPECT_TRUE(iterateUntil([&] { return !ui.bar.showing(); }));
}

TEST(TransientMessageBar, IsReadableInBothThemes) {
  ORVANE_REQUIRE(haveDisplay(), "a display");
  ServiceContainer services;
  auto& messages = services.get<TransientMessages>();
  BarWindow ui(messages, TransientMessages::kDuration);
  messages.show("Hai già l'ultima versione");
  ASSERT_TRUE(iterateUntil([&] { return ui.bar.get_child_revealed(); }));
  Gtk::Widget& box = *ui.bar.get_child();
  Gtk::Widget& text = *findByKey(ui.window, "transient_message_text");
  ThemeController theme;
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    theme.apply(dark);
    const ColorScheme scheme = colorSchemeFromSeed(kSeedColor, dark);
    // Both colours are tested in one condition, since they are animated and the contrast below
    // needs both at their final values.
    EXPECT_TRUE(iterateUntil([&] {
      return backgroundOf(box) == scheme.inverseSurface &&
             foregroundOf(text) == scheme.inverseOnSurface;
    })) << cssColor(backgroundOf(box))
        << " / " << cssColor(foregroundOf(text));
    // Measured on the colours really drawn. WCAG asks for at least 4.5 for normal text and 3 for
    // interface parts against what surrounds them.
    EXPECT_GE(contrastRatio(foregroundOf(text), backgroundOf(box)), 4.5);
    EXPECT_GE(contrastRatio(backgroundOf(box), scheme.background), 3.0);
    saveScreenshot(ui.window, dark ? "transient-message-dark" : "transient-message-light");
  }
}

}  // namespace
}  // namespace orvane
