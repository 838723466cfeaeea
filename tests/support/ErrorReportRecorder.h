// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// Stands in for the error box: records what the window reports, and fails the running test at
// once on a report the test did not announce, where the real box would wait for an answer.
class TErrorReportRecorder {
public:
    struct TReport {
        QPointer<QWidget> Parent;
        QString Message;
    };

    // What the window is given to report with.
    TErrorReport Reporter();

    // The next report is the one the test provokes; `whenReported` runs as it comes, where the
    // real box would open.
    void ExpectReport(std::function<void()> whenReported = {});

    const std::vector<TReport>& Reports() const { return reports_; }

private:
    void Report(QWidget& parent, const QString& message);

    std::deque<std::function<void()>> expected_;
    std::vector<TReport> reports_;
};
