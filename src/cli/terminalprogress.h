#pragma once
// The build's progress as one line on a terminal: while installed, every progress window of a
// build writes its caption and bar as a line that rewrites itself, once the build has run longer
// than a moment; the line is cleared when the build ends.

#include "platform/uiservices.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <memory>
#include <optional>

namespace pivra {

class TTerminalProgress : public TProgressWindowService {
public:
    // Installed only when Enabled (standard error is a terminal). Builds shorter than Moment show
    // no line at all.
    TTerminalProgress(QTextStream& Err, bool Enabled, qint64 MomentMs = 500);
    ~TTerminalProgress() override;

    std::unique_ptr<TProgressWindow> CreateProgressWindow(TProgressWindowClient& Client) override;
    // Clears the line if one was written.
    void Finish();

    // Writes the line for Caption at Position of Max, when the build has run long enough.
    void Show(const QString& Caption, int32_t Max, int32_t Position);

private:
    QTextStream& FErr;
    QElapsedTimer FSince;    // since the service was installed
    qint64 FMomentMs;        // no line before this much time has passed
    bool FLineShown = false; // a line stands on the terminal
    std::optional<TUiServiceScope<TProgressWindowService>> FScope;
};

} // namespace pivra
