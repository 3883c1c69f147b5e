// Key codes of the screen programs.
//
// A key read from the terminal (term::Screen::read_key) arrives as one integer:
// - a plain key gives its character code: Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+A..Ctrl+Z
//   1..26, printable characters their code page 437 byte (a character that code page 437 does
//   not have gives 0);
// - an extended key gives 1000 + its PC scan code: F1..F10 1059..1068, F11 1087, F12 1088,
//   Home 1071, Up 1072, PgUp 1073, Left 1075, Right 1077, End 1079, Down 1080, PgDn 1081,
//   Insert 1082, Delete 1083;
// - an extended key pressed with Shift held gives 2000 + the same scan code (Shift+F2 2060,
//   Shift+Up 2072); a program that knows only some Shift forms maps the others itself;
// - a key or escape sequence the layer does not know gives 0 (its bytes never arrive as keys).
// A lone Esc is told from the start of a sequence by a 50 ms wait.
#pragma once

namespace qiro::key {

constexpr int Unknown = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;

constexpr int Extended = 1000;  // extended key: Extended + scan code
constexpr int Shifted = 2000;   // extended key with Shift held: Shifted + scan code

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr int F11 = 87, F12 = 88;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr int Insert = 82, Delete = 83;
}  // namespace scan

constexpr int F1 = Extended + scan::F1;    // 1059
constexpr int F2 = Extended + scan::F2;    // 1060
constexpr int F3 = Extended + scan::F3;
constexpr int F4 = Extended + scan::F4;
constexpr int F5 = Extended + scan::F5;
constexpr int F6 = Extended + scan::F6;
constexpr int F7 = Extended + scan::F7;
constexpr int F8 = Extended + scan::F8;
constexpr int F9 = Extended + scan::F9;
constexpr int F10 = Extended + scan::F10;  // 1068
constexpr int F11 = Extended + scan::F11;  // 1087
constexpr int F12 = Extended + scan::F12;  // 1088
constexpr int Home = Extended + scan::Home;    // 1071
constexpr int Up = Extended + scan::Up;        // 1072
constexpr int PgUp = Extended + scan::PgUp;    // 1073
constexpr int Left = Extended + scan::Left;    // 1075
constexpr int Right = Extended + scan::Right;  // 1077
constexpr int End = Extended + scan::End;      // 1079
constexpr int Down = Extended + scan::Down;    // 1080
constexpr int PgDn = Extended + scan::PgDn;    // 1081
constexpr int Insert = Extended + scan::Insert;
constexpr int Delete = Extended + scan::Delete;

constexpr int ShiftF2 = Shifted + scan::F2;  // 2060

// The F-key code for n = 1..12 (F1 1059 ... F10 1068, F11 1087, F12 1088); 0 otherwise.
constexpr int function_key(int n) {
  if (n >= 1 && n <= 10) return Extended + scan::F1 + n - 1;
  if (n == 11) return F11;
  if (n == 12) return F12;
  return Unknown;
}

constexpr bool is_extended(int code) { return code > Extended && code < Shifted; }
constexpr bool is_shifted(int code) { return code > Shifted && code < Shifted + 256; }
// The scan code of an extended or shifted code, else 0.
constexpr int scan_code(int code) {
  return is_extended(code) ? code - Extended : is_shifted(code) ? code - Shifted : 0;
}

}  // namespace qiro::key
