/*
 * Turns the bytes of a replay file into a ReplayRecording, or into one line of error text. Read
 * loads the file and passes its bytes to Parse, which goes line by line: it checks the checksum,
 * splits the text into LineWords, and takes the first four lines as the header and the rest as
 * frames up to the end line. ReadFrameLine fills one frame, helped by the frame before it and by
 * finger states carried from line to line. Damage is thrown as ReplayDamage and caught in Parse,
 * so a caller gets a whole recording or none.
 */
#include "engine/replay/replay_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "engine/crypto/base64.h"
#include "engine/replay/replay_checksum.h"
#include "engine/replay/replay_format.h"

namespace engine {
namespace {

// Carries the reason alone; Parse adds the file name and line number where it catches this.
struct ReplayDamage {
  std::string reason;
};

// The words of one line's text, read in order.
class LineWords {
 public:
  // The words are views into `text`, whose bytes must outlive this object. A space where a word
  // should begin is refused, so no stored word is empty.
  explicit LineWords(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      size_t j = text.find(' ', i);
      if (j == std::string_view::npos) j = text.size();
      if (j == i) throw ReplayDamage{"two spaces in a row"};
      words_.push_back(text.substr(i, j - i));
      i = j + 1;
    }
  }
  bool Done() const { return next_ >= words_.size(); }
  // At the end this gives an empty view, which matches no item tag, so callers can compare without
  // asking Done first.
  std::string_view Peek() const { return Done() ? std::string_view() : words_[next_]; }
  std::string_view Word(const char* what) {
    if (Done()) throw ReplayDamage{std::string("missing ") + what};
    return words_[next_++];
  }
  template <class T>
  T Number(const char* what) {
    std::string_view w = Word(what);
    T value{};
    auto r = std::from_chars(w.data(), w.data() + w.size(), value);
    // from_chars stops at the first character it cannot use, so without the pointer check "12x"
    // would pass as 12.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size())
      throw ReplayDamage{std::string("bad ") + what + " \"" + std::string(w) + "\""};
    return value;
  }
  uint64_t Hex(const char* what, size_t digits) {
    std::string_view w = Word(what);
    uint64_t value = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), value, 16);
    // The length must match exactly, so a hash written without its leading zeros is refused.
    if (w.size() != digits || r.ec != std::errc() || r.ptr != w.data() + w.size())
      throw ReplayDamage{std::string("bad ") + what + " \"" + std::string(w) + "\""};
    return value;
  }
  std::string Base64Text(const char* what) {
    std::string_view w = Word(what);
    // An empty text needs a visible mark, because a line cannot hold an empty word.
    if (w == "-") return "";
    auto text = Base64::Decode(w);
    if (!text) throw ReplayDamage{std::string("bad ") + what};
    return *text;
  }
  void Expect(const char* word) {
    if (Word(word) != word) throw ReplayDamage{std::string("expected \"") + word + "\""};
  }
  void End() {
    if (!Done()) throw ReplayDamage{"unexpected \"" + std::string(Peek()) + "\""};
  }

 private:
  std::vector<std::string_view> words_;
  size_t next_ = 0;
};

