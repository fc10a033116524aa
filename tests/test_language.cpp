// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' texts in English and back in Russian, looked up in the built catalogue.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "language/language.h"
#include "measures/outcomes.h"
#include "report/expectedtext.h"
#include "report/reportlines.h"
#include "report/systemerror.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"
#include "scenariotext/scenariofile.h"

namespace airduel {
namespace {

// Checks the wording of messages in Russian and English, from filling numbered places in a pattern
// to finding the catalogue file that holds the English texts. The language is a setting shared by
// the whole process: setLanguage changes what later calls return, so a text has to be built after
// the switch. For the same reason the tests that switch to English put Russian back when they end.
// The catalogue test also redirects the search for the file and has to undo that as well, or later
// English texts could not be loaded.
TEST(Substitute, NumberedPlacesInAnyOrder) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Two values are supplied, so %1 and %2 are filled, as often as they occur, and %3 has no
    // value and stays as written. A doubled percent sign gives one, and a lone one at the end is
    // kept.
    const Case cases[] = {
        {"%1 of %2", "a of b"},
        {"%2, %1", "b, a"},
        {"%1%%", "a%"},
        {"%3 stays, %", "%3 stays, %"},
        {"%1%1", "aa"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(substitute(c.pattern, {"a", "b"}), c.expected) << c.pattern;
}

// Every errno the programs can meet on their files, pipes, processes and standard streams
// has a reason of its own in both languages, never "системная ошибка <number>": a closed
// standard output (EBADF) included.
TEST(SystemErrorTexts, EveryCodeHasAReasonInBothLanguages) {
    struct Case {
        int err;
        const char* russian;
        const char* english;
    };
    // Some of these codes, such as ENOMEDIUM, EUCLEAN and EKEYEXPIRED, are Linux names that
    // standard C++ does not promise, so the table compiles only where the system defines them.
    const Case cases[] = {
        {ENOENT, "файл не найден", "file not found"},
        {ENOSPC, "нет места на устройстве", "no space left on the device"},
        {EPIPE, "читающая программа закрыла канал", "the reading program closed the pipe"},
        {EBADF, "дескриптор файла закрыт или не открыт для этой операции", "the file descriptor is closed or not open for this operation"},
        {EINTR, "вызов прерван сигналом", "interrupted by a signal"},
        {EFAULT, "неверный адрес в памяти", "bad address in memory"},
        {ENOTEMPTY, "папка не пуста", "the folder is not empty"},
        {EXDEV, "файлы на разных файловых системах", "the files are on different file systems"},
        {EMLINK, "слишком много ссылок на файл", "too many links to the file"},
        {ESPIPE, "позиционирование в канале невозможно", "cannot seek in a pipe"},
        {ENOTTY, "неподходящая операция для этого устройства", "an operation this device does not support"},
        {EOVERFLOW, "значение слишком велико для этой операции", "a value too large for this operation"},
        {ERANGE, "результат вне допустимого диапазона", "a result out of range"},
        {ENOSYS, "функция не поддерживается системой", "a function the system does not provide"},
        {EOPNOTSUPP, "операция не поддерживается", "operation not supported"},
        {ENOLCK, "нет свободных блокировок файлов", "no file locks available"},
        {EDEADLK, "взаимная блокировка при доступе к ресурсу", "a resource deadlock would occur"},
        {ECHILD, "нет дочернего процесса", "no child process"},
        {ESRCH, "нет такого процесса", "no such process"},
        {ETIMEDOUT, "время ожидания истекло", "the operation timed out"},
        {ECONNRESET, "соединение сброшено другой стороной", "the connection was reset by the other side"},
        {ECONNREFUSED, "в соединении отказано", "the connection was refused"},
        {ENOTCONN, "нет соединения", "not connected"},
        {ENETDOWN, "сеть недоступна", "the network is down"},
        {ENETUNREACH, "сеть недостижима", "the network is unreachable"},
        {EHOSTUNREACH, "узел сети недостижим", "the host is unreachable"},
        {ENOLINK, "связь с удалённым ресурсом потеряна", "the link to a remote resource was lost"},
        {ENOMEDIUM, "в устройстве нет носителя", "no medium in the device"},
        {EUCLEAN, "файловая система повреждена", "the file system is damaged"},
        {EREMOTEIO, "ошибка ввода-вывода удалённого устройства", "a remote input/output error"},
        {ENOBUFS, "системе не хватает буферов", "no buffer space available"},
        {EILSEQ, "недопустимая последовательность байтов", "an invalid sequence of bytes"},
        {ECANCELED, "операция отменена", "the operation was cancelled"},
        {EKEYEXPIRED, "срок действия ключа доступа истёк", "the access key has expired"},
        {ENOTSOCK, "это не сокет", "not a socket"},
    };
    for (const Case& c : cases) {
        // The switch is made inside the loop for both languages, so each code is looked up afresh
        // after a change of language.
        setLanguage(Language::Russian);
        EXPECT_EQ(systemErrorText(c.err), c.russian) << c.err;
        setLanguage(Language::English);
        EXPECT_EQ(systemErrorText(c.err), c.english) << c.err;
    }
    // Later tests in the same process expect Russian. The checks above are EXPECT, not ASSERT, so
    // a wrong text does not return early and skip this line.
    setLanguage(Language::Russian);
}

// The match is exact and case-sensitive: a longer name, a locale such as en_US or an empty string
// names no language, and the result then tests as false.
TEST(LanguageName, OnlyTheTwoCodes) {
    EXPECT_EQ(languageNamed("ru"), Language::Russian);
    EXPECT_EQ(languageNamed("en"), Language::English);
    for (const char* other : {"", "RU", "english", "de", "en_US"}) EXPECT_FALSE(languageNamed(other)) << other;
}

// Each case: a text as the Russian and the English program say it.
struct Said {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts in names.
    const char* what;
    // A function and not a finished string, because the text must be made after setLanguage has
    // run. A lambda put here cannot capture anything, or it would not convert to this pointer.
    std::string (*say)();
    const char* russian;
    const char* english;
};

class English : public ::testing::TestWithParam<Said> {
protected:
    // GoogleTest calls this after the test body even when a check has failed, so an English text
    // that is wrong does not leave the next test in English.
    void TearDown() override { setLanguage(Language::Russian); }
};

TEST_P(English, ThenRussianAgain) {
    const Said& s = GetParam();
    setLanguage(Language::Russian);
    EXPECT_EQ(s.say(), s.russian);
    setLanguage(Language::English);
    EXPECT_EQ(s.say(), s.english);
    // Going back a second time catches a text that is kept from its first use in English instead
    // of being looked up again.
    setLanguage(Language::Russian);
    EXPECT_EQ(s.say(), s.russian);
}

// Only the count of 7 shows in the line that the table checks: 7 of 400 trials is 1.750%. The
// counts add up to 338, so they do not account for all 400 trials.
OutcomeTally initialTally() {
    OutcomeTally t;
    t.aircraftDestroyedOnly = 7;
    t.bothDestroyed = 329;
    t.bothIntact = 2;
    return t;
}

// Numbers are chosen at the edges of the messages: 1001 is the first count above the limit of
// 1000, 2147483647 is the largest a 32-bit field can hold, and -7 is no error code, so it falls
// back to the text with the number.
const Said kSaid[] = {
    {"header", [] { return headerLine(400); },
     "------------------------ Количество испытаний: 400 ------------------------",
     "------------------------ Number of trials: 400 ------------------------"},
    {"line", [] { return reportLines(400, initialTally(), ".")[2]; },
     "2. Самолет гибнет - батарея ПВО выживает: 1.750%", "2. Aircraft destroyed - battery survives: 1.750%"},
    {"notCounted", [] { return std::string(outcomeCaption(Outcome::None)); }, "Исход не засчитан",
     "Outcome not counted"},
    {"caption", [] { return std::string(fieldCaption(6)); }, "Мак. дальность полета ракеты ЗРУ",
     "Max. battery missile range"},
    {"aircraftCaption", [] { return std::string(fieldCaption(1)); }, "Интервал м/у пусками ракет самолета",
     "Aircraft launch interval"},
    // The refusal names the count by its caption, the same in every window and report.
    {"refusal", [] { return refusalText(ScenarioRefused(ScenarioRefused::Side::Battery, 1001)); },
     "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000: такой расчет невозможен",
     "Battery missiles carried (1001) is more than 1000: such a calculation is impossible"},
    {"aircraftRefusal", [] { return refusalText(ScenarioRefused(ScenarioRefused::Side::Aircraft, 2147483647)); },
     "Кол-во ракет в боекомплекте самолета (2147483647) больше 1000: такой расчет невозможен",
     "Aircraft missiles carried (2147483647) is more than 1000: such a calculation is impossible"},
    {"scoreNote", [] { return scoreNote(); },
     "z — оценка минус точное значение, в стандартных ошибках; |z| > 3 случайно маловероятно",
     "z: the estimate minus the exact value, in standard errors; |z| > 3 is unlikely by chance"},
    {"systemError", [] { return systemErrorText(EACCES); }, "доступ запрещён", "permission denied"},
    {"unknownSystemError", [] { return systemErrorText(-7); }, "системная ошибка -7", "system error -7"},
    {"longRun", [] { return longRunLine(std::nullopt, "."); }, "В пределе: не определено",
     "In the long run: undefined"},
    {"scenarioLine",
     [] {
         try {
             parseScenarioTexts("1\n2\n", "s.dat");
         } catch (const ScenarioFileError& e) {
             // The message is copied into a string here because the exception is gone once the
             // handler has returned.
             return std::string(e.what());
         }
         // Reached only if no error is thrown. The empty string then matches neither language, so
         // the test fails.
         return std::string();
     },
     "Файл «s.dat», строка 3: строки нет — в файле должно быть семь строк.",
     "The file “s.dat”, line 3: the line is missing — the file must have seven lines."},
};

INSTANTIATE_TEST_SUITE_P(Texts, English, ::testing::ValuesIn(kSaid),
                         [](const auto& info) { return std::string(info.param.what); });

// English asked for where its catalogue is not: the texts stay Russian, grammar included, and
// the files looked for are named; found again, English works.
TEST(Catalogue, EnglishThatCannotBeLoadedLeavesRussian) {
    // A destructor does the cleaning up because ASSERT_GE below can return from the middle of the
    // test. The search places are restored before the language is set, and both must be back to
    // normal for the tests that follow.
    struct Reset {
        ~Reset() {
            lookForCatalogueIn({});
            setLanguage(Language::Russian);
        }
    } reset;
    // The test creates nothing under this path; it only needs a place where no catalogue is found.
    const std::string empty = ::testing::TempDir() + "airduel-no-catalogue";
    lookForCatalogueIn(empty);
    // A directory given by name replaces the usual places instead of adding to them, so exactly
    // one file is looked for.
    EXPECT_EQ(catalogueFiles(), std::vector<std::string>{empty + "/en/LC_MESSAGES/airduel.mo"});
    // A failed switch reports false and leaves the current language as it was, which is why the
    // next two checks still find Russian.
    EXPECT_FALSE(setLanguage(Language::English));
    EXPECT_EQ(currentLanguage(), Language::Russian);
    EXPECT_EQ(headerLine(400), "------------------------ Количество испытаний: 400 ------------------------");
    EXPECT_TRUE(setLanguage(Language::Russian)) << "Russian needs no catalogue";

    // An empty argument brings back the usual places, of which there must be at least two.
    lookForCatalogueIn({});
    const std::vector<std::string> files = catalogueFiles();
    ASSERT_GE(files.size(), 2u);
    for (const std::string& file : files) EXPECT_TRUE(file.ends_with("/en/LC_MESSAGES/airduel.mo")) << file;
    // The earlier failure must not be remembered: the same request now succeeds. This needs the
    // built catalogue to be present in one of the usual places.
    EXPECT_TRUE(setLanguage(Language::English));
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(headerLine(400), "------------------------ Number of trials: 400 ------------------------");
}

}  // namespace
}  // namespace airduel
