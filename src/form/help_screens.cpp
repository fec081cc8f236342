/*
 * Shows the help pop-ups of the form's fields, the indentation styles and the file entry screen.
 * The texts come in two kinds: paragraphs found by form row, which the window wraps, and fixed
 * pages whose lines carry their own row and column. Each show function opens a pop-up window,
 * writes its text, waits for a key and closes the window, which brings back the screen below. The
 * field help and the style example close at the next key, while the file entry help first shows a
 * notice and then turns between two pages until Esc.
 */
#include "form/help_screens.h"

#include <map>

#include "screen/text_screen.h"
#include "screen/window_kit.h"

namespace {

// Each piece but the last ends in a blank, so that the joined paragraph has
// the blanks the pieces give it; the window's word wrap lays it out.
const std::map<int, std::vector<std::string_view>>& field_help_texts() {
  // The key is the form row. Rows 10 and 16 have no entry, and field_help_pieces answers for them
  // with an empty list. The pieces are views of string literals, which last as long as the
  // program.
  static const std::map<int, std::vector<std::string_view>> texts = {
      {2,
       {"Answering 'Yes' causes QUORLIN to produce a list of all or some ",
        "of the identifiers used in your source code.  You can tell QUORLIN ",
        "exactly which identifers you wish to search for below under SEARCH ",
        "FOR.  Press the <SPACE BAR> to toggle between 'YES' and 'NO'."}},
      {3,
       {"Answering 'Yes' causes QUORLIN to generate a listing of your source ",
        "code.  If you choose to have an identifier list created and a source ",
        "code listing produced, the source code listing will be done first and ",
        "then the identifier list.  Press the <SPACE BAR> to toggle between 'YES' ", "and 'NO'."}},
      {4,
       {"Press the <SPACE BAR> to toggle between 'PRINTER' and 'SCREEN' or enter a ",
        "file name.  When entering a file name, a drive letter and path name can be ",
        "included.  For example, c:\\directory\\filename.ext "}},
      {5, {"Enter the number of lines per page.  Enter a 0 if you wish no page breaks."}},
      {6, {"Enter a left margin ( 0 - 80 )."}},
      {7, {"Enter a right margin ( 0 - 500 )."}},
      {8,
       {"Do you want a form feed before the report is printed?  If this option ",
        "is selected with output going to a file, you will see the form feed character ('\f') ", "in the file."}},
      {9,
       {"Do you want a form feed after the report is printed?  If this option ",
        "is selected with output going to a file, you will see the form feed character ('\f') ", "in the file."}},
      {11, {"How many spaces per nesting level do you wish your source listing ", "indented?"}},
      {12,
       {"Style 0 prints the source file as is (tabs are converted to spaces). ",
        "To see examples of styles 1 and 2, enter a 1 or 2  ( whichever you ",
        "wish to see an example of ) and press the F2 key."}},
      {13,
       {"Do you want line numbers to appear on the source code listing?  ",
        "This option is most useful when also producing a list of identifiers. "}},
      {14,
       {"Do you wish to extract portions of code from a file?  Extractions ",
        "can go to the screen, printer or a file you specify.  Note:  When ",
        "sending output to the printer, it is usually desirable to set lines ",
        "per page to 0 (no page breaks).  Otherwise, you may get some rather ",
        "unusual page breaks depending on what you specify for beginning and ", "ending extraction points."}},
      {15,
       {"Do you wish lines drawn showing the outline of each function?  ",
        "This option should only be selected when choosing indentation styles ",
        "one or two.  Structure outlining may not work correctly with style zero."}},
      {17, {"Do you wish the line number of each occurrence of a function or ", "variable included?"}},
      {18,
       {"If you answered yes to the question above, enter the number of spaces ",
        "from the left margin you wish the line numbers to be printed.  This ", "is done mostly for readability."}},
      {19, {"Press the space bar for more options or enter a single variable/ ", "function name to search for."}},
      {20,
       {"If 'CASE SENSITIVE' is selected, the case of a variable/function name ",
        "will have an effect on its sorted order.  For example, the word ",
        "'ZZZZZZ' would come before 'cccccc'if 'CASE SENSITIVE' is choosen. "}},
  };
  // The map is built at the first call and kept, so references to its lists stay valid for the
  // callers.
  return texts;
}

// A line of a fixed page: window row, column (-1 centres) and text.
struct PageLine {
  // Rows and columns count within the window, so a page can be shown in a window placed elsewhere
  // without changing its lines.
  int row;
  // write_page passes -1 on as it is; window_print_at does the centring.
  int column;
  std::string_view text;
};

// Braces stand under the statement they belong to and the body goes five columns further in: the
// second if and its braces are at column 5, do_that() at 10. Rows left out of the list, such as 2,
// stay blank.
constexpr PageLine kStyle1[] = {
    {1, -1, " STYLE 1 "},
    {3, 0, "function()"},
    {4, 0, "{"},
    {5, 0, "     short temp;"},
    {6, 0, "     if ( temp == 1 )"},
    {7, 0, "          do_this();"},
    {8, 0, "     if ( temp == 4 )"},
    {9, 0, "     {"},
    {10, 0, "          do_that();"},
    {11, 0, "          and_that();"},
    {12, 0, "     }"},
    {13, 0, "}"},
};

// Here the braces are indented with the body: the function's braces and statements share column 3,
// and those of the second if share column 8. The rows match style 1, so one window size serves
// both.
constexpr PageLine kStyle2[] = {
    {1, -1, " STYLE 2 "},           {3, 0, "function()"},          {4, 0, "   {"},
    {5, 0, "   short temp;"},       {6, 0, "   if ( temp == 1 )"}, {7, 0, "        do_this();"},
    {8, 0, "   if ( temp == 4 )"},  {9, 0, "        {"},           {10, 0, "        do_that();"},
    {11, 0, "        and_that();"}, {12, 0, "        }"},          {13, 0, "   }"},
};

// The text has to end above row 22, where show_file_entry_help puts its prompt while this page is
// still up.
constexpr PageLine kNoticePage[] = {
    {1, -1, "Q U O R L I N"},
    {2, -1, "Terms of use, copying and distribution"},
    {4, 0, "QUORLIN is free to use.  Anyone may run it, for private work or for their"},
    {5, 0, "business, on as many machines as they like, without paying a fee and"},
    {6, 0, "without registering."},
    {8, 0, "You may copy QUORLIN and pass copies on to others, provided that each copy"},
    {9, 0, "is complete and unchanged: the program together with its example files and"},
    {10, 0, "this notice.  You may distribute it by any means, but you may not sell it"},
    {11, 0, "or charge for it beyond the cost of the disk and of sending it."},
    {13, 0, "QUORLIN is offered as it is, without warranty of any kind.  Nobody who made"},
    {14, 0, "or passed on a copy is liable for any loss or damage that comes of its use."},
    {16, 0, "Contributions, comments and questions are welcome.  Send them to the"},
    {17, 0, "QUORLIN maintainers through the project's issue tracker, naming the"},
    {18, 0, "version you use and, for a fault, the steps that show it."},
    {19, -1, "Thank you for using QUORLIN."},
};

// The lines are broken by hand, since each is printed at its own place; a longer wording means
// moving words into the lines below. The keys named in row 20 have to agree with those the loop in
// show_file_entry_help takes on page 1.
constexpr PageLine kEntryHelpPage1[] = {
    {1, 0, "There are three distinct methods for entering source files.  Two"},
    {2, 0, "involve using command line parameters and the third involves manually"},
    {3, 0, "entering file names which you are currently doing."},
    {5, 0, "Using the command line:"},
    {6, 0, "-----------------------"},
    {7, 0, "When a file name is passed via the command line (i.e., QUORLIN FILES.LST)"},
    {8, 0, "a search is done on it for wild card characters ( '*' or '?').  If one is"},
    {9, 0, "found, all files matching the wild card pattern will be included. For "},
    {10, 0, "example, entering QUORLIN \\*.C causes all files with a '.c' extension in"},
    {11, 0, "the root directory to be included.  If a wild card character is not found,"},
    {12, 0, "it is assumed that the file contains all the files to be included.  For "},
    {13, 0, "example, if QUORLIN FILES.TXT is entered, QUORLIN will assume that "},
    {14, 0, "FILES.TXT contains in it all the files you wish included.  As an example,"},
    {15, 0, "FILES.TXT could contain the following:"},
    {16, 0, "*.c"},
    {17, 0, "\\directory\\file.ext"},
    {18, 0, "b???.*"},
    {20, -1, "PRESS <PGDN> FOR MORE OR <ESC> TO EXIT HELP"},
};

// The counterpart of page 1: its row 20 names PgUp, which the loop acts on only while this page is
// shown.
constexpr PageLine kEntryHelpPage2[] = {
    {1, 0, "There is no limit on the number of files that can be entered.  FILES.TXT"},
    {2, 0, "could therefore contain as many files as you wish."},
    {4, 0, "Manual Entry"},
    {5, 0, "------------"},
    {6, 0, "If no file names are passed along on the command line, QUORLIN assumes you"},
    {7, 0, "want to enter them manually (like you are doing now).  Full path names can"},
    {8, 0, "be used along with drive letters.  If neither a drive letter or directory "},
    {9, 0, "is specified ( i.e., file.ext ), the current directory is searched.  Wild"},
    {10, 0, "card characters are permitted.  For example, entering \\test\\*.c causes"},
    {11, 0, "QUORLIN to search the test subdirectory for all files with a '.c'"},
    {12, 0, "extension.  When wild card characters are used, a message will be "},
    {13, 0, "displayed after the search is completed telling how many files were found."},
    {20, -1, "PRESS <PGUP> TO REVIEW OR <ESC> TO EXIT HELP"},
};

// Taking the array by reference lets the compiler work out N, so pages of different lengths need
// no count. A plain pointer would lose the length, and the loop over the lines would not compile.
template <size_t N>
void write_page(const PageLine (&lines)[N], TextWindow& w) {
  for (const PageLine& line : lines) window_print_at(line.row, line.column, line.text, w);
}

// The numbers are top row, left column, height and width. The window belongs to the caller, who
// must close it on every way out to get the screen below back.
void open_help_window(TextWindow& w, int row, int column, int height, int width) {
  define_popup_window(w, row, column, height, width);
  open_window(w);
}

}  // namespace

