// The map window: the picture of the cave, shown until the player closes its frame.
#pragma once

#include <QLabel>
#include <QStringList>

#include "log_view.h"
#include "modal_form.h"

class Tmap_form : public modal_form {
  Q_OBJECT

 public:
  Tmap_form();

 private:
  QLabel* Image1;
  // The same map in words, for a screen reader's user: a picture says nothing to them.
  log_view* Rooms_text;
};

// The rooms of the map in words, one sentence each, in the order of their numbers.
QStringList rooms_in_words();

// Shows a new map window modally and destroys it once the player has closed it.
void show_map();
