// The application's title: the main window's caption and that of every message box.
#pragma once

inline constexpr char application_title[] = "Hunt the Gronax";
