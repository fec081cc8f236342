#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/cp437.h"
#include "platform/signals.h"
#include "platform/terminal_type.h"

namespace platform {
namespace {

// The PC's colour numbers (blue = 1, red = 4) as the terminal's (red = 1,
// blue = 4).
constexpr std::array<short, 8> kTerminalColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Light grey on black, used to draw black-on-black cells as blanks.
constexpr short kGreyOnBlack = 7;
// The cursor style (the Ss capability's parameter) of the PC's cursor.
constexpr int kBlinkingUnderline = 3;

Millis now_ms() { return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch()); }

// ncurses draws wide characters only under a UTF-8 character type. The
// numeric and other categories stay "C", so the program's number formatting
// never follows the user's locale.
void use_utf8_characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

struct Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool invisible = false;
};

// The monochrome adapter's rendering: 0x70 reverse, 0x78 bold reverse,
// foreground 1 underlined, bit 3 bold, black on black not shown.
Style monochrome_style(uint8_t attribute) {
  int foreground = attribute & 7;
  int background = (attribute >> 4) & 7;
  bool bright = attribute & 8;
  Style style;
  if (background == 7 && foreground == 0) {
    style.attrs = A_REVERSE;
  } else if (foreground == 0) {
    style.invisible = true;
    return style;
  } else if (foreground == 1) {
    style.attrs = A_UNDERLINE;
  }
  if (bright) style.attrs |= A_BOLD;
  return style;
}

}  // namespace

std::string enlarge_request(int columns, int rows) {
  std::string now = "(now " + std::to_string(columns) + " x " + std::to_string(rows) + ")";
  for (const std::string& request : {"Enlarge the terminal to 80 x 25 " + now, "Enlarge to 80 x 25 " + now,
                                     std::string("Enlarge to 80 x 25"), std::string("80 x 25"), std::string("80x25")}) {
    if (static_cast<int>(request.size()) <= columns) return request;
  }
  return "";
}

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
    return nullptr;
  }
  termios shell_modes{};
  if (tcgetattr(fd, &shell_modes) != 0) {
    error = std::string("cannot read the modes of /dev/tty: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  const char* type = std::getenv("TERM");
  std::string type_name = std::string("\"") + (type ? type : "") + "\"";
  if (!terminal_can_address_cursor(fd)) {
    error = "the terminal type " + type_name +
            " cannot move the cursor, which the 80 x 25 screen needs: run it in a terminal such as xterm, tmux or "
            "the Linux console";
    ::close(fd);
    return nullptr;
  }
  std::FILE* tty = fdopen(fd, "r+");
  if (tty == nullptr) {
    error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  use_utf8_characters();
  use_tioctl(TRUE);  // the window's real size, even where LINES and COLUMNS are exported
  ::screen* screen = newterm(nullptr, tty, tty);
  if (screen == nullptr) {
    error = "cannot start the terminal of type " + type_name;
    std::fclose(tty);
    return nullptr;
  }
  auto terminal = std::unique_ptr<Terminal>(new Terminal());
  terminal->tty_ = tty;
  terminal->fd_ = fd;
  terminal->screen_ = screen;
  // Keys are read from the descriptor and decoded here, so ncurses' own
  // key handling stays off; Ctrl-C still raises SIGINT.
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (!capability("Ss").empty() && !capability("Se").empty()) {
    terminal->underline_cursor_ = tiparm(capability("Ss").c_str(), kBlinkingUnderline);
    terminal->user_cursor_ = capability("Se");
  }
  set_emergency_restore(fd, shell_modes,
                        capability("sgr0") + capability("cnorm") + terminal->user_cursor_ + capability("rmcup"));
  return terminal;
}

Terminal::~Terminal() {
  if (screen_ != nullptr) close("");
}

int Terminal::colour_count() const {
  int colours = tigetnum("colors");
  return colours > 0 ? colours : 0;
}

void Terminal::show(const Video& video) {
  video_ = &video;
  colour_ = false;
  if (video.adapter() == Adapter::Colour && has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_ = true;
    sixteen_colours_ = COLORS >= 16 && COLOR_PAIRS >= 128;
    int foregrounds = sixteen_colours_ ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < foregrounds; ++foreground) {
        int pair = background * foregrounds + foreground;
        if (pair == 0) continue;  // pair 0 is the terminal's own colours
        short colour = static_cast<short>(kTerminalColour[foreground & 7] + (foreground & 8));
        init_pair(static_cast<short>(pair), colour, kTerminalColour[background]);
      }
    }
  }
  must_draw_ = true;
}

bool Terminal::too_small() const { return LINES < kRows || COLS < kColumns; }

bool Terminal::drawn() const {
  return !must_draw_ && video_->generation() == drawn_generation_ && video_->bells() == rung_bells_;
}

