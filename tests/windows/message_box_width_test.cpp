// The message box and the error report: never narrower than their caption needs in a
// title bar, and otherwise sized by Qt as any message box with the same text.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include "message_boxes.h"
#include "window_driver.h"

namespace {

// The size Qt gives a plain message box with this icon and text.
QSize plain_box_size(QMessageBox::Icon icon, const QString& text) {
  QMessageBox plain(icon, "Hunt the Gronax", text, QMessageBox::Ok);
  plain.setTextFormat(Qt::PlainText);
  plain.show();
  return plain.size();
}

enum class sized_by { caption, text };

struct box_case {
  const char* what;
  void (*show)(const std::string&);
  std::string text;
  QString shown_text;
  QMessageBox::Icon icon;
  sized_by width_from;
};

const QString long_text = QString("The gronax stirs in its sleep. ").repeated(6).trimmed();

const box_case box_cases[] = {
    {"short message", show_game_message, "Illegal room #. Try again.",
     "Illegal room #. Try again.", QMessageBox::NoIcon, sized_by::caption},
    {"two short lines", show_game_message, "Illegal room #.\rTry again.",
     "Illegal room #.\nTry again.", QMessageBox::NoIcon, sized_by::caption},
    {"short error report", show_error_report, "File not found", "File not found.",
     QMessageBox::Critical, sized_by::caption},
    {"message wider than the caption", show_game_message,
     "No such exit. Arrow will continue on a random projectory.",
     "No such exit. Arrow will continue on a random projectory.", QMessageBox::NoIcon,
     sized_by::text},
    {"error report wider than the caption", show_error_report,
     "Cannot open file instructions.txt", "Cannot open file instructions.txt.",
     QMessageBox::Critical, sized_by::text},
    {"message long enough to wrap", show_game_message, long_text.toStdString(), long_text,
     QMessageBox::NoIcon, sized_by::text},
    {"error report long enough to wrap", show_error_report, long_text.toStdString(),
     long_text, QMessageBox::Critical, sized_by::text},
};

TEST(message_boxes, are_as_wide_as_their_caption_needs_and_otherwise_sized_to_their_text) {
  const int caption_width = message_box_minimum_width("Hunt the Gronax");
  for (const box_case& test_case : box_cases) {
    SCOPED_TRACE(test_case.what);
    const QSize plain = plain_box_size(test_case.icon, test_case.shown_text);
    // The case shows what it is meant to: a plain box too narrow, or wide enough anyway.
    if (test_case.width_from == sized_by::caption) {
      ASSERT_LT(plain.width(), caption_width);
    } else {
      ASSERT_GT(plain.width(), caption_width);
    }
    QSize shown;
    QString text;
    // A message box sizes itself afresh on every layout request, not only when it appears;
    // the size must hold through one.
    modal_script script{[&](QWidget& box) {
      QEvent layout_request(QEvent::LayoutRequest);
      QApplication::sendEvent(&box, &layout_request);
      shown = box.size();
      text = dynamic_cast<QMessageBox&>(box).text();
      press_key(box, Qt::Key_Return);
    }};
    test_case.show(test_case.text);
    EXPECT_TRUE(script.used_up());
    EXPECT_EQ(text, test_case.shown_text);
    if (test_case.width_from == sized_by::caption) {
      EXPECT_EQ(shown.width(), caption_width);
    } else {
      EXPECT_EQ(shown.width(), plain.width());
    }
    // The wider box wraps its text as before, no more and no less.
    EXPECT_EQ(shown.height(), plain.height());
  }
}

}  // namespace
