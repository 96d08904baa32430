// The icon that the program's windows show in their frames, task bars and task switchers.
#pragma once

// Gives the application its window icon; called once the application object exists.
void set_application_icon();