// Reads the items in their one fixed order, each step peeking for its tag and passing on if it is
// absent. An item out of place is therefore left over and refused by the closing End. `frame`
// arrives with the previous time step already set, and `previous` is null for the first frame.
void ReadFrameLine(LineWords& w, ReplayFrame& frame, const ReplayFrame* previous,
                   std::map<int, bool>& fingersDown) {
  w.Expect("f");
  size_t items = 0;
  auto item = [&] {
    if (++items > replay_format::kMaxItemsPerFrame) throw ReplayDamage{"too many items"};
  };
  if (w.Peek() == "t") {
    w.Word("t");
    frame.timeStep = w.Number<double>("time step");
    // Written as a negated range so that NaN, which from_chars accepts and which fails both
    // comparisons, is refused too.
    if (!(frame.timeStep >= 0 && frame.timeStep <= 10)) throw ReplayDamage{"bad time step"};
  } else if (!previous) {
    throw ReplayDamage{"the first frame has no time step"};
  }
  if (w.Peek() == "pause" || w.Peek() == "resume") frame.paused = w.Word("pause") == "pause";
  const bool repeated = w.Peek() == "=";
  if (repeated) {
    w.Word("=");
    if (!previous || previous->input.pointers.empty())
      throw ReplayDamage{"\"=\" without pointer samples before it"};
    // fingersDown needs no update here: the same samples leave each finger in the state they left
    // it in last time.
    frame.input.pointers = previous->input.pointers;
  }
  while (!repeated && w.Peek() == "p") {
    item();
    w.Word("p");
    PointerSample p;
    p.fingerId = w.Number<int>("finger");
    p.position.x = w.Number<float>("x");
    p.position.y = w.Number<float>("y");
    std::string_view phase = w.Word("phase");
    // A finger not seen before is inserted as false, that is, up.
    bool& wasDown = fingersDown[p.fingerId];
    if (phase == "b" || phase == "h")
      p.down = true;
    else if (phase != "e" && phase != "o")
      throw ReplayDamage{"bad phase \"" + std::string(phase) + "\""};
    // Phases h and e need the finger down before, b and o need it up. For a new finger, b gives
    // false against false and passes, and the finger is then down; a second b gives false against
    // true and is refused.
    if ((phase == "h" || phase == "e") != wasDown) throw ReplayDamage{"phase out of order"};
    wasDown = p.down;
    std::string_view kind = w.Word("pointer kind");
    if (kind != "t" && kind != "m") throw ReplayDamage{"bad pointer kind"};
    p.isTouch = kind == "t";
    frame.input.pointers.push_back(p);
  }
  while (w.Peek() == "k") {
    item();
    w.Word("k");
    int code = w.Number<int>("key code");
    std::string_view d = w.Word("key direction");
    if (d != "d" && d != "u") throw ReplayDamage{"bad key direction"};
    frame.input.keys.push_back({KeyCode(code), d == "d"});
  }
  while (w.Peek() == "w") {
    item();
    w.Word("w");
    WebAnswer a;
    a.request = w.Number<uint64_t>("request number");
    a.status = w.Number<long>("status");
    std::string body = w.Base64Text("answer body");
    a.bytes.assign(body.begin(), body.end());
    a.error = w.Base64Text("answer error");
    frame.answers.push_back(std::move(a));
  }
  while (w.Peek() == "s") {
    item();
    w.Word("s");
    RecordedMessage m;
    m.id = w.Number<int>("message id");
    m.after = w.Number<uint32_t>("message place");
    m.readFrom = w.Number<uint32_t>("message read position");
    // The marks are tested before Base64Text is called, since it would turn "-" into an empty text
    // and lose the difference between an empty buffer and none.
    if (w.Peek() == ".") {
      w.Word(".");
      m.bytes.emplace();
    } else if (w.Peek() != "-") {
      std::string bytes = w.Base64Text("message bytes");
      m.bytes.emplace(bytes.begin(), bytes.end());
    } else {
      w.Word("-");
    }
    // A position equal to the size is allowed and leaves nothing to read; without a buffer only 0
    // passes.
    if (m.readFrom > (m.bytes ? m.bytes->size() : 0))
      throw ReplayDamage{"bad message read position"};
    frame.messages.push_back(std::move(m));
  }
  if (w.Peek() == "h") {
    w.Word("h");
    frame.stateHash = w.Hex("state hash", 16);
  }
  w.End();
}

}  // namespace

std::optional<ReplayRecording> ReplayReader::Read(const std::string& path, std::string* error,
                                                  size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  auto size = static_cast<size_t>(in.tellg());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > maxBytes) {
    if (error) *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(size, '\0');
  in.read(bytes.data(), std::streamsize(size));
  // A read that gets fewer bytes than asked for sets the fail state, so a partly read file never
  // reaches Parse.
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  return Parse(bytes, path, error);
}