const std::vector<std::string_view>& field_help_pieces(int form_row) {
  // The function returns a reference, so the empty list must be static; a local one would be gone
  // before the caller could read it.
  static const std::vector<std::string_view> none;
  auto found = field_help_texts().find(form_row);
  // A row without help is a normal case, so the lookup uses find; at would throw for it.
  return found == field_help_texts().end() ? none : found->second;
}

void show_field_help(int form_row) {
  // A key still waiting would answer the read_key below and close the help before anyone could
  // read it.
  discard_waiting_key();
  TextWindow w;
  open_help_window(w, 4, 13, 12, 50);
  // Writing the text moves the cursor, so its place is kept here and put back once the window is
  // closed.
  save_cursor();
  set_window_cursor(1, 0, w);
  // Nothing is put between the pieces: each goes on where the one before ended, which is why the
  // blanks at their ends matter.
  for (std::string_view piece : field_help_pieces(form_row)) window_write(piece, w);
  // The key that closes the help is taken here, so the form does not get it as input.
  read_key();
  close_window(w);
  restore_cursor();
}

void show_style_example(const RunSettings& settings) {
  TextWindow w;
  open_help_window(w, 5, 20, 17, 40);
  // Every style but 1 shows the second example. Style 0 has no page of its own, so a caller has to
  // rule it out first.
  if (settings.indent_style == 1) {
    write_page(kStyle1, w);
  } else {
    write_page(kStyle2, w);
  }
  read_key();
  close_window(w);
}

