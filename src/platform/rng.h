#pragma once
// The program's pseudo-random generator: SplitMix64 addressed by a counter,
// so any position of the stream can be reached directly and a parallel run
// can reproduce a sequential one exactly.
#include <bit>
#include <cstdint>

class Rng {
public:
    static constexpr uint64_t kGamma = 0x9E3779B97F4A7C15ull;

    Rng() = default;
    explicit Rng(float seed) { Reseed(seed); }

    // The stream is fixed by the single-precision seed's bits.
    void Reseed(float seed) {
        state_ = static_cast<uint64_t>(std::bit_cast<uint32_t>(seed));
        position_ = 0;
    }
    void ReseedState(uint64_t state) { state_ = state; position_ = 0; }
    uint64_t seedState() const { return state_; }

    // Number of draws taken so far; Seek moves to any position.
    uint64_t position() const { return position_; }
    void Seek(uint64_t pos) { position_ = pos; }

    // The i-th (1-based) raw output of the stream of `state`.
    static uint64_t RawAt(uint64_t state, uint64_t i) {
        uint64_t z = state + i * kGamma;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform single-precision draw in [0, 1): top 24 bits times 2^-24.
    static float UniformAt(uint64_t state, uint64_t i) {
        return static_cast<float>(RawAt(state, i) >> 40) * (1.0f / 16777216.0f);
    }

    float Next() { return UniformAt(state_, ++position_); }
    uint64_t NextRaw() { return RawAt(state_, ++position_); }

private:
    uint64_t state_ = 0;
    uint64_t position_ = 0;
};
