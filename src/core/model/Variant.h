#pragma once
// The variant value of the model tables and of database fields: empty, null,
// a number or a text. Numbers compare by value, texts by exact character
// codes; values of different kinds are not equal.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

class Variant {
public:
    enum class Kind : uint8_t { Empty, Null, Number, Text };

    Variant() = default;
    Variant(double v) : v_(v) {}
    Variant(float v) : v_(static_cast<double>(v)) {}
    Variant(int v) : v_(static_cast<double>(v)) {}
    Variant(long v) : v_(static_cast<double>(v)) {}
    Variant(long long v) : v_(static_cast<double>(v)) {}
    Variant(int16_t v) : v_(static_cast<double>(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}

    static Variant Null() {
        Variant v;
        v.v_ = NullTag{};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return v_.index() == 0; }
    bool isNull() const { return v_.index() == 1; }
    bool isNumber() const { return v_.index() == 2; }
    bool isText() const { return v_.index() == 3; }

    // The number held; 0 for empty. Throws error 13 (type mismatch) for null
    // and for a text that does not read as a number.
    double toNumber() const;
    // The text held, or the number in its plain shortest form ("0.5", "-2",
    // "1000"); "" for empty and null.
    std::string toText() const;

    // Direct access when the kind is known (numbers: 0 when not a number).
    double number() const { return isNumber() ? std::get<2>(v_) : 0.0; }
    const std::string& text() const;

    friend bool operator==(const Variant& a, const Variant& b) {
        if (a.v_.index() != b.v_.index()) return false;
        switch (a.v_.index()) {
        case 2: return std::get<2>(a.v_) == std::get<2>(b.v_);
        case 3: return std::get<3>(a.v_) == std::get<3>(b.v_);
        default: return true;
        }
    }

private:
    struct NullTag {};
    std::variant<std::monostate, NullTag, double, std::string> v_;
};
