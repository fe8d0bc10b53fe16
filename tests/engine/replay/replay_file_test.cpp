// The replay file: what the writer puts down reads back exactly, and a damaged file is refused
// with the line where it is damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/replay/replay_checksum.h"
#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_writer.h"
#include "support/temp_dir.h"

namespace {

using engine::FrameInput;
using engine::KeyCode;
using engine::PointerSample;
using engine::ReplayFrame;
using engine::ReplayReader;
using engine::ReplayRecording;

// Binary mode keeps the bytes as they are on disk, so offsets and newline counts taken from the
// result hold on every platform. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Frames with every kind of item: a press, a drag and a release of a finger with a key
// tap, web answers and socket messages, an uneven time step, a pause and a resume.
std::vector<ReplayFrame> SampleFrames() {
  std::vector<ReplayFrame> frames(6);
  frames[0].timeStep = 1.0 / 60;
  frames[0].input.pointers = {PointerSample{{540.25f, 1110.1f}, true, true, 0}};
  frames[0].input.keys = {{KeyCode::Escape, true}, {KeyCode::Escape, false}};
  // A step with this many digits comes back equal only if the writer prints enough of them. The
  // later frames use the same value, so they also cover a step that does not change.
  frames[1].timeStep = 0.0171234567891;
  frames[1].input.pointers = {PointerSample{{560.f, 1000.f}, true, true, 0}};
  // The first body holds a zero byte and 255, so it cannot pass through as a C string or plain
  // text. The second answer has status 0, no body and an error with a space in it.
  frames[1].answers = {{1, 200, {'o', 'k', 0, 255}, ""}, {2, 0, {}, "connection refused"}};
  // An empty payload and an absent one (nullopt) are different values here and must stay different
  // after reading.
  frames[1].messages = {{101, 0, std::vector<uint8_t>{}, 0},
                        {1001, 2, std::vector<uint8_t>{0xe9, 3, 0, 'a', 'b', 'c'}, 2},
                        {102, 2, std::nullopt, 0}};
  // The top hex digit is zero, so a lost leading zero or a value cut to 32 bits would show.
  frames[1].stateHash = 0x0123456789abcdefull;
  frames[2].timeStep = 0.0171234567891;
  frames[2].paused = true;
  frames[2].input.pointers = {PointerSample{{560.f, 1000.f}, false, false, 0}};
  frames[3].timeStep = 0.0171234567891;
  frames[3].paused = false;
  // Two fingers, held still over two frames: the second frame repeats the first's samples.
  for (int i : {4, 5}) {
    frames[size_t(i)].timeStep = 0.0171234567891;
    frames[size_t(i)].input.pointers = {PointerSample{{1, 2}, true, true, 0},
                                        PointerSample{{3, 4}, true, true, 1}};
  }
  return frames;
}

class ReplayFileTest : public ::testing::Test {
 protected:
  // Writes a whole session to path and returns the bytes of the file. With finish false the end
  // line is left out, which gives the file a crash would leave.
  std::string Write(const std::vector<ReplayFrame>& frames, bool finish = true) {
    engine::ReplayWriter w;
    std::string error;
    EXPECT_TRUE(w.Open(path, {-42, "ab12", 1080, 1920}, &error)) << error;
    for (const auto& f : frames) EXPECT_TRUE(w.WriteFrame(f));
    if (finish) {
      EXPECT_TRUE(w.Finish(0xfeedull));
    }
    // The writer is still open at this point, so what is read here has reached the file without
    // help from its destructor.
    return ReadAll(path);
  }

