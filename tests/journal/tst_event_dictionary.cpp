// The dictionary reader: Windows profile rules, the encodings Windows files
// come in, every rule of the event text, the name lookups with their
// defaults, and the sample dictionary shipped with the program.

#include "journal/event_dictionary.h"
#include "journal/text_decoding.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace harlix;

namespace {

// One dictionary with an example of every placeholder rule; rows of the
// event text table name the code1/code2 they use and the text expected.
const char kRules[] = R"(
[EVNT]
NAME="KV: "
H00=started
H0A=ten
H10=sixteen
H01=level ##
H02=cut ## after
H03=at @READER@ now
H04=module @MOD@ fired
H05=type @LOWER@ x
H06=no @NOSUCH@ section
H07=single @ only
H08=@READER@ ##
H09=@READER@@MOD@
h0c=lower-case key
H0D=@EMPTYTYPE@
H0E=[@@]
H0F=0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789
H11=@READER@ 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890

[READER]
Type=F
Name="reader "
F012=twelve
F255=last

[MOD]
type = H
Name=unused
HFF=ff entry
H0A=ten entry

[LOWER]
Type=f
F001=x

[EMPTYTYPE]
Type=
)";

// Parses the rules afresh on every call, so no row of the table can see what another has done to
// the dictionary.
EventDictionary Rules() { return EventDictionary::FromText(kRules); }

} // namespace

