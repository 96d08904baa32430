// The two modal boxes the main window shows: the game's messages and the error report.
#include "message_boxes.h"

#include <QMessageBox>

#include "application_title.h"
#include "game_text.h"

namespace {

// One OK button that is both the default and the escape button, so Enter, Escape and the
// frame's close box dismiss the box as the button does. No owner: the box is centred on
// the screen and blocks every other window while it is open.
void show_box(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, application_title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace

void show_game_message(const std::string& text) {
  QString shown = display_text(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  show_box(QMessageBox::NoIcon, shown);
}

void show_error_report(const std::string& failure_text) {
  show_box(QMessageBox::Critical, display_text(with_full_stop(failure_text)));
}

std::string with_full_stop(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
