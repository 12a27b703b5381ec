#pragma once
// The exception classes of the suite. Every failure the suite reports is one of these; the message
// is the user-visible text, already formatted with the offending value.

#include "pivra/core_export.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

namespace pivra {

// Base of every exception the suite raises. Holds the message as the user sees it.
class PIVRA_CORE_EXPORT Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage; // the user-visible text
    QByteArray FUtf8; // the same text for what()
};

// Fills a message pattern: each "%s", "%d" (or other "%<letter>") takes the next argument in
// order; "%%" is a literal percent sign. Arguments are already texts.
PIVRA_CORE_EXPORT QString FormatMessage(const QString& pattern, const QStringList& args);

#define PIVRA_EXCEPTION(Name, Base)                                                                \
    class PIVRA_CORE_EXPORT Name : public Base {                                                   \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

// ---- Platform errors
PIVRA_EXCEPTION(EConvertError, Exception) // a text, date or assignment conversion failed
PIVRA_EXCEPTION(EVariantError, Exception) // a Variant operation failed
PIVRA_EXCEPTION(EVariantTypeCastError, EVariantError) // a Variant could not be converted
PIVRA_EXCEPTION(EZeroDivide, Exception)               // division by zero
PIVRA_EXCEPTION(ERangeError, Exception)               // an index or a value out of its range
PIVRA_EXCEPTION(EListError, Exception)                // a list or collection index out of bounds
PIVRA_EXCEPTION(EFilerError, Exception)               // form streaming failed
PIVRA_EXCEPTION(EReadError, EFilerError)              // a form text could not be read
PIVRA_EXCEPTION(EWriteError, EFilerError)             // a form could not be written
PIVRA_EXCEPTION(EClassNotFound, EFilerError)          // a form names a class nobody registered
PIVRA_EXCEPTION(EDatabaseError, Exception)            // a database, table, query or field failed

// ---- Suite errors
PIVRA_EXCEPTION(EArrayError, Exception)           // storage array misuse
PIVRA_EXCEPTION(EUnsupportedTypeError, Exception) // a Variant type no array can hold
PIVRA_EXCEPTION(ELowCapacityError, Exception)     // the memory guard refused an allocation
PIVRA_EXCEPTION(EDynArrayRangeError, ERangeError) // a two-dimensional array index out of range
PIVRA_EXCEPTION(EDimensionMapError, Exception)    // a dimension map cannot be loaded
PIVRA_EXCEPTION(ECacheError, Exception)           // a cube cannot be built
PIVRA_EXCEPTION(EUserCanceled, Exception)         // the user cancelled a build
PIVRA_EXCEPTION(ECubeDesignError, Exception)      // cube editor validation
PIVRA_EXCEPTION(EQParseException, Exception)      // query analysis

#undef PIVRA_EXCEPTION

} // namespace pivra
