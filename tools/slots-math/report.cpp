#include "report.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "game/machinestate.h"

namespace slots::math {

namespace {

// printf into a std::string.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    const int size = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

// Enough digits to tell figures apart, and valid JSON (no NaN can arise: every
// figure divides by a count that the command line keeps above 0).
std::string num(double v) { return format("%.10g", v); }

std::int64_t stakeFor(const SimConfig& c) { return static_cast<std::int64_t>(c.lines) * c.bet; }

// The credit bins' names, in stakes.
constexpr std::array<const char*, kCreditBins> kCreditBinNames{"0", "(0,1]", "(1,2]", "(2,5]", "(5,20]", "(20,100]",
                                                               ">100"};

} // namespace

const char* symbolName(int symbol) {
    static constexpr std::array<const char*, kOrdinarySymbols + 1> names{
        "",  "J", "K", "BeverlyHills", "Flag", "UncleSam", "Q", "Hollywood", "Money", "Statesman", "StatueOfLiberty"};
    return isOrdinary(symbol) ? names[static_cast<std::size_t>(symbol)] : "";
}

std::string exactJson(const ExactReport& r) {
    std::string j = "{";
    j += format("\"combinations\": %" PRIu64, r.combinations);
    j += ", \"line_rtp\": " + num(r.lineRtp());
    j += ", \"scatter_rtp\": " + num(r.scatterRtp());
    j += ", \"base_rtp\": " + num(r.baseRtp());
    j += ", \"hit_frequency\": " + num(r.hitFrequency());
    j += ", \"p_scatters\": [";
    for (int c = 0; c <= kReels; ++c) j += (c > 0 ? ", " : "") + num(r.pScatters(c));
    j += "], \"p_win_over_2x_stake\": " + num(r.pWinOverTwiceStake());
    j += ", \"return_share_by_symbol\": {";
    for (int s = 1; s <= kOrdinarySymbols; ++s) {
        j += format("%s\"%s\": {", s > 1 ? ", " : "", symbolName(s));
        for (int run = 2; run <= 5; ++run) j += format("%s\"%d\": ", run > 2 ? ", " : "", run) + num(r.returnShare(s, run));
        j += "}";
    }
    j += "}}\n";
    return j;
}

std::string exactText(const ExactReport& r) {
    std::string t;
    t += format("Exact figures: all %" PRIu64 " stop combinations, %d line%s x %d coin%s, no hold, no redraw, "
                "no free games\n\n",
                r.combinations, r.lines, r.lines == 1 ? "" : "s", r.bet, r.bet == 1 ? "" : "s");
    t += format("  %-28s %12.6f%%\n", "line return", 100 * r.lineRtp());
    t += format("  %-28s %12.6f%%\n", "scatter return", 100 * r.scatterRtp());
    t += format("  %-28s %12.6f%%\n", "base return (pays / stakes)", 100 * r.baseRtp());
    t += format("  %-28s %12.6f%%\n", "hit frequency", 100 * r.hitFrequency());
    t += format("  %-28s %12.6f%%\n", "win over 2 x stake", 100 * r.pWinOverTwiceStake());
    t += "\n  scatters  probability\n";
    for (int c = 0; c <= kReels; ++c) t += format("  %8d  %11.8f\n", c, r.pScatters(c));
    t += "\n  share of the return   run 2      run 3      run 4      run 5\n";
    for (int s = 1; s <= kOrdinarySymbols; ++s) {
        t += format("  %-18s", symbolName(s));
        for (int run = 2; run <= 5; ++run) t += format(" %9.4f%%", 100 * r.returnShare(s, run));
        t += "\n";
    }
    t += format("  %-18s %9.4f%%  (any run of scatters)\n", "MountRushmore",
                100 * static_cast<double>(r.scatterPays) / static_cast<double>(r.linePays + r.scatterPays));
    return t;
}

std::string simulateJson(const SimConfig& c, const SimTotals& totals) {
    const SimFigures f = figuresOf(totals, stakeFor(c));
    std::string j = "{";
    j += format("\"payout_level\": %d", c.payout);
    j += format(", \"spins\": %" PRIu64, totals.spins);
    j += format(", \"seed\": %" PRIu64, c.seed);
    j += ", \"rtp\": " + num(f.rtp);
    j += ", \"rtp_ci95\": [" + num(f.rtpLow) + ", " + num(f.rtpHigh) + "]";
    j += ", \"hit_frequency\": " + num(f.hitFrequency);
    j += ", \"free_series_per_1000\": " + num(f.freeSeriesPer1000);
    j += ", \"mean_free_games_per_series\": " + num(f.meanFreeGamesPerSeries);
    j += ", \"sd\": " + num(f.sd);
    j += ", \"volatility_index\": " + num(f.volatilityIndex);
    j += ", \"credit_share_by_stakes\": {";
    for (std::size_t b = 0; b < kCreditBinNames.size(); ++b)
        j += format("%s\"%s\": ", b > 0 ? ", " : "", kCreditBinNames[b]) + num(f.creditShare[b]);
    j += "}";
    j += ", \"largest_credit_stakes\": " + num(f.largestCreditStakes);
    j += format(", \"largest_credit_cents\": %" PRIu64, totals.largestCredit);
    j += "}\n";
    return j;
}

std::string simulateText(const SimConfig& c, const SimTotals& totals) {
    const SimFigures f = figuresOf(totals, stakeFor(c));
    std::string t;
    t += format("Simulation: payout level %d, %d line%s x %d coin%s, %" PRIu64 " paid spins, seed %" PRIu64 "\n\n",
                c.payout, c.lines, c.lines == 1 ? "" : "s", c.bet, c.bet == 1 ? "" : "s", totals.spins, c.seed);
    t += format("  %-34s %10.4f%%   (95%%: %.4f%% .. %.4f%%)\n", "return (credited / stakes)", 100 * f.rtp,
                100 * f.rtpLow, 100 * f.rtpHigh);
    t += format("  %-34s %10.4f%%\n", "hit frequency", 100 * f.hitFrequency);
    t += format("  %-34s %10.4f\n", "free-game series per 1000 spins", f.freeSeriesPer1000);
    t += format("  %-34s %10.4f\n", "free games per series", f.meanFreeGamesPerSeries);
    t += format("  %-34s %10.4f\n", "sd of one paid spin (stakes)", f.sd);
    t += format("  %-34s %10.4f\n", "volatility index (1.645 x sd)", f.volatilityIndex);
    t += "\n  credit of a paid spin (stakes)     share of paid spins\n";
    for (std::size_t b = 0; b < kCreditBinNames.size(); ++b)
        t += format("    %-32s %10.4f%%\n", kCreditBinNames[b], 100 * f.creditShare[b]);
    t += format("  %-34s %10.2f stakes (%" PRIu64 " cents)\n", "largest credit", f.largestCreditStakes,
                totals.largestCredit);
    return t;
}

} // namespace slots::math
