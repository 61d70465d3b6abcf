/*
 * SPDX-FileCopyrightText: 2026 The TARVELIN developers
 *
 * SPDX-License-Identifier: MIT
 */

/* The floor for the whole-process benchmark: the least a program can do to write the same bytes
   with the same 2002 write requests (each line's text, then its CR LF), linked with the shared
   C library as tarvelin is. */
#include <unistd.h>

static char *put_number(char *out, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    return out;
}

static char *put_text(char *out, const char *text) {
    while (*text != '\0') {
        *out++ = *text++;
    }
    return out;
}

int main(void) {
    static const char line_end[] = "\r\n";
    char line[64];
    char *end = put_text(line, "; Creating 1000 routes for interface LAN");
    if (write(1, line, (size_t)(end - line)) < 0 || write(1, line_end, 2) < 0) {
        return 1;
    }
    for (unsigned n = 1; n <= 1000; ++n) {
        end = put_text(line, "ROUTE 10.");
        end = put_number(end, (n >> 16) & 255);
        *end++ = '.';
        end = put_number(end, (n >> 8) & 255);
        *end++ = '.';
        end = put_number(end, n & 255);
        end = put_text(end, "/32 THROUGH=LAN");
        if (write(1, line, (size_t)(end - line)) < 0 || write(1, line_end, 2) < 0) {
            return 1;
        }
    }
    return 0;
}
