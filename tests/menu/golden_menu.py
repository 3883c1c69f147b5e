"""Golden screens of QIROmenu32, computed from the layout rules of the menu (rows, columns and
colours of every window), never taken from the program. A screen is 25 rows of 80 cells; a cell
is (character, foreground, background) with the 16 console colours (0 black, 1 blue, 4 red,
7 white, 9 light blue, 12 light red, 14 yellow, 15 bright white)."""

BLACK, BLUE, RED, WHITE, LIGHTBLUE, LIGHTRED, YELLOW, BRIGHT = 0, 1, 4, 7, 9, 12, 14, 15

# Frame characters as shown (code page 437 201 187 200 188 205 186 and 218 191 192 217 196 179).
DTL, DTR, DBL, DBR, DH, DV = "╔", "╗", "╚", "╝", "═", "║"
STL, STR, SBL, SBR, SH, SV = "┌", "┐", "└", "┘", "─", "│"

HOTKEYS = "TVGNO_LIUBCKH"
TITLES = [
    "Activity as f(t)   - TORVALE", "SEE Calculations   - VESTIN ", "Dose Coefficients  - GUNDRA ",
    "Risk Coefficients  - HALBERN", "External Dose Cals - PLORINE", "«" * 8 + " UTILITIES " + "»" * 8 + " ",
    "View Work Files    - LIST   ", "Plot Selected Data - VISTRA ", "Tabulate Dose Coeff- PEXU   ",
    "Nuclide Emissions  - BELOMA ", "Decay Chain Details- Chain ", "Batch Calculations - MELKOS ",
    "System Help        - HELP  "]
DESCRIPTIONS = [
    "Compute activity vs. time in compartments; <F6> to obtain U_50 (nt/Bq).",
    "Compute SEE values using REQ file written by TORVALE.",
    "Compute dose rate as function of time post intake; <F7> to obtain dose.",
    "Compute risk per unit intake as function of age at intake.",
    "Compute external dose rate coefficients.",
    "",
    "List and review QIRO calculational files.",
    "Plot activity and dose rate data.",
    "Tabulate committed dose coefficient (Sv/Bq) as in ICRP-56.",
    "View summary of radionuclide radiation emissions.",
    "View decay chain members and energies.",
    "Launch QIRO's batch computation facility.",
    "Online help facility; codes and data files (masses & SAFs)."]


