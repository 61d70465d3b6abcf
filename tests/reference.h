// Independent references for the number operations, built on the host's 80-bit long double:
// strtold for the reading of numbers, printf's exact digits for the decimal text. The reading's
// own rules (18 digits, the saturating exponent, the limits far out of range) are applied here;
// the host does only the final rounding. For the tests and fuzzers only.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvelin::reference {

__extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using): the extension needs typedef

// The "&" form: base letter, digits, suffix, and the sign rules of the widths.
inline long double ReferenceBasedValue(const std::string& s, std::size_t i) {
    auto upper = [&](std::size_t k) { return k < s.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[k]))) : '\0'; };
    int base = 8;
    if (upper(i) == 'H') {
        base = 16, ++i;
    } else if (upper(i) == 'O' || upper(i) == 'Q') {
        ++i;
    } else if (upper(i) == 'B') {
        base = 2, ++i;
    }
    Wide value = 0;
    bool overflow = false;
    int digits = 0;
    bool firstZero = false;
    for (;; ++i) {
        const char c = upper(i);
        const int d = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99);
        if (d >= base) {
            break;
        }
        firstZero = digits == 0 ? d == 0 : firstZero;
        ++digits;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        overflow = overflow || (value >> 64) != 0;
        value &= ~static_cast<std::uint64_t>(0);
    }
    if (digits == 0 || overflow) {
        return 0.0L;
    }
    std::string suffix;
    if (upper(i) == '%') {
        suffix = "%";
    } else if (upper(i) == '&') {
        suffix = upper(i + 1) == '&' ? "&&" : "&";
    } else if (upper(i) == '?') {
        suffix = "?";
    }
    const auto v = static_cast<std::uint64_t>(value);
    if (firstZero) {
        return static_cast<long double>(static_cast<std::int64_t>(v));
    }
    if (suffix == "?") {
        return v >> 63 != 0 ? 0.0L : static_cast<long double>(v);
    }
    if (v < 0x10000 && (v & 0x8000) != 0 && suffix != "&") {
        return static_cast<long double>(static_cast<std::int64_t>(v) - 0x10000);
    }
    if (v >= 0x10000 && v < 0x100000000ULL && (v & 0x80000000ULL) != 0 && suffix != "&&") {
        return static_cast<long double>(static_cast<std::int64_t>(v) - 0x100000000LL);
    }
    return v < 0x100000000ULL ? static_cast<long double>(v) : static_cast<long double>(static_cast<std::int64_t>(v));
}

inline long double ReferenceValue(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) {
        ++i;
    }
    if (i < s.size() && s[i] == '&') {
        return ReferenceBasedValue(s, i + 1);
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i++] == '-';
    }
    std::string kept;
    long position = 0;
    bool anyDigit = false;
    bool point = false;
    bool significant = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            significant = significant || c != '0';
            if (!significant) {
                position -= point ? 1 : 0;
                continue;
            }
            position += point ? 0 : 1;
            if (kept.size() < 18) {
                kept.push_back(c);
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return 0.0L;
    }
    long exponent = 0;
    if (i < s.size() && std::string("EeDd").find(s[i]) != std::string::npos) {
        ++i;
        bool exponentNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            exponentNegative = s[i++] == '-';
        }
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            exponent = std::min(exponent * 10 + (s[i] - '0'), 9999L);
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    const long double sign = negative ? -1.0L : 1.0L;
    if (kept.empty()) {
        return sign * 0.0L;
    }
    const long total = position + exponent;
    if (total >= 4933) {
        return sign * std::ldexp(1.0L, 127);
    }
    if (total <= -4933) {
        return sign * 0.0L;
    }
    const std::string canonical = (negative ? "-0." : "0.") + kept + "e" + std::to_string(total);
    return std::strtold(canonical.c_str(), nullptr);
}

inline std::string Printed(long double v, int precision) {
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 64);
    std::snprintf(buffer.data(), buffer.size(), "%.*Le", precision, v);
    return buffer.data();
}

// The decimal text by printf's digits: the N digits rounded half up on the exact value, then
// the plain, fraction or exponent form.
inline std::string ReferenceDecimalText(long double v, int n) {
    if (v == 0) {
        return " 0";
    }
    const long double magnitude = std::fabs(v);
    // A tail of "5000..." may be printf's own rounding of a little less or more than half: print
    // more digits until the tail tells, ending with the exact expansion.
    std::string printed;
    std::string digits;
    std::string tail;
    for (const int extra : {25, 120, 17000}) {
        printed = Printed(magnitude, n - 1 + extra);
        digits = printed.substr(0, 1) + printed.substr(2, printed.find('e') - 2);
        tail = digits.substr(static_cast<std::size_t>(n));
        if (tail[0] != '5' || tail.find_first_not_of('0', 1) != std::string::npos) {
            break;
        }
    }
    long exponent = std::stol(printed.substr(printed.find('e') + 1));
    std::string head = digits.substr(0, static_cast<std::size_t>(n));
    if (tail[0] >= '5') {
        int k = n - 1;
        for (; k >= 0 && head[static_cast<std::size_t>(k)] == '9'; --k) {
            head[static_cast<std::size_t>(k)] = '0';
        }
        if (k < 0) {
            head = "1" + head.substr(0, static_cast<std::size_t>(n - 1));
            ++exponent;
        } else {
            ++head[static_cast<std::size_t>(k)];
        }
    }
    head.erase(head.find_last_not_of('0') + 1);
    const long m = static_cast<long>(head.size());
    const long before = exponent + 1;  // digits before the point
    const long q = before - m;
    std::string text = v < 0 ? "-" : " ";
    if (q >= 0 && m + q <= n) {
        text += head + std::string(static_cast<std::size_t>(q), '0');
    } else if (q < 0 && -q <= n) {
        if (before > 0) {
            text += head.substr(0, static_cast<std::size_t>(before)) + "." + head.substr(static_cast<std::size_t>(before));
        } else {
            text += "." + std::string(static_cast<std::size_t>(-before), '0') + head;
        }
    } else {
        text += head.substr(0, 1);
        if (m > 1) {
            text += "." + head.substr(1);
        }
        text += std::string("E") + (exponent < 0 ? "-" : "+") + std::to_string(std::labs(exponent));
    }
    return text;
}

}  // namespace tarvelin::reference
