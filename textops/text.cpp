// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The text value and its operations: upper-casing, trimming, pieces, searching and replacing.
#include <new>

#include "textops/textops.h"

namespace tarvelin {
namespace {

// The regions must not overlap. The guard skips the copy for a count of zero, as when an empty
// text is copied, and keeps a negative count from turning into a huge size.
void CopyBytes(unsigned char* to, const unsigned char* from, int count) {
    if (count > 0) {
        __builtin_memcpy(to, from, static_cast<std::size_t>(count));
    }
}

void RequireNotNegative(int n) {
    if (n < 0) {
        FatalError(kIllegalFunctionCall);
    }
}

void RequireStartPosition(int start) {
    if (start < 1) {
        FatalError(kIllegalFunctionCall);
    }
}

// The letters of code page 437 that have an upper-case partner; everything else stays.
unsigned char UpperCaseOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>(c - 'a' + 'A');
    }
    switch (c) {
        case 0x84: return 0x8E;
        case 0x94: return 0x99;
        case 0x81: return 0x9A;
        case 0x82: return 0x90;
        case 0xA4: return 0xA5;
        case 0x86: return 0x8F;
        case 0x87: return 0x80;
        default: return c;
    }
}

// The characters from index `first` (counted from 0), `count` of them; the caller keeps both
// within the text.
Text Piece(const Text& s, int first, int count) { return Text(s.Bytes() + first, count); }

// The caller has matched the first character already.
bool RestMatchesAt(const unsigned char* at, const Text& pattern) {
    // Begins at 1 because index 0 is already matched. There is no bounds check on `at`: the caller
    // must leave pattern.Size() characters there, which Find does by stopping at lastStart.
    for (int i = 1; i < pattern.Size(); ++i) {
        if (at[i] != pattern.Bytes()[i]) {
            return false;
        }
    }
    return true;
}

bool Holds(const Text& set, unsigned char c) {
    for (int i = 0; i < set.Size(); ++i) {
        if (set.Bytes()[i] == c) {
            return true;
        }
    }
    return false;
}

// Real answers are 0 or a position from 1 up, so -1 cannot be mistaken for one.
constexpr int kSearch = -1;

// The tests Find and FindAny make before they look at any character, in their order: a start
// below 1 is an error; an empty text holds nothing, not even the empty pattern; a start beyond
// the end finds nothing; an empty pattern or set is found at the start. kSearch when none of
// them decides.
int AnswerBeforeSearching(int start, const Text& s, const Text& wanted) {
    RequireStartPosition(start);
    // This test comes before the one for an empty pattern, and the order shows in the result: in
    // "ABC" an empty pattern is found at 3 for start 3, but start 4 gives 0.
    if (s.Size() == 0 || start > s.Size()) {
        return 0;
    }
    if (wanted.Size() == 0) {
        return start;
    }
    return kSearch;
}

}  // namespace

// Chooses the storage by length: 48 characters still fit in the object, 49 go to the heap. A null
// heap_ is what marks a text as inline, and Bytes, MutableBytes and Adopt all rely on that.
Text::Text(int length) {
    if (length > kMaxLength) {
        FatalError(kTextTooLong);
    }
    if (length > kInlineCapacity) {
        // The nothrow form reports failure as a null pointer, so that it ends in error 7 rather
        // than in an exception.
        heap_ = new (std::nothrow) unsigned char[static_cast<std::size_t>(length)];
        if (heap_ == nullptr) {
            FatalError(kOutOfMemory);
        }
    }
    length_ = length;
}

// The delegated constructor has to run first: it settles heap_, and with it the buffer that
// MutableBytes returns.
Text::Text(const unsigned char* bytes, int length) : Text(length) { CopyBytes(MutableBytes(), bytes, length); }

Text::Text(const Text& other) : Text(other.Bytes(), other.length_) {}

Text::Text(Text&& other) noexcept { Adopt(other); }

Text& Text::operator=(const Text& other) {
    if (this != &other) {
        // The copy is complete before the old characters are released. Adopt then empties it, so
        // its destructor has nothing left to free.
        Text copy(other);
        Release();
        Adopt(copy);
    }
    return *this;
}

Text& Text::operator=(Text&& other) noexcept {
    // Without this test, assigning a text to itself would release its own characters and leave it
    // empty.
    if (this != &other) {
        // Adopt overwrites heap_ without freeing it, so the old block has to go first or it would
        // leak.
        Release();
        Adopt(other);
    }
    return *this;
}

Text::~Text() { Release(); }

// Takes over other's characters and leaves it empty.
void Text::Adopt(Text& other) noexcept {
    heap_ = other.heap_;
    length_ = other.length_;
    // Inline characters live inside the other object and cannot be handed over by pointer, so they
    // are copied; a heap block just changes owner.
    if (heap_ == nullptr) {
        CopyBytes(inline_, other.inline_, length_);
    }
    // Leaving the pointer in place would make both destructors delete the same block.
    other.heap_ = nullptr;
    other.length_ = 0;
}

// Leaves a valid empty inline text, so it may be called again or followed by Adopt. Deleting the
// null pointer of an inline text does nothing.
void Text::Release() noexcept {
    delete[] heap_;
    heap_ = nullptr;
    length_ = 0;
}

bool operator==(const Text& a, const Text& b) noexcept {
    if (a.length_ != b.length_) {
        return false;
    }
    for (int i = 0; i < a.length_; ++i) {
        if (a.Bytes()[i] != b.Bytes()[i]) {
            return false;
        }
    }
    return true;
}

