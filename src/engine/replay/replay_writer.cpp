/*
 * Turns a run into lines of space-separated tokens, in which short marks tell what follows, and
 * leaves out a time step or pointer list that has not changed. Open, WriteFrame and Finish build
 * their text with the Append helpers and pass it to WriteLine, which adds a checksum carried on
 * from line to line. A frame's text depends on earlier frames through lastStep_, lastPointers_ and
 * fingersDown_, so frames must come in the order they ran.
 */
#include "engine/replay/replay_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/crypto/base64.h"
#include "engine/replay/replay_checksum.h"
#include "engine/replay/replay_format.h"

namespace engine {
namespace {

template <class T>
void AppendNumber(std::string& out, T value) {
  // to_chars ignores the locale and gives a floating-point value its shortest text that reads back
  // as the same value. It adds no terminating zero, so the text ends at r.ptr.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendBase64(std::string& out, std::string_view bytes) {
  // The dash keeps an empty field visible, so the fields after it do not shift.
  if (bytes.empty())
    out += '-';
  else
    out += Base64::Encode(bytes);
}

void AppendHex(std::string& out, uint64_t value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Highest digit first, padded with zeros: 0x1f with 8 digits gives 0000001f. Bits above the
  // given digits are dropped.
  for (int i = digits - 1; i >= 0; --i) out.push_back(kHex[(value >> (4 * i)) & 0xF]);
}

}  // namespace

ReplayWriter::~ReplayWriter() {
  if (file_) std::fclose(file_);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  std::string seed = "seed ", screen = "screen ";
  AppendNumber(seed, header.seed);
  AppendNumber(screen, header.screenWidth);
  screen += ' ';
  AppendNumber(screen, header.screenHeight);
  bool ok = WriteLine(std::string(replay_format::kMagic) + " " +
                      std::to_string(replay_format::kVersion)) &&
            WriteLine(seed) && WriteLine("package " + header.packageDigest) && WriteLine(screen);
  if (!ok && error) *error = error_;
  return ok;
}

bool ReplayWriter::WriteFrame(const ReplayFrame& frame) {
  std::string line = "f";
  // The first frame has no lastStep_ and so states its step. Steps of 0.5, 0.5 and 0.25 write " t
  // 0.5", nothing, " t 0.25".
  if (!lastStep_ || *lastStep_ != frame.timeStep) {
    line += " t ";
    AppendNumber(line, frame.timeStep);
    lastStep_ = frame.timeStep;
  }
  if (frame.paused) line += *frame.paused ? " pause" : " resume";
  auto same = [](const PointerSample& a, const PointerSample& b) {
    return a.position == b.position && a.down == b.down && a.isTouch == b.isTouch &&
           a.fingerId == b.fingerId;
  };
  const auto& pointers = frame.input.pointers;
  // An empty list writes no token at all, so "=" stands only for a repeated list that has
  // pointers.
  const bool repeated = !pointers.empty() && pointers.size() == lastPointers_.size() &&
                        std::equal(pointers.begin(), pointers.end(), lastPointers_.begin(), same);
  if (repeated) line += " =";
  for (const PointerSample& p : pointers) {
    if (repeated) break;
    bool& wasDown = fingersDown_[p.fingerId];
    // A finger not seen before counts as up. Down, down, up, up gives b, h, e, o when each sample
    // is written out.
    const char* phase = p.down ? (wasDown ? "h" : "b") : (wasDown ? "e" : "o");
    wasDown = p.down;
    line += " p ";
    AppendNumber(line, p.fingerId);
    line += ' ';
    AppendNumber(line, p.position.x);
    line += ' ';
    AppendNumber(line, p.position.y);
    line += ' ';
    line += phase;
    line += p.isTouch ? " t" : " m";
  }
  // Kept even when empty: after a frame without pointers, the same pointers are written in full
  // again.
  lastPointers_ = pointers;
  for (const FrameInput::KeyChange& k : frame.input.keys) {
    line += " k ";
    AppendNumber(line, int(k.key));
    line += k.down ? " d" : " u";
  }
  for (const WebAnswer& a : frame.answers) {
    line += " w ";
    AppendNumber(line, a.request);
    line += ' ';
    AppendNumber(line, a.status);
    line += ' ';
    AppendBase64(line,
                 std::string_view(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size()));
    line += ' ';
    AppendBase64(line, a.error);
  }
  for (const RecordedMessage& m : frame.messages) {
    line += " s ";
    AppendNumber(line, m.id);
    line += ' ';
    AppendNumber(line, m.after);
    line += ' ';
    AppendNumber(line, m.readFrom);
    line += ' ';
    // Unlike AppendBase64, this keeps absent bytes (-) apart from present but empty ones (.).
    if (!m.bytes)
      line += '-';
    else if (m.bytes->empty())
      line += '.';
    else
      line += Base64::Encode(
          std::string_view(reinterpret_cast<const char*>(m.bytes->data()), m.bytes->size()));
  }
  if (frame.stateHash) {
    line += " h ";
    AppendHex(line, *frame.stateHash, 16);
  }
  if (!WriteLine(line)) return false;
  ++frames_;
  return true;
}

bool ReplayWriter::Finish(uint64_t finalStateHash) {
  if (!file_) return error_.empty();
  std::string end = "end " + std::to_string(frames_) + " ";
  AppendHex(end, finalStateHash, 16);
  bool ok = WriteLine(end);
  // The file is closed even after a failed write, and the earlier error is kept over one from
  // closing.
  if (std::fclose(file_) != 0 && ok) {
    error_ = path_ + ": cannot be written: " + std::strerror(errno);
    ok = false;
  }
  file_ = nullptr;
  return ok;
}

bool ReplayWriter::WriteLine(const std::string& text) {
  // The first failed write blocks all later lines, so nothing follows a line that may be cut
  // short.
  if (!file_ || !error_.empty()) return false;
  // The previous line's value goes in with the text, which ties each checksum to the lines before
  // it. The " *" mark and the newline are not covered.
  crc_ = ReplayChecksum(text, crc_);
  std::string line = text + " *";
  AppendHex(line, crc_, 8);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    error_ = path_ + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
