// The devserver's socket peer seen from a bare asio client: steps from a file, echo, and the
// start-up refusals.
#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <string>
#include <vector>

#include "net/socket_peer_process.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using asio::ip::tcp;
using Bytes = std::vector<uint8_t>;

// Talks to the devserver's socket peer through a plain blocking client and checks the exact bytes
// its script sends, the echo of a frame, and its refusal to start on bad steps. The helper blocks
// until the requested number of bytes has arrived and throws if the connection closes earlier, so
// a short answer cannot pass as a complete one.
Bytes ReadExactly(tcp::socket& s, size_t n) {
  Bytes b(n);
  asio::read(s, asio::buffer(b));
  return b;
}

TEST(SocketPeer, RunsTheStepsOfItsScriptFileThenEchoes) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "steps.txt",
                         "# a greeting, then whatever comes back\n"
                         "send 258 hi\n"
                         "raw 0a0b; write\n"
                         "echo 1\n");
  nettest::SocketPeerProcess peer("", false, {"--socket-script", dir / "steps.txt"});
  asio::io_context io;
  tcp::socket s(io);
  s.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(peer.Port())});
  // The length comes first, low byte first, and counts the two-byte number plus the body: 2 + 2 =
  // 4. Then follow 258 as 02 01 and the text "hi". The two raw bytes arrive without any header.
  EXPECT_EQ(ReadExactly(s, 8), (Bytes{0x04, 0x00, 0x02, 0x01, 'h', 'i', 0x0a, 0x0b}));
  // Length 3 covers the number 7 and one body byte. The echo returns the whole frame, header
  // included.
  Bytes frame = {0x03, 0x00, 0x07, 0x00, 'x'};
  asio::write(s, asio::buffer(frame));
  EXPECT_EQ(ReadExactly(s, frame.size()), frame);
}

TEST(SocketPeer, BadStepsAndMissingScriptsStopTheStartWithOneLine) {
  const std::string program = VUZ_BINARY_DIR "/apps/devserver/vuzozez-devserver";
  for (std::vector<std::string> args : {
           // 70000 does not fit the two-byte number field of a frame.
           std::vector<std::string>{"--socket-port", "0", "--socket-steps", "send 70000"},
           std::vector<std::string>{"--socket-port", "0", "--socket-steps", "jump"},
           std::vector<std::string>{"--socket-port", "0", "--socket-script", "/no/such/file"},
       }) {
    SCOPED_TRACE(args.back());
    auto run = testsupport::RunProgram(program, args, std::chrono::seconds(10));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
  }
}

}  // namespace