Text Concatenate(const Text& a, const Text& b) {
    // Compares against the room that is left instead of adding first. With 32000 characters in a,
    // 750 more just fit, while 751 end in error 15.
    if (a.Size() > Text::kMaxLength - b.Size()) {
        FatalError(kTextTooLong);
    }
    Text result(a.Size() + b.Size());
    CopyBytes(result.MutableBytes(), a.Bytes(), a.Size());
    CopyBytes(result.MutableBytes() + a.Size(), b.Bytes(), b.Size());
    return result;
}

int Length(const Text& s) { return s.Size(); }

Text UpperCase(const Text& s) {
    Text result(s);
    unsigned char* bytes = result.MutableBytes();
    for (int i = 0; i < result.Size(); ++i) {
        bytes[i] = UpperCaseOf(bytes[i]);
    }
    return result;
}

Text LeftTrim(const Text& s) {
    int first = 0;
    while (first < s.Size() && s.Bytes()[first] == kBlank) {
        ++first;
    }
    // For a text of blanks only, first has reached Size(), and the piece is empty.
    return Piece(s, first, s.Size() - first);
}

Text RightTrim(const Text& s) {
    int end = s.Size();
    while (end > 0 && s.Bytes()[end - 1] == kBlank) {
        --end;
    }
    return Piece(s, 0, end);
}

Text LeftPart(const Text& s, int n) {
    RequireNotNegative(n);
    return Piece(s, 0, n < s.Size() ? n : s.Size());
}

Text RightPart(const Text& s, int n) {
    RequireNotNegative(n);
    // A count beyond the length yields the whole text. For "ABCDE" and n = 2 the piece starts at
    // index 3 and holds "DE".
    const int count = n < s.Size() ? n : s.Size();
    return Piece(s, s.Size() - count, count);
}

Text MiddlePart(const Text& s, int start) {
    RequireStartPosition(start);
    if (start > s.Size()) {
        return Text();
    }
    // Turns the position counted from 1 into an index and takes the rest: start 3 of "ABCDE" gives
    // index 2 and 3 characters, "CDE".
    return Piece(s, start - 1, s.Size() - start + 1);
}

Text MiddlePart(const Text& s, int start, int n) {
    // The count is checked even when the start lies beyond the end, so a negative n is an error
    // there too and not an empty text.
    RequireNotNegative(n);
    RequireStartPosition(start);
    if (start > s.Size()) {
        return Text();
    }
    // At least 1 here, since start is within the text. For "ABCDE", start 4 and n = 9, two
    // characters are available and "DE" is returned.
    const int available = s.Size() - start + 1;
    return Piece(s, start - 1, n < available ? n : available);
}

int Find(int start, const Text& s, const Text& pattern) {
    const int answer = AnswerBeforeSearching(start, s, pattern);
    if (answer != kSearch) {
        return answer;
    }
    const unsigned char* bytes = s.Bytes();
    const unsigned char first = pattern.Bytes()[0];
    // The last index at which the whole pattern still fits. It is negative for a pattern longer
    // than the text, so the loop does not run and the answer is 0. For "ABC" in "ABABC" it is 2,
    // where the match gives position 3.
    const int lastStart = s.Size() - pattern.Size();
    for (int index = start - 1; index <= lastStart; ++index) {
        if (bytes[index] == first && RestMatchesAt(bytes + index, pattern)) {
            return index + 1;
        }
    }
    return 0;
}

int FindAny(int start, const Text& s, const Text& set) {
    const int answer = AnswerBeforeSearching(start, s, set);
    if (answer != kSearch) {
        return answer;
    }
    // Walks the text and not the set, so the earliest position wins whatever the order of the set:
    // "OL" in "HELLO" gives 3, for the first "L".
    for (int index = start - 1; index < s.Size(); ++index) {
        if (Holds(set, s.Bytes()[index])) {
            return index + 1;
        }
    }
    return 0;
}

// Two passes, so that the result is sized once and a long text costs linear time.
Text ReplaceAll(const Text& s, const Text& pattern, const Text& replacement) {
    // Find reports an empty pattern at the start it is given, so the loops below would never move
    // on.
    if (pattern.Size() == 0) {
        return s;
    }
    int occurrences = 0;
    // Continues behind the whole match, so matches never overlap: "AA" occurs once in "AAA". After
    // a match at the very end the start is Size() + 1, for which Find returns 0.
    for (int found = Find(1, s, pattern); found > 0; found = Find(found + pattern.Size(), s, pattern)) {
        ++occurrences;
    }
    if (occurrences == 0) {
        return s;
    }
    // The difference is negative when the replacement is shorter. Replacing "-" by "++" in "A-B-C"
    // gives 5 + 2 * 1 = 7.
    const std::int64_t resultLength =
        static_cast<std::int64_t>(s.Size()) + static_cast<std::int64_t>(occurrences) * (replacement.Size() - pattern.Size());
    if (resultLength > Text::kMaxLength) {
        FatalError(kTextTooLong);
    }
    Text result(static_cast<int>(resultLength));
    unsigned char* out = result.MutableBytes();
    // The position, counted from 1, of the first character of s not yet dealt with. In "A-B-C" it
    // goes from 1 to 3 to 5 as the two "-" are passed.
    int copiedUpTo = 1;
    // Has to visit the same matches as the counting loop, because the result was sized from that
    // count and the copies are not checked against its end.
    for (int found = Find(1, s, pattern); found > 0; found = Find(copiedUpTo, s, pattern)) {
        CopyBytes(out, s.Bytes() + copiedUpTo - 1, found - copiedUpTo);
        out += found - copiedUpTo;
        CopyBytes(out, replacement.Bytes(), replacement.Size());
        out += replacement.Size();
        copiedUpTo = found + pattern.Size();
    }
    // The tail behind the last match; its count is 0 when the match ended the text.
    CopyBytes(out, s.Bytes() + copiedUpTo - 1, s.Size() - copiedUpTo + 1);
    return result;
}

}  // namespace tarvelin
