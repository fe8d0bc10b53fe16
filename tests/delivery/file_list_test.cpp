// The file list: what each mode accepts, the line each refusal names, and targets that would
// lead out of the data directory through a symbolic link.
#include <gtest/gtest.h>

#include <filesystem>

#include "delivery/file_list.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using Mode = FileList::Mode;

// Two well-formed digests, 32 lowercase hexadecimal digits each, that differ so that a mix-up
// between lines would show.
const std::string kA = "0123456789abcdef0123456789abcdef";
const std::string kB = "fedcba9876543210fedcba9876543210";

// Gives the refusal's message, or "" when the text was accepted, in which case a search for the
// expected message fails. Another kind of exception is not caught and fails the test.
std::string Error(const std::string& text, Mode mode) {
  try {
    FileList::Parse(text, mode);
  } catch (const FileListError& e) {
    return e.what();
  }
  return "";
}

TEST(FileListTest, ReadsPathsAndDigestsInOrder) {
  struct Case {
    std::string name;
    Mode mode;
    std::string text;
    std::vector<std::string> paths;
  };
  // Shipped lines may lack a digest or carry extra fields after it. Update lines are trimmed
  // around both path and digest, and blank ones are skipped.
  std::vector<Case> cases = {
      {"shipped",
       Mode::Shipped,
       "lua/lua.zbund|" + kA + "\nStreamingAssets|" + kB + "\n",
       {"lua/lua.zbund", "StreamingAssets"}},
      {"shipped, CRLF, no final newline", Mode::Shipped, "a|" + kA + "\r\nb/c|" + kB, {"a", "b/c"}},
      {"shipped, path only, extra fields", Mode::Shipped, "a\nb|" + kB + "|9|x\n", {"a", "b"}},
      {"update, white space and blank lines",
       Mode::Update,
       "\n  a |\t" + kA + " \r\n\r\n\tb/c|" + kB + "\r\n \n",
       {"a", "b/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths;
    for (const auto& e : FileList::Parse(c.text, c.mode)) paths.push_back(e.path);
    EXPECT_EQ(paths, c.paths);
  }
  auto update = FileList::Parse("\n a|" + kA + "\n", Mode::Update);
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].md5, kA);
  EXPECT_EQ(update[0].line, 2);
}

