# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the catalogue template POT from the texts marked in the Qt-free sources
# (translated(...), TEXT_NOOP(...)), the viewer's core and the window program's data folder
# among them; with MERGE=ON, merges it into po/<language>.po.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/language/*.cpp ${SOURCE_DIR}/language/*.h
     ${SOURCE_DIR}/scenariotext/*.cpp ${SOURCE_DIR}/scenariotext/*.h
     ${SOURCE_DIR}/measures/*.cpp ${SOURCE_DIR}/measures/*.h
     ${SOURCE_DIR}/report/*.cpp ${SOURCE_DIR}/report/*.h
     ${SOURCE_DIR}/sensitivity/*.cpp ${SOURCE_DIR}/sensitivity/*.h
     ${SOURCE_DIR}/fileio/*.cpp ${SOURCE_DIR}/fileio/*.h
     ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h
     ${SOURCE_DIR}/python/*.cpp ${SOURCE_DIR}/python/*.h
     ${SOURCE_DIR}/ui/datafolder.*
     ${SOURCE_DIR}/panorama/launchlog.* ${SOURCE_DIR}/panorama/replay.* ${SOURCE_DIR}/panorama/timeline.*)
list(FILTER sources EXCLUDE REGEX "/tests/")
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=translated --keyword=translatedString --keyword=TEXT_NOOP
          --flag=translated:1:no-c-format --flag=translatedString:1:no-c-format --flag=TEXT_NOOP:1:no-c-format --add-comments=TRANSLATORS: --package-name=airduel --msgid-bugs-address=
          --no-location --sort-output -o ${POT} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()
if(MERGE)
  foreach(lang IN LISTS LANGUAGES)
    execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-location --sort-output
                            ${SOURCE_DIR}/po/${lang}.po ${POT}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "msgmerge failed for ${lang}")
    endif()
  endforeach()
endif()
