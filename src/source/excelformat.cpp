/*
 * Turns display patterns for numbers, dates and currency into spreadsheet format codes, picking
 * the converter by the kind of value. A number pattern is cut at its semicolons, its sections are
 * converted one by one, and they are joined again with empty ones filled in. A date pattern is
 * read left to right in runs of one letter, and a letter that stands for a named format of the
 * settings leads back into the same reader with a depth count. Both readers write through one text
 * builder, which holds literal characters back until something must follow them, so that
 * neighbours share one pair of quotes. The currency format is put together directly from the
 * settings.
 */
#include "source/excelformat.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

namespace pivra {

namespace {

// A literal as a format shows it: one character escaped, several quoted (a quote inside the text
// is escaped on its own, since quoted text cannot hold one).
QString Literal(const QString& Text) {
    // The builder flushes before every code, often with nothing pending, so empty text must add no
    // empty pair of quotes.
    if (Text.isEmpty()) return {};
    if (Text.size() == 1) return u'\\' + Text;
    QString out;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty()) out += u'"' + run + u'"';
        run.clear();
    };
    // For example a"b comes out as "a"\""b": the run before the quote is closed, the quote is
    // escaped, and a new run starts.
    for (const QChar c : Text) {
        if (c == u'"') {
            flush();
            out += QStringLiteral("\\\"");
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

// The text of a quoted literal starting at Pattern[I] (its quote), I moved past the closing
// quote (or the end).
QString QuotedText(const QString& Pattern, qsizetype& I) {
    const QChar quote = Pattern[I++];
    const qsizetype start = I;
    while (I < Pattern.size() && Pattern[I] != quote)
        ++I;
    const QString text = Pattern.mid(start, I - start);
    if (I < Pattern.size()) ++I;
    return text;
}

// A format's text as it is built: codes as they stand, literal characters gathered and written
// as one literal before the next code.
class TFormatText {
public:
    void Code(const QString& Text) {
        Flush();
        FOut += Text;
    }
    void Code(QChar C) { Code(QString(C)); }
    // Only gathers: the letters of 0kg arrive one at a time and still end up as 0"kg".
    void Text(const QString& Literal) { FPending += Literal; }
    // The length of what is written, pending literals included.
    qsizetype Size() {
        // Pending literals are written first, so the length returned is exactly where the next
        // code will start. This is why asking for the size changes the object.
        Flush();
        return FOut.size();
    }
    void Insert(qsizetype At, const QString& Code) {
        Flush();
        FOut.insert(At, Code);
    }
    QString Done() {
        Flush();
        return FOut;
    }

private:
    void Flush() {
        FOut += Literal(FPending);
        FPending.clear();
    }
    QString FOut, FPending;
};

// ---- Numbers

// The sections of a pattern, split at ';' outside quotes.
QStringList NumberSections(const QString& Pattern) {
    // Starts with one empty section, so back() is valid at once and the result has at least one
    // entry, even for an empty pattern.
    QStringList sections(1);
    for (qsizetype i = 0; i < Pattern.size();) {
        const QChar c = Pattern[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i;
            // Called only to move i past the literal. The section keeps the raw text with its
            // quotes, because NumberSection has to recognise the literal again.
            QuotedText(Pattern, i);
            sections.back() += Pattern.mid(start, i - start);
        } else {
            if (c == u';')
                sections << QString();
            else
                sections.back() += c;
            ++i;
        }
    }
    return sections;
}

// Characters a number format shows as they stand.
bool PlainInNumber(QChar C) {
    return C == u'$' || C == u'-' || C == u'+' || C == u'(' || C == u')' || C == u' ';
}

// One section: placeholders '0' '#' '.' and the exponent pass; ',' is taken out and, when the
// section had one, put back between the first two integer placeholders (padded to "#,##0").
QString NumberSection(const QString& Section) {
    TFormatText out;
    bool groups = false, seenPoint = false, inExponent = false;
    qsizetype firstInteger = -1; // where the integer placeholders start in out
    int integerDigits = 0;
    for (qsizetype i = 0; i < Section.size();) {
        const QChar c = Section[i];
        if (c == u'\'' || c == u'"') {
            out.Text(QuotedText(Section, i));
            continue;
        }
        ++i;
        if (c == u',') {
            groups = true;
        } else if (c == u'0' || c == u'#') {
            // Digits after the point or in the exponent don't count, since the group separator and
            // its padding belong to the integer part.
            if (!seenPoint && !inExponent) {
                if (firstInteger < 0) firstInteger = out.Size();
                ++integerDigits;
            }
            out.Code(c);
        } else if (c == u'.' && !seenPoint && !inExponent) {
            seenPoint = true;
            out.Code(c);
        } else if ((c == u'E' || c == u'e') && i < Section.size() &&
                   (Section[i] == u'+' || Section[i] == u'-')) {
            // The sign is taken together with the letter. An E without a sign after it drops
            // through to the literals, as does a second decimal point.
            inExponent = true;
            out.Code(QString(c) + Section[i++]);
        } else if (PlainInNumber(c)) {
            out.Code(c);
        } else {
            out.Text(QString(c));
        }
    }
    if (groups && firstInteger >= 0) {
        // Four integer placeholders are the fewest that show the group pattern. For ,0.00 there is
        // one, so three # are added to give ###0.00, and the separator then makes it #,##0.00.
        const QString pad(std::max(0, 4 - integerDigits), u'#');
        out.Insert(firstInteger, pad.isEmpty() ? QString() : pad);
        // Has to come after the padding, so that the separator follows the first placeholder of
        // the padded number. Literals before the number are already counted in firstInteger.
        out.Insert(firstInteger + 1, QStringLiteral(","));
    }
    return out.Done();
}

// ---- Dates

qsizetype RunLength(const QString& Pattern, qsizetype I) {
    qsizetype end = I;
    while (end < Pattern.size() && Pattern[end].toLower() == Pattern[I].toLower())
        ++end;
    return end - I;
}

bool StartsWithAt(const QString& Pattern, qsizetype I, QLatin1String Word) {
    // mid() cuts off at the end of the pattern, so a remainder shorter than Word just compares
    // unequal.
    return Pattern.mid(I, Word.size()).compare(Word, Qt::CaseInsensitive) == 0;
}

bool PlainInDate(QChar C) {
    return C == u'/' || C == u':' || C == u'.' || C == u'-' || C == u',' || C == u' ' ||
           C == u'(' || C == u')';
}

QString DateFormat(const QString& Pattern, const TFormatSettings& Settings, bool HasTime,
                   int Depth);

// A named format of the settings, converted in its turn (the depth stops a format that names
// itself).
QString Expanded(const QString& Named, const TFormatSettings& Settings, bool HasTime, int Depth) {
    // The top level runs at depth 0 and the deepest nested one at 3, where a further named format
    // gives empty text. A short date format of ddddd therefore ends empty instead of recursing
    // forever.
    return Depth < 3 ? DateFormat(Named, Settings, HasTime, Depth + 1) : QString();
}

QString ShortDateAndTime(const TFormatSettings& Settings, bool HasTime, int Depth) {
    QString text = Expanded(Settings.ShortDateFormat, Settings, HasTime, Depth);
    if (HasTime) text += u' ' + Expanded(Settings.LongTimeFormat, Settings, HasTime, Depth);
    return text;
}

QString DateFormat(const QString& Pattern, const TFormatSettings& Settings, bool HasTime,
                   int Depth) {
    if (Pattern.isEmpty()) return ShortDateAndTime(Settings, HasTime, Depth);
    static const std::pair<QLatin1String, const char*> markers[] = {
        {QLatin1String("am/pm"), "AM/PM"},
        {QLatin1String("a/p"), "A/P"},
        {QLatin1String("ampm"), "AM/PM"}};
    TFormatText out;
    for (qsizetype i = 0; i < Pattern.size();) {
        const QChar c = Pattern[i];
        if (c == u'\'' || c == u'"') {
            out.Text(QuotedText(Pattern, i));
            continue;
        }
        // Markers are tried before single letters. Otherwise the m of am/pm would be read as a
        // month.
        const auto marker =
            std::find_if(std::begin(markers), std::end(markers),
                         [&](const auto& M) { return StartsWithAt(Pattern, i, M.first); });
        if (marker != std::end(markers)) {
            out.Code(QLatin1String(marker->second));
            i += marker->first.size();
            continue;
        }
        const qsizetype run = RunLength(Pattern, i);
        // Cases that don't lower this use up the whole run: mmmmm writes mmmm and nothing remains.
        // Seven d give the long date, and the seventh is then read as a day.
        qsizetype used = run; // the letters this step takes
        const auto repeat = [](char Letter, qsizetype Count) {
            return QString(Count, QChar::fromLatin1(Letter));
        };
        switch (c.toLower().unicode()) {
        case 'c':
            // The expansion is already made of format codes, so it goes in as a code; as text it
            // would be quoted.
            out.Code(ShortDateAndTime(Settings, HasTime, Depth));
            used = 1;
            break;
        case 'd':
            used = std::min<qsizetype>(run, 6);
            if (used == 6)
                out.Code(Expanded(Settings.LongDateFormat, Settings, HasTime, Depth));
            else if (used == 5)
                out.Code(Expanded(Settings.ShortDateFormat, Settings, HasTime, Depth));
            else
                out.Code(repeat('d', used));
            break;
        case 'm':
            out.Code(repeat('m', std::min<qsizetype>(run, 4)));
            break;
        case 'y':
            out.Code(run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
            break;
        case 'h':
            out.Code(repeat('h', std::min<qsizetype>(run, 2)));
            break;
        case 'n': // minutes
            // Spreadsheets use m for months and minutes alike and tell them apart by the hours or
            // seconds beside it, so hh:nn becomes hh:mm.
            out.Code(repeat('m', std::min<qsizetype>(run, 2)));
            break;
        case 's':
            out.Code(repeat('s', std::min<qsizetype>(run, 2)));
            break;
        case 'z': // milliseconds, as the fraction of the seconds
            out.Code(run >= 3 ? QStringLiteral("000") : QStringLiteral("0"));
            break;
        case 't':
            used = std::min<qsizetype>(run, 2);
            out.Code(Expanded(used == 2 ? Settings.LongTimeFormat : Settings.ShortTimeFormat,
                              Settings, HasTime, Depth));
            break;
        default:
            used = 1;
            if (PlainInDate(c))
                out.Code(c);
            else
                out.Text(QString(c));
        }
        i += used;
    }
    return out.Done();
}

} // namespace

QString ExcelNumberFormat(const QString& Pattern) {
    const QStringList sections = NumberSections(Pattern);
    // An empty first section decides for the whole pattern, even when later sections have content.
    if (sections[0].isEmpty()) return QStringLiteral("General");
    const QString first = NumberSection(sections[0]);
    if (sections.size() == 1) return first;
    // A spreadsheet shows nothing for an empty section; the pattern falls back to the first.
    const QString negative = sections[1].isEmpty() ? u'-' + first : NumberSection(sections[1]);
    // With two sections a spreadsheet shows zero by the first, so none is added. For three, 0.0;;
    // becomes 0.0;-0.0;0.0, and sections after the third are dropped.
    if (sections.size() == 2) return first + u';' + negative;
    const QString zero = sections[2].isEmpty() ? first : NumberSection(sections[2]);
    return first + u';' + negative + u';' + zero;
}

QString ExcelDateFormat(const QString& Pattern, const TFormatSettings& Settings, bool HasTime) {
    return DateFormat(Pattern, Settings, HasTime, 0);
}

QString ExcelCurrencyFormat(const TFormatSettings& Settings) {
    const QString amount =
        Settings.ThousandSeparator.isNull() ? QStringLiteral("0.00") : QStringLiteral("#,##0.00");
    // Quoted even when it is a single character. A symbol that holds a double quote goes through
    // Literal, since it can't stand inside quotes.
    const QString symbol =
        Settings.CurrencyString.isEmpty()
            ? QString()
            : (Settings.CurrencyString.contains(u'"') ? Literal(Settings.CurrencyString)
                                                      : u'"' + Settings.CurrencyString + u'"');
    // In the layout string $ marks the symbol and 1 the amount, and other characters are copied. A
    // layout of ($1) thus gives the quoted symbol and the amount in parentheses.
    const auto layout = [&](bool Negative, int Format) {
        QString out;
        for (const char c : QByteArray(CurrencyLayout(Negative, Format))) {
            if (c == '$')
                out += symbol;
            else if (c == '1')
                out += amount;
            else
                out += QChar::fromLatin1(c);
        }
        return out;
    };
    return layout(false, Settings.CurrencyFormat) + u';' + layout(true, Settings.NegCurrFormat);
}

QString ExcelFormatOf(const TValueFormat& Format, const TFormatSettings& Settings) {
    // An empty pattern means General for numbers but the settings' layout for currency. Dates pass
    // theirs on as it is, because DateFormat handles the empty case itself.
    switch (Format.Kind) {
    case TValueFormat::vkNumber:
        return Format.Pattern.isEmpty() ? QStringLiteral("General")
                                        : ExcelNumberFormat(Format.Pattern);
    case TValueFormat::vkCurrency:
        return Format.Pattern.isEmpty() ? ExcelCurrencyFormat(Settings)
                                        : ExcelNumberFormat(Format.Pattern);
    case TValueFormat::vkDate:
        return ExcelDateFormat(Format.Pattern, Settings, Format.HasTime);
    default:
        return QStringLiteral("General");
    }
}

} // namespace pivra
