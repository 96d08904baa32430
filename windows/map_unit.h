// The map window: the picture of the cave, shown until the player closes its frame.
#pragma once

#include <QLabel>

#include "modal_form.h"

class Tmap_form : public modal_form {
  Q_OBJECT

 public:
  Tmap_form();

 private:
  QLabel* Image1;
};

// Shows a new map window modally and destroys it once the player has closed it.
void show_map();
