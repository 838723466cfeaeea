// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology learns of the window: the names, roles and states Qt's accessible
// interfaces report, and the events that reach its bridge, recorded in place of the bridge.
#include "BoxAnswerer.h"
#include "Button.h"
#include "Colours.h"
#include "ControlLookup.h"
#include "Edit.h"
#include "ErrorReport.h"
#include "ErrorReportRecorder.h"
#include "SchemeColours.h"
#include "ScriptedRandom.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct TRecordedEvent {
    QAccessible::Event Type;
    const QObject* Object;
};

std::vector<TRecordedEvent> Recorded;

void Record(QAccessibleEvent* event)
{
    Recorded.push_back({event->type(), event->object()});
}

long Count(QAccessible::Event type, const QObject* object)
{
    return std::count_if(Recorded.begin(), Recorded.end(), [&](const TRecordedEvent& event) {
        return event.Type == type && event.Object == object;
    });
}

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QObject* object)
{
    return Accessible(object)->text(QAccessible::Name);
}

const QString Instruction =
    QStringLiteral("Donne ici le chiffre du Livret que tu désires entraîner");

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // With this script the draw asks 5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11 and 12 times the table.
    const std::vector<std::int32_t> script_{4, 4, 7};
    std::int64_t now_ = 1'000'000;
    TErrorReportRecorder reports_;
    std::unique_ptr<TForm1> form_;

    void ShowForm(TErrorReport errorReport)
    {
        form_ = std::make_unique<TForm1>(
            TDrill([this] { return now_; }, std::make_unique<TScriptedRandom>(script_)),
            std::move(errorReport));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        Recorded.clear();
    }

    void Draw(const QString& tableText)
    {
        form_->Edit1->setText(tableText);
        form_->Button1->click();
    }

    // Right answers but in the given rows, which get one more.
    void Answer(const QList<std::size_t>& wrongRows = {})
    {
        const TDrillState& state = form_->DrillState();
        for (std::size_t row = 0; row < RowCount; ++row) {
            const int right = state.Multipliers[row] * state.Table;
            form_->AnswerFields[row]->setText(
                QString::number(wrongRows.contains(row) ? right + 1 : right));
        }
    }

    void Check() { form_->Button2->click(); }

    // Moves the window to a stage: "input", "drill", "checked" (row 1 wrong) or "done".
    void GoTo(const QString& stage)
    {
        if (stage == "input") {
            return;
        }
        Draw("7");
        if (stage == "drill") {
            return;
        }
        Answer({0});
        Check();
        if (stage == "checked") {
            return;
        }
        Answer();
        now_ += 42'000'000;
        Check();
    }

