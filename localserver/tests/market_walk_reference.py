#!/usr/bin/env python3
"""The stock market's walk written out again from its rules, for the expected tables of the tests.

Prints the rows that the tests keep:
  python3 market_walk_reference.py walk > market_walk_expected.inc        (stock_market_test)
  python3 market_walk_reference.py economy > economy_days_expected.inc    (economy_tick_test)
"""
import sys

SEEDS = 2000
FIXED = {0: -592, 1: -999, 2: -161, 3: -543, 4: 112, 5: 923, 6: 978, 7: -655, 8: 702, 9: 389,
         1995: 830, 1996: -99, 1997: -635, 1998: 998, 1999: -395}


def make_table():
    table = [i - 1000 for i in range(2000)]
    x = 0x5A4E4452
    for i in range(1999, 0, -1):
        x = (x * 1664525 + 1013904223) & 0xFFFFFFFF
        j = (x >> 8) % (i + 1)
        table[i], table[j] = table[j], table[i]
    for index, value in FIXED.items():
        at = table.index(value)
        table[at], table[index] = table[index], table[at]
    return table


TABLE = make_table()


def i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def t(x):
    return TABLE[x % SEEDS]


def sign(v):
    return (v > 0) - (v < 0)


FIELDS = ["Category", "Bankrupt", "SuspendHours", "LimitDays", "HalfLimitDays", "BasePrice", "Price",
          "NextPrice", "SharesOffered", "SharesWanted", "TotalShares", "Volatility", "Change", "Trend", "Risk",
          "DaySeed", "Momentum", "HighPrice", "LowPrice"]

# The companies of the tests (MarketCompanies of economy_fixture), in their order of words.
COMPANIES = [
    [0, 0, 0, 0, 0, 2500, 2500, 2500, 0, 0, 100000, 40, 0, 0, 2, 0, 0, 2500, 2500],
    [1, 0, 0, 0, 0, 800, 800, 800, 0, 0, 500000, 90, 0, 0, 4, 0, 0, 800, 800],
    [2, 0, 0, 0, 0, 15000, 15000, 15000, 0, 0, 10000, 10, 0, 0, 0, 0, 0, 15000, 15000],
    [3, 1, 0, 0, 0, 3000, 3000, 3000, 0, 0, 40000, 30, 0, 0, 1, 0, 0, 3000, 3000],
    [4, 0, 0, 3, 2, 1200, 1200, 1200, 0, 0, 300000, 60, 350, 0, 1, 77, 0, 1200, 1200],
]

RULES = {
    0: dict(trend=(7, 10), momentum=1000, change=700, half=500, market=(3, 10)),
    1: dict(trend=(1, 1), momentum=1400, change=1000, half=700, market=(2, 5)),
}


