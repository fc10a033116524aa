// SPDX-License-Identifier: GPL-3.0-or-later
// Names and texts of any bytes through every message and JSON writer: a file name and a
// file's content (or an error text) as a hostile user or another encoding gives them.
// Every message must come out as valid UTF-8 without a line break or any other control
// character but the tab, whatever went in; every JSON document and trace line must read
// back; no writer may throw on a text. A broken invariant aborts with a message.
//
// Input bytes: byte 0 bits 0-6 the name's share of the rest (in 128ths), bit 7 how the
// scenario file is read (a name in a missing folder, or its bytes parsed in memory); the
// rest is the name, then the text.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/checkedoutput.h"
#include "cli/jsonreport.h"
#include "cli/studyoutput.h"
#include "fileio/fileaccess.h"
#include "fileio/scenarioread.h"
#include "report/errortext.h"
#include "report/studytable.h"
#include "scenariotext/quotedtext.h"
#include "scenariotext/scenariofile.h"
#include "study/study.h"

using namespace airduel;

namespace {

[[noreturn]] void fail(const std::string& what, std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 200)) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(c));
        shown += hex;
    }
    std::fprintf(stderr, "texts: %s\n  (%s)\n", what.c_str(), shown.c_str());
    std::abort();
}

// Decodes code point by code point, independently of the quoting's own check.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// A message fit for an error box, a terminal line or a JSON string.
void checkMessage(const std::string& message, std::string_view from, const char* what) {
    if (!validUtf8(message)) fail(std::string(what) + ": not UTF-8: " + message, from);
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) fail(std::string(what) + ": a control character", from);
    }
}

void checkJson(const std::string& document, std::string_view from, const char* what) {
    if (!nlohmann::json::accept(document)) fail(std::string(what) + ": not JSON: " + document, from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nameBytes = rest.size() * (data[0] & 0x7F) / 128;
    const std::string name(rest.substr(0, nameBytes));
    const std::string text(rest.substr(nameBytes));
    const std::string_view all(reinterpret_cast<const char*>(data), size);

    // The quoting itself: any bytes in, a clean message out; a clean short text unchanged.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{5}, kQuotedBytes, std::string::npos}) {
        const std::string q = quotedText(text, limit);
        checkMessage(q, all, "quotedText");
        bool clean = validUtf8(text) && text.size() <= limit;
        for (const char c : text) clean = clean && (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        if (clean && q != text) fail("quotedText changed a clean text", all);
    }
    checkMessage(errorBoxText(quotedText(text)), all, "errorBoxText");

    // A scenario file's messages name the file and quote the offending line.
    try {
        if (data[0] & 0x80) {
            // A name in a folder that does not exist: the reader's message for it.
            readScenarioFile("/nonexistent-airduel-folder/" + name, name, FileKinds::AnyStream);
        } else {
            parseScenarioFile(text, name);
        }
    } catch (const ScenarioFileError& e) {
        checkMessage(e.what(), all, "scenario file");
    }
    try {
        writeFile("/nonexistent-airduel-folder/" + name, name, text, FileKinds::RegularOnly);
        fail("a file was written into a missing folder", all);
    } catch (const FileError& e) {
        checkMessage(e.what(), all, "writeFile");
    }

    // The batch program's write error names its file; it ends the JSON report.
    CheckedOutput out(-1, "в файл трассировки '" + quotedText(name, std::string::npos) + "'");
    if (out.write(text + "\n") && out.finish()) fail("a write to no descriptor succeeded", all);
    checkMessage(*out.error(), all, "CheckedOutput");
    RunReport report;
    report.series.push_back({1, {}});
    for (const std::string& error : {*out.error(), text}) {
        report.error = error;
        checkJson(jsonReport(report), all, "jsonReport");
    }

    // A study point's error text, quoted or not, in every format.
    Study study;
    study.vary.push_back({0, {1, 2}});
    PointResult p;
    p.failed = true;
    for (const std::string& error : {quotedText(text), text}) {
        p.error = error;
        StudyWriter json(study, StudyFormat::Json, ".");
        checkJson(json.head() + json.point(p) + json.point(p) + json.tail(false), all, "study JSON");
        for (const StudyFormat f : {StudyFormat::Csv, StudyFormat::Text}) {
            StudyWriter writer(study, f, ",");
            const std::string row = writer.point(p);
            if (row.empty() || row.back() != '\n') fail("a study row without its line end", all);
        }
    }
    return 0;
}