def center(text, width):
    t = text.lstrip(" ")
    if len(t) < width:
        return (" " * ((width - len(t)) // 2) + t).ljust(width)
    return text[:width]


# The banner: lines 1, 3 and 6 fixed, the others the project's own words, centred in 42.
BANNER = [
    "                 Q I R O                  ",
    center("Internal and External Dosimetry", 42),
    "            Ver. 8.4     8-23-06          ",
    center("Dose and Risk Coefficients", 42),
    center("for Intakes of Radionuclides", 42),
    " " * 42,
    center("QIRO Development Group", 42),
    center("Dosimetry Programs", 42),
    center("Activity, Energy, Dose and Risk", 42),
    center("Manual: man\\RARUVAV.PDF", 42),
    center("Help: F1 on any menu row", 42),
]

ABOUT = [
    "                  QIRO System                      ",
    " " * 51,
    center("Dose and risk coefficients of radionuclides", 51),
    center("developed for the", 51),
    center("dosimetrists who compute internal and", 51),
    center("external doses and cancer risks", 51),
    " " * 51,
    center("Programs: activity, energies, dose, risk,", 51),
    center("external dose rates, tables and plots", 51),
    center("Written by the QIRO development group", 51),
    center("Manual: F11 in the main menu", 51),
]

HELP_ROW1 = ("< HELP - TORVALE >", [
    " This menu item runs the TORVALE module to compute the activity",
    " of the radionuclide taken into the body and members of its decay ",
    " chain as a function of time in the compartments of the models",
    " describing the behavior of the radionuclide in the lung, ",
    " gastrointestinal tract, and systemic pool.  The models for the",
    " systemic pool can be defined for each member of the decay chain",
    " using the PELTRA module. TORVALE's output files are processes by",
    " the VESTIN module to compute SEEs for source-target pairs and by",
    " the GUNDRA module to calculate the dose in each target tissues.",
    " Several options are presented for the biokinetics of the daughter",
    " radionuclides. ",
    " Note: Press <F3> to select the folder containing the ",
    "       systemic biokinetic files. Press <F4> to route QIRO's",
    "       output to a suitable work (WRK) folder."])


class Screen:
    def __init__(self, fg=BRIGHT, bg=BLUE):
        self.cells = [[(" ", fg, bg) for _ in range(80)] for _ in range(25)]

    def put(self, row, col, text, fg, bg):
        for i, ch in enumerate(text):
            c = col + i
            if 1 <= row <= 25 and 1 <= c <= 80:
                self.cells[row - 1][c - 1] = (ch, fg, bg)

    def copy(self):
        s = Screen()
        s.cells = [list(r) for r in self.cells]
        return s

    def text(self, row):
        return "".join(c[0] for c in self.cells[row - 1])


def draw_box(s, top, left, bottom, right, single):
    tl, tr, bl, br, h, v = (STL, STR, SBL, SBR, SH, SV) if single else (DTL, DTR, DBL, DBR, DH, DV)
    w = right - left + 1
    for row in range(top, bottom + 1):
        fill = h if row in (top, bottom) else " "
        s.put(row, left, v + fill * (w - 2) + v, BRIGHT, RED)
    s.put(top, left, tl, BRIGHT, RED)
    s.put(top, right, tr, BRIGHT, RED)
    s.put(bottom, left, bl, BRIGHT, RED)
    s.put(bottom, right, br, BRIGHT, RED)


def key_line(bio, work, form=1):
    if form == 2:
        return "<F6>=Sovath  <F7>=Wolmar  <F8>=Nustav  <F9>=Kovanda  <F10>=QiroSys  <F11>=Manual"
    return ("<F1>=Help  <F2>=Active Case <F3>=.." + bio.ljust(13) + " <F4>=.." + work.ljust(13) +
            " <F5>=About").ljust(80)


def hot_column(title, hot):
    """Column within the title (from 1) of the hot letter, searched from column 21."""
    p = title.upper().find(hot, 20)
    return p + 1 if p >= 0 else 0


def menu(bio="\\bio\\demo", work="\\wrk\\work", row=1, form=1):
    """The menu window with the row highlighted (header box, window rows 7-21, columns 26-57)."""
    s = Screen()
    s.put(1, 19, DTL + DH * 42 + DTR, LIGHTRED, WHITE)
    for r in (2, 3, 4):
        s.put(r, 19, DV, LIGHTRED, WHITE)
        s.put(r, 20, BANNER[r - 1], BLACK, WHITE)
        s.put(r, 62, DV, LIGHTRED, WHITE)
    s.put(5, 19, DBL + DH * 42 + DBR, LIGHTRED, WHITE)
    w, top = 28, 7
    left, bottom = (80 - w) // 2, 13 + top + 1
    right = w + left + 3
    s.put(top, left, DTL + DH * (w + 2) + DTR, LIGHTRED, WHITE)
    for r in range(1, 14):
        title = TITLES[r - 1]
        hi = r == row
        s.put(top + r, left, DV, LIGHTRED, WHITE)
        s.put(top + r, left + 1, " " + title.ljust(w) + " ", BLACK, WHITE)
        s.put(top + r, right, DV, LIGHTRED, WHITE)
        p = hot_column(title, HOTKEYS[r - 1])
        if hi:
            s.put(top + r, left + 2, title.ljust(w), BRIGHT, BLACK)
        elif p:
            s.put(top + r, left + 1 + p, title[p - 1], LIGHTBLUE, WHITE)
    s.put(bottom, left, DBL + DH * (w + 2) + DBR, LIGHTRED, WHITE)
    t, f = "< QIRO Main Menu >", "< Press <Esc> to Exit >"
    s.put(top, (right + left - len(t) + 1) // 2, t, LIGHTRED, WHITE)
    s.put(bottom, (right + left - len(f) + 1) // 2, f, LIGHTRED, WHITE)
    s.put(24, 1, key_line(bio, work, form), YELLOW, BLUE)
    s.put(23, 1, center(DESCRIPTIONS[row - 1], 80), BRIGHT, BLUE)
    return s


def help_window(s, title, lines):
    lines = [" "] + lines + [" "]
    w = max([len(title)] + [len(l) for l in lines])
    top, left = 7, (80 - w) // 2
    bottom, right = len(lines) + 8, w + left + 3
    s.put(top, left, DTL + DH * (w + 2) + DTR, YELLOW, BLACK)
    for i, l in enumerate(lines, 1):
        s.put(top + i, left, DV, YELLOW, BLACK)
        s.put(top + i, left + 1, " " + l.ljust(w) + " ", BLACK, WHITE)
        s.put(top + i, right, DV, YELLOW, BLACK)
    s.put(bottom, left, DBL + DH * (w + 2) + DBR, YELLOW, BLACK)
    footer = "< Press any key to continue. >"
    s.put(top, (right + left - len(title) + 1) // 2, title, YELLOW, BLACK)
    s.put(bottom, (right + left - len(footer) + 1) // 2, footer, YELLOW, BLACK)
    return s


def active_case(s, lines=None):
    n = len(lines) if lines else 0
    draw_box(s, 8, 29, n + 10, 53, True)
    s.put(8, 33, "< Active Files >", BRIGHT, RED)
    if lines is None:
        s.put(9, 30, "$Stemnam doesn't exist", BRIGHT, RED)
        s.put(10, 30, "< <Esc> to Continue >", BRIGHT, RED)
    else:
        s.put(9, 31, "$StemNam Contents", BRIGHT, RED)
        for i, l in enumerate(lines, 1):
            s.put(9 + i, 31, l, BRIGHT, RED)
        s.put(n + 10, 32, "< Press Any Key >", BRIGHT, RED)
    return s


def about(s):
    draw_box(s, 5, 14, 17, 66, False)
    s.put(5, 28, " < About QIRO System... > ", BRIGHT, RED)
    for i, l in enumerate(ABOUT):
        s.put(6 + i, 15, l, BRIGHT, RED)
    s.put(17, 24, " < Press any key to continue > ", BRIGHT, RED)
    return s


def pick_list(s, entries, title, current):
    n = len(entries)
    top = 7 if n < 13 else 19 - n
    draw_box(s, top + 1, 29, n + top + 2, 52, True)
    s.put(top + 1, 31, "<" + center(title, 18) + ">", BRIGHT, RED)
    for i, e in enumerate(entries, 1):
        s.put(top + i + 1, 30, " " + e, BRIGHT, RED)
    s.put(n + top + 2, 36, "< ↑↓◄─┘ >", BRIGHT, RED)
    s.put(top + current + 1, 30, " " + entries[current - 1].ljust(21)[:21], RED, BRIGHT)
    return s


def exit_screen():
    s = Screen(WHITE, BLUE)
    for k in range(1, 5):
        left, right = 35 - 8 * (k - 1), 47 + 8 * (k - 1)
        top, bottom = 10 - 2 * (k - 1), 14 + 2 * (k - 1)
        inner = right - left - 2
        s.put(top, left, DTL + DH * inner + DTR, LIGHTRED, WHITE)
        for row in range(top + 1, bottom):
            s.put(row, left, DV, LIGHTRED, WHITE)
            s.put(row, left + 1, " " * inner, WHITE, WHITE)
            s.put(row, right - 1, DV, LIGHTRED, WHITE)
        s.put(bottom, left, DBL + DH * inner + DBR, LIGHTRED, WHITE)
    col = (60 - len(BANNER[0])) // 2 + 11
    for i, l in enumerate(BANNER):
        s.put(7 + i, col, l, YELLOW, BLACK)
    return s


def no_ini():
    s = Screen()
    s.put(1, 1, "Unable to find the file: ..\\..\\ini\\qiromenu.ini", BRIGHT, BLUE)
    s.put(2, 1, "Press any key to continue.", BRIGHT, BLUE)
    return s


def no_batch_files(s):
    draw_box(s, 11, 15, 14, 68, False)
    s.put(12, 18, "No batch input files exist in this work folder.", BRIGHT, RED)
    s.put(14, 22, "< Press a key to return to the menu >", BRIGHT, RED)
    return s


def batch_end(job, case, nuclide, route, code):
    """The batch screen at its end: banner rows 2-5 from column 19, the file line at row 9,
    the last case at row 11, the closing lines at rows 13 and 14."""
    s = Screen()
    version = "MELKOS Ver. 8.4 (Aug 23, 2006)"
    l1 = " " + version[0:6] + version[11:15] + ": QIRO Batch Utility          "
    l2 = " " + "QIRO development group   " + version[16:30] + " "
    s.put(2, 19, DTL + DH * 41 + DTR, YELLOW, WHITE)
    for r, l in ((3, l1), (4, l2)):
        s.put(r, 19, DV, YELLOW, WHITE)
        s.put(r, 20, l, BLACK, WHITE)
        s.put(r, 61, DV, YELLOW, WHITE)
    s.put(5, 19, DBL + DH * 41 + DBR, YELLOW, WHITE)
    j = job.upper()
    s.put(9, 10, "Batch input file: " + j + ".INP, " + "Log file for run: " + j + ".OUT", BRIGHT, BLUE)
    routes = {"j": " Injection. ", "g": " Ingestion. ", "h": " Inhalation."}
    s.put(11, 9, "Case " + str(case).rjust(4) + "  Nuclide = " + nuclide.ljust(7) + routes.get(route, " Intake ?"),
          BRIGHT, BLUE)
    s.put(11, 50, "     " + code + "     ", BRIGHT, BLUE)
    s.put(13, 9, "Batch calculations are complete.", BRIGHT, BLUE)
    s.put(14, 9, "Press any key to return to menu.", BRIGHT, BLUE)
    return s
