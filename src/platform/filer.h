#pragma once
// The part of form streaming that components see: defined properties. A component or collection
// item registers, from its DefineProperties hook, properties of its own that are not published
// (Q_PROPERTY) ones; the reader calls ReadData when the stream holds the name, the writer calls
// WriteData when HasData is true. Defined properties follow the published ones in the stream.

#include "pivra/core_export.h"
#include <QString>
#include <cstdint>
#include <functional>

namespace pivra {

class TReader;
class TWriter;

// Kind of the next value in a stream.
enum TValueType {
    vaNull, // end of a list or nothing
    vaList, // ( ... )
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended, // a floating-point literal
    vaString,   // a quoted string
    vaIdent,    // an identifier (enumeration values, references)
    vaFalse,
    vaTrue,
    vaBinary, // { hex }
    vaSet,    // [ a, b ]
    vaNil,
    vaCollection, // < item ... end >
    vaInt64,
};

class PIVRA_CORE_EXPORT TFiler {
public:
    using ReaderProc = std::function<void(TReader&)>;
    using WriterProc = std::function<void(TWriter&)>;

    virtual ~TFiler() = default;
    virtual void DefineProperty(const QString& Name, ReaderProc ReadData, WriterProc WriteData,
                                bool HasData) = 0;
};

// The value calls a defined property's ReadData / WriteData may make. TReader and TWriter
// implement these and more (reader.h, writer.h). Each Read* raises EReadError naming the line and
// what was expected when the next value is of another kind.
class PIVRA_CORE_EXPORT TValueReader {
public:
    virtual ~TValueReader() = default;
    virtual TValueType NextValue() = 0; // peek, without consuming
    virtual int64_t ReadInteger() = 0;  // vaInt8 .. vaInt64
    virtual double ReadFloat() = 0;     // vaExtended or any integer
    virtual QString ReadString() = 0;   // vaString
    virtual bool ReadBoolean() = 0;     // vaFalse / vaTrue
    virtual QString ReadIdent() = 0;    // vaIdent (also True/False/nil as their words)
    virtual void SkipValue() = 0;       // any value
};

class PIVRA_CORE_EXPORT TValueWriter {
public:
    virtual ~TValueWriter() = default;
    virtual void WriteInteger(int64_t Value) = 0;
    virtual void WriteFloat(double Value) = 0;
    virtual void WriteString(const QString& Value) = 0;
    virtual void WriteBoolean(bool Value) = 0;
    virtual void WriteIdent(const QString& Value) = 0;
};

} // namespace pivra
