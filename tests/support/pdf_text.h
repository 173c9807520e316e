#pragma once
// A PDF turned back into its text, as poppler's pdftotext reads it (the
// poppler-utils package): what a reader of the file would find and copy.
//
//   const QString text = PdfText(bytes);   // empty, with a failure, when it cannot be read
//   QCOMPARE(FirstOutOfOrder(text, {"first", "second"}), -1);

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// pdftotext is a Linux program: under Wine a test that reads a PDF back
// skips, and the Windows checks (scripts/windows/test.sh) read the Windows
// program's report with the Linux pdftotext instead.
#ifdef Q_OS_WIN
#define SKIP_UNLESS_PDF_TEXT_READS() QSKIP("pdftotext is a Linux program; the Windows checks read the report on Linux")
#else
#define SKIP_UNLESS_PDF_TEXT_READS() (void)0
#endif

namespace harlix::test {

inline QString PdfText(const QByteArray &pdf)
{
    QProcess pdftotext;
    // In the page's layout, so that a table's row stays on one line.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QStringLiteral("-"), QStringLiteral("-")});
    if (!pdftotext.waitForStarted()) {
        QTest::qFail("pdftotext did not start: install poppler-utils (scripts/packages.sh does)", __FILE__, __LINE__);
        return {};
    }
    pdftotext.write(pdf);
    pdftotext.closeWriteChannel();
    pdftotext.waitForFinished(60000);
    if (pdftotext.exitCode() != 0)
        QTest::qFail(qPrintable(QString::fromLocal8Bit(pdftotext.readAllStandardError())), __FILE__, __LINE__);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// -1 when each of `texts` stands in `text` after the one before it, else
// the index of the first that does not. Runs of blanks count as one, as a
// page's layout spreads them.
inline int FirstOutOfOrder(const QString &text, const QStringList &texts)
{
    const QString plain = text.simplified();
    qsizetype at = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const QString wanted = texts[i].simplified();
        at = plain.indexOf(wanted, at);
        if (at < 0)
            return i;
        at += wanted.size();
    }
    return -1;
}

} // namespace harlix::test