class Market:
    def __init__(self, rule):
        self.rule = rule
        self.r = RULES[rule]
        self.c = []
        for words in COMPANIES:
            c = dict(zip(FIELDS, words))
            c["History"] = [0] * 100
            c["PeriodBase"] = [0] * 16
            c["PeriodNoise"] = [0] * 16
            c["PeriodPrice"] = [0] * 16
            self.c.append(c)
        self.index_base = 0
        self.index = 0
        self.trend = 0

    def volumes(self, i, r):
        c = self.c[i]
        total = c["TotalShares"]
        free = max(total, 0)  # no player holds shares
        v = abs(t(r))
        a = div(total, 100)
        c["SharesOffered"] = i32(div(i32(v * (free - a)), 1000) + a) if free > a else free
        b = div(total, 10)
        held = total - free
        held = 0 if held < 1 else div(2 * held, 5)
        c["SharesWanted"] = i32(div(i32(v * (held - b)), 1000) + b) if held >= b else b
        c["SharesWanted"] = abs(i32(t(r + 37) + c["SharesWanted"]))

    def market_index(self, s):
        n, d = self.r["market"]
        self.trend = div(t(s + 19) * n, d)
        if self.index_base != 0:
            total = 0.0
            for c in self.c:
                total += i32(c["TotalShares"] * c["Price"])
            self.index = int(total / self.index_base)
        if self.index < 4000:
            self.trend = abs(self.trend)
        elif self.index > 24000:
            self.trend = -abs(self.trend)

    def day_values(self, c, i, s):
        r = self.r
        c["DaySeed"] = (s + 37 * i) % SEEDS
        c["Trend"] = div(t(31 * i + s + 19) * r["trend"][0], r["trend"][1])
        m = c["Momentum"] + div((c["Volatility"] + 1) * c["Trend"], 100)
        c["Momentum"] = max(-r["momentum"], min(r["momentum"], m))
        c["Change"] = max(-r["change"], min(r["change"], c["Momentum"] + self.trend))
        if c["Price"] < div(c["BasePrice"], c["Risk"] + 3):
            c["Change"] = abs(c["Change"])
        elif c["Price"] > i32((c["Risk"] + 5) * c["BasePrice"] * 2):
            c["Change"] = -abs(c["Change"])

    def band(self, period, price):
        if self.rule == 1:
            if period - price >= div(price, 10):
                return div(price * 110, 100)
            if price - period >= div(price, 10):
                return div(price * 90, 100)
            return period
        if period - price >= 0.07 * price:
            return div(price * 107, 100)
        if price - period >= 0.07 * price:
            return div(price * 93, 100)
        return period

    def walk(self, c):
        c["Price"] = c["NextPrice"]
        c["NextPrice"] = div((div(c["Change"], 100) + 100) * c["Price"], 100)
        first = t(c["DaySeed"])
        c["PeriodNoise"][0] = first if self.rule == 1 else int(first * 0.7)
        c["PeriodPrice"][0] = div((c["Risk"] + 2) * c["PeriodNoise"][0] * c["Price"], 100000) + \
            div(c["NextPrice"] + c["Price"], 2)
        d = div(c["NextPrice"] - c["PeriodPrice"][0], 16)
        for k in range(8):
            c["PeriodBase"][k] = c["PeriodPrice"][0] + k * d
            c["PeriodNoise"][k] = t(c["DaySeed"] + k)
            p = div((c["Risk"] + 2) * c["PeriodNoise"][k] * c["Price"], 100000) + c["PeriodBase"][k]
            c["PeriodPrice"][k] = self.band(p, c["Price"])

    def end_day(self, c):
        c["History"] = [c["Price"]] + c["History"][:99]
        c["NextPrice"] = c["PeriodPrice"][7]
        c["HighPrice"] = max(c["HighPrice"], c["Price"])
        c["LowPrice"] = min(c["LowPrice"], c["Price"])

    def tick(self, seed):
        s = seed & 0xFFFF
        self.market_index(s)
        for i, c in enumerate(self.c):
            if c["Bankrupt"]:
                continue
            r = abs(47 * i + s + 97) % SEEDS
            if c["SuspendHours"] != 0:
                c["SuspendHours"] -= 24
                if c["SuspendHours"] <= 0:
                    c["SuspendHours"] = 0
                    self.day_values(c, i, s)
                    self.volumes(i, r)
                self.end_day(c)
                continue
            if c["LimitDays"] == 0 and c["HalfLimitDays"] == 0:
                self.day_values(c, i, s)
            else:
                if c["LimitDays"] > 0:
                    c["LimitDays"] -= 1
                    c["Change"] = sign(c["Change"]) * self.r["change"]
                elif c["HalfLimitDays"] > 0:
                    c["HalfLimitDays"] -= 1
                    c["Change"] = sign(c["Change"]) * self.r["half"]
                if c["Price"] < 150:
                    c["Change"] = abs(c["Change"])
                elif c["Price"] > 800000:
                    c["Change"] = -abs(c["Change"])
            self.volumes(i, r)
            self.walk(c)
            self.end_day(c)

    def seed(self, seed):
        total = 0.0
        for c in self.c:
            total += i32(c["TotalShares"] * c["BasePrice"])
        self.index = 8000
        self.index_base = int(total / 8000)
        s = seed & 0xFFFF
        for j in range(201):
            self.tick((s + 67 * j) % SEEDS)


SEED = 1234
DAY_SEEDS = [5, 1999, 777, 0, 1500]


def print_walk():
    print("// The stock market's expected walk, printed by market_walk_reference.py walk.")
    for rule in (0, 1):
        m = Market(rule)
        m.seed(SEED)
        for day_seed in [None] + DAY_SEEDS:
            if day_seed is not None:
                m.tick(day_seed)
            print("      // rule %d, %s" % (rule, "seeded" if day_seed is None else "day seed %d" % day_seed))
            print("      {%d, %d, %d, {{" % (m.index_base, m.index, m.trend))
            for c in m.c:
                print("        {%d, %d, %d, %d, %d, %d, %d, %d}," % (
                    c["History"][0], c["NextPrice"], c["HighPrice"], c["LowPrice"], c["Momentum"],
                    c["SharesOffered"], c["SharesWanted"], c["PeriodPrice"][3]))
            print("      }}},")


class Generator:
    """The engine's linear congruential generator."""

    def __init__(self, seed):
        self.seed = seed

    def below(self, n):
        self.seed = (self.seed * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.seed >> 16) % n


ENGINE_SEED = 20261213
ECONOMY_DAYS = 6


def print_economy():
    """The economy's game hours from one engine seed: the market seeded with the first draw, then a trading
    day with a new draw every 24 hours and the day's period price kept as high and low every 3 hours."""
    print("// The economy's expected days from engine seed %d, printed by market_walk_reference.py economy."
          % ENGINE_SEED)
    for rule in (0, 1):
        generator = Generator(ENGINE_SEED)
        m = Market(rule)
        start = generator.below(SEEDS)
        m.seed(start)
        for hour in range(0, 24 * ECONOMY_DAYS + 1, 24):
            seed = start
            if hour > 0:
                for h in range(hour - 23, hour + 1):
                    if h % 24 == 0:
                        seed = generator.below(SEEDS)
                        m.tick(seed)
                    elif h % 3 == 0:
                        for c in m.c:
                            if not c["Bankrupt"]:
                                p = c["PeriodPrice"][(h % 24) // 3]
                                c["HighPrice"] = max(c["HighPrice"], p)
                                c["LowPrice"] = min(c["LowPrice"], p)
            print("      // rule %d, hour %d" % (rule, hour))
            print("      {%d, %d, {{" % (seed, m.index))
            for c in m.c:
                print("        {%d, %d, %d, %d}," % (c["History"][0], c["NextPrice"], c["HighPrice"],
                                                    c["LowPrice"]))
            print("      }}},")


if __name__ == "__main__":
    {"walk": print_walk, "economy": print_economy}[sys.argv[1]]()
