#pragma once
// Arithmetic on the machine's fixed-width counters. A result that does not fit
// its variable is not stored: the statement is skipped and the old value stays.

#include <cstdint>
#include <limits>

namespace slots {

template <typename T>
constexpr bool fits(long long v) {
    return v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
           v <= static_cast<long long>(std::numeric_limits<T>::max());
}

// target += delta, unless the sum would overflow T. Returns whether it was stored.
template <typename T>
constexpr bool checkedAdd(T& target, long long delta) {
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(target), delta, &sum) || !fits<T>(sum))
        return false;
    target = static_cast<T>(sum);
    return true;
}

template <typename T>
constexpr bool checkedSub(T& target, long long delta) {
    long long diff = 0;
    if (__builtin_sub_overflow(static_cast<long long>(target), delta, &diff) || !fits<T>(diff))
        return false;
    target = static_cast<T>(diff);
    return true;
}

// target *= factor, unless the product would overflow T.
template <typename T>
constexpr bool checkedMul(T& target, long long factor) {
    long long prod = 0;
    if (__builtin_mul_overflow(static_cast<long long>(target), factor, &prod) || !fits<T>(prod))
        return false;
    target = static_cast<T>(prod);
    return true;
}

// Assignment of a wider value: skipped when it does not fit.
template <typename T>
constexpr bool checkedSet(T& target, long long value) {
    if (!fits<T>(value)) return false;
    target = static_cast<T>(value);
    return true;
}

} // namespace slots
