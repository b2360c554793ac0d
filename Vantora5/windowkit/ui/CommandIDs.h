#pragma once
// Command ids of the menus, tool bars and accelerators (the id is each QAction's data).
inline constexpr int ID_ADD_EVENT = 32819;
inline constexpr int ID_HELP_ON_CURRENT_WINDOW = 32900;
inline constexpr int ID_RFID_START = 33019;
inline constexpr int ID_RFID_STOP = 33020;
inline constexpr int ID_RFID_CONFIGURE = 33021;
inline constexpr int ID_RFID_TOGGLE = 33022;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_MULTI_USER_MODE = 33024;
inline constexpr int ID_EMAIL_SUPPORT = 32924;
