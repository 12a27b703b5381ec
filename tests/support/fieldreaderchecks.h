#pragma once
// Checks that a TFieldReader reads what the field's IsNull and typed accessors read, record by
// record, errors included.

#include "platform/dataset.h"
#include "platform/exceptions.h"
#include "platform/field.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace pivra {

// "null", the value's text, or "error: <message>" when the read raises.
template <class T>
std::string ReadOutcome(const std::function<bool(T&)>& Read) {
    try {
        T value{};
        const bool present = Read(value);
        return present ? std::to_string(value) : (value == T() ? "null" : "null with a value");
    } catch (const Exception& e) {
        return "error: " + e.Message().toStdString();
    }
}

// Compares, for the current record, each read of a reader made for Field with the field's own
// IsNull and accessor.
inline void ExpectReaderAgreesWithField(const TField& Field, const std::string& Where) {
    const TFieldReader reader(Field);
    auto fieldRead = [&Field](auto Accessor) {
        return [&Field, Accessor](auto& Value) {
            if (Field.IsNull()) return false;
            Value = Accessor(Field);
            return true;
        };
    };
    EXPECT_EQ(ReadOutcome<double>([&](double& v) { return reader.ReadFloat(v); }),
              ReadOutcome<double>(fieldRead([](const TField& f) { return f.AsFloat(); })))
        << Where << ": ReadFloat";
    EXPECT_EQ(ReadOutcome<double>([&](double& v) { return reader.ReadDateTime(v); }),
              ReadOutcome<double>(fieldRead([](const TField& f) { return f.AsDateTime(); })))
        << Where << ": ReadDateTime";
    EXPECT_EQ(ReadOutcome<int64_t>([&](int64_t& v) { return reader.ReadCurrency(v); }),
              ReadOutcome<int64_t>(fieldRead([](const TField& f) { return f.AsCurrency(); })))
        << Where << ": ReadCurrency";
}

// Every field of every record of an open dataset, and past the last record.
inline void ExpectReadersAgreeOnEveryRecord(TDataSet& DataSet) {
    int record = 0;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next(), ++record)
        for (int f = 0; f < DataSet.FieldCount(); ++f)
            ExpectReaderAgreesWithField(*DataSet.Fields(f),
                                        "record " + std::to_string(record) + ", field " +
                                            DataSet.Fields(f)->FieldName().toStdString());
    EXPECT_GT(record, 0);
    for (int f = 0; f < DataSet.FieldCount(); ++f)
        ExpectReaderAgreesWithField(*DataSet.Fields(f), "past the last record");
}

} // namespace pivra
