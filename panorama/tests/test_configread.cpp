// Reading config.dat: the seven lines as the window program writes them, converted as its
// input fields are, and a message naming the file and the line for anything else.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cstdint>
#include <string>

#include "panorama/configread.h"

using namespace airduel;
using namespace airduel::panorama;

using Values = std::array<std::int32_t, Scenario::kFieldCount>;
// Lets the array travel through Qt Test's data columns. The alias is needed because the comma in
// the array type would split the macro's argument, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Values)

namespace {

// Puts the line end after every text, the last one included.
QByteArray lines(const QList<QByteArray>& texts, const QByteArray& end) {
    QByteArray out;
    for (const QByteArray& t : texts) out += t + end;
    return out;
}

// The valid base file. The bad cases vary one line of it, and the expected values in the tests
// below repeat its numbers.
const QList<QByteArray> kInitial = {"200", "2", "3", "1000", "10", "3", "1400"};

// Counts lines from 1, as the error messages do, and changes a copy.
QList<QByteArray> with(int line, const QByteArray& text) {
    QList<QByteArray> t = kInitial;
    t[line - 1] = text;
    return t;
}

// True only if every byte was written. The file is closed when f goes out of scope, so it can be
// read straight after.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// Each function ending in _data supplies the rows for the test of the same name, which Qt Test
// runs once per row.
class ConfigReadTest : public QObject {
    Q_OBJECT

private slots:
    void goodFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Values>("values");
        const Values initial{200, 2, 3, 1000, 10, 3, 1400};
        QTest::newRow("as the window writes it, CR LF") << lines(kInitial, "\r\n") << initial;
        QTest::newRow("LF line ends") << lines(kInitial, "\n") << initial;
        // Cuts off the final CR LF, two bytes, so the seventh line ends with the file.
        QTest::newRow("last line without its line end") << lines(kInitial, "\r\n").chopped(2) << initial;
        QTest::newRow("mixed line ends") << QByteArray("200\n2\r\n3\n1000\r\n10\n3\r\n1400") << initial;
        // Leading blanks and a plus sign are accepted, and $, 0x and X each introduce hexadecimal:
        // 0x3E8 is 768 + 224 + 8 = 1000. Blanks after the number are refused, as badFiles()
        // checks.
        QTest::newRow("blanks, signs and hexadecimal")
            << lines({" 300", "+2", "$3", "0x3E8", "-10", "X3", "  -1400"}, "\r\n")
            << Values{300, 2, 3, 1000, -10, 3, -1400};
        // Hexadecimal may fill all 32 bits and is read as a signed pattern: $FFFFFFFF gives -1 and
        // $80000000 the minimum. The minimum is written as -2147483647 - 1 because 2147483648 does
        // not fit a 32-bit int.
        QTest::newRow("32-bit limits")
            << lines({"2147483647", "-2147483648", "$FFFFFFFF", "0", "-0", "$80000000", "00001400"}, "\r\n")
            << Values{2147483647, -2147483647 - 1, -1, 0, 0, -2147483647 - 1, 1400};
    }
    void goodFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(Values, values);
        const Config c = parseConfig(bytes.toStdString(), "config.dat");
        QCOMPARE(c.scenario.values(), values);
    }

    // The config carries the texts beside the converted values, with the blank, sign or prefix
    // still in place.
    void textsAreKeptAsWritten() {
        const Config c = parseConfig(" 300\r\n+2\r\n$3\r\n0x3E8\r\n-10\r\nX3\r\n1400\r\n", "config.dat");
        const ScenarioTexts expected = {" 300", "+2", "$3", "0x3E8", "-10", "X3", "1400"};
        QCOMPARE(c.texts, expected);
    }

    // Each row gives the line number the error must carry as well as its full text, since the
    // number is also available apart from the message.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // When lines run out, the error names the first one that is absent: 7 after six lines, 1
        // for an empty file.
        QTest::newRow("six lines") << lines(kInitial.mid(0, 6), "\r\n") << 7
                                   << QString::fromUtf8("Файл «config.dat», строка 7: строки нет — в файле должно быть семь строк.");
        QTest::newRow("empty file") << QByteArray() << 1
                                    << QString::fromUtf8("Файл «config.dat», строка 1: строки нет — в файле должно быть семь строк.");
        QTest::newRow("eight lines") << lines(kInitial + QList<QByteArray>{"5"}, "\r\n") << 8
                                     << QString::fromUtf8("Файл «config.dat», строка 8: лишняя строка — в файле должно быть ровно семь строк.");
        // The seventh line's own CR LF starts no eighth line, but a second CR LF does, even with
        // nothing on it.
        QTest::newRow("an empty line after the seventh")
            << lines(kInitial, "\r\n") + "\r\n" << 8
            << QString::fromUtf8("Файл «config.dat», строка 8: лишняя строка — в файле должно быть ровно семь строк.");
        QTest::newRow("CR alone ends no line") << lines(kInitial, "\r") << 2
                                               << QString::fromUtf8("Файл «config.dat», строка 2: строки нет — в файле должно быть семь строк.");
        QTest::newRow("letters") << lines(with(3, "abc"), "\r\n") << 3
                                 << QString::fromUtf8("Файл «config.dat», строка 3: 'abc' is not a valid integer value.");
        QTest::newRow("an empty line") << lines(with(2, ""), "\r\n") << 2
                                       << QString::fromUtf8("Файл «config.dat», строка 2: '' is not a valid integer value.");
        QTest::newRow("trailing blank") << lines(with(4, "1000 "), "\r\n") << 4
                                        << QString::fromUtf8("Файл «config.dat», строка 4: '1000 ' is not a valid integer value.");
        QTest::newRow("decimal point") << lines(with(1, "200.5"), "\n") << 1
                                       << QString::fromUtf8("Файл «config.dat», строка 1: '200.5' is not a valid integer value.");
        // One above the largest value. In decimal this is an error, although the same bits written
        // as $80000000 are accepted.
        QTest::newRow("beyond 32 bits") << lines(with(7, "2147483648"), "\r\n") << 7
                                        << QString::fromUtf8("Файл «config.dat», строка 7: '2147483648' is not a valid integer value.");
        QTest::newRow("Cyrillic text") << lines(with(5, "десять"), "\r\n") << 5
                                       << QString::fromUtf8("Файл «config.dat», строка 5: 'десять' is not a valid integer value.");
        QTest::newRow("the first invalid line is named")
            << lines({"200", "2", "x", "1000", "10", "y", "1400"}, "\r\n") << 3
            << QString::fromUtf8("Файл «config.dat», строка 3: 'x' is not a valid integer value.");
        // In the expected text the literal is split after the mark, because the digits of 200
        // would otherwise be read as part of the last hexadecimal escape.
        QTest::newRow("a byte-order mark is no blank")
            << QByteArray("\xEF\xBB\xBF") + lines(kInitial, "\r\n") << 1
            << QString::fromUtf8("Файл «config.dat», строка 1: '\xEF\xBB\xBF" "200' is not a valid integer value.");
        // The line has 301 characters; the message quotes the first 120 and an ellipsis.
        QTest::newRow("a runaway line is quoted in part")
            << lines(with(6, QByteArray(300, '7') + "x"), "\r\n") << 6
            << QString::fromUtf8("Файл «config.dat», строка 6: '") + QString(120, u'7') +
                   QString::fromUtf8("…' is not a valid integer value.");
    }
    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            parseConfig(bytes.toStdString(), "config.dat");
            // Reached only if parsing succeeded; without it a bad file that was accepted would
            // pass the test.
            QFAIL("no error");
        } catch (const ConfigError& e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
            QCOMPARE(e.line(), line);
        }
    }

    void filesOnDisk() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString good = dir.filePath(QStringLiteral("config.dat"));
        QVERIFY(writeFile(good, lines(kInitial, "\r\n")));
        // The first argument is the path to open, the second the name to use in messages.
        QCOMPARE(readConfig(QFile::encodeName(good).toStdString(), "config.dat").scenario.values(),
                 (Values{200, 2, 3, 1000, 10, 3, 1400}));

        const QString big = dir.filePath(QStringLiteral("big.dat"));
        // The blanks alone exceed 64 KiB, which is 65536 bytes, so the file is refused for its
        // size although its first seven lines are valid.
        QVERIFY(writeFile(big, lines(kInitial, "\r\n") + QByteArray(70000, ' ')));

        // Every message says missing.dat whatever the path, which shows that the given name is
        // quoted and not the path.
        const std::pair<QString, QString> cases[] = {
            {dir.filePath(QStringLiteral("missing.dat")), QStringLiteral("Файл «missing.dat» не найден.")},
            {dir.path(), QStringLiteral("Файл «missing.dat» — это папка, а не файл.")},
            {big, QStringLiteral("Файл «missing.dat» слишком велик для файла сценария (больше 64 КиБ).")},
        };
        for (const auto& [path, message] : cases) {
            try {
                readConfig(QFile::encodeName(path).toStdString(), "missing.dat");
                QFAIL(qPrintable(QStringLiteral("no error for ") + path));
            } catch (const ConfigError& e) {
                QCOMPARE(QString::fromStdString(e.what()), message);
                QCOMPARE(e.line(), 0);
            }
        }
    }
};

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(ConfigReadTest)
#include "test_configread.moc"
