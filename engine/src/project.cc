/*
 * Holds the entry-point arguments in a GObject and derives the application library's path from the
 * running executable, both for the view to read. Creating a project also starts the font
 * configuration loading on a detached thread.
 */
#include <fontconfig/fontconfig.h>

#include <thread>

#include "engine/engine.h"
#include "project_private.h"

struct _EngineProject {
  GObject parent_instance;
  // Owned. GObject allocates the instance without running C++ constructors, so the vector is held
  // by pointer, made in init and deleted in finalize.
  std::vector<std::string>* arguments;
};

G_DEFINE_TYPE(EngineProject, engine_project, G_TYPE_OBJECT)

static void engine_project_finalize(GObject* object) {
  EngineProject* self = ENGINE_PROJECT(object);
  delete self->arguments;
  G_OBJECT_CLASS(engine_project_parent_class)->finalize(object);
}

static void engine_project_class_init(EngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = engine_project_finalize;
}

static void engine_project_init(EngineProject* self) {
  self->arguments = new std::vector<std::string>();
  // The application's first frame needs the font configuration; reading it on a helper
  // thread overlaps that with building the window and loading the application.
  std::thread([] { FcInit(); }).detach();
}

EngineProject* engine_project_new(void) {
  return ENGINE_PROJECT(g_object_new(ENGINE_TYPE_PROJECT, nullptr));
}

void engine_project_set_entry_arguments(EngineProject* project, char** arguments) {
  g_return_if_fail(ENGINE_IS_PROJECT(project));
  // Each call replaces the earlier list; a NULL array leaves it empty.
  project->arguments->clear();
  for (char** argument = arguments; argument != nullptr && *argument != nullptr; ++argument) {
    project->arguments->emplace_back(*argument);
  }
}

namespace engine {

// The reference points into the project and is valid only while the project lives.
const std::vector<std::string>& projectEntryArguments(EngineProject* project) {
  return *project->arguments;
}

std::filesystem::path projectApplicationLibrary() {
  // The link names the executable itself, so the working directory has no influence.
  g_autofree gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (executable == nullptr) return {};
  return std::filesystem::path(executable).parent_path() / "lib" / "libapp.so";
}

}  // namespace engine
