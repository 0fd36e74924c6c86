// The host's time. Delay and the presenters' time stamps come here; the headless presenter
// switches to the virtual clock so that scripted runs neither sleep nor depend on the machine.
#include "host/core/clock.h"

#include <chrono>
#include <thread>

namespace host {
namespace {

constexpr uint64_t MicrosPerTick = 1000000 / 50;

// The host runs the program on one thread, as the platform runs a task: no locking here.
struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool virtualOn = false;
    uint64_t virtualMicros = 0;
    uint64_t ticksPassed = 0;
};

ClockState &Clock() {
    static ClockState clock;
    return clock;
}

uint64_t RealMicros() {
    auto elapsed = std::chrono::steady_clock::now() - Clock().start;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

} // namespace

// The virtual clock starts from the real time already spent, so time stamps never go back.
void SetVirtualClock(bool on) {
    ClockState &clock = Clock();
    if (on && !clock.virtualOn) {
        clock.virtualMicros = RealMicros();
    }
    clock.virtualOn = on;
}

bool VirtualClock() {
    return Clock().virtualOn;
}

void SleepTicks(uint32_t ticks) {
    ClockState &clock = Clock();
    clock.ticksPassed += ticks;
    if (clock.virtualOn) {
        clock.virtualMicros += ticks * MicrosPerTick;
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(ticks * MicrosPerTick));
}

uint64_t TicksPassed() {
    return Clock().ticksPassed;
}

uint64_t ElapsedMicros() {
    ClockState &clock = Clock();
    return clock.virtualOn ? clock.virtualMicros : RealMicros();
}

} // namespace host
