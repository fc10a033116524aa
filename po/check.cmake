# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless each language's catalogue translates every marked text and nothing else: no
# text missing, untranslated or fuzzy, no entry for a text the sources no longer have.
set(POT ${WORK}/airduel.pot)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DXGETTEXT=${XGETTEXT} -DPOT=${POT}
                        -P ${SOURCE_DIR}/po/extract.cmake
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "extracting the texts failed")
endif()
foreach(lang IN LISTS LANGUAGES)
  set(po ${SOURCE_DIR}/po/${lang}.po)
  execute_process(COMMAND ${MSGCMP} ${po} ${POT} RESULT_VARIABLE missing)
  if(missing)
    message(SEND_ERROR "po/${lang}.po lacks texts the sources mark (msgmerge it: target airduel_pot)")
  endif()
  execute_process(COMMAND ${MSGCMP} --use-untranslated ${POT} ${po} RESULT_VARIABLE extra)
  if(extra)
    message(SEND_ERROR "po/${lang}.po holds texts no source marks any more")
  endif()
  foreach(kind only-fuzzy untranslated only-obsolete)
    execute_process(COMMAND ${MSGATTRIB} --${kind} --no-wrap ${po} OUTPUT_VARIABLE entries)
    if(NOT entries STREQUAL "")
      message(SEND_ERROR "po/${lang}.po has ${kind} entries:\n${entries}")
    endif()
  endforeach()
endforeach()
