#include "numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vx::num {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Parses an ASCII number "[-+]digits[.digits][E[-+]digits]" already cleaned.
double parseAscii(const char* b, const char* e) {
    if (b == e) return 0.0;
    double v = 0.0;
    bool neg = false;
    if (*b == '+' || *b == '-') { neg = (*b == '-'); ++b; }
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) v = HUGE_VAL;
    else if (r.ec != std::errc()) v = 0.0;
    return neg ? -v : v;
}

double parseAscii(const std::string& s) { return parseAscii(s.data(), s.data() + s.size()); }

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

double leading(QStringView text) {
    // Blanks are skipped wherever they stand, as the original reader did.
    std::string s;
    int i = 0;
    const int n = int(text.size());
    auto skip = [&] { while (i < n && isBlank(text[i])) ++i; };
    skip();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) { s += char(text[i].unicode()); ++i; }
    bool digits = false;
    for (skip(); i < n && text[i].isDigit() && text[i].unicode() < 128; skip()) { s += char(text[i].unicode()); ++i; digits = true; }
    if (i < n && text[i] == u'.') {
        ++i;
        std::string frac;
        for (skip(); i < n && text[i].isDigit() && text[i].unicode() < 128; skip()) { frac += char(text[i].unicode()); ++i; }
        if (!frac.empty()) { s += '.'; s += frac; digits = true; }
    }
    if (!digits) return 0.0;
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        int j = i + 1;
        std::string ex = "e";
        while (j < n && isBlank(text[j])) ++j;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) { ex += char(text[j].unicode()); ++j; }
        bool exDigits = false;
        while (j < n && (isBlank(text[j]) || (text[j].isDigit() && text[j].unicode() < 128))) {
            if (!isBlank(text[j])) { ex += char(text[j].unicode()); exDigits = true; }
            ++j;
        }
        if (exDigits) s += ex;
    }
    return parseAscii(s);
}

std::optional<double> system(QStringView text) {
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The cleaned text is never longer than the text and its decimal point:
    // short texts (every cell and field) are cleaned on the stack.
    const qsizetype cap = t.size() + 2;
    char small[64];
    std::string large;
    char* s = small;
    if (cap > qsizetype(sizeof small)) {
        large.resize(std::size_t(cap));
        s = large.data();
    }
    qsizetype k = 0;
    int i = 0;
    const int n = int(t.size());
    if (t[i] == u'-' || t[i] == u'+') { s[k++] = char(t[i].unicode()); ++i; }
    bool digits = false;
    while (i < n && isAsciiDigit(t[i])) { s[k++] = char(t[i].unicode()); ++i; digits = true; }
    if (i < n && t[i] == u',') {
        ++i;
        const qsizetype point = k++;
        const int from = i;
        while (i < n && isAsciiDigit(t[i])) { s[k++] = char(t[i].unicode()); ++i; }
        if (i > from) { s[point] = '.'; digits = true; }
        else --k;
    }
    if (!digits) return std::nullopt;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        s[k++] = 'e';
        if (i < n && (t[i] == u'-' || t[i] == u'+')) { s[k++] = char(t[i].unicode()); ++i; }
        bool exDigits = false;
        while (i < n && isAsciiDigit(t[i])) { s[k++] = char(t[i].unicode()); ++i; exDigits = true; }
        if (!exDigits) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = parseAscii(s, s + k);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> boolean(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Vrai", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(u"Faux", Qt::CaseInsensitive) == 0) return false;
    if (auto v = system(t)) return *v != 0.0;
    return std::nullopt;
}

double roundHalfEven(double v) {
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) {
        // exactly half: go to the even neighbour
        const double f = std::floor(v);
        return (std::fmod(f, 2.0) == 0.0) ? f : f + 1.0;
    }
    return r;
}

std::int64_t roundHalfEvenInt(double v) { return static_cast<std::int64_t>(roundHalfEven(v)); }

namespace {
QString fromAscii(const char* b, const char* e, bool comma) {
    QString out(qsizetype(e - b), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char* p = b; p != e; ++p) {
        char c = *p;
        if (c == '.' && comma) c = ',';
        else if (c == 'e') c = 'E';
        *d++ = QLatin1Char(c);
    }
    return out;
}

QString generalText(double v, bool comma) {
    if (v == 0.0) return QStringLiteral("0");
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return fromAscii(buf, r.ptr, comma);
}
} // namespace

QString fixed(double v, int decimals) {
    if (!std::isfinite(v)) return generalText(v, true);
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A negative value that rounds to zero keeps its sign ("-0,0000000"), as
    // the fixed-decimal format always wrote it; only zero itself has none.
    if (v == 0.0 && buf[0] == '-') return fromAscii(buf + 1, r.ptr, true);
    return fromAscii(buf, r.ptr, true);
}

double round7(double v) {
    // Below 1e8 the seven-decimal text has at most 15 digits: it is v * 1e7
    // rounded to a whole number, half to even on the exact product (kept
    // exactly as p + e), over 1e7, and n / 1e7 is the number nearest to that
    // decimal text, as reading it gives.
    if (!(std::fabs(v) < 1e8)) return system(fixed(v, 7)).value_or(std::nan(""));   // large values, infinities, NaN
    const double p = v * 1e7;
    const double e = std::fma(v, 1e7, -p);
    double n = std::nearbyint(p);   // half to even on p
    const double d = p - n;         // exact
    if (d == 0.5 && e > 0.0) n += 1.0;
    else if (d == -0.5 && e < 0.0) n -= 1.0;
    // A negative value that rounds to zero is written "-0,0000000".
    if (n == 0.0) return v < 0.0 ? -0.0 : 0.0;
    return n / 1e7;
}

QString general(double v) { return generalText(v, true); }

QString exact(double v) {
    if (v == 0.0) return QStringLiteral("0");
    if (!std::isfinite(v)) return generalText(v, true);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    return fromAscii(buf, r.ptr, true);
}
QString generalPoint(double v) { return generalText(v, false); }

std::int64_t floorSteps(double steps) { return static_cast<std::int64_t>(std::floor(steps + 1e-9)); }

} // namespace vx::num
