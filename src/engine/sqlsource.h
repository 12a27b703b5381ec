#pragma once
// The statement text behind a parse, and the pieces of it that the parse nodes stand for.
//
// libpg_query gives each node the byte offset where it starts, but not where it ends, and it
// folds unquoted names to lower case. The text of a node is therefore found in the statement
// text itself: from the node's start, the shortest piece that reaches past the last location in
// the node's tree and parses, on its own, to the same tree. Parsing again is exact where token
// rules would have to know every closing keyword of the grammar (END, a closing parenthesis,
// the type of a CAST).

#include "pivra/core_export.h"
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

namespace pivra {

// The result of running libpg_query on a text.
struct PIVRA_CORE_EXPORT TPgParse {
    bool Ok = false;
    QJsonDocument Tree; // the parse tree, when Ok
    QString Error;      // the parser's message, when not Ok
    int CursorPos = 0;  // 1-based character position of the error; 0 when it names none
};

// Parses Utf8 (one or more statements) to libpg_query's JSON tree.
PIVRA_CORE_EXPORT TPgParse ParsePgQuery(const QByteArray& Utf8);

// A parse tree with every "location" member removed: two trees of the same shape say the same.
PIVRA_CORE_EXPORT QJsonValue StripLocations(const QJsonValue& Tree);
// The smallest and the largest location in a tree; -1 when it holds none.
PIVRA_CORE_EXPORT int FirstLocation(const QJsonValue& Tree);
PIVRA_CORE_EXPORT int LastLocation(const QJsonValue& Tree);

// Takes ASCII letters to lower case, as the parser does with unquoted names.
PIVRA_CORE_EXPORT QString FoldName(const QString& Name);

class PIVRA_CORE_EXPORT TSqlSource {
public:
    explicit TSqlSource(const QString& Sql);

    const QString& Sql() const { return FSql; }
    const QByteArray& Utf8() const { return FUtf8; }

    // Where the expression whose tree without locations is Shape lies in the text: it begins
    // at Start, or at an opening parenthesis before it (the tree keeps no parentheses, so the
    // first location of "(a - b) * c" is that of a), and runs past LastLocation. False, with
    // From and To untouched, when no piece of the text parses to it.
    bool FindExpression(int Start, int LastLocation, const QJsonValue& Shape, int& From,
                        int& To) const;
    // The text between two byte offsets.
    QString Slice(int From, int To) const;
    // The alias written after an expression that ends at End: an optional AS, then a name,
    // bare or in double quotes, given back as written (unquoted). When the text there does not
    // spell Folded, the parser's name for it, Folded itself.
    QString AliasAfter(int End, const QString& Folded) const;

    // The statement shortened for messages: white space runs as one blank, long texts cut.
    QString Quoted() const;

private:
    bool ParsesTo(int Start, int End, const QJsonValue& Shape) const;
    // The shortest end of an expression Shape that begins at Start; -1 when there is none.
    int ExpressionEnd(int Start, int LastLocation, const QJsonValue& Shape) const;
    int SkipBlanks(int Position) const; // past white space and comments

    QString FSql;
    QByteArray FUtf8; // what the parser read; node locations are offsets into it
};

// The last name of a possibly qualified, possibly quoted name as written ("o.SaleDate" gives
// SaleDate, "\"Sale Date\"" gives Sale Date).
PIVRA_CORE_EXPORT QString LastNamePart(const QString& Written);

} // namespace pivra
