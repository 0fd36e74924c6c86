// The kinds of a slot's call: host calls made from the words the program passed, each argument
// taken from its register (or the stack's parameter area past r10), turned into the host call's
// own parameter type, and the result turned back into r3. The program's pointers are the host's
// here, both 32 bits wide.
//
// Each kind of call below has what a row of a table of calls takes (CallRow, crossing.h):
//   static uint32_t Call(const Slot &slot, const CallFrame &frame);
//   static void Show(const CallFrame &frame, const uint32_t *result, std::string &line);
// Show writes the arguments and the result for AMIGA_HOST_TRACE=calls, each as its type reads:
// a text quoted, another pointer in hexadecimal (NULL as such), a number in decimal.
#pragma once

#include "host/amiga_run/interfaces.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

namespace host::amiga_run {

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

// A text as the trace shows it: quoted, its control characters escaped, at most 60 of its bytes.
void ShowText(const char *text, std::string &line);

// One word as a value of type T.
template <typename T>
void ShowValue(uint32_t word, std::string &line) {
    using Plain = std::remove_cv_t<std::remove_pointer_t<T>>;
    char number[16];
    if constexpr (std::is_pointer_v<T> &&
                  (std::is_same_v<Plain, char> || std::is_same_v<Plain, unsigned char>)) {
        ShowText(FromWord<const char *>(word), line);
        return;
    } else if constexpr (std::is_pointer_v<T>) {
        if (word == 0) {
            line += "NULL";
            return;
        }
        std::snprintf(number, sizeof number, "0x%08lx", static_cast<unsigned long>(word));
    } else if constexpr (std::is_signed_v<T>) {
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(FromWord<T>(word)));
    } else {
        std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(FromWord<T>(word)));
    }
    line += number;
}

// "(a, b) = result": the arguments of types A, the n-th of them word(n), and the result unless
// the call has none or gave none.
template <typename R, typename... A, typename Word, size_t... I>
void ShowArguments([[maybe_unused]] Word word, const uint32_t *result, std::string &line,
                   std::index_sequence<I...>) {
    line += '(';
    ((line += I == 0 ? "" : ", ", ShowValue<A>(word(I), line)), ...);
    line += ')';
    if constexpr (!std::is_void_v<R>) {
        if (result != nullptr) {
            line += " = ";
            ShowValue<R>(*result, line);
        }
    }
}

// The arguments from the first'th argument word on.
inline auto ArgumentsFrom(const CallFrame &frame, size_t first) {
    return [&frame, first](size_t n) { return ArgumentWord(frame, first + n); };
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
    static void Show(const CallFrame &frame, const uint32_t *result, std::string &line) {
        ShowArguments<R, A...>(Words(frame, false), result, line, std::index_sequence_for<A...>{});
    }
    // The trace of the variadic form shows where the tags lie.
    static void ShowLinear(const CallFrame &frame, const uint32_t *result, std::string &line) {
        ShowArguments<R, A...>(Words(frame, true), result, line, std::index_sequence_for<A...>{});
    }

private:
    static auto Words(const CallFrame &frame, bool linear) {
        return [&frame, linear](size_t n) {
            return linear && n + 1 == sizeof...(A) ? LinearArguments(frame)
                                                   : ArgumentWord(frame, 1 + n);
        };
    }

    template <size_t... I>
    static uint32_t Invoke(const Slot &slot, const CallFrame &frame, bool linear,
                           std::index_sequence<I...>) {
        auto *iface = reinterpret_cast<IFace *>(OwnerOf(slot).host);
        auto word = Words(frame, linear);
        return ResultOf<R>([&] { return (iface->*Member)(FromWord<A>(word(I))...); });
    }
};

// The variadic form of the tag-list member Member.
template <auto Member>
struct Linear {
    static uint32_t Call(const Slot &slot, const CallFrame &frame) {
        return Method<Member>::Linear(slot, frame);
    }
    static void Show(const CallFrame &frame, const uint32_t *result, std::string &line) {
        Method<Member>::ShowLinear(frame, result, line);
    }
};

// A function called with the program's argument words from the First'th on.
template <auto Function, size_t First>
struct CallFrom;
template <typename R, typename... A, R (*Function)(A...), size_t First>
struct CallFrom<Function, First> {
    static uint32_t Call(const Slot &, const CallFrame &frame) {
        return Invoke(frame, std::index_sequence_for<A...>{});
    }
    static void Show(const CallFrame &frame, const uint32_t *result, std::string &line) {
        ShowArguments<R, A...>(ArgumentsFrom(frame, First), result, line,
                               std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    static uint32_t Invoke(const CallFrame &frame, std::index_sequence<I...>) {
        return ResultOf<R>(
            [&] { return Function(FromWord<A>(ArgumentWord(frame, First + I))...); });
    }
};

// A function of amiga-run's own standing for an interface's call: the arguments after the
// program's self argument.
template <auto Function>
using Own = CallFrom<Function, 1>;

// A function called with the program's arguments as they are, from r3 on: the C library's,
// whose calls have no self argument.
template <auto Function>
using Plain = CallFrom<Function, 0>;

// A call that takes what the program passed as it lies, for what no fixed list of parameters
// describes (a variadic call, arguments on the stack): the trace shows its first arguments, of
// types Shown from the First'th argument word on, and its result as a number.
template <SlotCall Function, size_t First, typename... Shown>
struct Raw {
    static uint32_t Call(const Slot &slot, const CallFrame &frame) { return Function(slot, frame); }
    static void Show(const CallFrame &frame, const uint32_t *result, std::string &line) {
        ShowArguments<int32_t, Shown...>(ArgumentsFrom(frame, First), result, line,
                                         std::index_sequence_for<Shown...>{});
    }
};

} // namespace host::amiga_run

// The row of a table of calls for a call of a kind above, given with its template arguments.
#define HOST_LOADER_ROW(offset, name, ...) {offset, name, &__VA_ARGS__::Call, &__VA_ARGS__::Show},