TEST(FileListTest, RefusesBadLinesNamingTheLine) {
  struct Case {
    std::string name;
    Mode mode;
    std::string text;
    std::string error;
  };
  const std::string ok = "a|" + kA + "\n";
  // Some texts break two rules, and the expected message fixes which is reported: 1025 times "p"
  // is also a name over 255 bytes, but the path's length is named. The long name's path has only 4
  // + 256 + 2 = 262 bytes, so there the name alone is at fault. The NUL text passes its length of
  // 4, since a plain literal would end at the NUL.
  std::vector<Case> cases = {
      {"blank shipped line", Mode::Shipped, ok + "\n" + ok, "files.txt line 2: a blank line"},
      {"step out", Mode::Update, ok + "../x|" + kA, "files.txt line 2: a \"..\" step"},
      {"step out inside", Mode::Shipped, "a/../../x\n", "files.txt line 1: a \"..\" step"},
      {"absolute", Mode::Update, "/etc/passwd|" + kA, "files.txt line 1: an absolute path"},
      {"backslash", Mode::Shipped, "..\\x\n", "files.txt line 1: a \"\\\" in the path"},
      {"drive", Mode::Shipped, "c:/x\n", "files.txt line 1: a path with a drive letter"},
      {"folder", Mode::Shipped, "lua/\n", "files.txt line 1: a folder, not a file"},
      {"empty folder name", Mode::Shipped, "a//b\n", "files.txt line 1: an empty folder name"},
      {"dot", Mode::Shipped, "./a\n", "files.txt line 1: a \".\" step"},
      {"no path", Mode::Update, "|" + kA, "files.txt line 1: no path"},
      {"NUL", Mode::Shipped, std::string("a\0b\n", 4), "files.txt line 1: a NUL byte"},
      {"long path", Mode::Update, ok + std::string(1025, 'p') + "|" + kA,
       "files.txt line 2: a path of 1025 bytes (at most 1024)"},
      {"long name", Mode::Shipped, "lua/" + std::string(256, 'n') + "/a\n",
       "files.txt line 1: a name of 256 bytes in the path (at most 255)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = Error(c.text, c.mode);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(FileListTest, BoundsHoldAtTheirLimitsAndRefusalsStayShort) {
  // At the limits: names of up to 255 bytes, 1,024 bytes in all.
  std::string name(255, 'n');
  // Three names of 255, one of 254 and one of 1 make 1020 bytes, and the four slashes bring it to
  // 1024.
  std::string longest = name + "/" + name + "/" + name + "/" + name.substr(0, 254) + "/x";
  ASSERT_EQ(longest.size(), 1024u);
  EXPECT_EQ(FileList::Parse(longest + "|" + kA, Mode::Update).at(0).path, longest);

  // A server's 16 MB line becomes a message of a few hundred bytes.
  std::string huge(16 * 1024 * 1024, 'x');
  // 16 * 1024 * 1024 is the 16777216 bytes named in the message, which must give the size without
  // quoting the whole path.
  std::string error = Error("a|" + kA + "\n" + huge + "|" + kA, Mode::Update);
  EXPECT_NE(error.find("files.txt line 2: a path of 16777216 bytes"), std::string::npos);
  EXPECT_LT(error.size(), 400u) << error.size();
  // A bad digest does not throw in update mode; it is kept in the entry's problem, so that text
  // needs its own bound.
  auto badDigest = FileList::Parse("a|" + huge, Mode::Update);
  EXPECT_LT(badDigest.at(0).problem.size(), 400u);

  std::string three = "a|" + kA + "\nb|" + kA + "\nc|" + kA + "\n";
  // The third argument is the largest count allowed: three entries pass at 3 and throw at 2. That
  // message names no line, because it concerns the list as a whole.
  EXPECT_EQ(FileList::Parse(three, Mode::Update, 3).size(), 3u);
  try {
    FileList::Parse(three, Mode::Update, 2);
    ADD_FAILURE() << "a list over the count was taken";
  } catch (const FileListError& e) {
    EXPECT_STREQ(e.what(), "files.txt: more than 2 files");
  }
}

// The extraction never reads a shipped digest, and an update's bad digest concerns one file.
TEST(FileListTest, AMalformedDigestConcernsItsOwnLineOnly) {
  // One digest too short and one in upper case: both are dropped to "" without a problem, and the
  // good one after them is still read.
  auto shipped =
      FileList::Parse("a|abc\nb|" + std::string(32, 'A') + "\nc|" + kA + "\n", Mode::Shipped);
  ASSERT_EQ(shipped.size(), 3u);
  EXPECT_EQ(shipped[0].md5, "");
  EXPECT_EQ(shipped[1].md5, "");
  EXPECT_EQ(shipped[2].md5, kA);
  for (const auto& e : shipped) EXPECT_EQ(e.problem, "") << e.path;

  // Each bad line stays in the list with its own problem, so the entries around it remain usable.
  // A line with no digest field is reported with an empty quotation.
  auto update =
      FileList::Parse("a|" + kA + "\nb\nc|" + std::string(32, 'A') + "\nd|" + kB, Mode::Update);
  ASSERT_EQ(update.size(), 4u);
  EXPECT_EQ(update[0].problem, "");
  EXPECT_EQ(update[1].problem,
            "files.txt line 2: no MD5 digest of 32 lowercase hexadecimal digits (\"\")");
  EXPECT_EQ(update[2].problem,
            "files.txt line 3: no MD5 digest of 32 lowercase hexadecimal "
            "digits (\"" +
                std::string(32, 'A') + "\")");
  EXPECT_EQ(update[3].problem, "");
  EXPECT_EQ(update[3].md5, kB);
}

TEST(FileListTest, TargetsStayInsideTheDataDirectory) {
  testsupport::TempDir dir;
  // Ends in a slash because the expected targets below are made by appending the path to it.
  const std::string data = dir / "vuzozez/";
  fs::create_directories(data + "lua");
  fs::create_directories(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", data + "link");
  // The name begins with the data directory's own name, so comparing resolved paths as bare string
  // prefixes would take vuzozez2 for a folder inside vuzozez.
  fs::create_directories(dir / "vuzozez2");
  fs::create_directory_symlink(dir / "vuzozez2", data + "sibling");
  // A link that stays inside is fine; a file that is a link to one outside is not.
  fs::create_directory_symlink(data + "lua", data + "inner");
  testsupport::WriteFile(dir / "elsewhere/secret", "x");
  fs::create_symlink(dir / "elsewhere/secret", data + "lua/out.zbund");

  // None of these three targets exists yet, so a missing file or folder is no reason to refuse.
  // The result is the plain joined path: inner/x comes back as written, not resolved to lua/x.
  EXPECT_EQ(FileList::TargetIn(data, "lua/lua.zbund"), data + "lua/lua.zbund");
  EXPECT_EQ(FileList::TargetIn(data, "new/folder/file"), data + "new/folder/file");
  EXPECT_EQ(FileList::TargetIn(data, "inner/x"), data + "inner/x");
  // The last one needs two links followed: inner leads to lua, which is inside, and out.zbund
  // there leads to the file elsewhere.
  for (std::string bad : {"link/x", "sibling/x", "../vuzozez2/x", "/tmp/x", "lua/../../x",
                          "lua/out.zbund", "inner/out.zbund"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(FileList::TargetIn(data, bad), FileListError);
  }
}

}  // namespace
}  // namespace vuz
