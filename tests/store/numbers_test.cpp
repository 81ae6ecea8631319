// The reading rule for stored numbers, for 16- and 32-bit globals.

#include <QSettings>
#include <cstdint>
#include <limits>
#include <optional>

#include "storefixture.h"

namespace slots::test {
namespace {

constexpr long long kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr long long kMax16 = std::numeric_limits<std::int16_t>::max();
constexpr long long kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr long long kMax32 = std::numeric_limits<std::int32_t>::max();

struct Case {
    const char* text;  // UTF-8
    std::optional<long long> as16;
    std::optional<long long> as32;
};
constexpr std::nullopt_t no = std::nullopt;

const Case kCases[] = {
    // The rule's examples: halves go to the even neighbour.
    {"12.5", 12, 12},
    {"13.5", 14, 14},
    {"0.5", 0, 0},
    {"1.5", 2, 2},
    {"2.5", 2, 2},
    {"-0.5", 0, 0},
    {"-1.5", -2, -2},
    {"-2.5", -2, -2},
    {"12.4999", 12, 12},
    {"12.5001", 13, 13},
    // Blanks around are allowed, inside they are not.
    {" 7 ", 7, 7},
    {"\t-3\t", -3, -3},
    {"1 2", no, no},
    // Plain integers, signs, leading zeros, the forms of a decimal number.
    {"0", 0, 0},
    {"-0", 0, 0},
    {"-1", -1, -1},
    {"+5", 5, 5},
    {"007", 7, 7},
    {"5.", 5, 5},
    {".5", 0, 0},
    {"1e3", 1000, 1000},
    {"2.5E1", 25, 25},
    {"2.5e-1", 0, 0},
    // Range of the global, after rounding.
    {"32767", 32767, 32767},
    {"32767.4", 32767, 32767},
    {"32767.5", no, 32768},
    {"32768", no, 32768},
    {"-32768", -32768, -32768},
    {"-32768.5", -32768, -32768},
    {"-32769", no, -32769},
    {"2147483647", no, 2147483647},
    {"2147483647.5", no, no},
    {"2147483648", no, no},
    {"-2147483648", no, kMin32},
    {"-2147483649", no, no},
    {"99999999999999999999", no, no},
    {"1e400", no, no},
    {"-1e400", no, no},
    {"1e-400", no, no},
    // Not numbers.
    {"", no, no},
    {"   ", no, no},
    {"abc", no, no},
    {"twelve", no, no},
    {"12abc", no, no},
    {"0x10", no, no},
    {"&H10", no, no},
    {"--1", no, no},
    {"+-1", no, no},
    {"1,5", no, no},
    {"1,000", no, no},
    {"nan", no, no},
    {"NaN", no, no},
    {"inf", no, no},
    {"-inf", no, no},
    {"Infinity", no, no},
    {"1e", no, no},
    {"e3", no, no},
    {".", no, no},
    {"+", no, no},
    {"-", no, no},
    {"\xd9\xa1\xd9\xa2", no, no},              // Arabic-Indic digits one two
    {"\xef\xbc\x91\xef\xbc\x92", no, no},      // full-width 1 2
    {"\xc2\xbd", no, no},                      // vulgar fraction one half
    {"\xc2\xa0" "8\xc2\xa0", 8, 8},            // no-break spaces around count as blanks
};

TEST(ParseStoredNumber, FollowsTheReadingRuleFor16And32Bits)
{
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(slots::parseStoredNumber(text, kMin16, kMax16), c.as16) << "16-bit, text \"" << c.text << "\"";
        EXPECT_EQ(slots::parseStoredNumber(text, kMin32, kMax32), c.as32) << "32-bit, text \"" << c.text << "\"";
    }
}

TEST(ParseStoredNumber, DoesNotOverflowAtTheEdgesOfLongLong)
{
    constexpr long long lo = std::numeric_limits<long long>::min();
    constexpr long long hi = std::numeric_limits<long long>::max();
    EXPECT_EQ(slots::parseStoredNumber("9223372036854775808", lo, hi), std::nullopt);
    EXPECT_EQ(slots::parseStoredNumber("1e19", lo, hi), std::nullopt);
    EXPECT_EQ(slots::parseStoredNumber("-9223372036854775808", lo, hi), lo);
    EXPECT_EQ(slots::parseStoredNumber("4611686018427387904", lo, hi), 4611686018427387904LL);
}

// The same table through the store: each text is stored exactly (the writer
// escapes it), then loaded into a 16-bit global (howmanyspins) and a 32-bit
// one (bank) that hold sentinels, which a failed conversion must keep.
TEST_F(StoreTest, StoredOddValuesReadAsTheRuleSays)
{
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        ASSERT_TRUE(writesetting("zelslots", "player1", "howmanyspins", text));
        ASSERT_TRUE(writesetting("zelslots", "player1", "bank", text));
        ASSERT_EQ(readsetting("zelslots", "player1", "bank"), text);

        PlayerRecord g;
        g.howmanyspins = 4321;
        g.bank = 87654321;
        const int failed = loadplayerrecord(1, g);
        const int expectedFailed = 8 + (c.as16 ? 0 : 1) + (c.as32 ? 0 : 1);  // 8 keys are missing
        EXPECT_EQ(failed, expectedFailed) << "text \"" << c.text << "\"";
        EXPECT_EQ(g.howmanyspins, c.as16.value_or(4321)) << "text \"" << c.text << "\"";
        EXPECT_EQ(g.bank, c.as32.value_or(87654321)) << "text \"" << c.text << "\"";
    }
}

// Values edited by hand, written the way a text editor would leave them.
TEST_F(StoreTest, HandEditedValuesReadAsTheRuleSays)
{
    writeRawPlayersFile("[player1]\n"
                        "howmanyspins =   12.5   \n"
                        "soundonoff=-1\n"
                        "machinepay=\"  3 \"\n"
                        "winroll=1, 2\n"
                        "reelspeed=\xd9\xa4\n"
                        "amountinvested=13.5\n"
                        "wager=lots\n"
                        "total=\n"
                        "bank=  123456\n"
                        "games=1e3\n"
                        "currentplayer=  Ann Lee  \n");
    PlayerRecord g;
    g.winroll = 7;
    g.reelspeed = 8;
    g.wager = 99;
    g.total = 98;
    EXPECT_EQ(loadplayerrecord(1, g), 4);  // winroll, reelspeed, wager, total
    EXPECT_EQ(g.howmanyspins, 12);
    EXPECT_EQ(g.soundonoff, -1);
    EXPECT_EQ(g.machinepay, 3);
    EXPECT_EQ(g.winroll, 7);
    EXPECT_EQ(g.reelspeed, 8);
    EXPECT_EQ(g.amountinvested, 14);
    EXPECT_EQ(g.wager, 99);
    EXPECT_EQ(g.total, 98);
    EXPECT_EQ(g.bank, 123456);
    EXPECT_EQ(g.games, 1000);
    // An unquoted INI value loses its outer blanks; a name saved by the
    // program is quoted and keeps them (see the name round-trip test).
    EXPECT_EQ(g.currentplayer, "Ann Lee");
}

TEST_F(StoreTest, SoundOnOffOfOneReadsAsOne)
{
    ASSERT_TRUE(writesetting("zelslots", "player1", "soundonoff", "1"));
    PlayerRecord g;
    loadplayerrecord(1, g);
    EXPECT_EQ(g.soundonoff, 1);
}

} // namespace
} // namespace slots::test
