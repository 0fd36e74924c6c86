// Host calls made from the words the program passed: each argument taken from its register (or
// the stack's parameter area past r10), turned into the host call's own parameter type, and the
// result turned back into r3. The program's pointers are the host's here, both 32 bits wide.
#pragma once

#include "host/loader/interfaces.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace host::loader {

template <typename T>
T FromWord(uint32_t word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    } else {
        return static_cast<T>(word);
    }
}

template <typename T>
uint32_t ToWord(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    } else {
        return static_cast<uint32_t>(value);
    }
}

// The n-th argument word of a call: r3..r10, then the stack's parameter area.
inline uint32_t ArgumentWord(const CallFrame &frame, size_t n) {
    return n < 8 ? frame.regs[n] : frame.stack[n - 8];
}

// The address of the stack's parameter area, where a linear call's variadic arguments lie.
inline uint32_t LinearArguments(const CallFrame &frame) {
    return ToWord(frame.stack);
}

template <typename R, typename Call>
uint32_t ResultOf(Call call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return 0;
    } else {
        return ToWord(call());
    }
}

// A member of a host interface, called with the arguments after the program's self argument.
template <auto Member>
struct Method;
template <typename IFace, typename R, typename... A, R (*IFace::*Member)(A...)>
struct Method<Member> {
    static uint32_t Call(const Slot &slot, const CallFrame &frame) {
        return Invoke(slot, frame, false, std::index_sequence_for<A...>{});
    }
    // The platform's variadic form of the call: the fixed arguments in registers, the tag list
    // (the host member's last parameter) the caller's stack from its parameter area on.
    static uint32_t Linear(const Slot &slot, const CallFrame &frame) {
        return Invoke(slot, frame, true, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    static uint32_t Invoke(const Slot &slot, const CallFrame &frame, bool linear,
                           std::index_sequence<I...>) {
        auto *iface = reinterpret_cast<IFace *>(OwnerOf(slot).host);
        auto word = [&](size_t n) {
            return linear && n + 1 == sizeof...(A) ? LinearArguments(frame)
                                                   : ArgumentWord(frame, 1 + n);
        };
        return ResultOf<R>([&] { return (iface->*Member)(FromWord<A>(word(I))...); });
    }
};

// A function of the host's C library, called with the program's arguments as they are.
template <auto Function, typename R, typename... A>
struct PlainCall {
    static uint32_t Call(const Slot &, const CallFrame &frame) {
        return Invoke(frame, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    static uint32_t Invoke(const CallFrame &frame, std::index_sequence<I...>) {
        return ResultOf<R>([&] { return Function(FromWord<A>(ArgumentWord(frame, I))...); });
    }
};

template <auto Function>
struct Plain;
template <typename R, typename... A, R (*Function)(A...)>
struct Plain<Function> : PlainCall<Function, R, A...> {};

} // namespace host::loader
