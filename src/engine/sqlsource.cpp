/*
 * Runs libpg_query over a statement and recovers from the tree the text that an expression or
 * alias was written with. Offsets are bytes of FUtf8, not QString indexes. FindExpression picks a
 * start, ExpressionEnd tries ends behind the last location, and ParsesTo parses each piece again
 * and compares the trees without their locations. AliasAfter then reads on from an expression's
 * end.
 */
#include "engine/sqlsource.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <pg_query.h>

namespace pivra {

// ---- libpg_query

TPgParse ParsePgQuery(const QByteArray& Utf8) {
    TPgParse parse;
    PgQueryParseResult result = pg_query_parse(Utf8.constData());
    if (result.error) {
        parse.Error = QString::fromUtf8(result.error->message);
        parse.CursorPos = result.error->cursorpos;
    } else {
        QJsonParseError jsonError;
        parse.Tree = QJsonDocument::fromJson(QByteArray(result.parse_tree), &jsonError);
        parse.Ok = jsonError.error == QJsonParseError::NoError;
        if (!parse.Ok) parse.Error = jsonError.errorString();
    }
    // The result owns the message and the tree text, so it is freed only after both branches have
    // copied what they need.
    pg_query_free_parse_result(result);
    return parse;
}

QJsonValue StripLocations(const QJsonValue& Tree) {
    if (Tree.isArray()) {
        QJsonArray stripped;
        for (const QJsonValue& element : Tree.toArray())
            stripped.append(StripLocations(element));
        return stripped;
    }
    if (!Tree.isObject()) return Tree;
    QJsonObject stripped;
    const QJsonObject object = Tree.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != QLatin1String("location")) stripped.insert(it.key(), StripLocations(*it));
    return stripped;
}

namespace {

// Calls Visit with every location in Tree.
template <typename F>
void ForEachLocation(const QJsonValue& Tree, F&& Visit) {
    if (Tree.isArray()) {
        for (const QJsonValue& element : Tree.toArray())
            ForEachLocation(element, Visit);
    } else if (Tree.isObject()) {
        const QJsonObject object = Tree.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("location")) {
                // A negative location marks a node without a known position; anything that is no
                // integer also reads as -1 and is skipped.
                if (it->toInt(-1) >= 0) Visit(it->toInt());
            } else {
                ForEachLocation(*it, Visit);
            }
        }
    }
}

// Every byte of a non-ASCII UTF-8 character counts as part of a name, so a word with accented
// letters is not split in the middle.
bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// UTF-8 continuation bytes have the form 10xxxxxx: in é (C3 A9) the test holds for A9 and not for
// C3, so a piece is never cut between the two.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int FirstLocation(const QJsonValue& Tree) {
    int first = -1;
    ForEachLocation(Tree, [&](int location) {
        // The first visit has to be taken as it is, because the starting -1 would win every
        // minimum.
        if (first < 0 || location < first) first = location;
    });
    return first;
}

int LastLocation(const QJsonValue& Tree) {
    int last = -1;
    ForEachLocation(Tree, [&](int location) { last = std::max(last, location); });
    return last;
}

