// Shows the screen that the current path selects. The start path is "/splash".
#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>

namespace orvane {

class ServiceContainer;

class RouterHost : public Gtk::Stack {
 public:
  explicit RouterHost(ServiceContainer& services);

  const std::string& currentPath() const { return path_; }

 private:
  void showPath(const std::string& path);

  ServiceContainer& services_;
  std::string path_;
  std::unique_ptr<Gtk::Widget> screen_;
};

}  // namespace orvane
