// VESTIN's use of the support library: data-file location, directory lines, prompts, screen
// control and the PCHIP routines, in the forms VESTIN's routines call them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"
#include "vestin/state.h"

namespace qiro::vestin {

// Menu-run check with the case log and its header (sets st.menu, st.stem, st.log_name).
void menu_run(State& st);
// The marker of the outside driver KAPRUN: its stem and log; without menu or KAPRUN run the
// log lines go to FOR050 in the work folder.
void batch_log(State& st);
void close_log(State& st);

// Value (and integer) of a VESTIN.INI key; a missing INI file or key stops the run.
std::string ini_value(State& st, std::string_view key, int* integer = nullptr);
// Path of a data file: the file of that name in the work folder when it exists there, else the
// VESTIN.INI value of the key. integer gets the INI integer (0 for a work-folder file).
std::string data_path(State& st, std::string_view key, int* integer = nullptr);

// Directory line of a file (VESTIN form, 80 columns) to out; with show also the 74-column
// line to the log. path is the file actually used; the name shown is its last component.
void dir_line(State& st, qiro::TextWriter& out, bool show, std::string_view label, std::string_view path);

// The same for a program file ("..\\..\\bin\\VESTIN.exe"), which the file layer maps to the
// executable; the line names the program file as given.
void exe_dir_line(State& st, qiro::TextWriter& out, bool show, std::string_view label, std::string_view program);

// Asks for a file name with the prompt, appends the extension, and repeats until the file opens
// or the user stops; returns the file name. End of input stops the run.
std::string ask_open(State& st, std::string_view prompt, std::string_view ext);
// One-letter question with a default; returns the letter. End of input stops the run.
char ask_choice(State& st, std::string_view question, char a, char b, char c, char def);
// Pause until Enter (the prompt is a console record). End of input stops the run.
void pause_enter(State& st, std::string_view prompt);

void clr_scr(State& st);
void cur_pos(State& st, int row, int col);
void erase_lines(State& st, int first, int count);

// PCHIP: derivatives, evaluation at points (extrapolating with the end cubics), integral
// over the whole table. Error codes are not looked at by VESTIN.
void pchim(const std::vector<double>& x, const std::vector<double>& f, std::vector<double>& d);
void pchfe(const std::vector<double>& x, const std::vector<double>& f, const std::vector<double>& d,
           const std::vector<double>& xe, std::vector<double>& fe);
double pchid(const std::vector<double>& x, const std::vector<double>& f, const std::vector<double>& d);

}  // namespace qiro::vestin