std::optional<ReplayRecording> ReplayReader::Parse(const std::string& bytes,
                                                   const std::string& name, std::string* error) {
  ReplayRecording rec;
  size_t lineNo = 0, pos = 0;
  uint32_t crc = 0;
  bool ended = false;
  std::map<int, bool> fingersDown;
  try {
    while (pos < bytes.size()) {
      ++lineNo;
      if (ended) throw ReplayDamage{"text after the end line"};
      size_t nl = bytes.find('\n', pos);
      if (nl == std::string::npos) throw ReplayDamage{"cut short in the middle of the line"};
      std::string_view line(bytes.data() + pos, nl - pos);
      pos = nl + 1;
      if (line.size() > replay_format::kMaxLineBytes) throw ReplayDamage{"line too long"};
      size_t star = line.rfind(" *");
      // Ten characters are the space, the star and eight digits; searching from the right finds
      // the last " *" in the line.
      if (star == std::string_view::npos || line.size() - star != 10)
        throw ReplayDamage{"no checksum"};
      std::string_view text = line.substr(0, star), sum = line.substr(star + 2);
      uint32_t given = 0;
      auto r = std::from_chars(sum.data(), sum.data() + sum.size(), given, 16);
      crc = ReplayChecksum(text, crc);
      if (r.ec != std::errc() || r.ptr != sum.data() + sum.size() || given != crc)
        throw ReplayDamage{"checksum does not match (changed, lost or moved bytes)"};
      LineWords w(text);
      switch (lineNo) {
        case 1: {
          if (w.Word("format") != replay_format::kMagic) throw ReplayDamage{"not a replay file"};
          int version = w.Number<int>("version");
          if (version != replay_format::kVersion)
            throw ReplayDamage{"format version " + std::to_string(version) + ", this game reads " +
                               std::to_string(replay_format::kVersion)};
          break;
        }
        case 2:
          w.Expect("seed");
          rec.header.seed = w.Number<int64_t>("seed");
          break;
        case 3:
          w.Expect("package");
          rec.header.packageDigest = std::string(w.Word("package digest"));
          break;
        case 4:
          w.Expect("screen");
          rec.header.screenWidth = w.Number<int>("screen width");
          rec.header.screenHeight = w.Number<int>("screen height");
          if (rec.header.screenWidth <= 0 || rec.header.screenHeight <= 0 ||
              rec.header.screenWidth > 65535 || rec.header.screenHeight > 65535)
            throw ReplayDamage{"bad screen size"};
          break;
        default:
          if (w.Peek() == "end") {
            w.Word("end");
            auto frames = w.Number<size_t>("frame count");
            // The count catches an end line that does not belong to the frames read before it.
            if (frames != rec.frames.size())
              throw ReplayDamage{"end line counts " + std::to_string(frames) +
                                 " frames, the file holds " + std::to_string(rec.frames.size())};
            rec.finalStateHash = w.Hex("state hash", 16);
            ended = true;
            break;
          }
          if (rec.frames.size() >= replay_format::kMaxFrames)
            throw ReplayDamage{"more than " + std::to_string(replay_format::kMaxFrames) +
                               " frames"};
          ReplayFrame frame;
          // Carries the time step forward: after "t 0.02", frames without a t item also get 0.02
          // until another t replaces it.
          if (!rec.frames.empty()) frame.timeStep = rec.frames.back().timeStep;
          // The pointer to the last frame is valid only until the push_back below, which may move
          // the vector's storage.
          ReadFrameLine(w, frame, rec.frames.empty() ? nullptr : &rec.frames.back(), fingersDown);
          rec.frames.push_back(std::move(frame));
          break;
      }
      w.End();
    }
    if (!ended) {
      ++lineNo;
      throw ReplayDamage{lineNo <= 4 ? "cut short: the file ends before its header and frames"
                                     : "cut short: the file ends without its end line"};
    }
  } catch (const ReplayDamage& d) {
    if (error) *error = name + ": line " + std::to_string(lineNo) + ": " + d.reason;
    return std::nullopt;
  }
  return rec;
}

}  // namespace engine