private slots:
    void initTestCase()
    {
        // Offscreen, nothing listens; Qt drops events unless its platform side says otherwise.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QAccessible::installUpdateHandler(Record);
    }

    void init()
    {
        QApplication::setApplicationName(QStringLiteral("tabrelles"));
        reports_ = {};
        ShowForm(reports_.Reporter());
    }

    void cleanup()
    {
        form_.reset();
        Recorded.clear();
    }

    void controlsAsAScreenReaderSeesThem_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("showing");

        const auto add = [](const char* stage, const char* control, QAccessible::Role role,
                            const QString& name, bool showing) {
            QTest::addRow("%s %s", stage, control) << stage << control << role << name << showing;
        };
        add("input", "Edit1", QAccessible::EditableText, Instruction, true);
        add("input", "Button1", QAccessible::Button, "Tirage au sort", true);
        add("input", "BitBtn1", QAccessible::Button, "Quitter", true);
        add("input", "Button2", QAccessible::Button, "Vérifier", false);
        add("input", "Button3", QAccessible::Button, "Recommencer", false);
        add("input", "Edit2", QAccessible::EditableText, "", false);
        add("input", "Label13", QAccessible::StaticText, "", false);
        add("input", "Label23", QAccessible::Notification, "", false);
        add("input", "Label24", QAccessible::Notification, "", false);
        add("drill", "Edit1", QAccessible::EditableText, Instruction, false);
        add("drill", "Button1", QAccessible::Button, "Tirage au sort", false);
        add("drill", "Label2", QAccessible::StaticText, "5 x 7", true);
        add("drill", "Edit2", QAccessible::EditableText, "5 fois 7", true);
        add("drill", "Label13", QAccessible::StaticText, "", false);
        add("drill", "Button2", QAccessible::Button, "Vérifier", true);
        add("drill", "Label23", QAccessible::Notification, "", false);
        add("checked", "Label13", QAccessible::StaticText, "Réponse fausse", true);
        add("checked", "Label14", QAccessible::StaticText, "Réponse juste", true);
        add("checked", "Label23", QAccessible::Notification, "Tu as donné 11 réponse justes !",
            true);
        add("checked", "Label24", QAccessible::Notification, "", false);
        add("done", "Label23", QAccessible::Notification, "Tu as donné 12 réponse justes !", true);
        add("done", "Label24", QAccessible::Notification,
            "Tu as mis 42 secondes pour faire tout juste!", true);
        add("done", "Label25", QAccessible::Notification, "Et il t'a fallu 2 essais!", true);
        add("done", "Button2", QAccessible::Button, "Vérifier", false);
        add("done", "Button3", QAccessible::Button, "Recommencer", true);
    }

    void controlsAsAScreenReaderSeesThem()
    {
        QFETCH(QString, stage);
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(bool, showing);

        GoTo(stage);
        QAccessibleInterface* accessible = Accessible(Control(*form_, control));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A screen reader neither reads nor lands on what the window hides.
        QCOMPARE(accessible->state().invisible, !showing);
    }

    void answerFieldsSpeakTheirQuestionAfterEachDraw()
    {
        const QStringList firstDraw{"5 fois 7", "8 fois 7",  "1 fois 7",  "2 fois 7",
                                    "3 fois 7", "4 fois 7",  "6 fois 7",  "7 fois 7",
                                    "9 fois 7", "10 fois 7", "11 fois 7", "12 fois 7"};
        Draw("7");
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(Name(form_->AnswerFields[row]), firstDraw[static_cast<int>(row)]);
        }

        Answer();
        Check();
        form_->Button3->click();
        Draw("24");
        const TDrillState& state = form_->DrillState();
        for (std::size_t row = 0; row < RowCount; ++row) {
            QCOMPARE(Name(form_->AnswerFields[row]),
                     QStringLiteral("%1 fois 24").arg(state.Multipliers[row]));
        }
    }

    void answerFieldsTellTheirVerdictUntilTheNextDraw()
    {
        Draw("7");
        Answer({1, 11});
        Check();
        for (std::size_t row = 0; row < RowCount; ++row) {
            const bool wrong = row == 1 || row == 11;
            QCOMPARE(Accessible(form_->AnswerFields[row])->text(QAccessible::Description),
                     wrong ? "Réponse fausse" : "Réponse juste");
            QVERIFY(Count(QAccessible::NameChanged, form_->VerdictLabels[row]) > 0);
        }

        Answer({11});
        Recorded.clear();
        Check();
        QCOMPARE(Accessible(form_->Edit3)->text(QAccessible::Description), "Réponse juste");
        QVERIFY(Count(QAccessible::NameChanged, form_->Label14) > 0);

        Answer();
        Check();
        form_->Button3->click();
        Draw("7");
        for (QWidget* field : form_->AnswerFields) {
            QCOMPARE(Accessible(field)->text(QAccessible::Description), "");
        }
    }

    void everyCheckAnnouncesTheScoreOnce()
    {
        Draw("7");
        for (const QList<std::size_t>& wrongRows : {QList<std::size_t>{0, 5}, {0, 5}, {0}, {}}) {
            Answer(wrongRows);
            Recorded.clear();
            Check();
            QCOMPARE(Count(QAccessible::ObjectShow, form_->Label23), 1);
        }
    }

    void aCheckStoppedBeforeAnyScoreAnnouncesNoEmptyLine()
    {
        Draw("7");
        Answer();
        form_->AnswerFields[4]->clear();
        Recorded.clear();
        reports_.ExpectReport();
        Check();
        QCOMPARE(reports_.Reports().size(), std::size_t{1});
        QCOMPARE(Count(QAccessible::ObjectShow, form_->Label23), 0);

        Answer();
        Check();
        QCOMPARE(Count(QAccessible::ObjectShow, form_->Label23), 1);
        QCOMPARE(Name(form_->Label23), "Tu as donné 12 réponse justes !");
    }

    void aNewDrawMovesNoCaretBeforeTheFocus()
    {
        Draw("7");
        Answer();
        Check();
        form_->Button3->click();
        Recorded.clear();
        Draw("7");

        // A screen reader takes a caret move for the focus, whether the field showed or not
        // when it moved, since it reads the field's state later; then it keeps quiet when the
        // focus comes.
        const auto focus = std::find_if(Recorded.begin(), Recorded.end(), [this](const auto& e) {
            return e.Type == QAccessible::Focus && e.Object == form_->Edit2;
        });
        QVERIFY(focus != Recorded.end());
        const auto& fields = form_->AnswerFields;
        const bool fieldChanged = std::any_of(Recorded.begin(), focus, [&](const auto& e) {
            return std::find(fields.begin(), fields.end(), e.Object) != fields.end() &&
                   (e.Type == QAccessible::TextCaretMoved || e.Type == QAccessible::TextRemoved ||
                    e.Type == QAccessible::TextUpdated);
        });
        QVERIFY(!fieldChanged);
    }

    void completionAnnouncesTimeAndAttemptsThenFocusesRestart()
    {
        Draw("7");
        Answer();
        Recorded.clear();
        Check();
        QCOMPARE(Count(QAccessible::ObjectShow, form_->Label24), 1);
        QCOMPARE(Count(QAccessible::ObjectShow, form_->Label25), 1);
        QCOMPARE(Name(form_->Label24), "Tu as mis 0 secondes pour faire tout juste!");
        QCOMPARE(Name(form_->Label25), "Et il t'a fallu 1 essais!");
        QCOMPARE(Count(QAccessible::Focus, form_->Button3), 1);
    }

    void everyRejectedNumberIsAnnounced()
    {
        for (const char* table : {"25", "0"}) {
            Recorded.clear();
            Draw(table);
            QCOMPARE(Count(QAccessible::ObjectShow, form_->Label24), 1);
            QCOMPARE(Name(form_->Label24), "Tu dois donner un nombre entre 1 et 24");
        }
    }

    void textColoursStandOutFromTheCream_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("required");
        QTest::addColumn<QString>("figure");

        // Black also stands for clWindowText, the instruction's colour at 16 px regular: normal
        // text, 4.5:1. The other colours write 19 px bold, large text by WCAG's measure: 3:1.
        QTest::newRow("clBlack") << clBlack << 4.5 << "20.31";
        QTest::newRow("clRed") << clRed << 3.0 << "3.87";
        QTest::newRow("clGreen") << clGreen << 3.0 << "4.97";
        QTest::newRow("clBlue") << clBlue << 3.0 << "8.31";
    }

    void textColoursStandOutFromTheCream()
    {
        QFETCH(QColor, colour);
        QFETCH(double, required);
        QFETCH(QString, figure);

        const double ratio = ContrastRatio(colour, clCream);
        QVERIFY2(ratio >= required, qPrintable(QString::number(ratio)));
        // The figure docs/accessibility.md gives.
        QCOMPARE(QString::number(ratio, 'f', 2), figure);
    }

    void errorBoxIsAnAlert()
    {
        ShowForm(ShowErrorReport);
        Draw("7");
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        QStringList texts;
        long alerts = 0;
        TBoxAnswerer answerer([&](QMessageBox& box) {
            QAccessibleInterface* accessible = Accessible(&box);
            role = accessible->role();
            name = accessible->text(QAccessible::Name);
            for (int i = 0; i < accessible->childCount(); ++i) {
                texts << accessible->child(i)->text(QAccessible::Name);
            }
            alerts = Count(QAccessible::Alert, &box);
            box.accept();
        });
        answerer.Start();
        Check();
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, "tabrelles");
        QVERIFY2(texts.contains("'' n'est pas une valeur entière correcte."),
                 qPrintable(texts.join(" | ")));
        QCOMPARE(alerts, 1);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
