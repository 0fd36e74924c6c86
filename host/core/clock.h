// The host's time: real time under a display, a virtual clock in headless runs.
#pragma once

#include <cstdint>

namespace host {

// In a virtual run, Delay and scripted ticks advance the clock instead of sleeping.
void SetVirtualClock(bool on);
bool VirtualClock();

// Waits (or advances the virtual clock by) the given number of 1/50 s ticks.
void SleepTicks(uint32_t ticks);
// The ticks SleepTicks has let pass since start: Delay's and the script's together.
uint64_t TicksPassed();

// Time since start in microseconds, for message time stamps.
uint64_t ElapsedMicros();

} // namespace host