void Terminal::draw(bool force) {
  if (video_ == nullptr || screen_ == nullptr) return;
  if (!force && drawn()) return;
  if (too_small()) {
    erase();
    mvaddstr(0, 0, enlarge_request(COLS, LINES).c_str());
    curs_set(0);
  } else {
    draw_cells();
  }
  refresh();
  if (!underline_cursor_.empty()) {
    std::fputs(underline_cursor_.c_str(), tty_);
    std::fflush(tty_);
    underline_cursor_.clear();  // sent once: the terminal keeps it
  }
  ring_bell();
  must_draw_ = false;
  drawn_generation_ = video_->generation();
  last_draw_ = std::chrono::steady_clock::now();
}

// Bells rung since the last drawing sound once, and not again within
// kBellInterval, so that a held key does not flood the terminal. ncurses
// flashes the screen instead where the terminal has no bell.
void Terminal::ring_bell() {
  int bells = video_->bells();
  if (bells == rung_bells_) return;
  rung_bells_ = bells;
  auto now = std::chrono::steady_clock::now();
  if (now - last_bell_ < kBellInterval) return;
  last_bell_ = now;
  beep();
}

void Terminal::draw_cells() {
  std::array<cchar_t, kColumns + 1> line{};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      Cell cell = video_->cell(row, column);
      Style style;
      if (colour_) {
        int foreground = cell.attribute & (sixteen_colours_ ? 0x0F : 0x07);
        int background = (cell.attribute >> 4) & 7;
        style.pair = static_cast<short>(background * (sixteen_colours_ ? 16 : 8) + foreground);
        if (!sixteen_colours_ && (cell.attribute & 8)) style.attrs = A_BOLD;
        if (style.pair == 0) {
          style.pair = kGreyOnBlack;
          style.invisible = !(cell.attribute & 8);
          if (!style.invisible) style.attrs = A_DIM;  // dark grey on a terminal of 8 colours
        }
      } else {
        style = monochrome_style(cell.attribute);
      }
      wchar_t glyph[2] = {style.invisible ? L' ' : static_cast<wchar_t>(cp437_to_unicode(cell.character)), 0};
      setcchar(&line[column], glyph, style.attrs, style.pair, nullptr);
    }
    mvadd_wchnstr(row, 0, line.data(), kColumns);
  }
  int row = video_->cursor_row();
  int column = video_->cursor_column();
  bool on_screen = row >= 0 && row < kRows && column >= 0 && column < kColumns;
  if (video_->cursor_visible() && on_screen) {
    move(row, column);
    curs_set(1);
  } else {
    curs_set(0);
  }
}

void Terminal::follow_resize() {
  if (!take_resize() || screen_ == nullptr) return;
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  clear();
  must_draw_ = true;
}

// Run on every check of long work, so the clock is read only once there is
// something to draw.
void Terminal::refresh_if_due() {
  follow_resize();
  if (video_ == nullptr || drawn()) return;
  if (std::chrono::steady_clock::now() - last_draw_ >= kDrawInterval) draw(false);
}

// Keys typed while the screen is hidden wait until it shows again, so that
// none acts on a screen the user cannot see.
bool Terminal::push_held_keys(Keyboard& keyboard) {
  if (held_keys_.empty() || too_small()) return false;
  for (BiosKey key : held_keys_) keyboard.push(key);
  held_keys_.clear();
  return true;
}

bool Terminal::wait_for_keys(Keyboard& keyboard) {
  for (;;) {
    act_on_signal();
    follow_resize();
    draw(false);
    if (push_held_keys(keyboard)) return true;
    std::array<pollfd, 2> fds = {{{fd_, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}}};
    int ready = ::poll(fds.data(), fds[1].fd >= 0 ? 2 : 1, decoder_.wait_ms(now_ms()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("waiting for keys from the terminal failed: ") + std::strerror(errno));
    }
    if (fds[1].revents != 0) drain_signal_wake();
    std::vector<BiosKey> keys;
    if (fds[0].revents & POLLIN) {
      char bytes[256];
      ssize_t count = ::read(fd_, bytes, sizeof bytes);
      if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) throw HostSignal{SIGHUP};
      if (count > 0) decoder_.feed(std::string_view(bytes, static_cast<size_t>(count)), now_ms(), keys);
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      throw HostSignal{SIGHUP};  // the terminal is gone
    }
    decoder_.expire(now_ms(), keys);
    held_keys_.insert(held_keys_.end(), keys.begin(), keys.end());
    if (push_held_keys(keyboard)) return true;
  }
}

void Terminal::close(std::string_view text_after) {
  if (screen_ == nullptr) return;
  endwin();
  clear_emergency_restore();
  std::fputs(user_cursor_.c_str(), tty_);
  std::fwrite(text_after.data(), 1, text_after.size(), tty_);
  std::fflush(tty_);
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(tty_);
  tty_ = nullptr;
  fd_ = -1;
  video_ = nullptr;
}

}  // namespace platform
