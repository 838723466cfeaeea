// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillState.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <vector>

class QLabel;
class TEdit;

// The window's control of that name: the window names each control after its member ("Label12",
// "Edit1", "BitBtn1"). A name the window lacks is a mistake in the test, which stops there.
template <typename T = QWidget> T* Control(const QWidget& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    }
    return control;
}

// Every named control of the window, in the order the window built them.
std::vector<QWidget*> Controls(const QWidget& window);

// One column of the question rows, row 1 first.
std::array<QLabel*, RowCount> QuestionLabels(const QWidget& window);
std::array<TEdit*, RowCount> AnswerFields(const QWidget& window);
std::array<QLabel*, RowCount> VerdictLabels(const QWidget& window);
