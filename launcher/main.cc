/*
 * Runs the application object to its end and passes on its status.
 */
#include "my_application.h"

int main(int argc, char** argv) {
  MyApplication* application = my_application_new();
  int status = g_application_run(G_APPLICATION(application), argc, argv);
  g_object_unref(application);
  return status;
}
