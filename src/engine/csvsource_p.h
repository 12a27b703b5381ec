#pragma once
// Where the CSV reader's bytes come from: a file, standard input (kept in a temporary file as it
// is read, so that it can be read again) or bytes in memory.

#include "engine/csvreader.h"

#include "engine/enginemessages.h"
#include "pivra/core_export.h"
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pivra::PivraCsv {

class PIVRA_CORE_EXPORT TByteSource {
public:
    virtual ~TByteSource() = default;
    // Up to Room bytes into To; 0 at the end.
    virtual size_t Read(char* To, size_t Room) = 0;
    // Back to the first byte; false where that cannot be.
    virtual bool Rewind() = 0;
    // The bytes in all, or 0 when not known.
    virtual int64_t Size() const = 0;
    // The bytes Begin .. End (below Size()) as a source of their own, which another thread may
    // read while this one is read; null where the source cannot give one.
    virtual std::unique_ptr<TByteSource> Part(int64_t Begin, int64_t End) const {
        (void)Begin, (void)End;
        return nullptr;
    }
};

// Bytes Begin .. End of an open file, read at their places (pread), so that several parts of one
// file are read at once through its one handle.
class TFilePart : public TByteSource {
public:
    TFilePart(int File, int64_t Begin, int64_t End) : FFile(File), FBegin(Begin), FEnd(End) {}
    size_t Read(char* To, size_t Room) override {
        const size_t want = std::min(Room, size_t(FEnd - FBegin - FAt));
        if (want == 0) return 0;
        for (;;) {
            const ssize_t read = ::pread(FFile, To, want, off_t(FBegin + FAt));
            if (read >= 0) {
                FAt += read;
                return size_t(read);
            }
            if (errno != EINTR)
                throw ECsvError(EngineTexts::tr("A part of the CSV file cannot be read: %1")
                                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    bool Rewind() override {
        FAt = 0;
        return true;
    }
    int64_t Size() const override { return FEnd - FBegin; }

private:
    int FFile;
    int64_t FBegin, FEnd;
    int64_t FAt = 0; // bytes read from FBegin on
};

class PIVRA_CORE_EXPORT TFileSource : public TByteSource {
public:
    explicit TFileSource(const QString& Path) : FPath(Path) {
        FFile = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
        if (FFile < 0) Raise("cannot be opened");
        struct stat info {};
        if (::fstat(FFile, &info) == 0 && S_ISREG(info.st_mode)) FSize = info.st_size;
    }
    ~TFileSource() override {
        if (FFile >= 0) ::close(FFile);
    }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    size_t Read(char* To, size_t Room) override {
        for (;;) {
            const ssize_t read = ::read(FFile, To, Room);
            if (read >= 0) return size_t(read);
            if (errno != EINTR) Raise("cannot be read");
        }
    }
    bool Rewind() override { return FSize > 0 && ::lseek(FFile, 0, SEEK_SET) == 0; }
    int64_t Size() const override { return FSize; }
    std::unique_ptr<TByteSource> Part(int64_t Begin, int64_t End) const override {
        if (!Regular()) return nullptr;
        return std::make_unique<TFilePart>(FFile, Begin, End);
    }
    // Whether the file is a regular one (not a pipe or a device), which can be read again.
    bool Regular() const { return FSize > 0; }
    int Handle() const { return FFile; }

private:
    [[noreturn]] void Raise(const char* What) const {
        throw ECsvError(
            EngineTexts::tr("The CSV file \"%1\" %2: %3")
                .arg(FPath, QLatin1String(What), QString::fromLocal8Bit(std::strerror(errno))));
    }

    QString FPath;
    int FFile = -1;
    int64_t FSize = 0; // 0 for a pipe or a device
};

// A stream (standard input, a pipe) copied into a temporary file first: its size is then known
// and it can be read a second time when a column turns out to be text.
class PIVRA_CORE_EXPORT TSpooledInput : public TByteSource {
public:
    TSpooledInput(int Stream, const QString& Name) {
        if (!FCopy.open())
            throw ECsvError(EngineTexts::tr("No temporary file to keep %1").arg(Name));
        std::vector<char> buffer(size_t(1) << 20);
        for (;;) {
            const ssize_t read = ::read(Stream, buffer.data(), buffer.size());
            if (read == 0) break;
            if (read < 0) {
                if (errno == EINTR) continue;
                throw ECsvError(EngineTexts::tr("%1 cannot be read: %2")
                                    .arg(Name, QString::fromLocal8Bit(std::strerror(errno))));
            }
            if (FCopy.write(buffer.data(), read) != read)
                throw ECsvError(EngineTexts::tr("%1 cannot be kept in %2: %3")
                                    .arg(Name, FCopy.fileName(), FCopy.errorString()));
        }
        FCopy.flush();
        FFile = std::make_unique<TFileSource>(FCopy.fileName());
    }
    size_t Read(char* To, size_t Room) override { return FFile->Read(To, Room); }
    bool Rewind() override { return FFile->Rewind(); }
    int64_t Size() const override { return FFile->Size(); }
    std::unique_ptr<TByteSource> Part(int64_t Begin, int64_t End) const override {
        return FFile->Part(Begin, End);
    }

private:
    QTemporaryFile FCopy;
    std::unique_ptr<TFileSource> FFile;
};

class PIVRA_CORE_EXPORT TMemorySource : public TByteSource {
public:
    explicit TMemorySource(QByteArrayView Bytes) : FBytes(Bytes) {}
    size_t Read(char* To, size_t Room) override {
        const size_t n = std::min(Room, size_t(FBytes.size()) - FAt);
        std::memcpy(To, FBytes.data() + FAt, n);
        FAt += n;
        return n;
    }
    bool Rewind() override {
        FAt = 0;
        return true;
    }
    int64_t Size() const override { return FBytes.size(); }
    std::unique_ptr<TByteSource> Part(int64_t Begin, int64_t End) const override {
        return std::make_unique<TMemorySource>(FBytes.sliced(Begin, End - Begin));
    }

private:
    QByteArrayView FBytes;
    size_t FAt = 0;
};

} // namespace pivra::PivraCsv
