// Fuzzes amiga-run's reading of an executable and its placing: any input must be refused or laid
// out without a fault, and the plan of one that is read must hold its entry and every segment
// inside the span it gives, whatever the file said.
#include "host/amiga_run/elf.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using host::amiga_run::LoadPlan;
using host::amiga_run::PageSize;

// Placing clears the whole block: the fuzzer stays fast with programs of up to a megabyte.
constexpr uint32_t LargestBlock = 1u << 20;

bool Inside(const LoadPlan &plan, uint32_t address, uint64_t size) {
    return address >= plan.linkAddress && address - plan.linkAddress + size <= plan.span;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    LoadPlan plan;
    if (!host::amiga_run::ReadLoadPlan(data, size, plan).empty()) {
        return 0;
    }
    bool sound = plan.span != 0 && plan.span % PageSize == 0 && plan.linkAddress % PageSize == 0 &&
                 plan.entry % 4 == 0 && Inside(plan, plan.entry, 4);
    for (const host::amiga_run::Segment &segment : plan.segments) {
        sound = sound && segment.fileSize <= segment.memorySize &&
                uint64_t{segment.offset} + segment.fileSize <= size &&
                Inside(plan, segment.address, segment.memorySize);
    }
    if (!sound) {
        std::abort();
    }
    if (plan.span > LargestBlock) {
        return 0;
    }
    std::vector<unsigned char> block(plan.span);
    for (uint32_t address : {plan.linkAddress, 0x0A5E9000u}) {
        std::fill(block.begin(), block.end(), 0);
        host::amiga_run::PlaceProgram(plan, data, address, block.data());
    }
    return 0;
}
