/*
 * Compares strings in a database's order: by code point when no collator is held, otherwise
 * through a C library or ICU collation with code points breaking ties. The two factories pick the
 * collator once, and Compare only looks at which one is there. Copies of a locale share it through
 * a pointer to const.
 */
#include "engine/enginelocale.h"

#include <QCollator>
#include <QLocale>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <optional>

namespace pivra {

// The factories set one of the two members. A copy of this struct would free the same Locale
// twice, so it is held through a shared pointer.
struct TEngineLocale::TCollator {
    locale_t Locale = nullptr;    // a C library collation, or
    std::optional<QCollator> Icu; // an ICU one (Qt's collator is ICU's)
    ~TCollator() {
        if (Locale) freelocale(Locale);
    }
};

TEngineLocale::TEngineLocale() : FName(QStringLiteral("BINARY")) {}

TEngineLocale TEngineLocale::FromCollation(const QString& name) {
    TEngineLocale result;
    if (name.isEmpty() || name == u"C" || name == u"POSIX" || name.startsWith(u"C.")) {
        if (!name.isEmpty()) result.FName = name;
        return result;
    }
    result.FName = name;
    locale_t loc = newlocale(LC_COLLATE_MASK, name.toUtf8().constData(), nullptr);
    // The requested name stays in FName although the strings then compare by code point.
    if (!loc) return result;
    auto collator = std::make_shared<TCollator>();
    collator->Locale = loc;
    result.FCollator = std::move(collator);
    return result;
}

TEngineLocale TEngineLocale::FromIcuLocale(const QString& name) {
    TEngineLocale result;
    result.FName = name;
    // "zh-Hant-u-co-stroke" gives "zh-Hant"; a name without the extension passes whole.
    QString language = name.section(QStringLiteral("-u-"), 0, 0);
    // Qt knows no root locale; English sorts by the root collation.
    if (language.isEmpty() || language == u"und" || language == u"root")
        language = QStringLiteral("en");
    const QLocale locale(language);
    if (locale == QLocale::c()) return result; // a name Qt does not know: code points
    auto collator = std::make_shared<TCollator>();
    collator->Icu.emplace(locale);
    result.FCollator = std::move(collator);
    return result;
}

int TEngineLocale::Compare(QStringView a, QStringView b) const {
    if (!FCollator) return CompareCodePoints(a, b);
    if (FCollator->Icu) {
        const int c = FCollator->Icu->compare(a, b);
        return c != 0 ? c : CompareCodePoints(a, b);
    }
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    const int c = strcoll_l(ua.constData(), ub.constData(), FCollator->Locale);
    if (c != 0) return c;
    // UTF-8 bytes sort as their code points do, so the tie-break agrees with CompareCodePoints.
    return std::strcmp(ua.constData(), ub.constData());
}

int CompareCodePoints(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // Surrogates (D800..DFFF) stand for code points above FFFF: move them past E000..FFFF.
        if (x >= 0xD800 && y >= 0xD800) {
            // E000 becomes D800 and a D800 surrogate becomes F800, so the surrogate sorts last.
            // With just one unit at D800 or above the plain comparison is already right.
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace pivra
