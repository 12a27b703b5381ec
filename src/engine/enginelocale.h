#pragma once
// The engine locale: the string order of a database. SQLite compares text by its BINARY
// collation and a PostgreSQL database by its collation (the C library's, named like
// "en_US.UTF-8", or "C"; or ICU's, named like "und" or "zh-Hant"). The grouping store and the
// cube's string dimensions of an engine dataset both sort by it, so keys come out of the store in
// the order of the dimensions' value lists, and a server's ORDER BY agrees with them.

#include "pivra/core_export.h"
#include <QString>
#include <QStringView>
#include <memory>

namespace pivra {

class PIVRA_CORE_EXPORT TEngineLocale {
public:
    // Code-point order: SQLite's BINARY collation, PostgreSQL's "C" and "POSIX".
    TEngineLocale();
    // The order of a collation by its C library locale name. "C", "POSIX" and a name the C
    // library does not know give code-point order (a server's collation that is not installed
    // here cannot be reproduced).
    static TEngineLocale FromCollation(const QString& name);
    // The order of an ICU collation by its locale name ("und", "zh-Hant", "de-DE"; a "-u-"
    // extension is left out), as a PostgreSQL database whose locale provider is ICU sorts. "und"
    // and "root" are ICU's root collation.
    static TEngineLocale FromIcuLocale(const QString& name);

    const QString& Name() const { return FName; }
    bool IsBinary() const { return !FCollator; }
    // Negative, zero or positive as a sorts before, with or after b. Strings that the collation
    // finds equal are ordered by code point, as PostgreSQL does, so only equal strings give 0.
    int Compare(QStringView a, QStringView b) const;

private:
    struct TCollator;
    QString FName;                              // "BINARY" or the collation's name
    std::shared_ptr<const TCollator> FCollator; // the C library's or ICU's; null: code points
};

// Code-point order of two strings (UTF-16 code units would put U+E000..U+FFFF after the
// supplementary planes).
PIVRA_CORE_EXPORT int CompareCodePoints(QStringView a, QStringView b);

} // namespace pivra
