// A test suite of screens against the local news service: the service runs for the suite;
// each test gets the program's container, the light theme and a window that belongs to the
// test application (so that the window actions' accelerators reach it).
#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "core/service_container.h"
#include "core/ui/theme.h"
#include "support/local_service.h"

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

}  // namespace orvane::testing