class EventDictionaryTest : public QObject {
    Q_OBJECT
private slots:
    // Every row is a small file, a lookup and the value it must give. A missing section, a missing
    // key and an ignored line all read as an empty string, so a caller of Value cannot tell them
    // from a key whose value is empty.
    void lookupsFollowTheWindowsProfileRules_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("section name ignores case") << QByteArray("[Evnt]\nA=1\n") << "EVNT" << "A" << "1";
        QTest::newRow("key name ignores case") << QByteArray("[S]\nh0a=x\n") << "S" << "H0A" << "x";
        // Ignoring case has to work beyond ASCII: section and key differ from the file in the case
        // of Cyrillic letters.
        QTest::newRow("Cyrillic names ignore case") << QByteArray("[Датчики]\nКлюч=x\n") << "ДАТЧИКИ" << "ключ" << "x";
        QTest::newRow("blanks around value dropped") << QByteArray("[S]\nA =  two words \t\n") << "S" << "A" << "two words";
        QTest::newRow("blanks around names dropped") << QByteArray("  [ S ]  \n  A=1\n") << "S" << "A" << "1";
        // Blanks around a value are dropped but those inside the enclosing quotes stay, which is
        // how a value such as NAME="KV: " keeps its final blank. Quotes that do not enclose the
        // whole value, as in the next row, are part of the text.
        QTest::newRow("quotes around a whole value dropped") << QByteArray("[S]\nA=\" padded \"\n") << "S" << "A" << " padded ";
        QTest::newRow("inner quotes kept") << QByteArray("[S]\nA=say \"hi\"\n") << "S" << "A" << "say \"hi\"";
        QTest::newRow("missing section is empty") << QByteArray("[S]\nA=1\n") << "T" << "A" << "";
        QTest::newRow("missing key is empty") << QByteArray("[S]\nA=1\n") << "S" << "B" << "";
        QTest::newRow("comment line ignored") << QByteArray("[S]\n;A=1\n  ; A=2\nB=3\n") << "S" << "A" << "";
        QTest::newRow("first occurrence wins") << QByteArray("[S]\nA=1\nA=2\n") << "S" << "A" << "1";
        // B stands only under the second [S], so it is found only if both sections are read as
        // one. The repeated A=9 is there as a bystander; the row before settles which of two equal
        // keys counts.
        QTest::newRow("repeated section adds keys") << QByteArray("[S]\nA=1\n[T]\n[S]\nA=9\nB=2\n") << "S" << "B" << "2";
        // The line is split at its first equals sign, and later ones belong to the value.
        QTest::newRow("value may hold =") << QByteArray("[S]\nA=x=y\n") << "S" << "A" << "x=y";
        QTest::newRow("key before any section ignored") << QByteArray("A=1\n[S]\n") << "S" << "A" << "";
        QTest::newRow("line without = ignored") << QByteArray("[S]\nA\nB=2\n") << "S" << "A" << "";
        QTest::newRow("CRLF line ends") << QByteArray("[S]\r\nA=1\r\nB=2\r\n") << "S" << "A" << "1";
        QTest::newRow("last line without line end") << QByteArray("[S]\nA=1") << "S" << "A" << "1";
    }
    void lookupsFollowTheWindowsProfileRules()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(EventDictionary::FromText(ini).Value(section, key), expected);
    }

    void filesWrittenOnWindowsReadTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Дверь открыта");
        // The same two lines in four encodings must give the same text. This first row has no byte
        // order mark and no carriage returns, so the content alone has to show that it is UTF-8.
        QTest::newRow("UTF-8") << QByteArray("[EVNT]\nH01=") + text.toUtf8();
        QTest::newRow("UTF-8 with BOM, CRLF") << QByteArray("\xEF\xBB\xBF[EVNT]\r\nH01=") + text.toUtf8() + "\r\n";
        // No mark announces this encoding either. The bytes cannot be UTF-8: C4 would open a
        // two-byte character, but E2 after it is no continuation byte, and that leaves a reader
        // grounds to fall back to Windows-1251.
        QTest::newRow("Windows-1251") << QByteArray("[EVNT]\r\nH01=") + QByteArray::fromHex("c4e2e5f0fc20eef2eaf0fbf2e0") + "\r\n";
        // QStringEncoder writes no byte order mark unless asked to, so the row puts FF FE in front
        // by hand.
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        QTest::newRow("UTF-16LE with BOM")
            << QByteArray("\xFF\xFE") + QByteArray(utf16(QStringLiteral("[EVNT]\r\nH01=") + text + QStringLiteral("\r\n")));
    }
    void filesWrittenOnWindowsReadTheSame()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(EventDictionary::FromText(bytes).Value("EVNT", "H01"), QStringLiteral("Дверь открыта"));
    }

    void windows1251TableMatchesTheSystemCodec()
    {
        QStringDecoder system("windows-1251");
        // Whether Qt knows this code page depends on how it was built, so its absence skips the
        // comparison and does not fail it.
        if (!system.isValid())
            QSKIP("this Qt has no windows-1251 codec to compare with");
        for (int byte = 0; byte < 256; ++byte) {
            if (byte == 0x98)
                continue; // no character in the code page; codecs differ on it
            // One byte at a time is enough, because in this code page each byte stands for a
            // character by itself and the decoder carries nothing over to the next call.
            const QByteArray one(1, static_cast<char>(byte));
            QCOMPARE(DecodeWindows1251(one), QString(system(one)));
        }
    }

    void unreadableFilesAreRefusedAndOddFilesDoNotCrash()
    {
        QTemporaryDir dir;
        // One dictionary goes through all three loads, so the last also shows that two refusals do
        // not keep it from reading a good file afterwards.
        EventDictionary dictionary;
        QString error;
        QVERIFY(!dictionary.Load(dir.filePath("absent.lst"), &error));
        QVERIFY(error.contains("absent.lst"));

        QFile huge(dir.filePath("huge.lst"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Resizing gives a file exactly one byte over the limit without writing any content, so it
        // is the size that must cause the refusal.
        QVERIFY(huge.resize(IniFile::kMaxFileBytes + 1));
        huge.close();
        QVERIFY(!dictionary.Load(huge.fileName(), &error));
        QVERIFY(error.contains("huge.lst"));

        QByteArray binary;
        // 7919 is odd, so its multiples run through all 256 byte values, zero bytes and line ends
        // included, before they repeat. The largest product, 199999 * 7919, is about 1.58 billion
        // and still fits a 32-bit int.
        for (int i = 0; i < 200000; ++i)
            binary += static_cast<char>((i * 7919) % 256);
        // The line end in front puts the section header on a line of its own; glued to the noise
        // it would not be read as a header.
        binary += "\n[EVNT]\nNAME=after the noise\n";
        QFile noise(dir.filePath("binary.lst"));
        QVERIFY(noise.open(QIODevice::WriteOnly));
        noise.write(binary);
        noise.close();
        QVERIFY(dictionary.Load(noise.fileName(), &error));
        QCOMPARE(dictionary.Value("EVNT", "NAME"), QStringLiteral("after the noise"));
    }

    // The reasons are compared as beginnings of the message's last part, so a row may stop early:
    // the read error ends at the bracket, after which a detail may follow. The size row spells out
    // IniFile::kMaxFileBytes, so a change of that limit has to be made here too.
    void unreadableDictionarySaysWhyAndLeavesTheDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file") << "absent" << "файла нет";
        QTest::newRow("a folder in its place") << "folder" << "на его месте папка";
        QTest::newRow("over the size limit") << "huge" << "он больше 4194304 байт";
        QTest::newRow("a read error") << "io-error" << "ошибка чтения (";
        QTest::newRow("no permission") << "unreadable" << "нет прав на чтение";
    }
    void unreadableDictionarySaysWhyAndLeavesTheDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("kvlogo.lst");
        // The kind "absent" matches no branch and leaves the path pointing at a file that was
        // never created.
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("kvlogo.lst"));
        } else if (kind == "huge") {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(IniFile::kMaxFileBytes + 1));
        } else if (kind == "io-error") {
            path = "/proc/self/mem";   // opens, then every read fails with EIO
            if (!QFileInfo::exists(path))
                QSKIP("no /proc here");
        } else if (kind == "unreadable") {
#if defined(Q_OS_UNIX)
            // Root reads a file whatever its permission bits say, so the load would succeed and
            // the test would fail for no good reason.
            if (::geteuid() == 0)
                QSKIP("file permissions do not bind root");
#else
            QSKIP("Windows has no owner bits to take read access away with");
#endif
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[EVNT]\nNAME=x\n");
            file.close();
            // Leaves the owner the right to write and nothing else. It has to come last, after the
            // content is written and the file closed, so that what remains to be refused is the
            // reading.
            QVERIFY(file.setPermissions(QFile::WriteOwner));
        }

        // Starts from a full dictionary on purpose. If a failed Load left the old entries in
        // place, code 0x0A would still read "KV: ten" and not the error text.
        EventDictionary dictionary = EventDictionary::FromText(kRules);
        QString error;
        QVERIFY(!dictionary.Load(path, &error));
        const QString expected = "Файл расшифровки кодов событий " + path + " не читается: " + reason;
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        // Nothing of an earlier dictionary stays: every lookup gives its default.
        QCOMPARE(dictionary.EventText(0x0A, 0), EventDictionary::ErrorText());
        QCOMPARE(dictionary.PinName(3), QString("IN3"));
    }

    // The rows go with the rules in kRules. code1 picks the EVNT key, written as H and two hex
    // digits; code2 is the parameter that fills ## or chooses the entry in a placeholder's
    // section.
    void eventTextFollowsEveryRule_data()
    {
        QTest::addColumn<int>("code1");
        QTest::addColumn<int>("code2");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text after NAME") << 0x00 << 0 << "KV: started";
        QTest::newRow("code1 10 reads H0A, not H10") << 10 << 0 << "KV: ten";
        QTest::newRow("code1 16 reads H10") << 16 << 0 << "KV: sixteen";
        QTest::newRow("key written in lower case matches") << 0x0C << 0 << "KV: lower-case key";
        QTest::newRow("code without key gives NAME alone") << 0x77 << 5 << "KV: ";
        QTest::newRow("## at the end, code2 7") << 1 << 7 << "KV: level 7";
        QTest::newRow("## at the end, code2 0") << 1 << 0 << "KV: level 0";
        QTest::newRow("## at the end, code2 255") << 1 << 255 << "KV: level 255";
        // The number takes the place of ## and ends the text: "cut ## after" with 42 gives "cut
        // 42", and "after" is lost.
        QTest::newRow("## in the middle drops the rest") << 2 << 42 << "KV: cut 42";
        // A ## anywhere switches placeholders off, so @READER@ stays as written although its
        // section exists and has an entry F012.
        QTest::newRow("## keeps @ pairs before it") << 8 << 12 << "KV: @READER@ 12";
        QTest::newRow("Type F: Name and F012") << 3 << 12 << "KV: at reader twelve now";
        QTest::newRow("Type F: F255") << 3 << 255 << "KV: at reader last now";
        // Type F joins the section's Name and the entry whose key is F and three decimal digits.
        // F013 does not exist, so "reader " stands alone, and its own blank meets the one before
        // "now".
        QTest::newRow("Type F: missing entry gives Name alone") << 3 << 13 << "KV: at reader  now";
        QTest::newRow("Type H: HFF, Name unused") << 4 << 255 << "KV: module ff entry fired";
        QTest::newRow("Type H: two hex digits") << 4 << 10 << "KV: module ten entry fired";
        // Type H looks up H and two hex digits and leaves Name out. Without H01 the placeholder
        // vanishes, and the blanks on either side of it remain.
        QTest::newRow("Type H: missing entry gives nothing") << 4 << 1 << "KV: module  fired";
        // Key names ignore case but the value of Type does not. A section with an unknown type, an
        // empty one or no section at all is treated alike: the name between the @ signs is shown.
        QTest::newRow("Type f in lower case is no type") << 5 << 1 << "KV: type LOWER x";
        QTest::newRow("missing section gives its name") << 6 << 1 << "KV: no NOSUCH section";
        QTest::newRow("empty Type gives the section name") << 0x0D << 1 << "KV: EMPTYTYPE";
        QTest::newRow("single @ stays") << 7 << 1 << "KV: single @ only";
        // For code2 10 there is no F010, so the first pair gives just "reader "; the second pair
        // is left untouched, signs and all.
        QTest::newRow("only the first pair is replaced") << 9 << 10 << "KV: reader @MOD@";
        QTest::newRow("empty placeholder removed") << 0x0E << 1 << "KV: []";
        QTest::newRow("long text cut to 100") << 0x0F << 0
                                             << QString("KV: " + QString("0123456789").repeated(10)).left(100);
        // The prefix and the replaced placeholder take 18 characters, which leaves 82 for digits.
        // The replacement is five characters longer than "@READER@", so cutting to 100 first and
        // replacing afterwards would give 105.
        QTest::newRow("cut after substitution") << 0x11 << 12
                                               << QString("KV: reader twelve " + QString("0123456789").repeated(9)).left(100);
    }
    void eventTextFollowsEveryRule()
    {
        QFETCH(int, code1);
        QFETCH(int, code2);
        QFETCH(QString, expected);
        const QString text = Rules().EventText(code1, code2);
        QCOMPARE(text, expected);
        QVERIFY(text.size() <= EventDictionary::kMaxEventTextLength);
    }

    // Code 1 with parameter 12, NAME and H01 as given, and a READER section.
    void longValuesGiveTheTextsTheCutKeeps_data()
    {
        // However long the values are, the result must equal the whole text composed first and cut
        // to 100 afterwards. An implementation may save work on the long part only as far as these
        // rows allow.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QString>("expected");
        // About a million characters: far beyond the cut, yet small enough to stay under the file
        // size limit.
        const int huge = 1 << 20;
        const QByteArray n99(99, 'n');
        QTest::newRow("long NAME") << QByteArray(huge, 'n') << QByteArray("x") << QString(100, 'n');
        QTest::newRow("long NAME ending in a placeholder")
            << QByteArray(huge, 'n') + "@READER@" << QByteArray("x") << QString(100, 'n');
        // After 99 letters there is room for one more character, so of the number 12 only the 1 is
        // kept.
        QTest::newRow("## straddles the cut, its number is cut") << n99 << QByteArray("##tail") << QString(n99) + "1";
        QTest::newRow("## right after the cut") << n99 + "n" << QByteArray("##") << QString(100, 'n');
        // Neither value holds ## by itself. The pair appears when NAME and the event's text are
        // joined, so the search has to run over the joined text.
        QTest::newRow("## across NAME and the text") << QByteArray(50, 'n') + "#" << QByteArray("#rest")
                                                      << QString(50, 'n') + "12";
        // The ## lies a million characters past the cut and its number is never seen, but it still
        // keeps @READER@ from being replaced. Looking for ## in the first 100 characters alone
        // would get this wrong. The visible head is 16 characters, then 84 of v.
        QTest::newRow("## far on rules out a placeholder before the cut")
            << QByteArray("KV: ") << "at @READER@ " + QByteArray(huge, 'v') + "##"
            << "KV: at @READER@ " + QString(84, 'v');
        QTest::newRow("placeholder before the cut, long text after")
            << QByteArray("KV: ") << "at @READER@ " + QByteArray(huge, 'v') << "KV: at reader twelve " + QString(79, 'v');
        // The closing sign must be found far behind the cut, or the opening one would count as a
        // single @ and stay in the text. No such section exists, so its name is shown, 96
        // characters of it after the prefix.
        QTest::newRow("placeholder closing far after the cut")
            << QByteArray("KV: ") << "@" + QByteArray(huge, 'S') + "@ end" << "KV: " + QString(96, 'S');
    }
    void longValuesGiveTheTextsTheCutKeeps()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, own);
        QFETCH(QString, expected);
        // NAME is put in quotes so that a final blank, as in "KV: ", survives the reading.
        const EventDictionary dictionary = EventDictionary::FromText("[EVNT]\nNAME=\"" + name + "\"\nH01=" + own + "\n"
                                                                     + "[READER]\nType=F\nName=\"reader \"\nF012=twelve\n");
        QCOMPARE(dictionary.EventText(1, 12), expected);
    }

    // Without a NAME the event texts are not used at all, even where H01 is present. A NAME of
    // blanks counts as empty, because blanks around an unquoted value are dropped.
    void emptyNameTurnsEveryTextIntoTheErrorText_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("no NAME") << QByteArray("[EVNT]\nH01=door\n");
        QTest::newRow("empty NAME") << QByteArray("[EVNT]\nNAME=\nH01=door\n");
        QTest::newRow("blank NAME") << QByteArray("[EVNT]\nNAME=   \nH01=door\n");
        QTest::newRow("no EVNT section") << QByteArray("[PIN]\nF000=x\n");
        QTest::newRow("empty file") << QByteArray();
    }
    void emptyNameTurnsEveryTextIntoTheErrorText()
    {
        QFETCH(QByteArray, ini);
        QCOMPARE(EventDictionary::FromText(ini).EventText(1, 0), QStringLiteral("Ошибка"));
    }

    void namesComeFromTheirSectionsOrTheirDefaults()
    {
        // Each section names a few numbers and leaves the others to the default. Keys are F and
        // three decimal digits, so 3 is looked up as F003 and 100 as F100. Destroy sources and
        // output triggers read different sections but share the default DESTR and the number.
        const EventDictionary named = EventDictionary::FromText("[PIN]\nF003=Door\nF100=Far\n[REJ]\nF002=Armed\n"
                                                                "[SDST]\nF008=Last module\n[CHREJ]\nF011=Timer\n"
                                                                "[POUT]\nF000=Siren\n");
        QCOMPARE(named.PinName(3), QStringLiteral("Door"));
        QCOMPARE(named.PinName(100), QStringLiteral("Far"));
        QCOMPARE(named.PinName(4), QStringLiteral("IN4"));
        QCOMPARE(named.PinName(127), QStringLiteral("IN127"));
        QCOMPARE(named.ModeRuleName(2), QStringLiteral("Armed"));
        QCOMPARE(named.ModeRuleName(3), QStringLiteral("Mode 3"));
        QCOMPARE(named.DestroySourceName(8), QStringLiteral("Last module"));
        QCOMPARE(named.DestroySourceName(0), QStringLiteral("DESTR0"));
        QCOMPARE(named.ModeSwitchConditionName(11), QStringLiteral("Timer"));
        QCOMPARE(named.ModeSwitchConditionName(10), QStringLiteral("CHREJ10"));
        QCOMPARE(named.OutputTriggerName(0), QStringLiteral("Siren"));
        QCOMPARE(named.OutputTriggerName(6), QStringLiteral("DESTR6"));
    }

    void sampleDictionaryNamesEveryEventAndUsesEachPlaceholder()
    {
        EventDictionary sample;
        QString error;
        QVERIFY2(sample.Load(QStringLiteral(HARLIX_SAMPLE_DICTIONARY), &error), qPrintable(error));
        const QString prefix = sample.Value("EVNT", "NAME");
        QVERIFY(!prefix.isEmpty());
        // A code without a key gives NAME alone, so a text longer than the prefix proves that the
        // sample has an entry for it. An @ left over would mean a placeholder that was not
        // replaced.
        for (int code = 0; code <= 40; ++code) {
            const QString text = sample.EventText(code, 1);
            QVERIFY2(text.size() > prefix.size(), qPrintable(QString::number(code)));
            QVERIFY2(!text.contains('@'), qPrintable(text));
        }
        QCOMPARE(sample.EventText(0x05, 17), prefix + "Battery low, level 17");
        QCOMPARE(sample.EventText(0x09, 1), prefix + "Proximity card at reader 2 (cabinet)");
        QCOMPARE(sample.EventText(0x0E, 0x12), prefix + "Module destroyed: device 2 M3 / Модуль сработал");
        QCOMPARE(sample.EventText(0x01, 5), prefix + "Door opened: Дверь стойки");
        // Numbers count from 0 while the sample's labels count from 1, so input 0 is "Door 1" and
        // source 8 below is "Module 9".
        QCOMPARE(sample.PinName(0), QStringLiteral("Door 1"));
        QCOMPARE(sample.ModeRuleName(5), QStringLiteral("Destroy ready / Готов к уничтожению"));
        QCOMPARE(sample.DestroySourceName(8), QStringLiteral("Module 9"));
        QCOMPARE(sample.ModeSwitchConditionName(11), QStringLiteral("Self-test failed"));
        QCOMPARE(sample.OutputTriggerName(6), QStringLiteral("Fan"));
    }
};

QTEST_GUILESS_MAIN(EventDictionaryTest)
#include "tst_event_dictionary.moc"
