#include "scenariofile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "intconv.h"

namespace airduel {

ScenarioTexts parseScenarioTexts(std::string_view bytes, const std::string& name) {
    ScenarioTexts texts;
    std::size_t pos = 0;
    for (int line = 0; line < Scenario::kFieldCount; ++line) {
        if (pos >= bytes.size()) {
            throw ScenarioFileError("В файле '" + name + "' меньше семи строк: нет строки " +
                                        std::to_string(line + 1),
                                    line + 1);
        }
        const std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (lf != std::string_view::npos && end > pos && bytes[end - 1] == '\r') --end;
        texts[line].assign(bytes.substr(pos, end - pos));
        pos = next;
    }
    if (pos < bytes.size()) {
        throw ScenarioFileError("В файле '" + name + "' больше семи строк: лишняя строка 8", 8);
    }
    return texts;
}

ScenarioTexts readScenarioFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ScenarioFileError("Не удалось открыть файл '" + path + "': " + std::strerror(errno), 0);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw ScenarioFileError("Не удалось прочитать файл '" + path + "'", 0);
    return parseScenarioTexts(bytes.str(), path);
}

void readInto(Scenario& s, const ScenarioTexts& texts) {
    for (int i = 0; i < Scenario::kFieldCount; ++i) s.field(i) = toInteger(texts[i]);
}

}  // namespace airduel
