#pragma once
// The lexical level of the text form of components, in both directions: the tokens the reader
// parses (TFormLexer) and the spellings the writer produces (FormTextString, FormTextFloat).
//
// Tokens:
//   symbol   letters, digits and '_', not starting with a digit; dotted parts join into one
//            symbol ("SQL.Strings", "Form1.Table1")
//   integer  "-12", "37622", "$FF" (64-bit)
//   float    a number with a '.' or an exponent: "1.5", "-0.25", "1.5E+20"
//   string   adjacent pieces of 'quoted text' ('' is one quote) and #NNNN character codes
//            (decimal, or #$hex), without blanks between them: 'abc'#20013#25991
//   binary   { hex digits }, blanks and line breaks allowed between the digits
//   char     any other single character: = : ( ) [ ] < > , +
// Blanks and line breaks separate tokens. A '+' between two strings joins them; the reader
// handles that, the lexer only delivers the '+'.

#include "pivra/core_export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pivra {

enum class TFormTokenKind { Symbol, Integer, Float, String, Binary, Char, End };

struct PIVRA_CORE_EXPORT TFormToken {
    TFormTokenKind Kind = TFormTokenKind::End;
    int Line = 1;   // 1-based line where the token starts
    QString Text;   // the spelling: a symbol, a number, the character; empty for the rest
    QString String; // the value of a string token
    int64_t Integer = 0;
    double Float = 0;
    QByteArray Bytes; // the value of a binary token

    bool IsChar(char16_t C) const { return Kind == TFormTokenKind::Char && Text == QChar(C); }
    // Whether this is the symbol Word, ignoring case (keywords and True/False/nil).
    bool IsSymbol(const char* Word) const;
    // The token as an error message quotes it: 'end', '=', 'abc' for symbols, numbers and
    // characters; "a string", "a binary value", "end of text" for the others.
    QString Describe() const;
};

class PIVRA_CORE_EXPORT TFormLexer {
public:
    explicit TFormLexer(const QString& Text);

    // The next token, scanned on first use. A malformed token (an unterminated string, a bad
    // number) raises EReadError "Line N: ..." when it is reached, not before.
    const TFormToken& Peek();
    TFormToken Next();
    // How many tokens Next has handed out; tells whether a step consumed anything.
    int Consumed() const { return FConsumed; }

private:
    void Scan();
    void SkipBlanks();
    void ScanSymbol();
    void ScanNumber();
    void ScanString();
    void ScanCharCode();
    void ScanBinary();
    bool AtEnd() const { return FPos >= FText.size(); }
    QChar Current() const { return AtEnd() ? QChar() : FText[FPos]; }

    QString FText;
    qsizetype FPos = 0; // next character to scan
    int FLine = 1;      // line of FPos
    int FLastLine = 1;  // line where the last token handed out ends
    TFormToken FToken;  // the token Peek shows
    bool FScanned = false;
    int FConsumed = 0;
};

// Raises EReadError "Line <Line>: <Message>".
[[noreturn]] PIVRA_CORE_EXPORT void RaiseReadError(int Line, const QString& Message);

// The string as the text form writes it: printable ASCII in quotes (a quote doubled), every other
// character as a #NNNN code; the empty string is ''.
PIVRA_CORE_EXPORT QString FormTextString(const QString& Value);
// The shortest text that reads back as the same double, always with a '.' or an exponent so
// that it reads back as a float: "1.5", "2.0", "1.5E+20", "-1.0E-7". A NaN or infinity raises
// EWriteError.
PIVRA_CORE_EXPORT QString FormTextFloat(double Value);
// Whether Name can be written as a symbol (a component name or an identifier value).
PIVRA_CORE_EXPORT bool IsFormIdentifier(const QString& Name);

} // namespace pivra
