/*
 * Drives the screen model through its public calls and reads back cells, cursor, bell count and
 * change count. Each test builds its own colour Video, so no state passes between them. In the
 * last two tests the change hook runs on a running total of changes since construction, so an
 * extra or missing call ahead of an expectation moves the point where the hook runs.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::Adapter;
using platform::Video;

TEST(Video, TeletypeWrapsAtColumn79AndScrollsAtRow24) {
  Video v(Adapter::Colour);
  v.set_cursor(24, 79);
  // Writing the last cell carries the cursor off the screen, so the rows move up one: 'A' ends on
  // row 23 and 'B' opens row 24.
  v.teletype('A');
  v.teletype('B');
  EXPECT_EQ(v.cell(23, 79).character, 'A');
  EXPECT_EQ(v.cell(24, 0).character, 'B');
  EXPECT_EQ(v.cursor_row(), 24);
  EXPECT_EQ(v.cursor_column(), 1);
}

TEST(Video, TeletypeControls) {
  Video v(Adapter::Colour);
  v.set_cursor(3, 5);
  v.teletype(8);
  EXPECT_EQ(v.cursor_column(), 4);
  v.teletype(13);
  EXPECT_EQ(v.cursor_column(), 0);
  v.teletype(10);
  EXPECT_EQ(v.cursor_row(), 4);
  v.teletype(7);
  EXPECT_EQ(v.bells(), 1);
  EXPECT_EQ(v.cell(4, 0).character, ' ');
}

TEST(Video, TeletypeKeepsTheCellAttribute) {
  Video v(Adapter::Colour);
  v.store(0, 'x', 0x1E);
  v.set_cursor(0, 0);
  v.teletype('y');
  EXPECT_EQ(v.cell(0, 0), (platform::Cell{'y', 0x1E}));
}

TEST(Video, ScrollUpZeroBlanksTheRectangleOnly) {
  Video v(Adapter::Colour);
  for (int i = 0; i < platform::kCells; ++i) v.store(i, 'x', 7);
  // Zero lines means blank the whole rectangle, here rows 2-4 and columns 3-5, both ends included.
  v.scroll_up(0, 2, 3, 4, 5, 0x30);
  EXPECT_EQ(v.cell(2, 3), (platform::Cell{' ', 0x30}));
  EXPECT_EQ(v.cell(4, 5), (platform::Cell{' ', 0x30}));
  EXPECT_EQ(v.cell(4, 6).character, 'x');
  EXPECT_EQ(v.cell(1, 3).character, 'x');
}

TEST(Video, ScrollUpOneMovesRowsUp) {
  Video v(Adapter::Colour);
  v.store(1 * 80 + 0, 'b', 7);
  v.scroll_up(1, 0, 0, 2, 79, 0x17);
  EXPECT_EQ(v.cell(0, 0).character, 'b');
  EXPECT_EQ(v.cell(2, 0), (platform::Cell{' ', 0x17}));
}

TEST(Video, ScrollUpMovesTheRectangleOnly) {
  Video v(Adapter::Colour);
  for (int i = 0; i < platform::kCells; ++i) v.store(i, static_cast<uint8_t>('A' + i % 26), 7);
  // The letter the fill left at a cell. 80 % 26 is 2, so neighbouring rows differ at the same
  // column and a row moved by the wrong distance shows.
  auto at = [](int row, int column) { return static_cast<uint8_t>('A' + (row * 80 + column) % 26); };
  // Rows 5-8 land on rows 3-6 and rows 7-8 are blanked. Cell (3, 10) held 'Q' (250 % 26 = 16) and
  // gets 'U' (410 % 26 = 20).
  v.scroll_up(2, 3, 10, 8, 20, 0x30);
  EXPECT_EQ(v.cell(3, 10).character, at(5, 10));
  EXPECT_EQ(v.cell(6, 20).character, at(8, 20));
  EXPECT_EQ(v.cell(7, 15), (platform::Cell{' ', 0x30}));
  EXPECT_EQ(v.cell(8, 20), (platform::Cell{' ', 0x30}));
  EXPECT_EQ(v.cell(3, 9).character, at(3, 9));
  EXPECT_EQ(v.cell(3, 21).character, at(3, 21));
  EXPECT_EQ(v.cell(9, 15).character, at(9, 15));
}

TEST(Video, StoresPastTheLastCellAreDropped) {
  Video v(Adapter::Colour);
  v.store(platform::kCells, 'x', 7);
  v.store(-1, 'x', 7);
  EXPECT_EQ(v.cell(24, 79).character, ' ');
}

// A fill is a store of each of its cells on the screen: those before the
// first cell and after the last are dropped, and each one stored counts as
// a change.
TEST(Video, FillStoresEachCellOnTheScreen) {
  platform::Video video(platform::Adapter::Colour);
  int calls = 0;
  video.set_change_hook([&] { ++calls; });
  video.fill(-5, 10, 'a', 0x17);
  video.fill(100, 3, 'b', 0x20);
  video.fill(platform::kCells - 2, 10, 'c', 0x30);
  video.fill(platform::kCells, 4, 'd', 0x40);
  for (int i = 0; i < platform::kCells; ++i) {
    platform::Cell expected;
    if (i < 5) expected = {'a', 0x17};
    if (i >= 100 && i < 103) expected = {'b', 0x20};
    if (i >= platform::kCells - 2) expected = {'c', 0x30};
    ASSERT_EQ(video.cell_at(i), expected) << i;
  }
  // 5 + 3 + 2 + 0: only the stored cells count.
  EXPECT_EQ(video.generation(), 10u);
  // Fills up to one change before the hook's count, then two across it.
  for (uint64_t left = platform::Video::kChangesPerHook - 1 - video.generation(); left > 0;) {
    // Capped at the screen's size, since cells past the end are dropped and would leave left out
    // of step with the real count.
    int count = static_cast<int>(std::min<uint64_t>(left, platform::kCells));
    video.fill(0, count, ' ', 7);
    left -= static_cast<uint64_t>(count);
  }
  EXPECT_EQ(calls, 0);
  // The first cell brings the count to the multiple and the second goes beyond it, so looking only
  // at the count after the fill would miss it.
  video.fill(0, 2, ' ', 7);
  EXPECT_EQ(calls, 1) << "the hook runs as the count passes a multiple";
}

TEST(Video, ChangeHookRunsOnceEveryFewThousandChanges) {
  platform::Video video(platform::Adapter::Colour);
  int calls = 0;
  video.set_change_hook([&] { ++calls; });
  // Starts at 1, so one change short of the hook. Storing the same value in the same cell still
  // counts.
  for (uint64_t i = 1; i < platform::Video::kChangesPerHook; ++i) video.store(0, 'x', 7);
  EXPECT_EQ(calls, 0);
  video.set_cursor(1, 1);
  EXPECT_EQ(calls, 1);
  // Carriage returns count even when the cursor is already at column 0.
  for (uint64_t i = 0; i < platform::Video::kChangesPerHook; ++i) video.teletype('\r');
  EXPECT_EQ(calls, 2);
}
