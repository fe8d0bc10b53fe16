#pragma once
// The replay file: UTF-8 text, one record a line, each line ending in " *" and the CRC-32 of
// the line's text before it (8 lower-case hex digits), continued from the previous line's
// value (0 for the first line). So any changed byte, and any lost or moved line, is found at
// its line; the file is written line by line as the run goes, so a crash keeps every frame
// before it. The lines, in order:
//
//   vuzozez-replay 1                 format and version
//   seed -42                         the run's seed
//   package 3fa9...                  the package's content digest (SHA-256, hexadecimal)
//   screen 1080 1920                 the game screen in pixels
//   f ITEM ...                       one line per frame, in frame order
//   end 1234 HASH                    the number of frames and the state hash after the last
//                                    (16 hex digits); its absence means a cut file
//
// Items of a frame line, in this order, each optional:
//   t STEP       the frame's time step in seconds (shortest decimal that reads back exactly);
//                it holds for the following frames until another t (the first frame has one)
//   pause        the application paused before this frame; `resume`: it resumed
//   p F X Y PH K a pointer sample: finger F, position X Y in game-screen pixels from the
//                bottom-left corner (shortest exact decimals), phase PH (b began: down after
//                up, h held, e ended: up after down, o up and hovering), kind K (t touch,
//                m mouse)
//   =            the same pointer samples as the previous frame (in place of its p items)
//   k CODE D     a key handed in: its key code, D = d (down) or u (up)
//   w N S B E    the answer to the run's N-th HTTP(S) request, settled in this frame: HTTP
//                status S, body B and error text E in Base64 ("-" when empty)
//   s I A R B    a socket message handed to the game: message id I, after A messages the
//                game's scripts queued themselves in that hand-over, its buffer's bytes B
//                in Base64 ("." when empty, "-" for no buffer) read from byte R on
//   h HASH       the scene's state hash after the frame (16 hex digits)
namespace engine::replay_format {

constexpr const char* kMagic = "vuzozez-replay";
constexpr int kVersion = 1;
// Longer lines and more items are damage, not input.
// A web answer's body may be large (a downloaded list): 64 MiB in Base64 fits.
constexpr size_t kMaxLineBytes = 100u << 20;
constexpr size_t kMaxItemsPerFrame = 1024;
// Five hours at 60 frames a second: a replay is read whole before it starts.
constexpr size_t kMaxFrames = 5 * 3600 * 60;

}  // namespace engine::replay_format
