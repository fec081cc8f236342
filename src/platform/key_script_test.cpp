/*
 * Checks the parser on strings and the loader on what a path can name: regular files, FIFOs, a
 * pipe and a device without end. The KeyScriptFile fixture makes the files, and its refusal helper
 * expects a load to fail and returns the message. The FIFO tests run a writer thread beside the
 * load, and their timing depends on the limits passed in.
 */
#include "platform/key_script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

using platform::BiosKey;

TEST(KeyScript, ParsesCharactersAndNamedKeys) {
  platform::KeyScriptError error;
  auto keys = platform::parse_key_script("a<Enter>\n<lt><F10><PgDn>", error);
  ASSERT_TRUE(keys);
  // The line end between the keys adds nothing, so five keys come out.
  std::vector<BiosKey> expected = {{'a', 0}, {13, 0x1C}, {'<', 0x33}, {0, 0x44}, {0, 0x51}};
  EXPECT_EQ(*keys, expected);
}

TEST(KeyScript, UnknownNameGivesItsNameAndPosition) {
  platform::KeyScriptError error;
  EXPECT_FALSE(platform::parse_key_script("ab<Foo>", error));
  EXPECT_EQ(error.name, "Foo");
  EXPECT_EQ(error.position, 2u);
  EXPECT_FALSE(platform::parse_key_script("<Enter", error));
  EXPECT_EQ(error.position, 0u);
}

TEST(KeyScript, LessThanWithNoClosingOnItsLineIsUnclosed) {
  platform::KeyScriptError error;
  // The "<" is cut off by the end of the text, by "\n" and by "\r"; each time it stands at offset
  // 3.
  for (const char* script : {"abc<Enter", "abc<Ent\ner>", "abc<\r\n>"}) {
    EXPECT_FALSE(platform::parse_key_script(script, error)) << script;
    EXPECT_TRUE(error.unclosed) << script;
    EXPECT_EQ(error.position, 3u) << script;
  }
}

// Script files in a folder of their own, removed after each test.
class KeyScriptFile : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  KeyScriptFile() : dir_(testing::TempDir() + "key_script_test_" + std::to_string(getpid())) {
    mkdir(dir_.c_str(), 0700);
  }
  ~KeyScriptFile() override { std::filesystem::remove_all(dir_); }

  std::string file_with(const std::string& script) {
    std::string path = dir_ + "/keys.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the path is returned. A second call in one test replaces the first script.
    std::ofstream(path, std::ios::binary) << script;
    return path;
  }
  std::string fifo() {
    std::string path = dir_ + "/keys.fifo";
    // Fails when called twice in one test, as the FIFO already exists.
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  // The error of a script that is refused.
  std::string refusal(const std::string& path, platform::KeyScriptLimits limits = {}) {
    std::string error;
    EXPECT_FALSE(platform::load_key_script(path, limits, error)) << path;
    return error;
  }

 private:
  std::string dir_;
};

TEST_F(KeyScriptFile, ErrorsNameTheirPlaceAndQuoteLittleOfTheScript) {
  std::string path = file_with("abc<Enter");
  EXPECT_EQ(refusal(path), "in the key script \"" + path + "\", < at line 1, column 4 has no closing >");
  path = file_with("ab\n  <Foo>");
  EXPECT_EQ(refusal(path), "unknown key name <Foo> in the key script \"" + path + "\" at line 2, column 3");
  path = file_with("<" + std::string(100000, 'x') + ">");
  // The 100000-byte name is cut to its first 32 bytes plus "...".
  EXPECT_EQ(refusal(path), "unknown key name <" + std::string(32, 'x') + "...> in the key script \"" + path +
                               "\" at line 1, column 1");
  path = file_with("<" + std::string(100000, 'x'));
  EXPECT_EQ(refusal(path), "in the key script \"" + path + "\", < at line 1, column 1 has no closing >");
}

TEST_F(KeyScriptFile, ScriptsLargerThanTheLimitAreRefused) {
  std::string error;
  // Ten bytes under a limit of ten are still accepted; one more is refused below.
  auto keys = platform::load_key_script(file_with("0123456789"), {10, std::chrono::seconds(3)}, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(keys->size(), 10u);
  EXPECT_NE(refusal(file_with("0123456789a"), {10, std::chrono::seconds(3)}).find("is larger than 10 bytes"),
            std::string::npos);
  // The default limits apply here, and the endless zeros run into the size limit before the time
  // limit.
  EXPECT_EQ(refusal("/dev/zero"), "the key script \"/dev/zero\" (QUORLIN_KEYS) is larger than 16 MB");
}

TEST_F(KeyScriptFile, FifoNobodyWritesToOrThatNeverEndsIsRefusedInTime) {
  const platform::KeyScriptLimits limits{1024, std::chrono::milliseconds(200)};
  std::string path = fifo();
  EXPECT_EQ(refusal(path, limits), "the key script \"" + path + "\" (QUORLIN_KEYS) did not end within 0.2 seconds");
  // A writer that sends a key and stays. Should the reader be gone before
  // the key is sent, the write fails rather than raise SIGPIPE.
  std::thread writer([&] {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // The mask belongs to this thread alone; the rest of the test process keeps its handling of
    // SIGPIPE.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    // Blocks until the load below opens the FIFO for reading, so the thread may start first.
    int fd = open(path.c_str(), O_WRONLY);
    [[maybe_unused]] ssize_t sent = write(fd, "a", 1);
    // Must outlast the 200 ms limit: closing earlier would end the script, and "a" would load as a
    // complete one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close(fd);
  });
  EXPECT_NE(refusal(path, limits).find("did not end within 0.2 seconds"), std::string::npos);
  writer.join();
}

TEST_F(KeyScriptFile, PipeOrFifoThatDeliversAndEndsIsRead) {
  std::string path = fifo();
  std::thread writer([&] {
    int fd = open(path.c_str(), O_WRONLY);
    EXPECT_EQ(write(fd, "a<Enter>", 8), 8);
    close(fd);
  });
  std::string error;
  auto keys = platform::load_key_script(path, {}, error);
  // Joined before the assertion, since a failed ASSERT_TRUE returns at once and destroying a
  // thread not yet joined ends the process.
  writer.join();
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, (std::vector<BiosKey>{{'a', 0}, {13, 0x1C}}));

  // As from <(...): the read end of a pipe whose writer has finished.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(write(ends[1], "xy", 2), 2);
  // While this end stays open the pipe has no end, and the load would run out of time.
  close(ends[1]);
  // The path names the open descriptor, so ends[0] is closed after the load.
  keys = platform::load_key_script("/dev/fd/" + std::to_string(ends[0]), {}, error);
  close(ends[0]);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, (std::vector<BiosKey>{{'x', 0}, {'y', 0}}));
}
