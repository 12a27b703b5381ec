/*
 * Splits the text form into tokens and writes strings and doubles in spellings the same lexer
 * reads back. Peek calls Scan when no token is held; Scan skips blanks and picks a scanner by the
 * first character, which fills FToken and leaves FPos just behind the token. Next copies the token
 * out and clears FScanned, so the following Peek scans again. Malformed input raises EReadError
 * with its line. ScanString and FormTextString, like ScanNumber and FormTextFloat, are
 * counterparts, so a spelling rule has to change on both sides.
 */
#include "platform/formtext.h"

#include "platform/exceptions.h"
#include "platform/language.h"

#include <charconv>
#include <cmath>

namespace pivra {

namespace {

// Accepts letters of any script, so a symbol may be written in Chinese.
bool IsSymbolStart(QChar C) {
    return C.isLetter() || C == u'_';
}
bool IsSymbolPart(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}
bool IsAsciiDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}
bool IsHexDigit(QChar C) {
    return IsAsciiDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

} // namespace

// ---- Tokens

bool TFormToken::IsSymbol(const char* Word) const {
    // The kind test keeps a quoted 'end' from passing as the keyword.
    return Kind == TFormTokenKind::Symbol &&
           Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

QString TFormToken::Describe() const {
    switch (Kind) {
    case TFormTokenKind::String:
        return PlatformTexts::tr("a string");
    case TFormTokenKind::Binary:
        return PlatformTexts::tr("a binary value");
    case TFormTokenKind::End:
        return PlatformTexts::tr("end of text");
    default:
        return u'\'' + Text + u'\'';
    }
}

void RaiseReadError(int Line, const QString& Message) {
    throw EReadError(
        FormatMessage(PlatformTexts::tr("Line %d: %s"), {QString::number(Line), Message}));
}

// ---- Lexer

TFormLexer::TFormLexer(const QString& Text) : FText(Text) {}

const TFormToken& TFormLexer::Peek() {
    if (!FScanned) Scan();
    return FToken;
}

TFormToken TFormLexer::Next() {
    // Copied, because the next Scan overwrites FToken.
    TFormToken token = Peek();
    // Scan stops right behind the token, so FLine is still the line where it ends, even for a
    // binary value over several lines.
    FLastLine = FLine;
    FScanned = false;
    ++FConsumed;
    return token;
}

void TFormLexer::Scan() {
    SkipBlanks();
    FToken = TFormToken();
    FToken.Line = FLine;
    FScanned = true;
    if (AtEnd()) {
        // The end of the text is reported on the line where its last token ends, not on the
        // empty line after a final line break.
        FToken.Line = FLastLine;
        // Kind is still End from the fresh token, so calls past the end keep returning End.
        return;
    }
    const QChar c = Current();
    // A null QChar when c is the last character; a lone '-' then becomes a Char token.
    const QChar after = FPos + 1 < FText.size() ? FText[FPos + 1] : QChar();
    if (IsSymbolStart(c))
        ScanSymbol();
    else if (IsAsciiDigit(c) || c == u'$' || (c == u'-' && (IsAsciiDigit(after) || after == u'$')))
        ScanNumber();
    else if (c == u'\'' || c == u'#')
        ScanString();
    else if (c == u'{')
        ScanBinary();
    else {
        FToken.Kind = TFormTokenKind::Char;
        FToken.Text = c;
        ++FPos;
    }
}

void TFormLexer::SkipBlanks() {
    while (!AtEnd() && Current().isSpace()) {
        // Only '\n' counts, so a CR LF pair is one line.
        if (Current() == u'\n') ++FLine;
        ++FPos;
    }
}

void TFormLexer::ScanSymbol() {
    const qsizetype start = FPos;
    for (;;) {
        while (!AtEnd() && IsSymbolPart(Current()))
            ++FPos;
        // A dot joins the next part only when a symbol follows it.
        if (Current() != u'.' || FPos + 1 >= FText.size() || !IsSymbolStart(FText[FPos + 1])) break;
        // Steps over the dot and goes round again: "SQL.Strings" becomes one symbol, while
        // "Form1." ends before its dot.
        ++FPos;
    }
    FToken.Kind = TFormTokenKind::Symbol;
    FToken.Text = FText.mid(start, FPos - start);
}

void TFormLexer::ScanNumber() {
    const qsizetype start = FPos;
    const bool negative = Current() == u'-';
    if (negative) ++FPos;
    const bool hex = Current() == u'$';
    bool isFloat = false;
    bool wellFormed = true; // the spelling follows the number syntax (range aside)
    // Consumes a run of digits; false when there was none.
    auto digits = [this](bool Hex) {
        const qsizetype from = FPos;
        while (!AtEnd() && (Hex ? IsHexDigit(Current()) : IsAsciiDigit(Current())))
            ++FPos;
        return FPos > from;
    };
    if (hex) {
        ++FPos;
        wellFormed = digits(true);
    } else {
        // A dot without a digit behind it is not taken as a fraction; the loop below picks it up,
        // so "1." is an invalid number.
        digits(false);
        if (Current() == u'.' && FPos + 1 < FText.size() && IsAsciiDigit(FText[FPos + 1])) {
            isFloat = true;
            ++FPos;
            digits(false);
        }
        if (Current() == u'e' || Current() == u'E') {
            isFloat = true;
            ++FPos;
            if (Current() == u'+' || Current() == u'-') ++FPos;
            // An exponent needs at least one digit: "1E+" is rejected.
            wellFormed = digits(false);
        }
    }
    // A number runs into whatever sticks to it, so that "12abc" is reported as one bad number.
    while (!AtEnd() && (IsSymbolPart(Current()) || Current() == u'.')) {
        wellFormed = false;
        ++FPos;
    }
    FToken.Text = FText.mid(start, FPos - start);
    if (!wellFormed)
        RaiseReadError(FToken.Line,
                       FormatMessage(PlatformTexts::tr("invalid number '%s'"), {FToken.Text}));

    bool ok = false;
    if (isFloat) {
        FToken.Kind = TFormTokenKind::Float;
        FToken.Float = FToken.Text.toDouble(&ok);
    } else if (hex) {
        FToken.Kind = TFormTokenKind::Integer;
        // Drops "$" or "-$" before converting, and the sign is applied afterwards: "-$FF" gives
        // "FF", 255, then -255. The digits must fit a signed 64-bit value, so $7FFFFFFFFFFFFFFF is
        // the largest.
        const QString hexDigits = FToken.Text.mid(negative ? 2 : 1);
        FToken.Integer = hexDigits.toLongLong(&ok, 16);
        if (negative) FToken.Integer = -FToken.Integer;
    } else {
        FToken.Kind = TFormTokenKind::Integer;
        FToken.Integer = FToken.Text.toLongLong(&ok, 10);
    }
    // The spelling was checked above, so a failed conversion here means the value does not fit, as
    // with 1E400.
    if (!ok)
        RaiseReadError(FToken.Line, FormatMessage(PlatformTexts::tr("number '%s' is out of range"),
                                                  {FToken.Text}));
}

void TFormLexer::ScanString() {
    FToken.Kind = TFormTokenKind::String;
    // Each round takes one quoted piece or one character code and appends it to the same value; a
    // blank ends the string.
    while (!AtEnd() && (Current() == u'\'' || Current() == u'#')) {
        if (Current() == u'#') {
            ScanCharCode();
            continue;
        }
        ++FPos; // the opening quote
        for (;;) {
            // A quoted piece cannot span lines; a line break inside a string has to be written as
            // a code such as #10.
            if (AtEnd() || Current() == u'\n' || Current() == u'\r')
                RaiseReadError(FLine, PlatformTexts::tr("unterminated string"));
            const QChar c = FText[FPos++];
            if (c != u'\'') {
                // A quote directly followed by another stands for one quote, and a single one
                // closes the piece: 'it''s' gives it's, and '' gives an empty string.
                FToken.String += c;
            } else if (Current() == u'\'') {
                FToken.String += c;
                ++FPos;
            } else {
                break;
            }
        }
    }
}

// Appends the character of one code to FToken.String: #20013 and #$4E2D give the same character. A
// '#' without digits fails the conversion and is reported as invalid.
void TFormLexer::ScanCharCode() {
    const qsizetype start = FPos++; // the '#'
    const bool hex = Current() == u'$';
    if (hex) ++FPos;
    const qsizetype digitsStart = FPos;
    while (!AtEnd() && (hex ? IsHexDigit(Current()) : IsAsciiDigit(Current())))
        ++FPos;
    bool ok = false;
    const uint code = FText.mid(digitsStart, FPos - digitsStart).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code > 0x10FFFF)
        RaiseReadError(FLine, FormatMessage(PlatformTexts::tr("invalid character code '%s'"),
                                            {FText.mid(start, FPos - start)}));
    // Codes up to FFFF are UTF-16 code units (a surrogate pair arrives as two codes).
    if (code <= 0xFFFF)
        FToken.String += QChar(char16_t(code));
    else
        FToken.String += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
}

void TFormLexer::ScanBinary() {
    FToken.Kind = TFormTokenKind::Binary;
    ++FPos; // the '{'
    QByteArray hexDigits;
    for (;;) {
        if (AtEnd()) RaiseReadError(FToken.Line, PlatformTexts::tr("unterminated binary value"));
        const QChar c = FText[FPos++];
        if (c == u'}') break;
        // Line breaks in here never reach SkipBlanks, so they are counted here, before the blank
        // is skipped.
        if (c == u'\n') ++FLine;
        if (c.isSpace()) continue;
        if (!IsHexDigit(c)) RaiseReadError(FLine, PlatformTexts::tr("invalid binary value"));
        hexDigits += char(c.unicode());
    }
    // Two digits make one byte, so an odd count is an error, reported on the line of the '{'.
    // Empty braces give an empty value.
    if (hexDigits.size() % 2 != 0)
        RaiseReadError(FToken.Line, PlatformTexts::tr("invalid binary value"));
    FToken.Bytes = QByteArray::fromHex(hexDigits);
}

// ---- Writing

QString FormTextString(const QString& Value) {
    // The loop below would write nothing at all for an empty value.
    if (Value.isEmpty()) return QStringLiteral("''");
    QString out;
    bool quoted = false; // inside a 'quoted run'
    // Goes by UTF-16 code units, so a character above FFFF is written as its two surrogates:
    // U+1F600 becomes #55357#56832, which ScanCharCode reads back as the same pair.
    for (QChar c : Value) {
        const bool plain = c.unicode() >= 32 && c.unicode() < 127;
        // A quote is written whenever the text changes between plain and coded characters, opening
        // or closing a run: a, U+4E2D, b becomes 'a'#20013'b'.
        if (plain != quoted) {
            out += u'\'';
            quoted = plain;
        }
        if (plain)
            out += c == u'\'' ? QStringLiteral("''") : QString(c);
        else
            out += u'#' + QString::number(c.unicode());
    }
    if (quoted) out += u'\'';
    return out;
}

QString FormTextFloat(double Value) {
    // The lexer has no number syntax for these; "inf" would read back as a symbol.
    if (!std::isfinite(Value))
        throw EWriteError(FormatMessage(PlatformTexts::tr("Cannot write the float value %s"),
                                        {QString::number(Value)}));
    // Without a precision, to_chars gives the shortest digits that restore the same double,
    // regardless of locale. It writes no terminating null, hence the explicit length below.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    qsizetype exponent = text.indexOf(u'e');
    if (exponent < 0) exponent = text.size();
    // The mantissa always shows a '.', so that the text is a float and not an integer.
    if (!text.left(exponent).contains(u'.')) {
        // Goes in before the exponent, or at the end when there is none: "2" becomes "2.0", and
        // "1e+20" becomes "1.0e+20" with the exponent index moved from 1 to 3.
        text.insert(exponent, QStringLiteral(".0"));
        exponent += 2;
    }
    if (exponent < text.size()) text[exponent] = u'E';
    return text;
}

// Stricter than ScanSymbol: a dotted name is refused, although the lexer reads it as one symbol.
bool IsFormIdentifier(const QString& Name) {
    if (Name.isEmpty() || !IsSymbolStart(Name[0])) return false;
    for (QChar c : Name)
        if (!IsSymbolPart(c)) return false;
    return true;
}

} // namespace pivra
