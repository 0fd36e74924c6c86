// The host's one registry of gadgets: the class bound to each, and the record of the library that
// made it.
#include "host/intuition/gadget_class.h"

#include "host/intuition.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace host {

namespace {

struct Entry {
    GadgetClass *implementation = nullptr; // none: neither drawn, hit nor listed
    std::unique_ptr<GadgetRecord> record;  // none for a gadget no library made
};

// Gadgets live apart from the screen: GadTools makes and binds them before any window exists.
// Never destroyed, so the report at exit still counts what is left.
std::unordered_map<const Gadget *, Entry> &Entries() {
    static std::unordered_map<const Gadget *, Entry> &entries =
        *new std::unordered_map<const Gadget *, Entry>;
    return entries;
}

const Entry *Find(const Gadget *gadget) {
    auto &entries = Entries();
    const auto found = entries.find(gadget);
    return found != entries.end() ? &found->second : nullptr;
}

} // namespace

void SetGadgetClass(const Gadget *gadget, GadgetClass *implementation) {
    if (implementation != nullptr) {
        Entries()[gadget].implementation = implementation;
        return;
    }
    ForgetGadget(gadget);
    Entries().erase(gadget);
}

GadgetClass *GadgetClassOf(const Gadget *gadget) {
    const Entry *entry = Find(gadget);
    return entry != nullptr ? entry->implementation : nullptr;
}

void AddGadgetRecord(const Gadget *gadget, std::unique_ptr<GadgetRecord> record) {
    Entries()[gadget].record = std::move(record);
}

GadgetRecord *GadgetRecordOf(const Gadget *gadget) {
    const Entry *entry = Find(gadget);
    return entry != nullptr ? entry->record.get() : nullptr;
}

bool AnyGadgetRecord(const std::function<bool(const GadgetRecord *)> &test) {
    const auto &entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [&test](const auto &entry) {
        return entry.second.record != nullptr && test(entry.second.record.get());
    });
}

int GadgetRecordCount() {
    const auto &entries = Entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto &entry) {
        return entry.second.record != nullptr;
    }));
}

} // namespace host