QString FoldName(const QString& Name) {
    QString folded = Name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

// Each unquoted dot discards what was gathered, so only the last part remains. For o."A ""B""" the
// dot drops o, the doubled quotes each leave one, and the result is A "B".
QString LastNamePart(const QString& Written) {
    // Split at the dots outside double quotes; a quoted part loses its quotes, "" becomes ".
    QString part;
    bool quoted = false;
    for (int i = 0; i < Written.size(); ++i) {
        const QChar c = Written[i];
        if (c == u'"') {
            if (quoted && i + 1 < Written.size() && Written[i + 1] == u'"') {
                part += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u'.' && !quoted) {
            part.clear();
        } else if (quoted || !c.isSpace()) {
            part += c;
        }
    }
    return part;
}

// ---- TSqlSource

TSqlSource::TSqlSource(const QString& Sql) : FSql(Sql), FUtf8(Sql.toUtf8()) {}

// From is clamped before To, so a reversed or overlong range gives an empty or shortened text:
// with 10 bytes, Slice(12, 5) becomes 10 to 10.
QString TSqlSource::Slice(int From, int To) const {
    From = std::clamp(From, 0, int(FUtf8.size()));
    To = std::clamp(To, From, int(FUtf8.size()));
    return QString::fromUtf8(FUtf8.constData() + From, To - From);
}

// SELECT in front makes a bare expression a full statement. It also shifts all locations, which is
// why Shape must come without them.
bool TSqlSource::ParsesTo(int Start, int End, const QJsonValue& Shape) const {
    const TPgParse parse = ParsePgQuery("SELECT " + FUtf8.mid(Start, End - Start));
    if (!parse.Ok) return false;
    const QJsonArray statements = parse.Tree.object().value("stmts").toArray();
    if (statements.size() != 1) return false;
    const QJsonObject select =
        statements[0].toObject().value("stmt").toObject().value("SelectStmt").toObject();
    // A bare select list: any other clause means the piece ran past the expression.
    for (auto it = select.begin(); it != select.end(); ++it)
        if (it.key() != "targetList" && it.key() != "limitOption" && it.key() != "op") return false;
    const QJsonArray targets = select.value("targetList").toArray();
    // A comma taken in by the piece would give a second target.
    if (targets.size() != 1) return false;
    const QJsonObject target = targets[0].toObject().value("ResTarget").toObject();
    // A name means the piece swallowed an alias: price total parses as price named total.
    return !target.contains("name") && StripLocations(target.value("val")) == Shape;
}

// Ends are tried from short to long, each costing a full parse, and the first match is returned.
// For f(a) the last location is 2: the piece f(a fails to parse, and the next one, ending at 4,
// succeeds.
int TSqlSource::ExpressionEnd(int Start, int LastLocation, const QJsonValue& Shape) const {
    const int size = int(FUtf8.size());
    if (Start < 0 || LastLocation < Start || LastLocation >= size) return -1;
    int position = LastLocation + 1;
    // A quoted string or name at the last location cannot end inside its quotes.
    const char quote = FUtf8[LastLocation];
    if (quote == '\'' || quote == '"') {
        while (position < size) {
            if (FUtf8[position] == quote) {
                if (position + 1 < size && FUtf8[position + 1] == quote) {
                    position += 2;
                    continue;
                }
                ++position;
                break;
            }
            ++position;
        }
    }
    // The end is exclusive, so position may equal size; there is no next byte to test then. In
    // price + tax the last location is 8, positions 9 and 10 lie inside tax and are skipped, and
    // 11 is parsed.
    for (; position <= size; ++position) {
        if (position < size) {
            if (IsContinuationByte(FUtf8[position])) continue;
            // Only token boundaries can end an expression.
            if (IsNameByte(FUtf8[position]) && IsNameByte(FUtf8[position - 1])) continue;
        }
        if (ParsesTo(Start, position, Shape)) return position;
    }
    return -1;
}

// For (a - b) * c the search starts at a, offset 1, where the stray closing parenthesis makes the
// parse fail. It then steps back to offset 0 and finds 0 to 11. Each further round takes in one
// more parenthesis, and any other character before the start ends the search.
bool TSqlSource::FindExpression(int Start, int LastLocation, const QJsonValue& Shape, int& From,
                                int& To) const {
    int start = Start;
    while (start >= 0) {
        const int end = ExpressionEnd(start, LastLocation, Shape);
        if (end >= 0) {
            From = start;
            To = end;
            return true;
        }
        // Try again from the opening parenthesis before this start, if there is one.
        do {
            --start;
        } while (start >= 0 && QByteArrayView(" \t\r\n").contains(FUtf8[start]));
        if (start < 0 || FUtf8[start] != '(') return false;
    }
    return false;
}

// A line comment stops at its newline, which the next round skips as a blank. An unclosed block
// comment runs to the end of the text.
int TSqlSource::SkipBlanks(int Position) const {
    const int size = int(FUtf8.size());
    while (Position < size) {
        const char c = FUtf8[Position];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++Position;
        } else if (c == '-' && Position + 1 < size && FUtf8[Position + 1] == '-') {
            while (Position < size && FUtf8[Position] != '\n')
                ++Position;
        } else if (c == '/' && Position + 1 < size && FUtf8[Position + 1] == '*') {
            const int close = FUtf8.indexOf("*/", Position + 2);
            Position = close < 0 ? size : close + 2;
        } else {
            break;
        }
    }
    return Position;
}

QString TSqlSource::AliasAfter(int End, const QString& Folded) const {
    const int size = int(FUtf8.size());
    int position = SkipBlanks(End);
    // AS counts only as a whole word; otherwise the alias asset would be read as AS followed by
    // set.
    if (position + 2 <= size && QByteArray(FUtf8.constData() + position, 2).toUpper() == "AS" &&
        (position + 2 == size || !IsNameByte(FUtf8[position + 2])))
        position = SkipBlanks(position + 2);
    QString written;
    if (position < size && FUtf8[position] == '"') {
        int close = position + 1;
        while (close < size) {
            if (FUtf8[close] == '"' && !(close + 1 < size && FUtf8[close + 1] == '"')) break;
            close += FUtf8[close] == '"' ? 2 : 1;
        }
        // Without a closing quote, close + 1 lies past the text and Slice cuts it back.
        written = LastNamePart(Slice(position, close + 1));
        return written == Folded ? written : Folded;
    }
    int close = position;
    while (close < size && IsNameByte(FUtf8[close]))
        ++close;
    written = Slice(position, close);
    // Folding decides whether this is the parser's name: SaleDate is returned for saledate, while
    // a following FROM does not match and leaves Folded.
    return FoldName(written) == Folded ? written : Folded;
}

QString TSqlSource::Quoted() const {
    constexpr int kMaxLength = 100;
    QString text = FSql.simplified();
    // The cut comes after blanks are collapsed, so the result has at most 103 characters with the
    // dots.
    if (text.size() > kMaxLength) text = text.left(kMaxLength) + QStringLiteral("...");
    return text;
}

} // namespace pivra
