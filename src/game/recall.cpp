#include "recall.h"

#include <charconv>
#include <optional>

namespace slots {

namespace {

// Games are separated by '|', their fields by ';' as name=value; a spin is
// "s1.s2.s3.s4.s5/win/multiplier", a card "Rc+" (bet letter, card, won or lost).
constexpr char kBets[6] = {'R', 'B', '1', '2', '3', '4'};

void appendSpin(std::string& out, const RecalledSpin& s) {
    for (int r = 0; r < 5; ++r) {
        if (r) out += '.';
        out += std::to_string(s.stops[static_cast<std::size_t>(r)]);
    }
    out += '/' + std::to_string(s.win) + '/' + std::to_string(s.multiplier);
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

template <typename T>
std::optional<T> number(std::string_view text, long long min, long long max) {
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || v < min || v > max)
        return std::nullopt;
    return static_cast<T>(v);
}

std::optional<RecalledSpin> parseSpin(std::string_view text) {
    const auto parts = split(text, '/');
    if (parts.size() != 3) return std::nullopt;
    const auto stops = split(parts[0], '.');
    if (stops.size() != 5) return std::nullopt;
    RecalledSpin s;
    for (std::size_t r = 0; r < 5; ++r) {
        const auto stop = number<std::int8_t>(stops[r], 1, 22);
        if (!stop) return std::nullopt;
        s.stops[r] = *stop;
    }
    const auto win = number<std::int32_t>(parts[1], 0, INT32_MAX);
    const auto multiplier = number<std::int16_t>(parts[2], 1, 10);
    if (!win || !multiplier) return std::nullopt;
    s.win = *win;
    s.multiplier = *multiplier;
    return s;
}

std::optional<RecalledCard> parseCard(std::string_view text) {
    if (text.size() != 3) return std::nullopt;
    RecalledCard c;
    int bet = -1;
    for (int i = 0; i < 6; ++i)
        if (kBets[i] == text[0]) bet = i;
    if (bet < 0 || text[1] < '1' || text[1] > '4' || (text[2] != '+' && text[2] != '-')) return std::nullopt;
    c.bet = static_cast<GambleBet>(bet);
    c.card = static_cast<std::int8_t>(text[1] - '0');
    c.won = text[2] == '+';
    return c;
}

std::optional<RecalledGame> parseGame(std::string_view text) {
    RecalledGame g;
    bool haveSpin = false;
    for (std::string_view field : split(text, ';')) {
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view name = field.substr(0, eq), value = field.substr(eq + 1);
        if (name == "t") {
            const auto t = number<std::int64_t>(value, 0, INT64_MAX);
            if (!t) return std::nullopt;
            g.time = *t;
        } else if (name == "l" || name == "b") {
            const auto v = number<std::int16_t>(value, 1, 25);
            if (!v) return std::nullopt;
            (name == "l" ? g.lines : g.bet) = *v;
        } else if (name == "s") {
            const auto s = parseSpin(value);
            if (!s) return std::nullopt;
            g.spin = *s;
            haveSpin = true;
        } else if (name == "f") {
            for (std::string_view one : split(value, ',')) {
                const auto s = parseSpin(one);
                if (!s || g.freeGames.size() >= kRecallFreeGames) return std::nullopt;
                g.freeGames.push_back(*s);
            }
        } else if (name == "c") {
            for (std::string_view one : split(value, ',')) {
                const auto c = parseCard(one);
                if (!c || g.cards.size() >= kRecallCards) return std::nullopt;
                g.cards.push_back(*c);
            }
        } else {
            const auto v = number<std::int32_t>(value, 0, INT32_MAX);
            if (!v) return std::nullopt;
            if (name == "x") g.freeGamesLeftOut = *v;
            else if (name == "k") g.seriesTotal = *v;
            else if (name == "g") g.gambleStake = *v;
            else if (name == "y") g.cardsLeftOut = *v;
            else if (name == "r") g.gambleResult = *v;
            // A field of a later version is passed over.
        }
    }
    if (!haveSpin || g.lines == 0 || g.bet == 0) return std::nullopt;
    return g;
}

} // namespace

std::string encodeRecall(const Recall& games) {
    std::string out;
    for (const RecalledGame& g : games) {
        if (!out.empty()) out += '|';
        out += "t=" + std::to_string(g.time) + ";l=" + std::to_string(g.lines) + ";b=" + std::to_string(g.bet) + ";s=";
        appendSpin(out, g.spin);
        if (!g.freeGames.empty()) {
            out += ";f=";
            for (std::size_t i = 0; i < g.freeGames.size(); ++i) {
                if (i) out += ',';
                appendSpin(out, g.freeGames[i]);
            }
        }
        if (g.freeGamesLeftOut) out += ";x=" + std::to_string(g.freeGamesLeftOut);
        if (g.seriesTotal) out += ";k=" + std::to_string(g.seriesTotal);
        if (g.gambleStake) out += ";g=" + std::to_string(g.gambleStake);
        if (!g.cards.empty()) {
            out += ";c=";
            for (std::size_t i = 0; i < g.cards.size(); ++i) {
                if (i) out += ',';
                out += kBets[static_cast<int>(g.cards[i].bet)];
                out += static_cast<char>('0' + g.cards[i].card);
                out += g.cards[i].won ? '+' : '-';
            }
        }
        if (g.cardsLeftOut) out += ";y=" + std::to_string(g.cardsLeftOut);
        if (g.gambleStake) out += ";r=" + std::to_string(g.gambleResult);
    }
    return out;
}

Recall decodeRecall(std::string_view text) {
    Recall games;
    if (text.empty()) return games;
    for (std::string_view one : split(text, '|')) {
        if (auto g = parseGame(one)) games.push_back(std::move(*g));
    }
    while (games.size() > kRecallGames) games.pop_front();
    return games;
}

} // namespace slots
