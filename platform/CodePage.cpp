/*
 * Converts between single-byte code page text and Unicode through one 128-entry table for the
 * upper half; bytes below 0x80 map to themselves. Going to UTF-8, each byte becomes a code point
 * and then one to four UTF-8 bytes. Coming back, each decoded sequence is looked up in the table
 * by a linear search, and anything unmatched or malformed becomes '?'.
 */
#include "platform/CodePage.h"

// Code points of bytes 0x80..0xFF; the five unassigned bytes hold 0.
// clang-format off
static const char16_t kUpperHalf[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

char32_t AnsiCharToUnicode(unsigned char c) {
    return c < 0x80 ? c : kUpperHalf[c - 0x80];
}

bool UnicodeToAnsiChar(char32_t u, unsigned char& c) {
    if (u < 0x80) {
        c = static_cast<unsigned char>(u);
        return true;
    }
    // The reverse lookup scans the table; index i stands for byte 0x80 + i, so a match at i = 5
    // gives byte 0x85.
    for (int i = 0; i < 128; ++i) {
        if (kUpperHalf[i] != 0 && kUpperHalf[i] == u) {
            c = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Encodes by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else four. For
// 0x3A9 the two-byte branch gives 0xCE 0xA9.
static void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string AnsiToUtf8(const AnsiString& s) {
    std::string out;
    // Each input byte yields at least one output byte, so the input size is a lower bound for the
    // reservation.
    out.reserve(s.size());
    for (unsigned char c : s) {
        const char32_t u = AnsiCharToUnicode(c);
        // A table zero marks an unassigned byte and becomes U+FFFD; only a real zero byte is kept
        // as U+0000.
        AppendUtf8(out, u != 0 || c == 0 ? u : U'\uFFFD');
    }
    return out;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns false on a malformed one.
static bool DecodeUtf8(const std::string& s, size_t& i, char32_t& u) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (b0 < 0x80) {
        u = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        u = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        u = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        u = b0 & 0x07;
        extra = 3;
    } else {
        ++i;
        return false;
    }
    ++i;
    // A failed continuation check returns before i moves past that byte, so the caller decodes
    // that byte afresh as the start of the next sequence.
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
        u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return true;
}

AnsiString Utf8ToAnsi(const std::string& utf8) {
    AnsiString out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t u = 0;
        unsigned char c = '?';
        // Each pass writes exactly one byte, so a code point outside the page or a bad sequence
        // gives a single '?'.
        if (!DecodeUtf8(utf8, i, u) || !UnicodeToAnsiChar(u, c)) c = '?';
        out += static_cast<char>(c);
    }
    return out;
}
