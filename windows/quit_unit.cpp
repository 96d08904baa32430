// The end-of-game dialog: replay, a new game, exit, or (after Quit) carry on.
#include "quit_unit.h"

#include <QApplication>
#include <QProxyStyle>

#include "form_frame.h"
#include "form_look.h"

namespace {

// The options were laid out for a narrower font: in Liberation Sans the longest one,
// "Cancel ( I didn't really mean Quit )", is a pixel too wide for its 185 behind the
// style's usual gap after the round indicator, and its closing bracket was cut off. One
// pixel less gap lets every option's text fit without moving or resizing anything.
class option_style : public QProxyStyle {
 public:
  option_style() : QProxyStyle(QApplication::style()->name()) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_RadioButtonLabelSpacing && size > 0 ? size - 1 : size;
  }
};

}  // namespace

TQuit_form::TQuit_form()
    : modal_form(QString(), {294, 182}, {313, 264}),
      GroupBox1(new QGroupBox(this)),
      rb_replay_same_game(new QRadioButton("Replay Same Game", GroupBox1)),
      rb_play_new_game(new QRadioButton("Play New Game", GroupBox1)),
      rb_exit(new QRadioButton("Exit the Program", GroupBox1)),
      rb_cancel_quit(new QRadioButton("Cancel ( I didn't really mean Quit )", GroupBox1)),
      OK_button(new push_button("OK", this)) {
  OK_button->setFont(sans_font(large_font_pixels, font_weight::bold));

  place_control(*GroupBox1, "GroupBox1", {32, 16, 241, 129});
  place_control(*rb_replay_same_game, "rb_replay_same_game", {24, 24, 145, 17});
  place_control(*rb_play_new_game, "rb_play_new_game", {24, 48, 113, 17});
  place_control(*rb_exit, "rb_exit", {24, 72, 113, 17});
  place_control(*rb_cancel_quit, "rb_cancel_quit", {24, 96, 185, 17});
  place_control(*OK_button, "OK_button", {32, 168, 241, 41});

  // Made after the options, so it outlives them as the dialog deletes its children.
  auto* options_look = new option_style;
  options_look->setParent(this);
  for (QRadioButton* option : {rb_replay_same_game, rb_play_new_game, rb_exit, rb_cancel_quit}) {
    option->setStyle(options_look);
  }

  connect(OK_button, &QPushButton::clicked, this, &QDialog::accept);
  setTabOrder(rb_replay_same_game, rb_play_new_game);
  setTabOrder(rb_play_new_game, rb_exit);
  setTabOrder(rb_exit, rb_cancel_quit);
  setTabOrder(rb_cancel_quit, OK_button);
}

void TQuit_form::init(bool quit_mode) {
  if (quit_mode) {
    setWindowTitle("Select Quit option");
    GroupBox1->setTitle("Yes said \"Quit\" -- what's it to be");
    rb_exit->setChecked(true);
  } else {
    setWindowTitle("Game Over");
    GroupBox1->setTitle("The game's over - what's it to be");
    rb_cancel_quit->hide();
    rb_replay_same_game->setChecked(true);
  }
  // Tab stops only at the selected option, as in a Windows radio group: Qt's Tab passes
  // over the unchecked buttons of an exclusive group, but the first focus it gives a new
  // dialog does not, so the selected option takes it here.
  for (QRadioButton* option : {rb_replay_same_game, rb_play_new_game, rb_exit, rb_cancel_quit}) {
    if (option->isChecked()) option->setFocus();
  }
}

end_choice TQuit_form::Whats_it_to_be() const {
  if (rb_replay_same_game->isChecked()) return end_choice::replay_same_game;
  if (rb_play_new_game->isChecked()) return end_choice::play_new_game;
  if (rb_exit->isChecked()) return end_choice::exit;
  return end_choice::cancel;
}

end_choice ask_end_choice_dialog(choice_mode mode) {
  TQuit_form Quit_form;
  Quit_form.init(mode == choice_mode::quit);
  // How the dialog was closed does not matter: the selection is the answer.
  Quit_form.exec();
  return Quit_form.Whats_it_to_be();
}
