// Screen control sequences and the two prompts, as byte streams.
#include "support/prompts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/stop.h"
#include "tests/support/workdir_fixture.h"

namespace qiro::test {
namespace {

// The escape character that starts each control sequence. In the texts below, [2J clears the
// screen, [row;columnH places the cursor, [K erases to the end of the line, [s and [u save and
// restore the position, and [2A and [1D move up two lines and left one column.
const std::string E = "\x1b";

// typed is all the keyboard input of one session; when it is used up, the next read meets end of
// input. console is built from the two streams and so must be declared after them.
struct Session {
  std::istringstream in;
  std::ostringstream out;
  Console console;
  explicit Session(const std::string& typed) : in(typed), console(in, out) {}
};

TEST(ScreenControl, EscapeSequences) {
  Session s("");
  ClrScr(s.console);
  EXPECT_EQ(s.out.str(), E + "[2J\n");

  s.out.str("");
  int column = 0;
  // A column of 0 is changed to 1 in the caller's variable as well as in the sequence; 37 is used
  // as it is.
  CurPos(s.console, 5, column);
  EXPECT_EQ(column, 1);
  column = 37;
  CurPos(s.console, 22, column);
  EXPECT_EQ(s.out.str(), E + "[05;01H" + E + "[22;37H");

  s.out.str("");
  EraseLines(s.console, 12, 3);
  EXPECT_EQ(s.out.str(), E + "[12;00H" + E + "[K" + E + "[13;00H" + E + "[K" + E + "[14;00H" + E + "[K" + E + "[12;00H");
  s.out.str("");
  EraseLines(s.console, 12, 0);
  EXPECT_EQ(s.out.str(), E + "[12;00H");
}

TEST(AskChoice, WrongAnswerThenAGoodOne) {
  Session s("x\nS\n");
  // The '#' in third place means that there are only two choices. Trailing blanks of the question
  // are dropped before the list of letters is added, and the answer "S" is returned as 's'.
  const char answer = AskChoice(s.console, " Cannot open file -- [c]orrect input or (s)top   ", 'c', 's', '#', 'c');
  EXPECT_EQ(answer, 's');
  // The default is printed after the question and the cursor moved back one column, so a typed
  // letter replaces it on the screen.
  const std::string question = " Cannot open file -- [c]orrect input or (s)top ([c]/s)? c" + E + "[1D";
  EXPECT_EQ(s.out.str(), E + "[2A\n" + E + "[s\n" + question + " Incorrect response, try again.\n" + E + "[u\n" +
                             question + E + "[K\n" + E + "[2A\n");
}

TEST(AskChoice, AnswerTable) {
  // Each row gives the typed input, the letters, the default, the expected answer and the question
  // as shown. The default stands in brackets in the list and the other letters are bare.
  const struct { const char* typed; char letters[3]; char dflt, answer; const char* shown; } cases[] = {
      {"\n", {'o', 'r', 's'}, 'r', 'r', "Q (o/[r]/s)? r"},       // empty line: the default
      {" x\n", {'o', 'r', 's'}, 'o', 'o', "Q ([o]/r/s)? o"},     // blank first character: the default
      {"O\n", {'o', 'r', 's'}, 'r', 'o', "Q (o/[r]/s)? r"},      // upper case taken as lower case
      {"#\nr\n", {'o', 'r', '#'}, 'o', 'r', "Q ([o]/r)? o"},     // "#" is no answer with two letters
      {"s\n", {'o', 'r', 's'}, 'x', 's', "Q (o/r/s)? x"},        // a default outside the letters: all bare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s(c.typed);
    EXPECT_EQ(AskChoice(s.console, "Q", c.letters[0], c.letters[1], c.letters[2], c.dflt), c.answer);
    EXPECT_NE(s.out.str().find(std::string(c.shown) + E + "[1D"), std::string::npos) << s.out.str();
  }
}

TEST(AskChoice, EndOfInputEndsThePrompt) {
  // One wrong answer and then nothing more: the prompt must stop the run instead of asking again
  // without end.
  Session s("x\n");
  try {
    AskChoice(s.console, "Overwrite?", 'o', 'r', '#', 'o');
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  const std::string out = s.out.str();
  EXPECT_NE(out.find(" Incorrect response, try again.\n"), std::string::npos);
  EXPECT_NE(out.find(" **** FATAL ERROR in subr. AskChoice: the console input ended\n"
                     "      before an answer was given ****\n"),
            std::string::npos);
}

TEST(AskOpen, OpensTheStemWithTheExtension) {
  ScratchTree tree;
  tree.write("wrk/work/sr90ha01.req", "request\r\n");
  TextReader reader;
  std::string name, stem;
  Session s("sr90ha01.txt\n");
  // The typed extension is dropped and "req" put in its place, so "sr90ha01.txt" opens
  // sr90ha01.req.
  AskOpen(s.console, reader, "Enter request file name", name, stem, "req");
  EXPECT_EQ(name, "sr90ha01.req");
  EXPECT_EQ(stem, "sr90ha01");
  EXPECT_TRUE(reader.is_open());
  EXPECT_EQ(s.out.str(), "Enter request file name ->  \n");
}

TEST(AskOpen, CorrectionStopAndLongStems) {
  ScratchTree tree;
  tree.write("wrk/work/SR90.REQ", "request\r\n");
  TextReader reader;
  std::string name, stem;

  // A file that does not open: correct it.
  Session fix("nofile\nc\nsr90\n");
  // The first name fails, "c" asks again and "sr90" opens SR90.REQ. The name returned keeps the
  // case as typed, not that of the disk.
  AskOpen(fix.console, reader, "File", name, stem, "req");
  EXPECT_EQ(name, "sr90.req");
  const std::string question = " Cannot open file -- [c]orrect input or (s)top ([c]/s)? c" + E + "[1D";
  EXPECT_EQ(fix.out.str(), "File -> " + E + "[2A\n" + E + "[s\n" + question + E + "[K\n" + E + "[2A\n" +
                               "File ->  \n");

  // A stem of more than 8 characters is refused; "sr90.req" does not become "sr90.req.req".
  Session longer("sr90abcdefg.req\nsr90.req\n");
  // "sr90abcdefg" has 11 characters, so the first name is refused and a new one read. One reader
  // serves all these sessions, so this call gets it as the first one left it.
  AskOpen(longer.console, reader, "File", name, stem, "req");
  EXPECT_EQ(name, "sr90.req");
  EXPECT_EQ(stem, "sr90");
  EXPECT_NE(longer.out.str().find(" A file stem holds at most 8 characters, try again.\n"), std::string::npos);

  // "###": the name as typed, the stem untouched.
  stem = "keep";
  Session typed("Sr90.Req\n");
  // With "###" no extension is added or changed, so the typed name is used as it is.
  AskOpen(typed.console, reader, "File", name, stem, "###");
  EXPECT_EQ(name, "Sr90.Req");
  EXPECT_EQ(stem, "keep");

  // Stop: stop code 1.
  Session stop("nofile\ns\n");
  try {
    // After the name that does not open, "s" ends the run through Stop, so the line after this one
    // must not be reached.
    AskOpen(stop.console, reader, "File", name, stem, "req");
    FAIL() << "no stop";
  } catch (const Stop& st) {
    EXPECT_EQ(st.code, "1");
    EXPECT_NE(st.status, 0);
  }

  // End of input.
  Session eof("");
  // Here the input ends at the file name itself, before any choice is offered, so the message must
  // name AskOpen and not AskChoice.
  EXPECT_THROW(AskOpen(eof.console, reader, "File", name, stem, "req"), Stop);
  EXPECT_NE(eof.out.str().find("FATAL ERROR in subr. AskOpen: the console input ended"), std::string::npos);
}

}  // namespace
}  // namespace qiro::test
