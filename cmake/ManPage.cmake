# A manual page of docs/, installed with the project's version in its title line:
# pn_install_man_page(PAGE [LINK NAME]) installs docs/PAGE in section 1 and NAME as a
# second name for it. The page is written at configure time and written again when
# docs/PAGE changes.
include(GNUInstallDirs)
function(pn_install_man_page page)
  cmake_parse_arguments(ARG "" "LINK" "" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR}/docs/${page})
  set(output ${PROJECT_BINARY_DIR}/man/${page})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  # .TH NAME 1 "date" "PlennaDiary VERSION" "User Commands"
  set(title_version "(\n?\\.TH [^\n]*\"PlennaDiary )[0-9][0-9.]*\"")
  if(NOT text MATCHES "^${title_version}")
    message(FATAL_ERROR "${source} has no title line naming the version \"PlennaDiary N\"")
  endif()
  string(REGEX REPLACE "^${title_version}" "\\1${PROJECT_VERSION}\"" text "${text}")
  file(WRITE ${output} "${text}")
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(ARG_LINK)
    pn_install_link(${page} ${ARG_LINK} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
