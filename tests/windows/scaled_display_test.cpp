// The windows on a screen scaled by QT_SCALE_FACTOR (the test command runs these tests at
// 1 and again at 2): drawn at the screen's scale with no text cut off, and
// the map shown from the picture drawn for that scale, pixel for pixel.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <memory>
#include <vector>

#include "arrow_unit.h"
#include "game_window_fixture.h"
#include "map_unit.h"
#include "move_unit.h"
#include "quit_unit.h"

namespace {

qreal screen_scale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

class scaled_display : public game_window {
 protected:
  // The main window and every other window the game opens, each shown.
  std::vector<QWidget*> every_window() {
    std::vector<QWidget*> windows{&open_main_form()};
    auto quit_form = std::make_unique<TQuit_form>();
    quit_form->init(true);
    auto game_over_form = std::make_unique<TQuit_form>();
    game_over_form->init(false);
    others_.push_back(std::make_unique<Tmove_form>(7));
    others_.push_back(std::make_unique<Tarrow_form>(7));
    others_.push_back(std::move(quit_form));
    others_.push_back(std::move(game_over_form));
    others_.push_back(std::make_unique<Tmap_form>());
    for (const auto& window : others_) {
      window->show();
      windows.push_back(window.get());
    }
    return windows;
  }

  void TearDown() override {
    others_.clear();
    game_window::TearDown();
  }

 private:
  std::vector<std::unique_ptr<QWidget>> others_;
};

TEST_F(scaled_display, the_screen_is_scaled_as_QT_SCALE_FACTOR_asks) {
  const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
  EXPECT_EQ(screen_scale(), asked.isEmpty() ? 1.0 : asked.toDouble());
}

// The layout itself is the same at every scale (the layout tests run at scale 2 as well);
// what changes is how many pixels of the screen each window is drawn with.
TEST_F(scaled_display, every_window_is_drawn_with_the_screens_scale_in_pixels) {
  for (QWidget* window : every_window()) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const QPixmap drawn = window->grab();
    EXPECT_EQ(drawn.devicePixelRatio(), screen_scale());
    EXPECT_EQ(drawn.size(), window->size() * screen_scale());
  }
}

// Where a control draws its text, and the text as drawn (an access key's & is not drawn).
struct text_place {
  QString text;
  QRect room;
};

std::optional<text_place> text_place_of(QWidget& control) {
  QStyle* style = control.style();
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    return text_place{button->text(),
                      style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents,
                                            &option, button)};
  }
  if (auto* label = qobject_cast<QLabel*>(&control); label && !label->text().isEmpty()) {
    return text_place{label->text(), label->contentsRect()};
  }
  if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    // The title's own box is sized to the text; it must stay inside the group's frame.
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return text_place{group->title(), title.intersected(group->rect())};
  }
  return std::nullopt;
}

TEST_F(scaled_display, no_text_of_any_control_is_cut_off) {
  int checked = 0;
  for (QWidget* window : every_window()) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      const std::optional<text_place> place = text_place_of(*control);
      if (!place) continue;
      SCOPED_TRACE(window->windowTitle().toStdString() + ": " + control->objectName().toStdString());
      const QSize text = QFontMetrics(control->font(), control).size(Qt::TextShowMnemonic, place->text);
      EXPECT_LE(text.width(), place->room.width()) << place->text.toStdString();
      EXPECT_LE(text.height(), place->room.height()) << place->text.toStdString();
      ++checked;
    }
  }
  // Five buttons; two labels and two buttons in each prompt; a group, its four options (three
  // in game-over mode) and a button; the map's picture has no text.
  EXPECT_EQ(checked, 5 + 2 * 4 + 6 + 5);
}

TEST(scaled_map_window, shows_the_picture_drawn_for_the_screens_scale_pixel_for_pixel) {
  const bool sharp = screen_scale() > 1;
  const QImage drawn_for_scale(QString(GRONAX_ASSETS_DIR) + (sharp ? "/cave_map@2x.bmp" : "/cave_map.bmp"));
  ASSERT_FALSE(drawn_for_scale.isNull());
  Tmap_form map_form;
  map_form.show();
  auto& image = control<QLabel>(map_form, "Image1");
  EXPECT_EQ(image.pixmap().devicePixelRatio(), sharp ? 2.0 : 1.0);
  EXPECT_EQ(image.pixmap().deviceIndependentSize(), QSizeF(530, 495)) << "the same place on the window";
  // What the window shows is the picture's own pixels, neither blown up nor shrunk.
  EXPECT_EQ(image.grab().toImage().convertToFormat(QImage::Format_RGB32),
            drawn_for_scale.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
