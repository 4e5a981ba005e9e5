#include "pixel_split.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NCONVERT_HAVE_SSSE3 1
#endif

namespace {

void split_plain(const uint8_t* __restrict pixels, int from, int width, uint8_t* __restrict red,
                 uint8_t* __restrict green, uint8_t* __restrict blue) {
    for (int x = from; x < width; ++x) {
        red[x] = pixels[3 * x];
        green[x] = pixels[3 * x + 1];
        blue[x] = pixels[3 * x + 2];
    }
}

void split_bgrx_plain(const uint8_t* __restrict pixels, int from, int width,
                      uint8_t* __restrict red, uint8_t* __restrict green,
                      uint8_t* __restrict blue) {
    for (int x = from; x < width; ++x) {
        blue[x] = pixels[4 * x];
        green[x] = pixels[4 * x + 1];
        red[x] = pixels[4 * x + 2];
    }
}

#ifdef NCONVERT_HAVE_SSSE3
// Sixteen pixels (48 bytes in three registers) per step; each output channel
// gathers its bytes from the three registers with one shuffle each.
__attribute__((target("ssse3"))) int split_ssse3(const uint8_t* pixels, int width, uint8_t* red,
                                                 uint8_t* green, uint8_t* blue) {
    constexpr char Z = char(0x80); // shuffle index that yields 0
    const __m128i r0 = _mm_setr_epi8(0, 3, 6, 9, 12, 15, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m128i r1 = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, 2, 5, 8, 11, 14, Z, Z, Z, Z, Z);
    const __m128i r2 = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 1, 4, 7, 10, 13);
    const __m128i g0 = _mm_setr_epi8(1, 4, 7, 10, 13, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m128i g1 = _mm_setr_epi8(Z, Z, Z, Z, Z, 0, 3, 6, 9, 12, 15, Z, Z, Z, Z, Z);
    const __m128i g2 = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 2, 5, 8, 11, 14);
    const __m128i b0 = _mm_setr_epi8(2, 5, 8, 11, 14, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m128i b1 = _mm_setr_epi8(Z, Z, Z, Z, Z, 1, 4, 7, 10, 13, Z, Z, Z, Z, Z, Z);
    const __m128i b2 = _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 0, 3, 6, 9, 12, 15);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const uint8_t* p = pixels + 3 * x;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i r =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, r0), _mm_shuffle_epi8(b, r1)),
                         _mm_shuffle_epi8(c, r2));
        const __m128i g =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, g0), _mm_shuffle_epi8(b, g1)),
                         _mm_shuffle_epi8(c, g2));
        const __m128i bl =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, b0), _mm_shuffle_epi8(b, b1)),
                         _mm_shuffle_epi8(c, b2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + x), r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + x), g);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + x), bl);
    }
    return x;
}

// Sixteen pixels (64 bytes in four registers) per step: one shuffle puts each register's
// four blues, greens and reds side by side, and unpacking gathers the four registers'.
__attribute__((target("ssse3"))) int split_bgrx_ssse3(const uint8_t* pixels, int width,
                                                      uint8_t* red, uint8_t* green, uint8_t* blue) {
    constexpr char Z = char(0x80);
    // Per register: blues in bytes 0-3, greens 4-7, reds 8-11.
    const __m128i gather = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, Z, Z, Z, Z);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const uint8_t* p = pixels + 4 * x;
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), gather);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), gather);
        const __m128i c =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), gather);
        const __m128i d =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), gather);
        // 32-bit groups: ab = [a.blue b.blue a.green b.green], cd likewise; then ab/cd
        // gives [blues of a b c d, greens of a b c d] and the high halves the reds.
        const __m128i abLow = _mm_unpacklo_epi32(a, b);
        const __m128i cdLow = _mm_unpacklo_epi32(c, d);
        const __m128i abHigh = _mm_unpackhi_epi32(a, b);
        const __m128i cdHigh = _mm_unpackhi_epi32(c, d);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + x), _mm_unpacklo_epi64(abLow, cdLow));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + x), _mm_unpackhi_epi64(abLow, cdLow));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + x), _mm_unpacklo_epi64(abHigh, cdHigh));
    }
    return x;
}

const bool g_have_ssse3 = __builtin_cpu_supports("ssse3");
bool have_ssse3() {
    return g_have_ssse3;
}
#else
bool have_ssse3() {
    return false;
}
int split_ssse3(const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*) {
    return 0;
}
int split_bgrx_ssse3(const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*) {
    return 0;
}
#endif

} // namespace

// The pixels the SSSE3 step does (a multiple of sixteen), the rest one at a time.
void split_rgb(const uint8_t* pixels, int width, uint8_t* red, uint8_t* green, uint8_t* blue) {
    split_plain(pixels, have_ssse3() ? split_ssse3(pixels, width, red, green, blue) : 0, width, red,
                green, blue);
}

void split_bgrx(const uint8_t* pixels, int width, uint8_t* red, uint8_t* green, uint8_t* blue) {
    split_bgrx_plain(pixels, have_ssse3() ? split_bgrx_ssse3(pixels, width, red, green, blue) : 0,
                     width, red, green, blue);
}
