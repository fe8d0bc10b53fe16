#pragma once
// SIGINT and SIGTERM as a flag the frame loop polls, so the game stops between frames.
namespace vuz {

void InstallStopSignals();
bool StopRequested();

}  // namespace vuz
