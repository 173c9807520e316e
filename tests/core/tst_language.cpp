// The windows' language: which one a run chooses, and that choosing Russian
// brings both harlix's own words and Qt's (its standard buttons) while
// English leaves every text as the program writes it.

#include "core/language.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace harlix;

// Lets Language travel through the test table: addColumn<Language> and QFETCH(Language, chosen)
// below look the type up by its metatype.
Q_DECLARE_METATYPE(harlix::Language)

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // Option, environment and system are tried in that order, and an empty string stands for a
    // source that was not given. The last column is the value ChooseLanguage reports as passed
    // over.
    void theCommandLineThenTheEnvironmentThenTheSystemDecide_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("system");
        QTest::addColumn<Language>("chosen");
        QTest::addColumn<QString>("refused");
        QTest::newRow("a Russian system") << "" << "" << "ru_RU" << Language::Russian << "";
        // Only a Russian system brings Russian by itself; this row keeps a neighbouring locale on
        // English.
        QTest::newRow("a Ukrainian system") << "" << "" << "uk_UA" << Language::English << "";
        QTest::newRow("an English system") << "" << "" << "en_GB" << Language::English << "";
        QTest::newRow("the C locale") << "" << "" << "C" << Language::English << "";
        QTest::newRow("the environment over the system") << "" << "ru" << "en_US" << Language::Russian << "";
        QTest::newRow("the option over both") << "en" << "ru" << "ru_RU" << Language::English << "";
        QTest::newRow("names in any case") << "RU" << "" << "en_US" << Language::Russian << "";
        // "de" names no known language, so the choice falls through to ru_RU and "de" is handed
        // back as refused.
        QTest::newRow("a wrong environment passed over") << "" << "de" << "ru_RU" << Language::Russian << "de";
        // The option settles the matter first, so the wrong "xx" beneath it is not reported.
        QTest::newRow("a wrong environment under an option") << "ru" << "xx" << "en_US" << Language::Russian << "";
    }
    void theCommandLineThenTheEnvironmentThenTheSystemDecide()
    {
        QFETCH(QString, option);
        QFETCH(QString, environment);
        QFETCH(QString, system);
        QFETCH(Language, chosen);
        QFETCH(QString, refused);
        QString passedOver;
        QCOMPARE(ChooseLanguage(option, environment, QLocale(system), &passedOver), chosen);
        QCOMPARE(passedOver, refused);
    }

    void russianBringsOurWordsAndQtsWhileItLasts()
    {
        const QString exit = QStringLiteral("Exit");
        // With no translator installed, translate() returns its source text; this fixes the
        // starting state that the end of the test must find again.
        QCOMPARE(QCoreApplication::translate("harlix::MainWindow", "Exit"), exit);
        {
            // Lives only to the end of this block: its destructor takes the translators out again,
            // which the checks after the block depend on.
            const Translations russian(Language::Russian);
            QCOMPARE(russian.Installed(), Language::Russian);
            QCOMPARE(QCoreApplication::translate("harlix::MainWindow", "Exit"), QStringLiteral("Выход"));
            // Qt's own standard buttons come from its translation.
            QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"),
                            QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
        }
        QCOMPARE(QCoreApplication::translate("harlix::MainWindow", "Exit"), exit);
        // A fresh box is needed, as a standard button gets its text when the box creates it.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void englishInstallsNothing()
    {
        const Translations english(Language::English);
        QCOMPARE(english.Installed(), Language::English);
        QCOMPARE(QCoreApplication::translate("harlix::MainWindow", "Exit"), QStringLiteral("Exit"));
    }
};

// Message boxes are widgets, so the test needs the QApplication this macro creates.
QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
