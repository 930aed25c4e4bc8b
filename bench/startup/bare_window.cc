// The start-up baseline: the least a gtkmm-3 program does to put a 1280x720 window on screen.
// The benchmark compares the bundle's time to a mapped window and its memory against this.

#include <gtkmm.h>

int main(int argc, char** argv) {
  auto application =
      Gtk::Application::create(argc, argv, "it.orvane.bench.bare", Gio::APPLICATION_NON_UNIQUE);
  Gtk::Window window;
  window.set_title("Bare");
  window.set_default_size(1280, 720);
  // run() shows the window as soon as the application is activated.
  return application->run(window);
}
