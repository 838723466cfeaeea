// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the window, in French whatever the session's language.
#include "Edit.h"
#include "ErrorReport.h"
#include "FrenchTranslation.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// An action's text as the menu shows it, without its shortcut or the mark of its access key.
QString Shown(const QAction* action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFrenchTranslation(*qApp); }

    void aFieldsContextMenuIsInFrench()
    {
        TEdit field;
        field.setText(QStringLiteral("42"));
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList shown;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                shown << Shown(action);
            }
        }
        QCOMPARE(shown, (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller",
                                     "Supprimer", "Tout sélectionner"}));
    }

    void theErrorBoxsDetailsButtonIsInFrench()
    {
        const std::unique_ptr<QMessageBox> box =
            MakeErrorBox(nullptr, "'" + QString(1'000, QLatin1Char('7')) + "'");
        box->show();
        QStringList captions;
        for (const QPushButton* button : box->findChildren<QPushButton*>()) {
            captions << button->text().remove(QLatin1Char('&'));
        }
        captions.sort();
        QCOMPARE(captions, (QStringList{"Montrer les détails...", "OK"}));
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
