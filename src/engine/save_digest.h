#pragma once
// A digest of every row of a save, written with each commit and checked at
// load, so a byte the disk changed cannot pass as a value the game wrote.
// Each field is tagged with its type and length before its bytes, so rows
// cannot run into each other. FNV-1a 64: damage is random, not an attacker.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

struct RowDigest {
    std::size_t rows = 0;
    std::uint64_t value = 0;
    bool operator==(const RowDigest&) const = default;
};

class RowDigester {
public:
    void BeginRow() {
        ++rows_;
        Tag('R');
    }
    void AddInt(std::int64_t v) {
        Tag('I');
        Word(static_cast<std::uint64_t>(v));
    }
    void AddReal(double v) {
        Tag('F');
        Word(std::bit_cast<std::uint64_t>(v));
    }
    void AddNull() { Tag('N'); }
    void AddBytes(std::string_view bytes) {
        Tag('T');
        Word(bytes.size());
        for (const char c : bytes) Byte(static_cast<unsigned char>(c));
    }
    RowDigest Result() const { return {rows_, hash_}; }

private:
    void Byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ULL;
    }
    void Tag(char t) { Byte(static_cast<unsigned char>(t)); }
    void Word(std::uint64_t w) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(w >> (8 * i)));
    }

    std::size_t rows_ = 0;
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace vt