  testsupport::TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string path = dir / "session.rpl";
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
  // The star begins the checksum, so this finds a frame line that holds nothing but "=". Frame 5
  // gives it: its samples equal those of frame 4 and its time step is unchanged, so neither is
  // written again.
  EXPECT_NE(Write(SampleFrames()).find("\nf = *"), std::string::npos);  // a repeated frame
  std::string error;
  auto rec = ReplayReader::Read(path, &error);
  ASSERT_TRUE(rec) << error;
  EXPECT_EQ(rec->header.seed, -42);
  EXPECT_EQ(rec->header.packageDigest, "ab12");
  EXPECT_EQ(rec->header.screenWidth, 1080);
  EXPECT_EQ(rec->header.screenHeight, 1920);
  EXPECT_EQ(rec->finalStateHash, 0xfeedull);
  auto want = SampleFrames();
  // The size checks are ASSERTs because the loops after them index the read data by the expected
  // sizes.
  ASSERT_EQ(rec->frames.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const ReplayFrame &got = rec->frames[i], &w = want[i];
    EXPECT_EQ(got.timeStep, w.timeStep);  // bit for bit
    EXPECT_EQ(got.paused, w.paused);
    EXPECT_EQ(got.stateHash, w.stateHash);
    ASSERT_EQ(got.input.pointers.size(), w.input.pointers.size());
    for (size_t p = 0; p < w.input.pointers.size(); ++p) {
      EXPECT_EQ(got.input.pointers[p].position, w.input.pointers[p].position);
      EXPECT_EQ(got.input.pointers[p].down, w.input.pointers[p].down);
      EXPECT_EQ(got.input.pointers[p].isTouch, w.input.pointers[p].isTouch);
      EXPECT_EQ(got.input.pointers[p].fingerId, w.input.pointers[p].fingerId);
    }
    ASSERT_EQ(got.input.keys.size(), w.input.keys.size());
    for (size_t k = 0; k < w.input.keys.size(); ++k) {
      EXPECT_EQ(got.input.keys[k].key, w.input.keys[k].key);
      EXPECT_EQ(got.input.keys[k].down, w.input.keys[k].down);
    }
    ASSERT_EQ(got.answers.size(), w.answers.size());
    for (size_t a = 0; a < w.answers.size(); ++a) {
      EXPECT_EQ(got.answers[a].request, w.answers[a].request);
      EXPECT_EQ(got.answers[a].status, w.answers[a].status);
      EXPECT_EQ(got.answers[a].bytes, w.answers[a].bytes);
      EXPECT_EQ(got.answers[a].error, w.answers[a].error);
    }
    ASSERT_EQ(got.messages.size(), w.messages.size());
    for (size_t m = 0; m < w.messages.size(); ++m) {
      EXPECT_EQ(got.messages[m].id, w.messages[m].id);
      EXPECT_EQ(got.messages[m].after, w.messages[m].after);
      // Compares optionals: an empty payload read back as an absent one fails here, as does the
      // reverse.
      EXPECT_EQ(got.messages[m].bytes, w.messages[m].bytes);
      EXPECT_EQ(got.messages[m].readFrom, w.messages[m].readFrom);
    }
  }
}

// Every frame is on disk as soon as it is written, so a crash keeps what came before; such a
// file is refused as cut, naming the line where it stops.
TEST_F(ReplayFileTest, FramesAreOnDiskBeforeTheEndAndACutFileSaysWhere) {
  std::string text = Write(SampleFrames(), false);
  // Four header lines and six frame lines, each closed by its newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 6);
  std::string error;
  EXPECT_FALSE(ReplayReader::Parse(text, "s.rpl", &error));
  // Ten lines are whole, so the missing end line is reported at the line where it should have
  // stood, 4 + 6 + 1 = 11.
  EXPECT_EQ(error, "s.rpl: line 11: cut short: the file ends without its end line");
}

TEST_F(ReplayFileTest, ADamagedFileIsRefusedWithTheLineOfTheDamage) {
  const std::string good = Write(SampleFrames());
  auto lineStart = [&](int n) {
    size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = good.find('\n', pos) + 1;
    return pos;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // the part after "r.rpl: "
  };
  auto changed = [&](size_t at, char c) {
    std::string s = good;
    s[at] = c;
    return s;
  };
  // Removes the line together with its newline, so the following line moves up into its number.
  auto without = [&](int line) {
    return good.substr(0, lineStart(line)) + good.substr(lineStart(line + 1));
  };
  const std::string badCrc = "checksum does not match (changed, lost or moved bytes)";
  const Case cases[] = {
      {"empty", "", "line 1: cut short: the file ends before its header and frames"},
      {"cut in the first line", good.substr(0, 5), "line 1: cut short in the middle of the line"},
      {"cut inside a frame line", good.substr(0, lineStart(6) + 7),
       "line 6: cut short in the middle of the line"},
      {"cut after the header", good.substr(0, lineStart(5)),
       "line 5: cut short: the file ends without its end line"},
      {"a digit of the seed", changed(lineStart(2) + 6, '7'), "line 2: " + badCrc},
      {"a pointer's x", changed(good.find("540.25"), '9'), "line 5: " + badCrc},
      {"a checksum digit", changed(lineStart(7) - 2, good[lineStart(7) - 2] == '0' ? '1' : '0'),
       "line 6: " + badCrc},
      {"a frame line lost", without(6), "line 6: " + badCrc},
      {"two frame lines swapped",
       good.substr(0, lineStart(6)) + good.substr(lineStart(7), lineStart(8) - lineStart(7)) +
           good.substr(lineStart(6), lineStart(7) - lineStart(6)) + good.substr(lineStart(8)),
       "line 6: " + badCrc},
      {"the end line lost", without(11), "line 11: cut short: the file ends without its end line"},
      {"text after the end", good + "f *00000000\n", "line 12: text after the end line"},
      {"not a replay", "hello\n", "line 1: no checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(ReplayReader::Parse(c.bytes, "r.rpl", &error));
    EXPECT_EQ(error, "r.rpl: " + c.error);
  }
}

// A line whose checksum fits but whose content does not (a file from a newer game, or one
// edited by hand with its checksums made again) is refused for what is wrong in it.
TEST_F(ReplayFileTest, WellSealedLinesWithBadContentAreRefusedForWhatIsWrong) {
  // Builds a file whose checksums all fit, so the reader gets past them to the content. Each
  // line's checksum starts from that of the line before, the first from 0, and covers the text
  // ahead of the " *".
  auto sealed = [](std::vector<std::string> lines) {
    std::string out;
    uint32_t crc = 0;
    // Eight hex digits and the terminating zero.
    char hex[9];
    for (const auto& l : lines) {
      crc = engine::ReplayChecksum(l, crc);
      std::snprintf(hex, sizeof hex, "%08x", crc);
      out += l + " *" + hex + "\n";
    }
    return out;
  };
  std::vector<std::string> head = {"vuzozez-replay 1", "seed 3", "package ab", "screen 10 20"};
  auto with = [&](std::vector<std::string> tail) {
    auto all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return sealed(all);
  };
  struct Case {
    std::string bytes, error;
  } cases[] = {
      {sealed({"vuzozez-replay 2"}), "line 1: format version 2, this game reads 1"},
      {with({"f", "end 1 0000000000000000"}), "line 5: the first frame has no time step"},
      {with({"f t 0.0166 p 0 1 2 h t", "end 1 0000000000000000"}), "line 5: phase out of order"},
      {with({"f t 0.0166 k 27 x", "end 1 0000000000000000"}), "line 5: bad key direction"},
      {with({"f t 0.0166", "end 2 0000000000000000"}),
       "line 6: end line counts 2 frames, the file holds 1"},
      {with({"f t -1", "end 1 0000000000000000"}), "line 5: bad time step"},
      {with({"f t 0.0166 =", "end 1 0000000000000000"}),
       "line 5: \"=\" without pointer samples before it"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayReader::Parse(c.bytes, "r.rpl", &error)) << c.error;
    EXPECT_EQ(error, "r.rpl: " + c.error);
  }
}

}  // namespace