// After the notice, page is the whole state of the loop: PgDn leads from 1 to 2, PgUp from 2 to 1,
// Esc closes the help, and other keys are dropped.
void show_file_entry_help() {
  TextWindow w;
  open_help_window(w, 1, 0, 23, 80);
  hide_cursor();
  write_page(kNoticePage, w);
  press_space_prompt(22, attr::kLightCyanOnBlue);
  // Hidden again after the prompt, so that no cursor stands in the help pages whatever the prompt
  // did with it.
  hide_cursor();
  // The notice has text in row 4, which the first help page leaves empty; without clearing, that
  // line would remain between the new ones.
  clear_window(w);
  write_page(kEntryHelpPage1, w);
  int page = 1;
  for (;;) {
    wait_for_key();
    // The key is only looked at, so it stays waiting until some branch reads it.
    KeyCode k = peek_key();
    if (k == key::kEsc) {
      // Esc must be taken out before returning. Left waiting, it would be the next key at the
      // entry prompt, where Esc ends the program.
      read_key();
      close_window(w);
      // The entry screen goes on with its prompt after this, so the cursor hidden above has to be
      // visible again.
      show_cursor();
      return;
    }
    // The paging key stays waiting; on the new page it is an ignored key
    // and the next pass drops it.
    if (page == 1 && k == key::kPgDn) {
      clear_window(w);
      write_page(kEntryHelpPage2, w);
      // The same PgDn is seen again on the next pass. With page now 2 it falls through to the last
      // branch; with page still 1 it would draw the page over and over.
      page = 2;
    } else if (page == 2 && k == key::kPgUp) {
      clear_window(w);
      write_page(kEntryHelpPage1, w);
      page = 1;
    } else {
      // This also takes PgUp on page 1 and PgDn on page 2. An unread key would make wait_for_key
      // return at once and the loop would never get past it.
      read_key();
    }
  }
}
