// The values a page-setup dialog keeps between uses: its options, the page
// margins with their minimums and the paper size of the last confirmed run.
// The margins are in thousandths of an inch or hundredths of a millimetre,
// as the options say; a margin is never below its minimum.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace dravik {

enum class TPageOption : std::uint32_t {
    poDefaultMinMargins = 1u << 0,
    poDisableMargins = 1u << 1,
    poMargins = 1u << 2,
    poMinMargins = 1u << 3,
    poDisableOrientation = 1u << 4,
    poDisablePaper = 1u << 5,
    poDisablePrinter = 1u << 6,
    poHundredthsOfMillimeters = 1u << 7,
    poThousandthsOfInches = 1u << 8,
};

// A set of page options.
class TPageOptions {
public:
    constexpr TPageOptions() = default;
    constexpr TPageOptions(std::initializer_list<TPageOption> options)
    {
        for (TPageOption o : options)
            bits_ |= static_cast<std::uint32_t>(o);
    }
    constexpr bool has(TPageOption o) const { return (bits_ & static_cast<std::uint32_t>(o)) != 0; }
    constexpr TPageOptions with(TPageOption o) const { return fromBits(bits_ | static_cast<std::uint32_t>(o)); }
    constexpr TPageOptions without(TPageOption o) const { return fromBits(bits_ & ~static_cast<std::uint32_t>(o)); }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const TPageOptions&) const = default;

private:
    static constexpr TPageOptions fromBits(std::uint32_t bits)
    {
        TPageOptions o;
        o.bits_ = bits;
        return o;
    }
    std::uint32_t bits_ = 0;
};

class TPageSetupOptions {
public:
    TPageOptions Options() const { return options_; }
    // Pairs that exclude each other lose the old member when the other is
    // newly added: poDefaultMinMargins and poMinMargins, poThousandthsOfInches
    // and poHundredthsOfMillimeters.
    void SetOptions(TPageOptions options);
    // Margins are measured in thousandths of an inch (else hundredths of a mm).
    bool InThousandthsOfInches() const { return !options_.has(TPageOption::poHundredthsOfMillimeters); }

    std::int32_t MarginLeft() const { return marginLeft_; }
    std::int32_t MarginTop() const { return marginTop_; }
    std::int32_t MarginRight() const { return marginRight_; }
    std::int32_t MarginBottom() const { return marginBottom_; }
    // Each stores max(value, the matching minimum margin).
    void SetMarginLeft(std::int32_t value);
    void SetMarginTop(std::int32_t value);
    void SetMarginRight(std::int32_t value);
    void SetMarginBottom(std::int32_t value);

    std::int32_t MinMarginLeft() const { return minMarginLeft_; }
    std::int32_t MinMarginTop() const { return minMarginTop_; }
    std::int32_t MinMarginRight() const { return minMarginRight_; }
    std::int32_t MinMarginBottom() const { return minMarginBottom_; }
    // Each stores min(value, the matching margin).
    void SetMinMarginLeft(std::int32_t value);
    void SetMinMarginTop(std::int32_t value);
    void SetMinMarginRight(std::int32_t value);
    void SetMinMarginBottom(std::int32_t value);

    // Paper size of the last confirmed run, in the margins' unit (0 before).
    std::int32_t PaperLength() const { return paperLength_; }
    std::int32_t PaperWidth() const { return paperWidth_; }

protected:
    void setPaper(std::int32_t width, std::int32_t length)
    {
        paperWidth_ = width;
        paperLength_ = length;
    }

private:
    TPageOptions options_{TPageOption::poDefaultMinMargins, TPageOption::poThousandthsOfInches};
    std::int32_t marginLeft_ = 0;
    std::int32_t marginTop_ = 0;
    std::int32_t marginRight_ = 0;
    std::int32_t marginBottom_ = 0;
    std::int32_t minMarginLeft_ = 0;
    std::int32_t minMarginTop_ = 0;
    std::int32_t minMarginRight_ = 0;
    std::int32_t minMarginBottom_ = 0;
    std::int32_t paperLength_ = 0;
    std::int32_t paperWidth_ = 0;
};

}  // namespace dravik
