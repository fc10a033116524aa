// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws made ahead of the trials that use them, and the first hit among a phase's first
// launches found with comparisons instead of a branch per draw: a phase's outcome is as
// unpredictable as a coin, and each mispredicted branch costs more than the draws.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plan.h"
#include "random.h"

namespace airduel::detail {

// Hit bounds of a phase's first kDrawWindow launches (see hitBound); a lane past the
// phase's last launch holds 2^53, which every draw is below.
using WindowBounds = std::array<std::int64_t, kDrawWindow>;

// Which of bits[0..3] are below their bounds: bit j for lane j.
inline unsigned windowMaskScalar(const std::int64_t* bits, const WindowBounds& bound) {
    unsigned mask = 0;
    for (unsigned j = 0; j < kDrawWindow; ++j) mask |= static_cast<unsigned>(bits[j] - bound[j] < 0) << j;
    return mask;
}

#if defined(__SSE2__)
// The same two lanes at a time: bits - bound is negative exactly for a hit, and the sign
// bits are the mask.
struct WindowLanes {
    __m128i low, high;
    explicit WindowLanes(const WindowBounds& b)
        : low(_mm_set_epi64x(b[1], b[0])), high(_mm_set_epi64x(b[3], b[2])) {}
};

[[gnu::always_inline]] inline unsigned windowMask(const std::int64_t* bits, const WindowLanes& bound) {
    const __m128i low = _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits)), bound.low);
    const __m128i high = _mm_sub_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + 2)), bound.high);
    return static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(low))) +
           static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(high))) * 4;
}
#else
struct WindowLanes {
    WindowBounds b;
    explicit WindowLanes(const WindowBounds& bound) : b(bound) {}
};

inline unsigned windowMask(const std::int64_t* bits, const WindowLanes& bound) { return windowMaskScalar(bits, bound.b); }
#endif

// The window index of a phase's first hit, kDrawWindow when there is none.
constexpr unsigned firstHit(unsigned mask) { return static_cast<unsigned>(std::countr_zero(mask | (1u << kDrawWindow))); }

// The generator stepped in place; next() returns the new state's draw bits.
struct LcgSteps {
    LcgJump one;
    LcgState state;

    [[gnu::always_inline]] std::int64_t next() {
        state = one(state);
        return drawBits(state);
    }
};

// The draw bits of the generator's next draws. `base` is the state before bits[0], so the
// state after taking `taken` of them is one jump away; the generator is left after the
// last one made.
class DrawsAhead {
public:
    // Room for any trial's two windows.
    static constexpr std::size_t kSlack = 2 * kDrawWindow;

    // `storage` is reused from series to series: a series' allocations freed each time
    // can make the allocator hand memory back to the system and fault it in again.
    DrawsAhead(LcgState state, LcgJump step, std::size_t capacity, std::vector<std::int64_t>& storage)
        : bits_((storage.resize(std::max(storage.size(), capacity + kSlack)), storage.data())),
          size_(capacity + kSlack), base_(state), one_(step), gen_{step, state} {}

    std::int64_t* bits() { return bits_; }
    std::size_t taken() const { return taken_; }
    std::size_t ready() const { return ready_; }
    std::size_t room() const { return size_ - ready_; }
    void take(std::size_t n) { taken_ += n; }

    // The generator where the draws made end, to make more of them elsewhere; made()
    // hands it back with the new end.
    LcgSteps generator() const { return gen_; }
    void made(std::size_t ready, const LcgSteps& gen) {
        ready_ = ready;
        gen_ = gen;
    }

    // The generator's state after the draws taken.
    LcgState state() const { return repeated(one_, taken_)(base_); }

    // The generator has moved on to `state` by `n` draws beyond those taken: keep the
    // ones still ahead, or start afresh after them.
    void took(std::size_t n, LcgState state) {
        taken_ += n;
        if (taken_ > ready_) {
            base_ = state;
            gen_ = {one_, state};
            taken_ = ready_ = 0;
        }
    }

    // Moves the draws not yet taken to the front, and makes draws until at least `want`
    // (at most the capacity) are ahead.
    void refill(std::size_t want) {
        const std::size_t keep = ready_ - taken_;
        base_ = state();
        std::memmove(bits_, bits_ + taken_, keep * sizeof(std::int64_t));
        taken_ = 0;
        const std::size_t end = std::min(std::max(want, kSlack), size_);
        LcgSteps gen = gen_;
        std::size_t i = keep;
        for (; i + 2 <= end; i += 2) {
            bits_[i] = gen.next();
            bits_[i + 1] = gen.next();
        }
        if (i < end) bits_[i++] = gen.next();
        gen_ = gen;
        ready_ = std::max(end, keep);
    }

private:
    std::int64_t* bits_;
    std::size_t size_;
    LcgState base_;  // before bits_[0]
    LcgJump one_;
    LcgSteps gen_;   // after bits_[ready_ - 1]
    std::size_t taken_ = 0, ready_ = 0;
};

}  // namespace airduel::detail
