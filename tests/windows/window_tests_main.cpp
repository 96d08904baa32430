// Runs the window tests inside one application object, on the headless platform unless
// another one is chosen.
#include <gtest/gtest.h>

#include <QApplication>

#include "window_driver.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Tests close main windows on purpose; the application must outlive them.
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  // A window no test expected would otherwise wait for an answer for ever.
  watch_for_unexpected_modal_windows();
  return RUN_ALL_TESTS();
}
