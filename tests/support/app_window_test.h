// A test suite of screens against the local news service: the service runs for the suite;
// each test gets the program's container, the light theme and a window that belongs to the
// test application (so that the window actions' accelerators reach it).
#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>

#include "core/service_container.h"
#include "core/ui/theme.h"
#include "support/local_service.h"
#include "support/temp_dir.h"

namespace orvane::testing {

class AppWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // Skips the test without a display: a subclass's SetUp returns when IsSkipped().
  void SetUp() override;
  // A subclass drops what it built on the window first.
  void TearDown() override;

  static inline std::unique_ptr<LocalService> running;
  LocalService& service = *running;
  std::unique_ptr<ThemeController> theme;
  std::unique_ptr<ServiceContainer> services;
  std::unique_ptr<Gtk::Window> window;
};

// The same, with the home folder, where the program keeps its local stores, one of this
// process's own for the whole suite.
class OwnHomeAppWindowTest : public AppWindowTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static const std::filesystem::path& home() { return home_->path(); }

 private:
  static inline std::unique_ptr<TempDir> home_;
};

}  // namespace orvane::testing
