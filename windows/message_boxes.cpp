// The two modal boxes the main window shows: the game's messages and the error report.
#include "message_boxes.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>

#include "application_title.h"
#include "game_text.h"

namespace {

// Qt sizes a message box to its text alone, so a short message ("Illegal room #. Try
// again.") gives a box too narrow for its caption, and the window manager cuts the caption
// down to "Hunt t...ronax". Desktops make their own message boxes wide enough for the
// caption. Title bars commonly use a bold sans-serif font of about 9 points (12 pixels at
// 96 dpi); 120 pixels more leave room for the frame's icon and its three buttons, which is
// enough for the title bars of openbox, GNOME and KDE.
constexpr int title_font_pixels = 12;
constexpr int title_bar_furniture_width = 120;

QFont title_bar_font() {
  // The desktop's own sans-serif font, as the window manager's title bar uses it.
  QFont font("sans-serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(title_font_pixels);
  font.setBold(true);
  return font;
}

// QMessageBox fixes its own size whenever it lays itself out (when shown, and again on
// every layout request), from its layout's minimum width; a minimum width of the box itself
// would be overwritten. The button row spans the whole box, so giving it the width the
// caption needs makes every one of those layouts at least that wide, and changes nothing
// for a text that is wider anyway.
void make_wide_enough_for_caption(QMessageBox& box) {
  auto* buttons = box.findChild<QDialogButtonBox*>();
  if (buttons == nullptr) return;
  const QMargins box_margins = box.contentsMargins();
  const QMargins layout_margins = box.layout()->contentsMargins();
  buttons->setMinimumWidth(message_box_minimum_width(box.windowTitle()) - box_margins.left() -
                           box_margins.right() - layout_margins.left() - layout_margins.right());
}

// One OK button that is both the default and the escape button, so Enter, Escape and the
// frame's close box dismiss the box as the button does. No owner: the box is centred on
// the screen and blocks every other window while it is open.
void show_box(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, application_title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  make_wide_enough_for_caption(box);
  box.exec();
}

}  // namespace

int message_box_minimum_width(const QString& caption) {
  return QFontMetrics(title_bar_font()).horizontalAdvance(caption) + title_bar_furniture_width;
}

void show_game_message(const std::string& text) {
  QString shown = display_text(text);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  show_box(QMessageBox::NoIcon, shown);
}

void show_error_report(const std::string& failure_text) {
  show_box(QMessageBox::Critical, display_text(with_full_stop(failure_text)));
}
