// SPDX-License-Identifier: GPL-3.0-or-later
// airduel._core: the compiled part of the Python package, over the same libraries as the
// batch program. The package (airduel/__init__.py) re-exports it and adds the tables.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "airduel/version.h"
#include "bindings.h"
#include "errors.h"
#include "language/language.h"
#include "wholenumber.h"

namespace py = pybind11;

namespace {

// The catalogue beside the module: the build tree's locale/ above python/airduel/, or the
// installed share/locale above lib/python3/dist-packages/airduel/. The interpreter's own
// place, which the programs look from, says nothing about ours.
void findCatalogue() {
    static bool found = false;
    if (found) return;
    found = true;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&findCatalogue), &info) == 0 || info.dli_fname == nullptr) return;
    std::error_code ec;
    std::filesystem::path place = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return;
    for (place = place.parent_path(); place.has_relative_path(); place = place.parent_path()) {
        if (auto folder = airduel::catalogueFolderUnder(place.string())) {
            airduel::useCatalogueFolder(*folder);
            return;
        }
    }
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of airduel; use the airduel package.";
    m.attr("__version__") = airduel::kVersion;
    airduel::python::bindErrors(m);
    airduel::python::bindScenario(m);
    airduel::python::bindRun(m);
    airduel::python::bindStudy(m);
    airduel::python::bindSensitivity(m);
    m.def(
        "set_language",
        [](py::handle given) {
            const std::string code = airduel::python::textArgument(given, "language");
            const std::optional<airduel::Language> language = airduel::languageNamed(code);
            if (!language) airduel::python::raiseValueError("language: 'ru' or 'en' expected, got '" + code + "'");
            if (*language == airduel::Language::English) findCatalogue();
            airduel::setLanguage(*language);
        },
        py::arg("code"),
        R"(The language of the messages, the answer of a goal seek and the other texts: 'ru' (the
default) or 'en'. Choose it before starting threads that call airduel.)");
    m.def(
        "language", [] { return airduel::languageCode(airduel::currentLanguage()); }, "'ru' or 'en'.");
}
