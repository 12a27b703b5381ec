/*
 * Draws build progress on a single terminal line. Each progress window keeps its latest caption
 * and position and passes both to the shared service, which decides whether to draw.
 */
#include "cli/terminalprogress.h"

namespace pivra {

namespace {

class TTerminalProgressWindow : public TProgressWindow {
public:
    TTerminalProgressWindow(TProgressWindowClient& Client, TTerminalProgress& Line)
        : TProgressWindow(Client), FLine(Line) {}
    void SetCaption(const QString& Caption) override {
        FCaption = Caption;
        FLine.Show(FCaption, FMax, FPosition);
    }
    void SetProgress(int32_t Max, int32_t Position) override {
        FMax = Max;
        FPosition = Position;
        FLine.Show(FCaption, FMax, FPosition);
    }

private:
    TTerminalProgress& FLine;
    QString FCaption;
    int32_t FMax = 0, FPosition = 0;
};

} // namespace

TTerminalProgress::TTerminalProgress(QTextStream& Err, bool Enabled, qint64 MomentMs)
    : FErr(Err), FMomentMs(MomentMs) {
    // Started before the service is installed, so the first Show already has a valid time to
    // compare.
    FSince.start();
    if (Enabled) FScope.emplace(*this);
}

TTerminalProgress::~TTerminalProgress() {
    Finish();
}

std::unique_ptr<TProgressWindow>
TTerminalProgress::CreateProgressWindow(TProgressWindowClient& Client) {
    return std::make_unique<TTerminalProgressWindow>(Client, *this);
}

void TTerminalProgress::Show(const QString& Caption, int32_t Max, int32_t Position) {
    if (FSince.elapsed() < FMomentMs) return;
    // Widened before multiplying: position 30,000,000 times 100 would overflow 32 bits. A Max of 0
    // shows 0%.
    const int percent = Max > 0 ? int(int64_t(Position) * 100 / Max) : 0;
    // Returns to the line's start and erases it, so a shorter caption leaves no remains.
    FErr << "\r\x1b[K" << Caption << " " << percent << "%";
    FErr.flush();
    FLineShown = true;
}

void TTerminalProgress::Finish() {
    if (!FLineShown) return;
    FErr << "\r\x1b[K";
    FErr.flush();
    FLineShown = false;
}

} // namespace pivra
