#pragma once
// A benchmark program that has work to do before its benchmarks run (registering them, quieting
// the log) defines this; the shared main calls it when it is there.
void BenchSetUp() __attribute__((weak));
