# Read by cpack before it makes the package (CPACK_PROJECT_CONFIG_FILE). The converter the
# program carries inside is no file of the package, so dpkg-shlibdeps, which CPack asks for
# the program's libraries, never sees it: it is asked here for the converter's, and those
# the program does not need as well join the package's dependencies. A converter linked
# statically (build/'s) needs none.
if(NOT CPACK_GENERATOR STREQUAL "DEB" OR NOT EXISTS "${CPACK_RASTRELLE_CONVERTER}")
  return()
endif()
# dpkg-shlibdeps reads debian/control in its working folder.
set(folder "${CPACK_RASTRELLE_BINARY_DIR}/packaging/converter-shlibdeps")
file(MAKE_DIRECTORY "${folder}/debian")
file(WRITE "${folder}/debian/control" "")
foreach(binary CONVERTER PROGRAM)
  execute_process(
    COMMAND dpkg-shlibdeps -O "${CPACK_RASTRELLE_${binary}}"
    WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed on ${CPACK_RASTRELLE_${binary}}: ${errors}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
  string(REPLACE ", " ";" ${binary}_depends "${found}")
endforeach()
# A library both need is named once, whatever version each asks for: the program's
# request stays (lintian refuses two entries for one package).
set(program_packages "")
foreach(depend IN LISTS PROGRAM_depends)
  string(REGEX MATCH "^[^ (|]+" name "${depend}")
  list(APPEND program_packages "${name}")
endforeach()
set(converter_only "")
foreach(depend IN LISTS CONVERTER_depends)
  string(REGEX MATCH "^[^ (|]+" name "${depend}")
  list(FIND program_packages "${name}" found_at) # cpack reads this file without policies
  if(found_at EQUAL -1)
    list(APPEND converter_only "${depend}")
  endif()
endforeach()
set(CONVERTER_depends ${converter_only})
list(JOIN CONVERTER_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
