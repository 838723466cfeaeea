// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReportRecorder.h"

#include <QTest>

#include <utility>

TErrorReport TErrorReportRecorder::Reporter()
{
    // The callable captures this, so the recorder must outlive every copy of it.
    return [this](QWidget& parent, const QString& message) { Report(parent, message); };
}

void TErrorReportRecorder::ExpectReport(std::function<void()> whenReported)
{
    expected_.push_back(std::move(whenReported));
}

void TErrorReportRecorder::Report(QWidget& parent, const QString& message)
{
    reports_.push_back({&parent, message});
    if (expected_.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected error report: ") + message), __FILE__,
                     __LINE__);
        return;
    }
    // Taken off the queue before it runs, so a nested report raised inside the callback meets the
    // next expectation, not this one again.
    const std::function<void()> whenReported = std::move(expected_.front());
    expected_.pop_front();
    // ExpectReport() without an argument queues an empty function, and calling that would throw.
    if (whenReported) {
        whenReported();
    }
}
